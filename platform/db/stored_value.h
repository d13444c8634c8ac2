#pragma once
// A field value as the engine stored it: null, a whole number, a double or text. Recordsets
// hold these; `Recordset::Value` hands them out as variants.

#include <cstdint>
#include <string>
#include <variant>

namespace db {

using StoredValue = std::variant<std::monostate, int64_t, double, std::string>;

inline bool IsNull(const StoredValue& value) {
    return std::holds_alternative<std::monostate>(value);
}

} // namespace db
