#pragma once
// What the object-model fuzz targets share: a check that stops the run (so libFuzzer keeps the
// input) and a comparison of variants that sees every bit of a value.

#include "platform/com/persist.h"
#include "platform/com/variant.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz_com {

// A round trip that lost or changed data is a fault, not a crash: abort so the input is kept.
inline void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "round trip fault: %s\n", what);
        std::abort();
    }
}

// How real numbers must match. The stream form keeps every bit; the text form writes a NaN as
// "NAN" (or "-NAN"), so only its sign survives, not its payload.
enum class NaNMatch : uint8_t { Bits, SignOnly };

template <class Real> bool SameReal(Real left, Real right, NaNMatch nan) {
    if (nan == NaNMatch::SignOnly && std::isnan(left) && std::isnan(right))
        return std::signbit(left) == std::signbit(right);
    return std::memcmp(&left, &right, sizeof left) == 0;
}

// Two saved objects are the same when their class identifiers and stream bytes are.
inline bool SameSaved(const com::SavedObject& left, const com::SavedObject& right) {
    return left.clsid == right.clsid && left.bytes == right.bytes;
}

// Same type and same value; reals by their bits (see NaNMatch), objects by what they save.
inline bool SameVariant(const com::Variant& left, const com::Variant& right, NaNMatch nan) {
    if (left.Type() != right.Type())
        return false;
    switch (left.Type()) {
    case com::VariantType::R4:
        return SameReal(left.AsR4(), right.AsR4(), nan);
    case com::VariantType::R8:
        return SameReal(left.AsR8(), right.AsR8(), nan);
    case com::VariantType::Bool:
        return left.AsBoolValue() == right.AsBoolValue();
    case com::VariantType::Object: {
        if (!left.AsObject() || !right.AsObject())
            return !left.AsObject() && !right.AsObject();
        auto leftSaved = com::SaveObjectToBytes(*left.AsObject(), false);
        auto rightSaved = com::SaveObjectToBytes(*right.AsObject(), false);
        return leftSaved.Ok() && rightSaved.Ok() && SameSaved(*leftSaved, *rightSaved);
    }
    default:
        return left == right;
    }
}

} // namespace fuzz_com
