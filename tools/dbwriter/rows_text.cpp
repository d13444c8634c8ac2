// The rows text: "table Name" chooses the table; each following "row" line holds one row as
// Column=value pairs separated by blanks. A value is "quoted text" (with \" \\ \n \t), a whole
// number, a decimal number, or null.

#include "tools/dbwriter/database_writer.h"
#include "tools/dbwriter/text_lines.h"

#include "platform/base/hresult.h"

#include <charconv>

namespace dbwriter {
namespace {

// Appends the unescaped text to value and leaves text just after the closing quote. From "a\"b"
// C=1 it yields a"b and leaves the blank and C=1. On false both may be half changed, so the caller
// must give up the row.
bool ParseQuoted(std::string_view& text, std::string& value) {
    // text starts at the opening quote.
    text.remove_prefix(1);
    while (!text.empty()) {
        const char c = text.front();
        text.remove_prefix(1);
        if (c == '"')
            return true;
        if (c != '\\') {
            value += c;
            continue;
        }
        if (text.empty())
            return false;
        const char escaped = text.front();
        text.remove_prefix(1);
        switch (escaped) {
        case '"':
        case '\\':
            value += escaped;
            break;
        case 'n':
            value += '\n';
            break;
        case 't':
            value += '\t';
            break;
        default:
            return false;
        }
    }
    // ForEachLine hands over one line at a time, so text missing its closing quote ends here and
    // cannot run into the next row.
    return false;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A whole number ("-12") or a decimal one ("2.5", "-0.25", "1e3", "1.5E-2").
bool ParseNumber(std::string_view word, Cell& cell) {
    size_t at = 0;
    if (at < word.size() && word[at] == '-')
        ++at;
    const size_t digitsStart = at;
    while (at < word.size() && IsDigit(word[at]))
        ++at;
    // At least one digit must follow the optional sign, which refuses an empty word, a lone "-",
    // ".5" and "+3".
    if (at == digitsStart)
        return false;
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (at == word.size()) {
        int64_t integer = 0;
        auto [end, error] = std::from_chars(first, last, integer);
        // 9223372036854775808 is one above the int64_t range and is refused here; it does not fall
        // back to a decimal.
        if (error != std::errc() || end != last)
            return false;
        cell = integer;
        return true;
    }
    if (word[at] != '.' && word[at] != 'e' && word[at] != 'E')
        return false;
    for (size_t i = at; i < word.size(); ++i) {
        const char c = word[i];
        if (!IsDigit(c) && c != '.' && c != 'e' && c != 'E' && c != '-' && c != '+')
            return false;
    }
    double real = 0;
    auto [end, error] = std::from_chars(first, last, real);
    // Comparing end with last refuses leftovers the character test lets through: "1.2.3" stops at
    // the second dot. An exponent out of range, as in 1e999, sets error. A value like 1e3 is
    // stored as a double, even though it is whole.
    if (error != std::errc() || end != last)
        return false;
    cell = real;
    return true;
}

bool ParseRow(std::string_view text, const Table& table, Row& row, std::string& problem) {
    while (true) {
        while (!text.empty() && IsBlank(text.front()))
            text.remove_prefix(1);
        if (text.empty())
            return true;
        // The name is everything up to the next "=", blanks included, so Id = 5 looks for a column
        // called "Id " and fails. An "=" inside quotes does no harm, since the whole value is
        // consumed before the next search.
        const size_t equals = text.find('=');
        if (equals == std::string_view::npos) {
            problem = "expected Column=value";
            return false;
        }
        std::string_view name = text.substr(0, equals);
        text.remove_prefix(equals + 1);
        if (table.FindColumn(name) == nullptr) {
            problem = "table " + table.name + " has no column " + std::string(name);
            return false;
        }
        Cell cell;
        if (!text.empty() && text.front() == '"') {
            std::string value;
            if (!ParseQuoted(text, value)) {
                problem = "unterminated text or unknown escape";
                return false;
            }
            cell = std::move(value);
            if (!text.empty() && !IsBlank(text.front())) {
                problem = "expected a blank after the closing quote";
                return false;
            }
        } else {
            // TakeWord skips leading blanks, so Id= 5 reads 5, and Id= at the end of the line
            // gives an empty word that ParseNumber refuses. For null the cell keeps its
            // default-constructed state.
            std::string_view word = TakeWord(text);
            if (word != "null" && !ParseNumber(word, cell)) {
                problem = "invalid value for " + std::string(name);
                return false;
            }
        }
        row.cells.emplace_back(std::string(name), std::move(cell));
    }
}

} // namespace

base::Result<std::vector<TableRows>> ParseRows(std::string_view text, const Schema& schema,
                                               std::string& diagnostic) {
    std::vector<TableRows> tables;
    const Table* current = nullptr;
    const bool parsed = ForEachLine(text, [&](size_t lineNumber, std::string_view line) {
        std::string_view rest = line;
        std::string_view keyword = TakeWord(rest);
        if (keyword == "table") {
            std::string_view name = TakeWord(rest);
            current = schema.FindTable(name);
            if (current == nullptr || !TakeWord(rest).empty()) {
                diagnostic = AtLine(lineNumber, "unknown table " + std::string(name));
                return false;
            }
            // Each table line opens a new entry, even for a table named before, so rows keep the
            // order of the file.
            tables.push_back(TableRows{current->name, {}});
            return true;
        }
        if (keyword != "row") {
            diagnostic = AtLine(lineNumber, "expected table or row");
            return false;
        }
        // This also guards tables.back() below: a non-null current means that a table line has
        // pushed an entry, so past this test the list is not empty.
        if (current == nullptr) {
            diagnostic = AtLine(lineNumber, "row before the first table");
            return false;
        }
        Row row;
        std::string problem;
        if (!ParseRow(rest, *current, row, problem)) {
            diagnostic = AtLine(lineNumber, problem);
            return false;
        }
        tables.back().rows.push_back(std::move(row));
        return true;
    });
    if (!parsed)
        return base::Failure{base::E_INVALIDARG};
    return tables;
}

} // namespace dbwriter
