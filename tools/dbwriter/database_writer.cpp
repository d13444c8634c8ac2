/*
 * Checks rows against a schema, then writes both into a new SQLite file that takes its final name
 * only at the end. WriteDatabase drives the work: CheckRows comes first, then one transaction on a
 * ".partial" file creates the tables and inserts the rows, and a rename puts the result in place.
 * CreateTables and InsertRows build SQL text from the schema's names, while cell values go in
 * through Bind. InsertRows looks up tables and columns without checking the result, so it depends
 * on CheckRows having passed. Failures travel back as a Result, with the explanation in the shared
 * diagnostic string.
 */
#include "tools/dbwriter/database_writer.h"

#include "platform/base/hresult.h"

// Has to come before the include, because the header declares sqlite3_key only when this is
// defined.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <climits>
#include <cstdio>
#include <memory>

namespace dbwriter {
namespace {

// Gives the type name used both in CREATE TABLE and in the message about a value that does not
// fit.
const char* TypeName(ColumnType type) {
    switch (type) {
    case ColumnType::Integer:
        return "INTEGER";
    case ColumnType::Real:
        return "REAL";
    case ColumnType::Text:
        return "TEXT";
    }
    return "TEXT";
}

// Null fits every column type. An integer fits a real column, but not the reverse: 3.0 held as a
// double is refused for an integer column.
bool Fits(ColumnType type, const Cell& cell) {
    if (db::IsNull(cell))
        return true;
    switch (type) {
    case ColumnType::Integer:
        return std::holds_alternative<int64_t>(cell);
    case ColumnType::Real:
        return std::holds_alternative<int64_t>(cell) || std::holds_alternative<double>(cell);
    case ColumnType::Text:
        return std::holds_alternative<std::string>(cell);
    }
    return false;
}

std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// Closing a null connection does nothing, so the owner may hold whatever sqlite3_open_v2 left in
// the pointer.
struct CloseConnection {
    void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using ConnectionPtr = std::unique_ptr<sqlite3, CloseConnection>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Sets the message and builds the failure in one expression, so a caller can return it directly.
base::Failure WriteFault(std::string& diagnostic, std::string what) {
    diagnostic = std::move(what);
    return base::Failure{base::STG_E_WRITEFAULT};
}

base::Result<void> Execute(sqlite3* connection, const std::string& sql, std::string& diagnostic) {
    // The engine's message belongs to the latest call on the connection, so it is read before
    // anything else uses that connection.
    if (sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return WriteFault(diagnostic,
                          std::string("the database engine refused: ") + sqlite3_errmsg(connection));
    return {};
}

// Every check before anything is written, so a bad input leaves no file behind.
base::Result<void> CheckRows(const Schema& schema, const std::vector<TableRows>& tables,
                             std::string& diagnostic) {
    for (const TableRows& rows : tables) {
        const Table* table = schema.FindTable(rows.table);
        if (table == nullptr) {
            diagnostic = "unknown table " + rows.table;
            return base::Failure{base::E_INVALIDARG};
        }
        for (size_t index = 0; index < rows.rows.size(); ++index) {
            const Row& row = rows.rows[index];
            for (size_t i = 0; i < row.cells.size(); ++i) {
                const std::string& name = row.cells[i].first;
                const Column* column = table->FindColumn(name);
                // Rows are numbered from 1 in messages, separately within each TableRows entry.
                std::string where = "table " + table->name + " row " + std::to_string(index + 1) + ": ";
                if (column == nullptr) {
                    diagnostic = where + "unknown column " + name;
                    return base::Failure{base::E_INVALIDARG};
                }
                // Compares the columns found, not the spellings, so two names that FindColumn
                // resolves to the same column count as a duplicate. For cells a, b, a, the third
                // matches the first.
                for (size_t j = 0; j < i; ++j) {
                    if (table->FindColumn(row.cells[j].first) == column) {
                        diagnostic = where + "column " + name + " given twice";
                        return base::Failure{base::E_INVALIDARG};
                    }
                }
                if (!Fits(column->type, row.cells[i].second)) {
                    diagnostic = where + "value of " + name + " is not " + TypeName(column->type);
                    return base::Failure{base::E_INVALIDARG};
                }
            }
        }
    }
    return {};
}

// Parameters count from 1, as SQLite numbers them. The column type matters only for integers: 3 is
// bound as 3.0 for a real column.
base::Result<void> Bind(sqlite3_stmt* statement, int parameter, ColumnType type, const Cell& cell) {
    int code = SQLITE_OK;
    if (const int64_t* integer = std::get_if<int64_t>(&cell)) {
        code = type == ColumnType::Real
                   ? sqlite3_bind_double(statement, parameter, static_cast<double>(*integer))
                   : sqlite3_bind_int64(statement, parameter, *integer);
    } else if (const double* real = std::get_if<double>(&cell)) {
        code = sqlite3_bind_double(statement, parameter, *real);
    } else if (const std::string* text = std::get_if<std::string>(&cell)) {
        // The length is passed to SQLite as an int, so a longer text is refused before the cast
        // could change its size.
        if (text->size() > static_cast<size_t>(INT_MAX))
            return base::Failure{base::E_INVALIDARG};
        // The explicit length means the text need not end at its first zero byte, and
        // SQLITE_TRANSIENT makes SQLite take its own copy.
        code = sqlite3_bind_text(statement, parameter, text->data(), static_cast<int>(text->size()),
                                 SQLITE_TRANSIENT);
    } else {
        // After CheckRows, the cells that reach this branch are the null ones.
        code = sqlite3_bind_null(statement, parameter);
    }
    if (code != SQLITE_OK)
        return base::Failure{base::STG_E_WRITEFAULT};
    return {};
}

base::Result<void> CreateTables(sqlite3* connection, const Schema& schema, std::string& diagnostic) {
    for (const Table& table : schema.tables) {
        // Two columns give, for example, CREATE TABLE "t" ("a" INTEGER, "b" TEXT). A table without
        // columns gives empty parentheses, which the engine refuses as a syntax error.
        std::string sql = "CREATE TABLE " + Quoted(table.name) + " (";
        for (size_t i = 0; i < table.columns.size(); ++i) {
            if (i > 0)
                sql += ", ";
            sql += Quoted(table.columns[i].name) + " " + TypeName(table.columns[i].type);
        }
        sql += ")";
        if (base::Result<void> created = Execute(connection, sql, diagnostic); !created)
            return created;
    }
    return {};
}

base::Result<void> InsertRows(sqlite3* connection, const Schema& schema, const TableRows& rows,
                              std::string& diagnostic) {
    const Table& table = *schema.FindTable(rows.table);
    // The statement is built afresh for each row, because rows of one table may set different
    // columns.
    for (const Row& row : rows.rows) {
        std::string sql = "INSERT INTO " + Quoted(table.name);
        std::string values;
        // SQLite does not accept an empty column list, so a row with no cells needs this form. The
        // tables declare no defaults, so its columns all become null.
        if (row.cells.empty()) {
            sql += " DEFAULT VALUES";
        } else {
            sql += " (";
            for (size_t i = 0; i < row.cells.size(); ++i) {
                // The name comes from the schema, not from the row. Cells a and b give ("a", "b")
                // VALUES (?, ?), in the same order as the binding loop below.
                sql += (i > 0 ? ", " : "") + Quoted(table.FindColumn(row.cells[i].first)->name);
                values += i > 0 ? ", ?" : "?";
            }
            sql += ") VALUES (" + values + ")";
        }
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
            return WriteFault(diagnostic,
                              std::string("the database engine refused: ") + sqlite3_errmsg(connection));
        // Finalized at the end of each pass, also on an early return, so no statement is left open
        // when the connection is closed.
        StatementPtr statement(raw);
        for (size_t i = 0; i < row.cells.size(); ++i) {
            const ColumnType type = table.FindColumn(row.cells[i].first)->type;
            if (base::Result<void> bound =
                    Bind(statement.get(), static_cast<int>(i + 1), type, row.cells[i].second);
                !bound)
                return WriteFault(diagnostic, "a value of table " + table.name + " cannot be stored");
        }
        // An insert yields no result rows, so success is SQLITE_DONE, not SQLITE_OK.
        if (sqlite3_step(statement.get()) != SQLITE_DONE)
            return WriteFault(diagnostic,
                              std::string("the database engine refused: ") + sqlite3_errmsg(connection));
    }
    return {};
}

} // namespace

base::Result<void> WriteDatabase(const std::string& path, const Schema& schema,
                                 const std::vector<TableRows>& rows, std::string_view password,
                                 std::string& diagnostic) {
    if (base::Result<void> checked = CheckRows(schema, rows, diagnostic); !checked)
        return checked;
    const std::string partial = path + ".partial";
    // A file left by an interrupted run would be opened with its old contents, and creating the
    // tables could then fail because they already exist.
    std::remove(partial.c_str());
    // The lambda limits the connection's lifetime: each way out of it closes the database before
    // the file is removed or renamed below.
    base::Result<void> written = [&]() -> base::Result<void> {
        sqlite3* raw = nullptr;
        const int opened =
            sqlite3_open_v2(partial.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // Ownership is taken before the result is checked, since a failed open can still hand back
        // a connection that must be closed.
        ConnectionPtr connection(raw);
        if (opened != SQLITE_OK)
            return WriteFault(diagnostic, "cannot create " + partial);
        // The key has to be set before the first statement reads or writes the database.
        if (!password.empty() &&
            sqlite3_key(connection.get(), password.data(), static_cast<int>(password.size())) != SQLITE_OK)
            return WriteFault(diagnostic, "cannot set the database key");
        // With one transaction around everything, the inserts are committed together instead of
        // one by one.
        if (base::Result<void> begun = Execute(connection.get(), "BEGIN", diagnostic); !begun)
            return begun;
        if (base::Result<void> created = CreateTables(connection.get(), schema, diagnostic); !created)
            return created;
        for (const TableRows& tableRows : rows) {
            if (base::Result<void> inserted = InsertRows(connection.get(), schema, tableRows, diagnostic);
                !inserted)
                return inserted;
        }
        if (base::Result<void> committed = Execute(connection.get(), "COMMIT", diagnostic); !committed)
            return committed;
        // Closed by hand because the deleter drops the result. The release comes first, so the
        // connection is not closed a second time.
        if (sqlite3_close(connection.release()) != SQLITE_OK)
            return WriteFault(diagnostic, "cannot close " + partial);
        return {};
    }();
    if (!written) {
        std::remove(partial.c_str());
        return written;
    }
    // Both names are in the same directory, so this is a plain rename with no copying. If it
    // fails, the partial file is removed and a database already at path stays as it was.
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        return WriteFault(diagnostic, "cannot move the new database to " + path);
    }
    return {};
}

} // namespace dbwriter
