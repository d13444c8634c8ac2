// Fields(name).Value: the stored value as the variant the application reads. Whole numbers
// within 32 bits are long integers (the engine's id and count fields); larger ones come out as
// doubles, so that converting them to a 32-bit integer overflows rather than wraps.

#include "platform/db/recordset.h"

#include <limits>

namespace db {
namespace {

com::Variant ToVariant(const StoredValue& stored) {
    if (const int64_t* integer = std::get_if<int64_t>(&stored)) {
        if (*integer >= std::numeric_limits<int32_t>::min() &&
            *integer <= std::numeric_limits<int32_t>::max())
            return com::Variant::FromI4(static_cast<int32_t>(*integer));
        return com::Variant::FromR8(static_cast<double>(*integer));
    }
    if (const double* real = std::get_if<double>(&stored))
        return com::Variant::FromR8(*real);
    if (const std::string* text = std::get_if<std::string>(&stored))
        return com::Variant::FromString(*text);
    return com::Variant::Null();
}

} // namespace

base::Result<com::Variant> Recordset::Value(std::string_view fieldName) const {
    base::Result<const StoredValue*> cell = CurrentCell(fieldName);
    if (!cell)
        return base::Failure{cell.Error()};
    return ToVariant(**cell);
}

} // namespace db
