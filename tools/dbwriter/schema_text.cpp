// The schema text: "table Name" starts a table; each following line "ColumnName TYPE" adds a
// column, TYPE being INTEGER, REAL or TEXT.

#include "tools/dbwriter/database_writer.h"
#include "tools/dbwriter/text_lines.h"

#include "platform/base/ascii.h"
#include "platform/base/hresult.h"

namespace dbwriter {
namespace {

// Matches the exact upper-case words; type is left alone when the word is unknown, including an
// empty one.
bool ParseType(std::string_view word, ColumnType& type) {
    if (word == "INTEGER")
        type = ColumnType::Integer;
    else if (word == "REAL")
        type = ColumnType::Real;
    else if (word == "TEXT")
        type = ColumnType::Text;
    else
        return false;
    return true;
}

} // namespace

// Names compare without regard to ASCII case, so Id and ID are the same column. The result points
// into columns and can go stale when a column is added.
const Column* Table::FindColumn(std::string_view columnName) const {
    for (const Column& column : columns) {
        if (base::EqualsIgnoreAsciiCase(column.name, columnName))
            return &column;
    }
    return nullptr;
}

const Table* Schema::FindTable(std::string_view tableName) const {
    for (const Table& table : tables) {
        if (base::EqualsIgnoreAsciiCase(table.name, tableName))
            return &table;
    }
    return nullptr;
}

// An empty text gives a schema without tables, and that counts as success.
base::Result<Schema> ParseSchema(std::string_view text, std::string& diagnostic) {
    Schema schema;
    const bool parsed = ForEachLine(text, [&](size_t lineNumber, std::string_view line) {
        std::string_view first = TakeWord(line);
        std::string_view second = TakeWord(line);
        // Missing words come back empty and are caught by the name and type checks below; only a
        // third word needs a test of its own.
        if (!TakeWord(line).empty()) {
            diagnostic = AtLine(lineNumber, "expected two words");
            return false;
        }
        // The keyword is tested first and in lower case only: "table TEXT" opens a table called
        // TEXT, while "Table TEXT" adds a text column called Table to the current table.
        if (first == "table") {
            if (!IsName(second) || schema.FindTable(second) != nullptr) {
                diagnostic = AtLine(lineNumber, "missing, invalid or repeated table name");
                return false;
            }
            schema.tables.push_back(Table{std::string(second), {}});
            return true;
        }
        if (schema.tables.empty()) {
            diagnostic = AtLine(lineNumber, "column before the first table");
            return false;
        }
        Table& table = schema.tables.back();
        Column column;
        if (!IsName(first) || table.FindColumn(first) != nullptr) {
            diagnostic = AtLine(lineNumber, "invalid or repeated column name");
            return false;
        }
        if (!ParseType(second, column.type)) {
            diagnostic = AtLine(lineNumber, "the type must be INTEGER, REAL or TEXT");
            return false;
        }
        column.name = std::string(first);
        table.columns.push_back(std::move(column));
        return true;
    });
    if (!parsed)
        return base::Failure{base::E_INVALIDARG};
    // A table is known to be complete only when all lines are read, so this check comes last and
    // its message has no line number.
    for (const Table& table : schema.tables) {
        if (table.columns.empty()) {
            diagnostic = "table " + table.name + " has no columns";
            return base::Failure{base::E_INVALIDARG};
        }
    }
    return schema;
}

} // namespace dbwriter
