/*
 * Implements a tagged value whose type decides which of its number, string or object fields is
 * meaningful, together with the conversions between types. A variant may instead point at another
 * one; readers go through Referenced(), so it answers with its target's type and value. Numeric
 * conversions meet in NumberOf, which yields a double; the integer ones then round and check the
 * range in ToInteger. Strings join that path only after IsNumericText accepts them, and ConvertTo
 * picks the conversion for a requested type and wraps its result.
 */
#include "platform/com/variant.h"

#include "platform/base/ascii.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace com {
namespace {

using base::Failure;
using base::Result;

// Only space and tab count, so text with a line break in it is not numeric.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Returns a view into the same characters, so the caller's text must outlive the result.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Text that passed IsNumericText, as a double. Values beyond the double range overflow;
// values too small to represent become 0.
Result<double> ParseNumber(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    // The sign is taken off by hand because from_chars refuses a leading plus and blanks after a
    // sign. "- 5" becomes "5" and is negated at the end.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
        text = TrimBlanks(text);
    }
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Tell an overflow from an underflow by the exponent's sign.
        size_t e = text.find_first_of("eE");
        // "1e400" has no minus after the e and is an overflow, while "1e-400" does and becomes 0.
        bool tinyExponent = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
        if (!tinyExponent)
            return Failure{base::DISP_E_OVERFLOW};
        // from_chars leaves the value unmodified on a range error, so zero is set explicitly.
        value = 0;
    } else if (error != std::errc() || end != text.data() + text.size()) {
        return Failure{base::DISP_E_TYPEMISMATCH};
    }
    return negative ? -value : value;
}

// Any numeric-like variant as a double, for the integer conversions.
Result<double> NumberOf(const Variant& value) {
    switch (value.Type()) {
    case VariantType::Empty:
        return 0.0;
    case VariantType::I2:
        return static_cast<double>(value.AsI2());
    case VariantType::I4:
        return static_cast<double>(value.AsI4());
    case VariantType::R4:
        return static_cast<double>(value.AsR4());
    case VariantType::R8:
        return value.AsR8();
    case VariantType::Bool:
        return value.AsBool() ? -1.0 : 0.0;
    case VariantType::String:
        if (!IsNumericText(value.AsString()))
            return Failure{base::DISP_E_TYPEMISMATCH};
        return ParseNumber(value.AsString());
    case VariantType::Null:
    case VariantType::Object:
    case VariantType::Error:
        break;
    }
    return Failure{base::DISP_E_TYPEMISMATCH};
}

template <class Integer> Result<Integer> ToInteger(const Variant& value) {
    auto number = NumberOf(value);
    if (!number)
        return Failure{number.Error()};
    double rounded = RoundHalfEven(*number);
    // NaN needs its own test because every ordered comparison with it is false. The check must
    // precede the cast, which is undefined for values out of range. The 16-bit and 32-bit limits
    // used here are exact as doubles.
    if (std::isnan(rounded) || rounded < static_cast<double>(std::numeric_limits<Integer>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Integer>::max()))
        return Failure{base::DISP_E_OVERFLOW};
    return static_cast<Integer>(rounded);
}

std::string FormatReal(double value, int significantDigits) {
    if (value == 0)
        return "0"; // also for negative zero
    char text[64];
    // G drops trailing zeros and switches to an exponent for large or tiny values: with 7 digits,
    // 0.1f prints as "0.1" and 12345678 as "1.234568E+07".
    std::snprintf(text, sizeof text, "%.*G", significantDigits, value);
    return text;
}

} // namespace

Variant Variant::Null() {
    Variant v;
    v.m_type = VariantType::Null;
    return v;
}

Variant Variant::FromI2(int16_t value) {
    Variant v;
    v.m_type = VariantType::I2;
    v.m_number.i2 = value;
    return v;
}

Variant Variant::FromI4(int32_t value) {
    Variant v;
    v.m_type = VariantType::I4;
    v.m_number.i4 = value;
    return v;
}

Variant Variant::FromR4(float value) {
    Variant v;
    v.m_type = VariantType::R4;
    v.m_number.r4 = value;
    return v;
}

Variant Variant::FromR8(double value) {
    Variant v;
    v.m_type = VariantType::R8;
    v.m_number.r8 = value;
    return v;
}

Variant Variant::FromBool(bool value) {
    return FromBoolValue(value ? kVariantTrue : kVariantFalse);
}

// Keeps the word as given, so AsBoolValue returns it unchanged; AsBool and ToBool take anything
// but 0 as true.
Variant Variant::FromBoolValue(int16_t raw) {
    Variant v;
    v.m_type = VariantType::Bool;
    v.m_number.i2 = raw;
    return v;
}

Variant Variant::FromString(std::string utf8) {
    Variant v;
    v.m_type = VariantType::String;
    v.m_string = std::move(utf8);
    return v;
}

