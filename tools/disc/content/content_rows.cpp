/*
 * Indexes parsed database rows by table and reads their fields by column name. The constructor
 * wraps each row in a ContentRow with a printable name; Rows and Find then reach them, and
 * WholeField, RealField and TextField convert single cells through FieldOf. Cells are not copied:
 * each entry points into the tables given to the constructor, so those must outlive this object
 * and stay unchanged.
 */
#include "tools/disc/content/content_rows.h"

#include "platform/base/code_page.h"

#include <variant>

namespace disc {
namespace {

// Null means the row has no such column. A stored null still gives a pointer, to a value that
// holds none of the three types, and the field readers turn both cases into nothing.
const db::StoredValue* FieldOf(const ContentRow& row, std::string_view column) {
    for (const auto& [name, value] : row.row->cells) {
        if (base::EqualsIgnoreCaseUtf8(name, column))
            return &value;
    }
    return nullptr;
}

// Reals come out with six decimals, and trailing zeros are then removed: 2.5 goes from "2.500000"
// to "2.5", and 3.0 goes to "3." and then "3".
std::string ValueText(const db::StoredValue& value) {
    if (const int64_t* whole = std::get_if<int64_t>(&value))
        return std::to_string(*whole);
    if (const double* real = std::get_if<double>(&value)) {
        std::string text = std::to_string(*real);
        while (text.size() > 1 && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
        return text;
    }
    if (const std::string* string = std::get_if<std::string>(&value))
        return "\"" + *string + "\"";
    return "null";
}

} // namespace

ContentRows::ContentRows(const dbwriter::Schema& schema, const std::vector<dbwriter::TableRows>& tables) {
    for (const dbwriter::TableRows& table : tables) {
        const dbwriter::Table* described = schema.FindTable(table.table);
        const std::string tableName = described ? described->name : table.table;
        // The schema's first column is taken as the key that names the row in messages.
        const std::string keyColumn =
            described && !described->columns.empty() ? described->columns[0].name : "";
        // Several blocks for one table are appended to the same list, in the order given.
        std::vector<ContentRow>& rows = m_tables[tableName];
        for (const dbwriter::Row& row : table.rows) {
            ContentRow entry{tableName, &row, tableName};
            // A row without a cell for the key column is named by its position instead, counted
            // from 1 across all blocks of the table.
            if (const db::StoredValue* key = FieldOf(entry, keyColumn))
                entry.name += " " + ValueText(*key);
            else
                entry.name += " row " + std::to_string(rows.size() + 1);
            rows.push_back(std::move(entry));
        }
    }
}

// The table name must match the stored spelling, case included, unlike column names. The shared
// empty list lets an unknown table be answered by reference too.
const std::vector<ContentRow>& ContentRows::Rows(std::string_view table) const {
    static const std::vector<ContentRow> kNone;
    auto found = m_tables.find(table);
    return found == m_tables.end() ? kNone : found->second;
}

// Searches row by row. A null, missing or non-integer field gives an empty optional, which equals
// no number, so looking for 0 does not find null fields.
const ContentRow* ContentRows::Find(std::string_view table, std::string_view column, int64_t value) const {
    for (const ContentRow& row : Rows(table)) {
        if (WholeField(row, column) == value)
            return &row;
    }
    return nullptr;
}

// A real is not rounded to a whole number, even when it has no fraction; it counts as nothing.
std::optional<int64_t> WholeField(const ContentRow& row, std::string_view column) {
    const db::StoredValue* value = FieldOf(row, column);
    if (!value)
        return std::nullopt;
    if (const int64_t* whole = std::get_if<int64_t>(value))
        return *whole;
    return std::nullopt;
}

std::optional<double> RealField(const ContentRow& row, std::string_view column) {
    const db::StoredValue* value = FieldOf(row, column);
    if (!value)
        return std::nullopt;
    if (const double* real = std::get_if<double>(value))
        return *real;
    if (const int64_t* whole = std::get_if<int64_t>(value))
        return static_cast<double>(*whole);
    return std::nullopt;
}

// Numbers are not turned into text. An empty string is a value here and differs from null.
std::optional<std::string> TextField(const ContentRow& row, std::string_view column) {
    const db::StoredValue* value = FieldOf(row, column);
    if (!value)
        return std::nullopt;
    if (const std::string* text = std::get_if<std::string>(value))
        return *text;
    return std::nullopt;
}

} // namespace disc
