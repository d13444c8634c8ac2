/*
 * Reads one field of a recordset's current row and converts it to the type the caller wants. The
 * typed readers go through one template, which fetches the value and then converts it, each as a
 * checked step. An empty result means that one of the two failed and the procedure has it on
 * record.
 */
#include "app/field_reads.h"

namespace app {

std::optional<com::Variant> FieldValue(Procedure& procedure, const RecordsetVariable& recordset,
                                       std::string_view field) {
    // An unset recordset is tested here because it must not be dereferenced; the failure is
    // recorded by hand, as there is no call result to check.
    if (!recordset) {
        procedure.Fail();
        return std::nullopt;
    }
    return procedure.Check(recordset->Value(field));
}

namespace {

template <class T, class Convert>
std::optional<T> Converted(Procedure& procedure, const RecordsetVariable& recordset, std::string_view field,
                           Convert convert) {
    std::optional<com::Variant> value = FieldValue(procedure, recordset, field);
    // FieldValue has already recorded this failure, so it is not recorded again.
    if (!value)
        return std::nullopt;
    return procedure.Check(convert(*value));
}

} // namespace

std::optional<int16_t> FieldI2(Procedure& procedure, const RecordsetVariable& recordset,
                               std::string_view field) {
    return Converted<int16_t>(procedure, recordset, field, [](const com::Variant& v) { return v.ToI2(); });
}

std::optional<int32_t> FieldI4(Procedure& procedure, const RecordsetVariable& recordset,
                               std::string_view field) {
    return Converted<int32_t>(procedure, recordset, field, [](const com::Variant& v) { return v.ToI4(); });
}

std::optional<double> FieldR8(Procedure& procedure, const RecordsetVariable& recordset,
                              std::string_view field) {
    return Converted<double>(procedure, recordset, field, [](const com::Variant& v) { return v.ToR8(); });
}

std::optional<std::string> FieldString(Procedure& procedure, const RecordsetVariable& recordset,
                                       std::string_view field) {
    return Converted<std::string>(procedure, recordset, field,
                                  [](const com::Variant& v) { return v.ToString(); });
}

} // namespace app
