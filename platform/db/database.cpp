/*
 * Opens a database file read-only and turns a table name or a single selection into an in-memory
 * recordset. Opening locks the file, sets the key, tightens the engine's limits and then probes
 * with a first read, in that order; only a connection that passes is handed, with its lock, to a
 * Database. A query is compiled, checked and then run under an opcode budget. Its rows are copied
 * out, so the compiled statement is gone when the recordset is returned. Guard objects release the
 * handles on early returns.
 */
#include "platform/db/database.h"

#include "platform/base/ascii.h"
#include "platform/base/hresult.h"
#include "platform/db/connect_string.h"
#include "platform/db/error_codes.h"

// Has to stand before the include: the engine's header declares sqlite3_key only when this is
// defined.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {
namespace {

// A lesson database is a few thousand rows; these bounds only stop a damaged or hostile file
// from exhausting memory or time while a recordset is materialised.
constexpr int64_t kMaxRows = 1'000'000;
// Covers text bytes plus the per-cell charge. Nine columns of numbers reach it before the row
// limit does: 9 * 32 * 1,000,000 is 288,000,000, above 268,435,456.
constexpr int64_t kMaxBytes = int64_t{256} << 20;
constexpr int64_t kPerCellOverhead = 32;
constexpr int kMaxQueryLength = 1 << 20;
// The statement is interrupted after this many progress calls of kOpcodesPerCall opcodes.
constexpr int kOpcodesPerCall = 1000;
constexpr int64_t kProgressCallsPerStatement = 200'000;

struct StatementBudget {
    int64_t callsLeft = kProgressCallsPerStatement;
};

// A nonzero return makes the engine stop with SQLITE_INTERRUPT. The count starts at 200,000, so
// the first 200,000 calls return 0 and the next returns 1, after about 200 million opcodes.
int CountProgress(void* context) {
    auto* budget = static_cast<StatementBudget*>(context);
    return --budget->callsLeft < 0 ? 1 : 0;
}

// Accepts ASCII letters, digits and underscores with no leading digit, up to 128 characters. No
// quote can pass, so OpenRecordset may put the name between double quotes without escaping it.
bool IsPlainName(std::string_view text) {
    if (text.empty() || text.size() > 128)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

// A recordset comes from a selection only: settings statements (which could, for one, change
// the key) are refused even though they do not write.
bool StartsWithSelect(std::string_view text) {
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    constexpr std::string_view kSelect = "select";
    if (text.size() <= kSelect.size() || !base::StartsWithIgnoreAsciiCase(text, kSelect))
        return false;
    // The word must end here: "select*from t" passes, "selection" does not.
    const char next = text[kSelect.size()];
    return next == ' ' || next == '\t' || next == '\r' || next == '\n' || next == '*';
}

// The engine compiles only the first statement of a text. This check of what it left over lets
// "select 1; " through and refuses "select 1; select 2".
bool OnlyBlanksAndSemicolons(const char* text, const char* end) {
    for (; text < end; ++text) {
        const char c = *text;
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != ';')
            return false;
    }
    return true;
}

// Maps an engine result to our codes. The engine's own message is consulted only to tell a
// missing table from other query errors; it is never passed on.
base::Failure MapEngineFailure(sqlite3* connection, int code) {
    // The low byte is the primary code and extended codes add detail above it, so 266, a read
    // error, becomes 10, SQLITE_IOERR.
    switch (code & 0xFF) {
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
    case SQLITE_TOOBIG:
    case SQLITE_FULL:
        return Fail(ErrorCode::ResourceExceeded);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Fail(ErrorCode::FileInUse);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_IOERR:
        return Fail(ErrorCode::UnrecognizedFormat);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
        return Fail(ErrorCode::CannotOpenFile);
    case SQLITE_ERROR: {
        const char* message = connection != nullptr ? sqlite3_errmsg(connection) : nullptr;
        if (message != nullptr && std::strncmp(message, "no such table", 13) == 0)
            return Fail(ErrorCode::TableNotFound);
        return Fail(ErrorCode::QuerySyntax);
    }
    default:
        return Fail(ErrorCode::QuerySyntax);
    }
}

// Owns one compiled statement. Finalizing null does nothing, so a failed prepare needs no special
// case; copying is off because two owners would finalize the same statement twice.
class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt** Out() { return &m_statement; }
    sqlite3_stmt* Get() const { return m_statement; }

private:
    sqlite3_stmt* m_statement = nullptr;
};

