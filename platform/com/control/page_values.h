#pragma once
// Reading and writing the values of property-page fields: a number as the user typed it, the
// variant a put takes for it, and the puts themselves with what they answered, so that a refused
// value is told to the user and never wrapped into another one.
//
// Interface thread only.

#include "platform/com/dispatch.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace com {

// A signed decimal as typed: leading and trailing blanks, an optional sign, digits. nullopt when
// the text holds no such number. Numbers beyond 64 bits come back clamped, so they stay outside
// any range they are checked against.
std::optional<int64_t> ParseSignedNumber(std::string_view text);
// What a number field reads as: its number, 0 when it holds none.
int64_t NumberFieldValue(std::string_view text);

// The variant a put of `dispid` takes for `value`: a raw boolean for a Bool property, else a
// 32-bit integer, or a double when the number does not fit 32 bits (so the property's own
// conversion refuses it as an overflow instead of anyone cutting it down).
Variant ValueForPut(IDispatch& object, DispId dispid, int64_t value);

// The name of a member of the object's dispatch table; "" when it has no table or no such member.
std::string MemberName(IDispatch& object, DispId dispid);

// A put that failed, with what the object said about it.
struct PutFailure {
    DispId dispid = kDispIdUnknown;
    std::string property;
    HRESULT code = base::S_OK;
    std::string description;
};

// Puts one value; nullopt when the object took it.
std::optional<PutFailure> PutValue(IDispatch& object, DispId dispid, const Variant& value);

// The message that tells the user which values were refused and why.
std::string DescribeFailures(const std::vector<PutFailure>& failures);

} // namespace com
