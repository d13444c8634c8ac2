#pragma once
// Builds a lesson database file: a schema (tables and their typed columns) and rows, written
// as a SQLite database encrypted with a password (SQLCipher). The sample disc's database and the
// tests' fixture databases are made with it. Formats of both text inputs: README.md.

#include "platform/base/result.h"
#include "platform/db/stored_value.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dbwriter {

enum class ColumnType { Integer, Real, Text };

struct Column {
    std::string name;
    ColumnType type = ColumnType::Text;
};

struct Table {
    std::string name;
    std::vector<Column> columns;
    const Column* FindColumn(std::string_view columnName) const;
};

struct Schema {
    std::vector<Table> tables;
    const Table* FindTable(std::string_view tableName) const;
};

using Cell = db::StoredValue;

// One row: the columns it sets, in any order; a column it leaves out is null.
struct Row {
    std::vector<std::pair<std::string, Cell>> cells;
};

struct TableRows {
    std::string table;
    std::vector<Row> rows;
};

// Failures are E_INVALIDARG (input) or STG_E_WRITEFAULT (the file); diagnostic then says what
// and, for text input, on which line.
[[nodiscard]] base::Result<Schema> ParseSchema(std::string_view text, std::string& diagnostic);
[[nodiscard]] base::Result<std::vector<TableRows>> ParseRows(std::string_view text, const Schema& schema,
                                                             std::string& diagnostic);

// Writes the database to path, replacing any file there only once the new one is complete.
// Rows are stored in the order given. An empty password writes a plain, unencrypted file.
// Every row is checked against the schema: known table and columns, each column at most once,
// and values of the column's type (a whole number is accepted for a real column).
[[nodiscard]] base::Result<void> WriteDatabase(const std::string& path, const Schema& schema,
                                               const std::vector<TableRows>& rows, std::string_view password,
                                               std::string& diagnostic);

} // namespace dbwriter
