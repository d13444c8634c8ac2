/*
 * Turns the text of a number field into a value, the value into the variant a property put takes,
 * and a failed put into a message for the user. Text goes through ParseSignedNumber or
 * NumberFieldValue, the number through ValueForPut, the variant through PutValue; the failures
 * PutValue answers are collected by the caller and worded by DescribeFailures. The functions keep
 * no state between calls, and a number too large for 32 bits is passed on as a double, not
 * truncated.
 */
#include "platform/com/control/page_values.h"

#include <cstdio>
#include <limits>

namespace com {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The text a refusal without a description of its own is told with.
std::string CodeText(HRESULT code) {
    // These two codes get a sentence of their own; another code is shown in hex, and that text is
    // 41 characters long, so it fits the buffer.
    if (code == base::DISP_E_OVERFLOW)
        return "The value does not fit this property.";
    if (code == base::DISP_E_TYPEMISMATCH)
        return "The value is not of this property's type.";
    char text[64];
    std::snprintf(text, sizeof text, "The value was refused (error 0x%08X).", static_cast<unsigned>(code));
    return text;
}

} // namespace

std::optional<int64_t> ParseSignedNumber(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    size_t digitsStart = at;
    // Saturates well inside 64 bits: any such number lies outside every property's range.
    constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / 16;
    int64_t value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        // Below kLimit a further digit cannot overflow; from there on digits are skipped but still
        // consumed. Twenty nines stop at eighteen nines, and negating that cannot overflow either.
        if (value < kLimit)
            value = value * 10 + (text[at] - '0');
        ++at;
    }
    // A sign or blanks alone hold no number, and neither does the empty text.
    if (at == digitsStart)
        return std::nullopt;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    if (at != text.size())
        return std::nullopt;
    return negative ? -value : value;
}

int64_t NumberFieldValue(std::string_view text) {
    return ParseSignedNumber(text).value_or(0);
}

Variant ValueForPut(IDispatch& object, DispId dispid, int64_t value) {
    if (const InterfaceInfo* info = object.DispatchInfo()) {
        const MemberInfo* put = FindMember(*info, dispid, InvokeKind::PropertyPut);
        // A put's last argument is the new value, so its type is the property's. For a Bool, 5
        // stays 5 instead of becoming true; 40000 exceeds 16 bits and goes on as a 32-bit integer.
        if (put && !put->Arguments().empty() && put->Arguments().back().type == VariantType::Bool &&
            value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max())
            return Variant::FromBoolValue(static_cast<int16_t>(value));
    }
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
        return Variant::FromI4(static_cast<int32_t>(value));
    return Variant::FromR8(static_cast<double>(value));
}

std::string MemberName(IDispatch& object, DispId dispid) {
    const InterfaceInfo* info = object.DispatchInfo();
    if (!info)
        return {};
    const MemberInfo* member = FindMember(*info, dispid, InvokeKind::PropertyPut | InvokeKind::PropertyGet);
    return member ? std::string(member->name) : std::string();
}

std::optional<PutFailure> PutValue(IDispatch& object, DispId dispid, const Variant& value) {
    // Invoke takes a mutable span, so it gets a copy and the caller's value stays const.
    Variant argument = value;
    ExceptionInfo exception;
    HRESULT hr = object.Invoke(dispid, InvokeKind::PropertyPut, std::span<Variant>(&argument, 1), nullptr,
                               &exception, nullptr);
    if (!base::Failed(hr))
        return std::nullopt;
    PutFailure failure;
    failure.dispid = dispid;
    failure.property = MemberName(object, dispid);
    // DISP_E_EXCEPTION only says that details are in the exception record, so the code reported is
    // the one found there.
    failure.code = hr == base::DISP_E_EXCEPTION ? exception.code : hr;
    failure.description = hr == base::DISP_E_EXCEPTION && !exception.description.empty()
                              ? exception.description
                              : CodeText(failure.code);
    return failure;
}

std::string DescribeFailures(const std::vector<PutFailure>& failures) {
    std::string text = failures.size() == 1 ? "This value was not set:" : "These values were not set:";
    for (const PutFailure& failure : failures) {
        // A member without a name is told by its number, such as "Property 7".
        std::string name =
            failure.property.empty() ? "Property " + std::to_string(failure.dispid) : failure.property;
        text += "\n" + name + ": " + failure.description;
    }
    return text;
}

} // namespace com