// Reads every row of a prepared statement into a recordset.
base::Result<std::unique_ptr<Recordset>> Materialise(sqlite3* connection, sqlite3_stmt* statement) {
    const int columnCount = sqlite3_column_count(statement);
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(columnCount));
    for (int column = 0; column < columnCount; ++column) {
        const char* name = sqlite3_column_name(statement, column);
        if (name == nullptr)
            return Fail(ErrorCode::ResourceExceeded);
        names.emplace_back(name);
    }
    std::vector<StoredValue> cells;
    int64_t rows = 0;
    int64_t bytes = 0;
    while (true) {
        const int step = sqlite3_step(statement);
        if (step == SQLITE_DONE)
            break;
        // A spent budget arrives here as SQLITE_INTERRUPT and ends as ResourceExceeded; rows read
        // so far are discarded.
        if (step != SQLITE_ROW)
            return MapEngineFailure(connection, step);
        if (columnCount == 0)
            continue;
        if (++rows > kMaxRows)
            return Fail(ErrorCode::ResourceExceeded);
        for (int column = 0; column < columnCount; ++column) {
            bytes += kPerCellOverhead;
            switch (sqlite3_column_type(statement, column)) {
            case SQLITE_INTEGER:
                cells.emplace_back(static_cast<int64_t>(sqlite3_column_int64(statement, column)));
                break;
            case SQLITE_FLOAT:
                cells.emplace_back(sqlite3_column_double(statement, column));
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                // Text is taken as the bytes stored; a blob (never written by our tools) the same.
                const void* data = sqlite3_column_type(statement, column) == SQLITE_TEXT
                                       ? static_cast<const void*>(sqlite3_column_text(statement, column))
                                       : sqlite3_column_blob(statement, column);
                // Asked for after the data: fetching text may convert it, and the length has to be
                // that of the converted bytes.
                const int length = sqlite3_column_bytes(statement, column);
                if (length < 0 || (data == nullptr && length > 0))
                    return Fail(ErrorCode::ResourceExceeded);
                bytes += length;
                // Tested before the copy, so a cell that goes over the limit is not duplicated
                // first.
                if (bytes > kMaxBytes)
                    return Fail(ErrorCode::ResourceExceeded);
                cells.emplace_back(std::string(static_cast<const char*>(data), static_cast<size_t>(length)));
                break;
            }
            default:
                cells.emplace_back(std::monostate{});
                break;
            }
        }
        // Catches rows made of numbers and nulls, which skip the check above.
        if (bytes > kMaxBytes)
            return Fail(ErrorCode::ResourceExceeded);
    }
    // The cells lie row after row with no row markers: with 3 columns, row 2 column 1, counted
    // from 0, is cell 7.
    return std::make_unique<Recordset>(std::move(names), std::move(cells));
}

