#pragma once
// The lesson database: DBEngine, its workspace, an open Database and the recordsets it answers.
//
// The file is a SQLite database encrypted with the database password (SQLCipher). A database is
// always opened read-only; nothing is ever written. An exclusive open holds an exclusive lock on
// the file for as long as the database is open, so a second open of the same file, from this
// process or another, is refused with FileInUse; a shared open takes a shared lock, which an
// exclusive open elsewhere refuses.
//
// Interface thread only.

#include "platform/base/result.h"
#include "platform/db/recordset.h"

#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace db {

enum class Access { Exclusive, Shared };

class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // A table name (letters, digits and "_") opens every row of that table in stored order;
    // anything else is run as a query text and must be one SELECT statement. The
    // rows are read completely; the caller owns the recordset, which outlives the database.
    // Failures: TableNotFound, QuerySyntax, UnrecognizedFormat (damaged file),
    // ResourceExceeded (more rows or bytes than a lesson database can hold), ObjectClosed.
    [[nodiscard]] base::Result<std::unique_ptr<Recordset>> OpenRecordset(std::string_view tableOrQuery);

    // Releases the file and its lock. Recordsets already opened stay readable.
    void Close();
    bool IsOpen() const { return m_connection != nullptr; }

private:
    friend class Workspace;
    Database(sqlite3* connection, int lockDescriptor);

    sqlite3* m_connection = nullptr;
    int m_lockDescriptor = -1;
};

class Workspace {
public:
    // Opens path read-only with the given access; connect is the connect string ("; pwd=" and
    // the password, see connect_string.h). The caller owns the database.
    // Failures: InvalidConnectString, FileNotFound, CannotOpenFile, FileInUse,
    // NotAValidPassword (the key does not open the file), UnrecognizedFormat (no key was given
    // and the file is not a database). No failure carries the connect string or the password.
    [[nodiscard]] base::Result<std::unique_ptr<Database>> OpenDatabase(const std::string& path, Access access,
                                                                       std::string_view connect) const;
};

// The engine object; its one workspace is Workspaces(0).
class DBEngine {
public:
    // DISP_E_BADINDEX for any index but 0.
    [[nodiscard]] base::Result<Workspace*> Workspaces(int index);

private:
    Workspace m_defaultWorkspace;
};

} // namespace db