Variant Variant::FromError(base::HRESULT code) {
    Variant v;
    v.m_type = VariantType::Error;
    v.m_number.error = code;
    return v;
}

// The temporary pointer adds a reference of its own, so the caller keeps the one it holds. Null is
// allowed and gives an Object variant with no object.
Variant Variant::FromObject(IUnknown* object) {
    return FromObject(ComPtr<IUnknown>(object));
}

Variant Variant::FromObject(const ComPtr<IUnknown>& object) {
    Variant v;
    v.m_type = VariantType::Object;
    v.m_object = object;
    return v;
}

// Stores only the address, so the target must outlive the result. References go one level deep: a
// target that is itself by reference trips the assertion in builds that keep assertions.
Variant Variant::ByRef(Variant& target) {
    assert(!target.IsByRef());
    Variant v;
    v.m_target = &target;
    return v;
}

VariantType Variant::Type() const {
    return Referenced().m_type;
}
bool Variant::IsEmpty() const {
    return Type() == VariantType::Empty;
}
bool Variant::IsNull() const {
    return Type() == VariantType::Null;
}

// Combines the target's type with the by-reference flag, which Type() alone does not show.
uint16_t Variant::TypeWord() const {
    uint16_t word = static_cast<uint16_t>(Type());
    return IsByRef() ? static_cast<uint16_t>(word | kVariantByRefFlag) : word;
}

// Writes through to the target when this variant is by reference, and otherwise replaces its own
// value. The source is resolved first, so a plain value is stored, never a second reference.
void Variant::SetReferenced(const Variant& value) {
    const Variant& plain = value.Referenced();
    if (m_target) {
        // The source may resolve to the very target being written, as in r.SetReferenced(r), and
        // then there is nothing to copy.
        if (m_target != &plain)
            *m_target = plain;
        return;
    }
    if (this != &plain)
        *this = plain;
}

Result<int16_t> Variant::ToI2() const {
    return ToInteger<int16_t>(*this);
}
Result<int32_t> Variant::ToI4() const {
    return ToInteger<int32_t>(*this);
}

Result<double> Variant::ToR8() const {
    return NumberOf(*this);
}

Result<float> Variant::ToR4() const {
    auto number = NumberOf(*this);
    if (!number)
        return Failure{number.Error()};
    // Only finite values can overflow here; infinities and NaN carry over to float as they are.
    if (std::isfinite(*number) && std::fabs(*number) > static_cast<double>(std::numeric_limits<float>::max()))
        return Failure{base::DISP_E_OVERFLOW};
    return static_cast<float>(*number);
}

// Strings are first tried as the words True and False, ignoring case and outer blanks, then as
// numbers: "0" is false, "2" is true and "yes" is a type mismatch. Empty is false, through
// NumberOf.
Result<bool> Variant::ToBool() const {
    const Variant& v = Referenced();
    if (v.m_type == VariantType::String) {
        std::string_view text = TrimBlanks(v.m_string);
        if (base::EqualsIgnoreAsciiCase(text, "True"))
            return true;
        if (base::EqualsIgnoreAsciiCase(text, "False"))
            return false;
    }
    if (v.m_type == VariantType::Bool)
        return v.m_number.i2 != 0;
    auto number = NumberOf(v);
    if (!number)
        return Failure{number.Error()};
    return *number != 0;
}

Result<std::string> Variant::ToString() const {
    const Variant& v = Referenced();
    switch (v.m_type) {
    case VariantType::Empty:
        return std::string();
    case VariantType::String:
        return v.m_string;
    case VariantType::I2:
        return std::to_string(v.m_number.i2);
    case VariantType::I4:
        return std::to_string(v.m_number.i4);
    case VariantType::R4:
        // Digits beyond a type's dependable precision are cut, 7 for float and 15 for double, so
        // 0.1 + 0.2 prints as "0.3". Converting the text back may therefore not give the identical
        // value.
        return FormatReal(v.m_number.r4, 7);
    case VariantType::R8:
        return FormatReal(v.m_number.r8, 15);
    case VariantType::Bool:
        return std::string(v.m_number.i2 != 0 ? "True" : "False");
    case VariantType::Null:
    case VariantType::Object:
    case VariantType::Error:
        break;
    }
    return Failure{base::DISP_E_TYPEMISMATCH};
}

// Empty succeeds with an empty pointer, while Null is a type mismatch. A returned object carries
// its own reference.
Result<ComPtr<IUnknown>> Variant::ToObject() const {
    const Variant& v = Referenced();
    if (v.m_type == VariantType::Object)
        return v.m_object;
    if (v.m_type == VariantType::Empty)
        return ComPtr<IUnknown>();
    return Failure{base::DISP_E_TYPEMISMATCH};
}

