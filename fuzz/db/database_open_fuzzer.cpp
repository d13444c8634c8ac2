// Opens fuzzed database files (damaged, truncated, under the wrong key or none) and reads every
// row and field the way the readers do. Any outcome is fine except a crash, a hang or a leak.

#include "fuzz/db/fuzz_input.h"
#include "platform/db/database.h"
#include "platform/db/password_setting.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// One scratch file per fuzzing process, rewritten for every input.
const std::string& ScratchPath() {
    // The lambda runs once, on the first call; later calls return the same name. mkstemp replaces
    // the six X's in place, so the pattern must be a writable string and holds the real name
    // afterwards.
    static const std::string path = [] {
        std::string pattern = "/tmp/tavelin-db-fuzz-XXXXXX";
        const int descriptor = mkstemp(pattern.data());
        if (descriptor < 0)
            std::abort();
        // Only the name is needed from here on, since WriteScratch and OpenDatabase each open the
        // file by path.
        close(descriptor);
        std::atexit([] { std::remove(ScratchPath().c_str()); });
        return pattern;
    }();
    return path;
}

bool WriteScratch(const uint8_t* data, size_t size) {
    // Mode "wb" truncates, so a short input does not keep the tail of a longer one before it.
    FILE* file = std::fopen(ScratchPath().c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // fclose comes first in the condition so that the file is closed even after a failed write,
    // and because buffered bytes may fail to reach the disk only at that point.
    return std::fclose(file) == 0 && written;
}

void ReadEverything(db::Recordset& rows) {
    int64_t guard = 0;
    // The result of MoveNext is ignored, so a damaged file could keep the cursor from ever
    // reaching the end; the guard stops after 10000 rows.
    while (!rows.Eof() && ++guard <= 10000) {
        for (size_t field = 0; field < rows.FieldCount(); ++field) {
            base::Result<com::Variant> value = rows.Value(rows.FieldName(field));
            if (value.Ok()) {
                (void)value->ToI4();
                (void)value->ToString();
            }
        }
        // Returns to the bookmark just taken, so the walk should go on from the same row.
        base::Result<db::Bookmark> mark = rows.GetBookmark();
        if (mark.Ok())
            (void)rows.SetBookmark(*mark);
        (void)rows.MoveNext();
    }
    // The condition is built from the first field's name, for example "StepID = 1" on Steps, so it
    // needs at least one field.
    if (rows.FieldCount() > 0)
        (void)rows.FindFirst(rows.FieldName(0) + " = 1");
    (void)rows.MovePrevious();
    (void)rows.MoveFirst();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte is the key choice; an input of one byte is still used and gives an empty
    // database file.
    if (size < 1)
        return 0;
    const dbfuzz::KeyChoice choice = dbfuzz::KeyChoiceOf(data[0]);
    if (!WriteScratch(data + 1, size - 1))
        return 0;
    std::string connect = ";";
    if (choice == dbfuzz::KeyChoice::Right)
        connect = db::ConnectStringFor(dbfuzz::kKey);
    else if (choice == dbfuzz::KeyChoice::Wrong)
        connect = db::ConnectStringFor(dbfuzz::kWrongKey);

    // Declared before the database so that it is destroyed after it.
    db::Workspace workspace;
    base::Result<std::unique_ptr<db::Database>> database =
        workspace.OpenDatabase(ScratchPath(), db::Access::Exclusive, connect);
    if (!database.Ok())
        return 0;
    // Covers bare table names, a filter, a sort and SQLite's own schema table. Each recordset is
    // closed before the next query opens.
    for (const char* query : {"System", "Steps", "SELECT * FROM Steps  WHERE StepID = 2",
                              "SELECT * FROM Steps ORDER BY Sequence", "sqlite_master"}) {
        base::Result<std::unique_ptr<db::Recordset>> rows = (*database)->OpenRecordset(query);
        if (rows.Ok())
            ReadEverything(**rows);
    }
    return 0;
}
