#pragma once
// Variant: the tagged value that dispatch calls, events, property bags and database fields carry.
// Conversions follow the application run time's rules: numbers round half to even, overflow
// and type mismatch are errors, converting null to a number or a string is an error.
//
// A variant may also hold an object (a reference-counted interface pointer, possibly null for
// "Nothing") or be a by-reference argument: it then points at a variant that the caller owns
// and that outlives the call; reads go through to it and SetReferenced writes into it, which
// is how an event handler changes a key code for the code that fired the event.

#include "platform/base/hresult.h"
#include "platform/base/result.h"
#include "platform/com/unknown.h"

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

// The flag that marks a by-reference type in stored type words.
constexpr uint16_t kVariantByRefFlag = 0x4000;

// The variant true: all bits set.
constexpr int16_t kVariantTrue = -1;
constexpr int16_t kVariantFalse = 0;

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

    // A boolean holding the caller's raw value as given (1 and -1 are both true).
    static Variant FromBoolValue(int16_t raw);
    // An object; a null pointer is the object "Nothing". Adds a reference.
    static Variant FromObject(IUnknown* object);
    static Variant FromObject(const ComPtr<IUnknown>& object);
    // A by-reference argument naming `target`, which the caller keeps alive for as long as
    // the returned variant is used. `target` must not itself be by reference.
    static Variant ByRef(Variant& target);

    // The type of the value (of the referenced value for a by-reference variant).
    VariantType Type() const;
    bool IsEmpty() const;
    bool IsNull() const;
    bool IsByRef() const { return m_target != nullptr; }
    // The value itself: the referenced variant for a by-reference one, else *this.
    const Variant& Referenced() const { return m_target ? *m_target : *this; }
    // Writes through a by-reference variant (the value must not be by reference); on a plain
    // variant it replaces the value.
    void SetReferenced(const Variant& value);
    // The type word as it is stored: the type, with kVariantByRefFlag for a reference.
    uint16_t TypeWord() const;

    // Conversions; failures are DISP_E_TYPEMISMATCH (null, non-numeric text, objects) or
    // DISP_E_OVERFLOW (out of range). Empty converts to 0, "" or false.
    base::Result<int16_t> ToI2() const;
    base::Result<int32_t> ToI4() const;
    base::Result<float> ToR4() const;
    base::Result<double> ToR8() const;
    base::Result<bool> ToBool() const;
    base::Result<std::string> ToString() const;
    // The object held (possibly null for Nothing); anything else is a type mismatch, except
    // Empty, which gives Nothing.
    base::Result<ComPtr<IUnknown>> ToObject() const;
    // Converts to the given type (Empty and Null convert only to themselves; Error only from
    // Error). The result is never by reference.
    base::Result<Variant> ConvertTo(VariantType type) const;

    // Direct reads of the stored value when the type is known.
    int16_t AsI2() const;
    int32_t AsI4() const;
    float AsR4() const;
    double AsR8() const;
    bool AsBool() const;
    const std::string& AsString() const;
    base::HRESULT AsError() const;
    // The raw boolean word as stored.
    int16_t AsBoolValue() const;
    // No reference is added; the variant keeps its own.
    IUnknown* AsObject() const;

    // Same type and same value (objects by pointer); by-reference variants compare by the
    // values they reference.
    friend bool operator==(const Variant& left, const Variant& right);

private:
    VariantType m_type = VariantType::Empty;
    union {
        int16_t i2;
        int32_t i4;
        float r4;
        double r8;
        base::HRESULT error;
    } m_number{};
    std::string m_string;
    ComPtr<IUnknown> m_object;
    Variant* m_target = nullptr;
};

// Rounds half to even, as the run time's integer conversions do.
double RoundHalfEven(double value);
// True for what a user would call a number: optional blanks and sign, digits with at most one
// decimal point, an optional exponent; "", "1e", "--1", "0x10" and "1,2" are not numbers.
bool IsNumericText(std::string_view text);
// The name of a type as the type-information printer and the property-bag text show it.
std::string_view VariantTypeName(VariantType type);

} // namespace com
