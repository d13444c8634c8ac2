#pragma once
// Recordset: the rows of one query, read completely when the recordset is opened, with a
// cursor over them. The cursor is either on a row, before the first row (BOF) or after the last
// (EOF); an empty recordset is at BOF and EOF at once. A recordset keeps no link to its
// database, so it stays readable after the database is closed.
//
// Interface thread only (like everything of the lesson database).

#include "platform/base/result.h"
#include "platform/com/variant.h"
#include "platform/db/stored_value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// A remembered row of one recordset.
struct Bookmark {
    uint64_t recordset = 0;
    int64_t row = -1;
    friend bool operator==(const Bookmark&, const Bookmark&) = default;
};

class Recordset {
public:
    // cells holds the rows one after another, fieldNames.size() values each.
    Recordset(std::vector<std::string> fieldNames, std::vector<StoredValue> cells);

    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // EOF and BOF of the engine (the names EOF and BOF are taken by the C library).
    // A closed recordset is at both.
    bool Eof() const;
    bool Bof() const;

    // NoCurrentRecord on an empty recordset (MoveFirst), at EOF (MoveNext) or at BOF
    // (MovePrevious); moving off the last row reaches EOF, off the first BOF.
    [[nodiscard]] base::Result<void> MoveFirst();
    [[nodiscard]] base::Result<void> MoveNext();
    [[nodiscard]] base::Result<void> MovePrevious();

    // criterion is "FieldName = n" with n a whole number: the first row, counted from the
    // first, whose field equals n becomes current and NoMatch turns false. When no row
    // matches, NoMatch turns true and the current row stays as it was. A null field matches
    // nothing. CriterionSyntax for any other criterion, FieldNotFound for an unknown field.
    [[nodiscard]] base::Result<void> FindFirst(std::string_view criterion);
    bool NoMatch() const { return m_noMatch; }

    // The current row (NoCurrentRecord at BOF or EOF); putting a bookmark of another
    // recordset is InvalidBookmark.
    [[nodiscard]] base::Result<Bookmark> GetBookmark() const;
    [[nodiscard]] base::Result<void> SetBookmark(const Bookmark& bookmark);

    // Fields(name).Value of the current row: null for an empty field. The name matches without
    // regard to case. FieldNotFound for an unknown name, NoCurrentRecord at BOF or EOF.
    [[nodiscard]] base::Result<com::Variant> Value(std::string_view fieldName) const;
    // The same field as stored (no conversion).
    [[nodiscard]] base::Result<StoredValue> Stored(std::string_view fieldName) const;

    size_t FieldCount() const { return m_fieldNames.size(); }
    const std::string& FieldName(size_t index) const { return m_fieldNames.at(index); }
    // Number of rows read (the engine's RecordCount once every row is read).
    int64_t RecordCount() const { return m_rowCount; }

    // Releases the rows; every later operation but Close answers ObjectClosed.
    void Close();
    bool IsOpen() const { return m_open; }

private:
    [[nodiscard]] base::Result<size_t> FieldIndex(std::string_view fieldName) const;
    [[nodiscard]] base::Result<const StoredValue*> CurrentCell(std::string_view fieldName) const;

    std::vector<std::string> m_fieldNames;
    std::vector<StoredValue> m_cells;
    int64_t m_rowCount = 0;
    // -1 is BOF, m_rowCount is EOF.
    int64_t m_position = 0;
    uint64_t m_serial = 0;
    bool m_noMatch = false;
    bool m_open = true;
};

// How many recordsets of the process are open (made and neither closed nor destroyed): what a
// long run compares to find a screen that keeps its rows after it has gone.
size_t OpenRecordsetCount();

} // namespace db
