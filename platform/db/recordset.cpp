/*
 * Keeps the rows as one flat vector, row after row, and moves a signed row number over it. The
 * constructor derives the row count; the moves, FindFirst and SetBookmark change only the cursor
 * and the match flag, and field reads go through CurrentCell, which turns cursor and field name
 * into a cell. Close drops the rows and clears m_open, which the operations test first. Two
 * process-wide atomic counters supply the bookmark serials and the number of open recordsets.
 */
#include "platform/db/recordset.h"

#include "platform/base/ascii.h"
#include "platform/db/error_codes.h"

#include <atomic>
#include <cassert>

namespace db {
namespace {

uint64_t NextRecordsetSerial() {
    // Bookmarks name their recordset by this serial rather than by address, so a bookmark of a
    // closed recordset never matches a new one that happens to reuse the memory.
    static std::atomic<uint64_t> serial{0};
    // The first serial handed out is 1, so a default Bookmark, whose recordset is 0, matches no
    // recordset.
    return ++serial;
}

std::atomic<size_t>& OpenRecordsets() {
    static std::atomic<size_t> open{0};
    return open;
}

bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9');
}

void SkipBlanks(std::string_view& text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
}

// The field is a view into the text that was parsed, so a Criterion must not outlive that text.
struct Criterion {
    std::string_view field;
    int64_t value = 0;
};

// "Name = n": a field name, optional blanks, "=", optional blanks, an optional minus sign and
// at most 18 digits (so the value always fits), optional blanks.
bool ParseCriterion(std::string_view text, Criterion& criterion) {
    // Traced for "Id = -12": the field becomes "Id", the minus sets negative, the digits build 1
    // and then 12, and the result is -12.
    SkipBlanks(text);
    if (text.empty() || !IsNameStart(text.front()))
        return false;
    size_t nameLength = 1;
    while (nameLength < text.size() && IsNameChar(text[nameLength]))
        ++nameLength;
    criterion.field = text.substr(0, nameLength);
    text.remove_prefix(nameLength);
    SkipBlanks(text);
    if (text.empty() || text.front() != '=')
        return false;
    text.remove_prefix(1);
    SkipBlanks(text);
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    int64_t value = 0;
    size_t digits = 0;
    while (!text.empty() && text.front() >= '0' && text.front() <= '9') {
        // The count is tested before the multiplication, so a 19th digit is refused before it can
        // overflow. Leading zeros count as digits too.
        if (++digits > 18)
            return false;
        value = value * 10 + (text.front() - '0');
        text.remove_prefix(1);
    }
    if (digits == 0)
        return false;
    SkipBlanks(text);
    // Anything left over refuses the whole criterion, so "Id = 5 6" fails instead of searching for
    // 5.
    if (!text.empty())
        return false;
    criterion.value = negative ? -value : value;
    return true;
}

// A stored 3.0 equals 3 and a stored 3.5 does not. Text is not converted, so a stored "3" does not
// match, and neither does null.
bool Equals(const StoredValue& stored, int64_t value) {
    if (const int64_t* integer = std::get_if<int64_t>(&stored))
        return *integer == value;
    if (const double* real = std::get_if<double>(&stored))
        return *real == static_cast<double>(value);
    return false;
}

} // namespace

Recordset::Recordset(std::vector<std::string> fieldNames, std::vector<StoredValue> cells)
    : m_fieldNames(std::move(fieldNames)), m_cells(std::move(cells)), m_serial(NextRecordsetSerial()) {
    // The division below would silently drop an incomplete last row. With 3 names, 6 cells make 2
    // rows.
    assert(m_fieldNames.empty() ? m_cells.empty() : m_cells.size() % m_fieldNames.size() == 0);
    m_rowCount = m_fieldNames.empty() ? 0 : static_cast<int64_t>(m_cells.size() / m_fieldNames.size());
    m_position = 0;
    ++OpenRecordsets();
}

// Close counts down only while m_open is set, so closing explicitly and then destroying lowers the
// open count once.
Recordset::~Recordset() {
    Close();
}

size_t OpenRecordsetCount() {
    return OpenRecordsets().load();
}

bool Recordset::Eof() const {
    return !m_open || m_rowCount == 0 || m_position >= m_rowCount;
}

