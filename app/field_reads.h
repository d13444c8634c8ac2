#pragma once
// Reading a field of a recordset variable's current row as a step of a procedure: an unset or
// closed recordset, a missing field, no current row, a null where a number or text is wanted,
// and an overflow are all failing steps of the error convention (the result is then empty).

#include "app/procedure.h"
#include "platform/com/variant.h"
#include "platform/db/recordset.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

std::optional<com::Variant> FieldValue(Procedure& procedure, const RecordsetVariable& recordset,
                                       std::string_view field);
std::optional<int16_t> FieldI2(Procedure& procedure, const RecordsetVariable& recordset,
                               std::string_view field);
std::optional<int32_t> FieldI4(Procedure& procedure, const RecordsetVariable& recordset,
                               std::string_view field);
std::optional<double> FieldR8(Procedure& procedure, const RecordsetVariable& recordset,
                              std::string_view field);
std::optional<std::string> FieldString(Procedure& procedure, const RecordsetVariable& recordset,
                                       std::string_view field);

} // namespace app