base::Result<void> RunSetting(sqlite3* connection, const char* pragma) {
    const int code = sqlite3_exec(connection, pragma, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return MapEngineFailure(connection, code);
    return {};
}

// The first read decrypts the first page: a wrong key (or a file that is no database) fails here.
base::Result<void> ProbeFile(sqlite3* connection, bool keyed) {
    StatementBudget budget;
    sqlite3_progress_handler(connection, kOpcodesPerCall, CountProgress, &budget);
    // Declared after the budget and so destroyed before it: whichever return is taken, the
    // connection does not keep a pointer to a dead local.
    struct RemoveHandler {
        sqlite3* connection;
        ~RemoveHandler() { sqlite3_progress_handler(connection, 0, nullptr, nullptr); }
    } removeHandler{connection};
    Statement probe;
    int code = sqlite3_prepare_v2(connection, "SELECT count(*) FROM sqlite_master", -1, probe.Out(), nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(probe.Get());
        if (code == SQLITE_ROW || code == SQLITE_DONE)
            return {};
    }
    // A wrong key and a file that is no database look the same to the engine, so whether a key was
    // given decides the answer.
    if ((code & 0xFF) == SQLITE_NOTADB)
        return Fail(keyed ? ErrorCode::NotAValidPassword : ErrorCode::UnrecognizedFormat);
    return MapEngineFailure(connection, code);
}

// Owns the descriptor that carries the file lock; closing it drops the lock. Release hands that
// duty to the caller and leaves -1, which the destructor skips.
class LockedFile {
public:
    ~LockedFile() {
        if (m_descriptor >= 0)
            close(m_descriptor);
    }
    int Release() {
        const int descriptor = m_descriptor;
        m_descriptor = -1;
        return descriptor;
    }
    base::Result<void> Open(const std::string& path, Access access) {
        // Non-blocking, so a FIFO in place of the file cannot stall the open.
        m_descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (m_descriptor < 0)
            return Fail(errno == ENOENT || errno == ENOTDIR ? ErrorCode::FileNotFound
                                                            : ErrorCode::CannotOpenFile);
        struct stat status {};
        if (fstat(m_descriptor, &status) != 0 || !S_ISREG(status.st_mode))
            return Fail(ErrorCode::CannotOpenFile);
        // flock locks belong to the open file description, so they conflict between two opens
        // in one process as well as between processes, and never interfere with the engine's
        // own record locks.
        const int mode = (access == Access::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
        // LOCK_NB makes a conflict return at once. Shared holders can coexist, while an exclusive
        // one conflicts with any other.
        if (flock(m_descriptor, mode) != 0)
            return Fail(errno == EWOULDBLOCK ? ErrorCode::FileInUse : ErrorCode::CannotOpenFile);
        return {};
    }

private:
    int m_descriptor = -1;
};

class Connection {
public:
    ~Connection() { sqlite3_close(m_connection); }
    sqlite3** Out() { return &m_connection; }
    sqlite3* Get() const { return m_connection; }
    sqlite3* Release() {
        sqlite3* connection = m_connection;
        m_connection = nullptr;
        return connection;
    }

private:
    sqlite3* m_connection = nullptr;
};

} // namespace

Database::Database(sqlite3* connection, int lockDescriptor)
    : m_connection(connection), m_lockDescriptor(lockDescriptor) {}

Database::~Database() {
    Close();
}

// May be called again: each handle is reset once released, so the destructor after an explicit
// Close does nothing. The null connection is also what makes OpenRecordset answer ObjectClosed.
void Database::Close() {
    if (m_connection != nullptr) {
        sqlite3_close(m_connection);
        m_connection = nullptr;
    }
    // The lock goes after the engine has let go of the file.
    if (m_lockDescriptor >= 0) {
        close(m_lockDescriptor);
        m_lockDescriptor = -1;
    }
}

base::Result<std::unique_ptr<Recordset>> Database::OpenRecordset(std::string_view tableOrQuery) {
    if (m_connection == nullptr)
        return Fail(ErrorCode::ObjectClosed);
    std::string query;
    // A plain name is taken as a table even when it is a keyword: "order" becomes SELECT * FROM
    // "order". Anything else has to be a selection.
    if (IsPlainName(tableOrQuery)) {
        query = "SELECT * FROM \"";
        query.append(tableOrQuery);
        query += "\"";
    } else {
        // The length test also keeps the cast to int below in range.
        if (tableOrQuery.size() > static_cast<size_t>(kMaxQueryLength) || !StartsWithSelect(tableOrQuery))
            return Fail(ErrorCode::QuerySyntax);
        query = std::string(tableOrQuery);
    }
    Statement statement;
    const char* tail = nullptr;
    const int code = sqlite3_prepare_v2(m_connection, query.c_str(), static_cast<int>(query.size()),
                                        statement.Out(), &tail);
    if (code != SQLITE_OK)
        return MapEngineFailure(m_connection, code);
    if (statement.Get() == nullptr || !OnlyBlanksAndSemicolons(tail, query.c_str() + query.size()) ||
        !sqlite3_stmt_readonly(statement.Get()))
        return Fail(ErrorCode::QuerySyntax);
    StatementBudget budget;
    sqlite3_progress_handler(m_connection, kOpcodesPerCall, CountProgress, &budget);
    base::Result<std::unique_ptr<Recordset>> rows = Materialise(m_connection, statement.Get());
    // Removed before the return because the budget is a local, while the connection lives on.
    sqlite3_progress_handler(m_connection, 0, nullptr, nullptr);
    return rows;
}

base::Result<std::unique_ptr<Database>> Workspace::OpenDatabase(const std::string& path, Access access,
                                                                std::string_view connect) const {
    base::Result<ConnectOptions> options = ParseConnectString(connect);
    if (!options)
        return base::Failure{options.Error()};
    // Locals go in reverse order, so on a return the connection closes first, then the lock goes,
    // then the password is overwritten.
    struct WipeOnExit {
        std::optional<std::string>& password;
        ~WipeOnExit() {
            if (password)
                WipeSecret(*password);
        }
    } wipe{options->password};

    LockedFile file;
    if (base::Result<void> locked = file.Open(path, access); !locked)
        return base::Failure{locked.Error()};

    Connection connection;
    // Even a failed open can leave a handle that needs closing, which Connection does.
    int code = sqlite3_open_v2(path.c_str(), connection.Out(), SQLITE_OPEN_READONLY, nullptr);
    if (code != SQLITE_OK) {
        if ((code & 0xFF) == SQLITE_NOMEM)
            return Fail(ErrorCode::ResourceExceeded);
        return Fail(ErrorCode::CannotOpenFile);
    }
    // An empty password counts as none, so "pwd=" opens the file without a key.
    const bool keyed = options->password.has_value() && !options->password->empty();
    if (keyed) {
        const std::string& password = *options->password;
        if (password.size() > static_cast<size_t>(INT_MAX))
            return Fail(ErrorCode::InvalidConnectString);
        // Must come before the first read, since the pages cannot be decrypted without it.
        code = sqlite3_key(connection.Get(), password.data(), static_cast<int>(password.size()));
        if (code != SQLITE_OK)
            return MapEngineFailure(connection.Get(), code);
    }
    // A quarter of the recordset limit, 64 MiB, is the longest string, blob or row the engine
    // accepts. Zero attached databases means ATTACH cannot bring in another file.
    sqlite3_limit(connection.Get(), SQLITE_LIMIT_LENGTH, static_cast<int>(kMaxBytes / 4));
    sqlite3_limit(connection.Get(), SQLITE_LIMIT_SQL_LENGTH, kMaxQueryLength);
    sqlite3_limit(connection.Get(), SQLITE_LIMIT_ATTACHED, 0);
    // Reads of a damaged file check every cell's size, the file is read through the page cache
    // only, and nothing may write, even by mistake. None of these settings reads the file.
    for (const char* setting :
         {"PRAGMA cell_size_check = ON", "PRAGMA mmap_size = 0", "PRAGMA query_only = 1"}) {
        if (base::Result<void> applied = RunSetting(connection.Get(), setting); !applied)
            return base::Failure{applied.Error()};
    }
    if (base::Result<void> probed = ProbeFile(connection.Get(), keyed); !probed)
        return base::Failure{probed.Error()};
    // Both guards give up their handles here, so closing them is now the Database's task.
    return std::unique_ptr<Database>(new Database(connection.Release(), file.Release()));
}

base::Result<Workspace*> DBEngine::Workspaces(int index) {
    if (index != 0)
        return base::Failure{base::DISP_E_BADINDEX};
    // Points at a member: the caller does not own it and must not use it after the engine object
    // is gone.
    return &m_defaultWorkspace;
}

} // namespace db
