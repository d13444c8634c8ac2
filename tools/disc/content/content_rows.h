#pragma once
// The database rows of the content folder, read back for the builder's checks: the rows of each
// table in the order given, their fields by column name (without regard to case, as the
// program's recordsets answer them), and a name for each row that messages can show.

#include "tools/dbwriter/database_writer.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace disc {

struct ContentRow {
    std::string table;
    const dbwriter::Row* row = nullptr;
    // The row's name in messages: the table and its first column's value ("Lessons 5").
    std::string name;
};

class ContentRows {
public:
    ContentRows(const dbwriter::Schema& schema, const std::vector<dbwriter::TableRows>& tables);

    // The rows of a table in stored order; none for a table without rows.
    const std::vector<ContentRow>& Rows(std::string_view table) const;
    // The first row of the table whose column holds the whole number value.
    const ContentRow* Find(std::string_view table, std::string_view column, int64_t value) const;

private:
    std::map<std::string, std::vector<ContentRow>, std::less<>> m_tables;
};

// A field as the program's readers convert it; nothing for null or a missing column. A whole
// number serves as a real.
std::optional<int64_t> WholeField(const ContentRow& row, std::string_view column);
std::optional<double> RealField(const ContentRow& row, std::string_view column);
std::optional<std::string> TextField(const ContentRow& row, std::string_view column);

} // namespace disc