bool Recordset::Bof() const {
    return !m_open || m_rowCount == 0 || m_position < 0;
}

base::Result<void> Recordset::MoveFirst() {
    if (!m_open)
        return Fail(ErrorCode::ObjectClosed);
    if (m_rowCount == 0)
        return Fail(ErrorCode::NoCurrentRecord);
    m_position = 0;
    return {};
}

base::Result<void> Recordset::MoveNext() {
    if (!m_open)
        return Fail(ErrorCode::ObjectClosed);
    // With 3 rows, a move from row 2 succeeds and leaves the cursor at 3, which is EOF; only the
    // next call fails. From BOF (-1) the move lands on row 0.
    if (Eof())
        return Fail(ErrorCode::NoCurrentRecord);
    ++m_position;
    return {};
}

base::Result<void> Recordset::MovePrevious() {
    if (!m_open)
        return Fail(ErrorCode::ObjectClosed);
    if (Bof())
        return Fail(ErrorCode::NoCurrentRecord);
    --m_position;
    return {};
}

base::Result<void> Recordset::FindFirst(std::string_view criterionText) {
    if (!m_open)
        return Fail(ErrorCode::ObjectClosed);
    Criterion criterion;
    if (!ParseCriterion(criterionText, criterion))
        return Fail(ErrorCode::CriterionSyntax);
    base::Result<size_t> field = FieldIndex(criterion.field);
    // A bad criterion or unknown field returns before the scan, leaving both the cursor and
    // NoMatch as the previous search set them.
    if (!field)
        return base::Failure{field.Error()};
    const size_t fieldCount = m_fieldNames.size();
    for (int64_t row = 0; row < m_rowCount; ++row) {
        // Row 2 of a recordset with 3 fields, field index 1, is cell 2 * 3 + 1 = 7.
        if (Equals(m_cells[static_cast<size_t>(row) * fieldCount + *field], criterion.value)) {
            m_position = row;
            m_noMatch = false;
            return {};
        }
    }
    m_noMatch = true;
    return {};
}

base::Result<Bookmark> Recordset::GetBookmark() const {
    if (!m_open)
        return Fail(ErrorCode::ObjectClosed);
    if (Bof() || Eof())
        return Fail(ErrorCode::NoCurrentRecord);
    return Bookmark{m_serial, m_position};
}

base::Result<void> Recordset::SetBookmark(const Bookmark& bookmark) {
    if (!m_open)
        return Fail(ErrorCode::ObjectClosed);
    if (bookmark.recordset != m_serial || bookmark.row < 0 || bookmark.row >= m_rowCount)
        return Fail(ErrorCode::InvalidBookmark);
    m_position = bookmark.row;
    return {};
}

base::Result<size_t> Recordset::FieldIndex(std::string_view fieldName) const {
    for (size_t i = 0; i < m_fieldNames.size(); ++i) {
        if (base::EqualsIgnoreAsciiCase(m_fieldNames[i], fieldName))
            return i;
    }
    return Fail(ErrorCode::FieldNotFound);
}

base::Result<const StoredValue*> Recordset::CurrentCell(std::string_view fieldName) const {
    if (!m_open)
        return Fail(ErrorCode::ObjectClosed);
    // The name is looked up before the cursor is tested, so an unknown field answers FieldNotFound
    // even at EOF. The pointer returned at the end leads into m_cells and is valid only until
    // Close.
    base::Result<size_t> field = FieldIndex(fieldName);
    if (!field)
        return base::Failure{field.Error()};
    if (Bof() || Eof())
        return Fail(ErrorCode::NoCurrentRecord);
    return &m_cells[static_cast<size_t>(m_position) * m_fieldNames.size() + *field];
}

base::Result<StoredValue> Recordset::Stored(std::string_view fieldName) const {
    base::Result<const StoredValue*> cell = CurrentCell(fieldName);
    if (!cell)
        return base::Failure{cell.Error()};
    return **cell;
}

void Recordset::Close() {
    if (m_open)
        --OpenRecordsets();
    m_open = false;
    m_cells.clear();
    // Clearing alone would keep the vector's capacity; this asks for the memory back. The field
    // names stay, so FieldCount and FieldName still answer after closing.
    m_cells.shrink_to_fit();
    m_rowCount = 0;
    m_position = 0;
    m_noMatch = false;
}

} // namespace db