Result<Variant> Variant::ConvertTo(VariantType type) const {
    const Variant& v = Referenced();
    // Copies the resolved value, so the result is not by reference even if this variant is. This
    // is also the only way a conversion to Empty, Null or Error succeeds.
    if (v.m_type == type)
        return Variant(v);
    // Passes a failed conversion's error on, or builds a variant from the converted value.
    auto wrap = [](auto result, auto make) -> Result<Variant> {
        if (!result)
            return Failure{result.Error()};
        return make(*result);
    };
    switch (type) {
    case VariantType::I2:
        return wrap(v.ToI2(), FromI2);
    case VariantType::I4:
        return wrap(v.ToI4(), FromI4);
    case VariantType::R4:
        return wrap(v.ToR4(), FromR4);
    case VariantType::R8:
        return wrap(v.ToR8(), FromR8);
    case VariantType::Bool:
        return wrap(v.ToBool(), [](bool b) { return FromBool(b); });
    case VariantType::String:
        return wrap(v.ToString(), [](std::string s) { return FromString(std::move(s)); });
    case VariantType::Object:
        // FromObject is overloaded and cannot be passed by name to an auto parameter, so a lambda
        // selects the version.
        return wrap(v.ToObject(), [](const ComPtr<IUnknown>& o) { return FromObject(o); });
    case VariantType::Empty:
    case VariantType::Null:
    case VariantType::Error:
        break;
    }
    return Failure{base::DISP_E_TYPEMISMATCH};
}

// This and the accessors below neither convert nor check the type; callers must look at Type()
// first, as NumberOf does.
int16_t Variant::AsI2() const {
    return Referenced().m_number.i2;
}
int32_t Variant::AsI4() const {
    return Referenced().m_number.i4;
}
float Variant::AsR4() const {
    return Referenced().m_number.r4;
}
double Variant::AsR8() const {
    return Referenced().m_number.r8;
}
bool Variant::AsBool() const {
    // A Bool is stored in the 16-bit integer field.
    return Referenced().m_number.i2 != 0;
}
int16_t Variant::AsBoolValue() const {
    return Referenced().m_number.i2;
}
// The reference points into this variant or its target and lasts only while that value is
// unchanged.
const std::string& Variant::AsString() const {
    return Referenced().m_string;
}
base::HRESULT Variant::AsError() const {
    return Referenced().m_number.error;
}
// Lends the pointer without adding a reference.
IUnknown* Variant::AsObject() const {
    return Referenced().m_object.Get();
}

// Compares resolved values without converting, so I2 5 and I4 5 differ. Two Nulls are equal, a NaN
// is not equal even to itself, and objects match by pointer.
bool operator==(const Variant& leftValue, const Variant& rightValue) {
    const Variant& left = leftValue.Referenced();
    const Variant& right = rightValue.Referenced();
    if (left.m_type != right.m_type)
        return false;
    switch (left.m_type) {
    case VariantType::Empty:
    case VariantType::Null:
        return true;
    case VariantType::I2:
    case VariantType::Bool:
        // Bools compare by stored word, so 1 and -1 differ although both read as true.
        return left.m_number.i2 == right.m_number.i2;
    case VariantType::I4:
        return left.m_number.i4 == right.m_number.i4;
    case VariantType::R4:
        return left.m_number.r4 == right.m_number.r4;
    case VariantType::R8:
        return left.m_number.r8 == right.m_number.r8;
    case VariantType::Error:
        return left.m_number.error == right.m_number.error;
    case VariantType::String:
        return left.m_string == right.m_string;
    case VariantType::Object:
        return left.m_object == right.m_object;
    }
    return false;
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3, which is odd, so
// it gives -2.
double RoundHalfEven(double value) {
    // Infinity minus its own floor would be NaN, so such values leave early.
    if (!std::isfinite(value))
        return value;
    double lower = std::floor(value);
    double fraction = value - lower;
    if (fraction > 0.5)
        return lower + 1;
    if (fraction < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

// Accepts an optional sign with blanks after it, digits with at most one point, and an optional
// exponent. ".5", "5." and "- 5" pass; "." and "1e" do not. ParseNumber relies on this form, so
// the two must change together.
bool IsNumericText(std::string_view text) {
    text = TrimBlanks(text);
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
        while (i < text.size() && IsBlank(text[i]))
            ++i;
    }
    size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        size_t exponentDigits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    // Leftover characters make the text invalid: "1.2.3" stops at the second point.
    return i == text.size();
}

std::string_view VariantTypeName(VariantType type) {
    switch (type) {
    case VariantType::Empty:
        return "Empty";
    case VariantType::Null:
        return "Null";
    case VariantType::I2:
        return "I2";
    case VariantType::I4:
        return "I4";
    case VariantType::R4:
        return "R4";
    case VariantType::R8:
        return "R8";
    case VariantType::String:
        return "String";
    case VariantType::Object:
        return "Object";
    case VariantType::Error:
        return "Error";
    case VariantType::Bool:
        return "Bool";
    }
    // Covers a value outside the enumeration, since the switch names its cases without a default.
    return "Unknown";
}

} // namespace com
