#pragma once
// Variant: the tagged value that dispatch calls, events, property bags and database fields carry.
// Conversions follow the application run time's rules: numbers round half to even, overflow
// and type mismatch are errors, converting null to a number or a string is an error.
//
// (Interface agreed between modules; the object-model module implements it and may add to it,
// e.g. objects and by-reference arguments, without changing what is declared here.)

#include "platform/base/hresult.h"
#include "platform/base/result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace com {

enum class VariantType : uint16_t {
    Empty = 0,
    Null = 1,
    I2 = 2,
    I4 = 3,
    R4 = 4,
    R8 = 5,
    String = 8,
    Object = 9,
    Error = 10,
    Bool = 11,
};

class Variant {
public:
    Variant() = default; // Empty
    static Variant Null();
    static Variant FromI2(int16_t value);
    static Variant FromI4(int32_t value);
    static Variant FromR4(float value);
    static Variant FromR8(double value);
    static Variant FromBool(bool value); // stored as -1 or 0
    static Variant FromString(std::string utf8);
    static Variant FromError(base::HRESULT code);

    VariantType Type() const;
    bool IsEmpty() const;
    bool IsNull() const;

    // Conversions; failures are DISP_E_TYPEMISMATCH (null, non-numeric text, objects) or
    // DISP_E_OVERFLOW (out of range). Empty converts to 0, "" or false.
    base::Result<int16_t> ToI2() const;
    base::Result<int32_t> ToI4() const;
    base::Result<float> ToR4() const;
    base::Result<double> ToR8() const;
    base::Result<bool> ToBool() const;
    base::Result<std::string> ToString() const;

    // Direct reads of the stored value when the type is known.
    int16_t AsI2() const;
    int32_t AsI4() const;
    float AsR4() const;
    double AsR8() const;
    bool AsBool() const;
    const std::string& AsString() const;
    base::HRESULT AsError() const;

    friend bool operator==(const Variant& left, const Variant& right);
};

// Rounds half to even, as the run time's integer conversions do.
double RoundHalfEven(double value);
// True for what a user would call a number: optional blanks and sign, digits with at most one
// decimal point, an optional exponent; "", "1e", "--1", "0x10" and "1,2" are not numbers.
bool IsNumericText(std::string_view text);

} // namespace com
