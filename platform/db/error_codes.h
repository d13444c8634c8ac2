#pragma once
// The database engine's bare error codes. Every failing operation of the data access layer
// answers one of these; the texts are fixed and never carry a path fragment, a password or a
// connect string, so any of them may be shown or logged.

#include "platform/base/result.h"

#include <string_view>

namespace db {

enum class ErrorCode : base::Code {
    // A move, a field read or a bookmark on a recordset that has no current row.
    NoCurrentRecord = 3021,
    // The database file does not exist.
    FileNotFound = 3024,
    // The key does not open the file (the file may also simply not be a database).
    NotAValidPassword = 3031,
    // Memory or a size limit of the engine ran out while rows were materialised.
    ResourceExceeded = 3035,
    // Another open holds the file (exclusively, or shared against an exclusive request).
    FileInUse = 3045,
    // The file exists but cannot be opened for reading.
    CannotOpenFile = 3051,
    // The connect string is not one this engine understands.
    InvalidConnectString = 3151,
    // A query text the engine cannot run (syntax, unknown column, more than one statement,
    // or a statement that would write).
    QuerySyntax = 3075,
    // A FindFirst criterion other than "FieldName = integer".
    CriterionSyntax = 3077,
    // The table a query or a table open names does not exist.
    TableNotFound = 3078,
    // A bookmark that belongs to another recordset or to no row of this one.
    InvalidBookmark = 3159,
    // A field name the recordset does not have.
    FieldNotFound = 3265,
    // The file is damaged or not a database of this engine.
    UnrecognizedFormat = 3343,
    // The object was closed (or never opened).
    ObjectClosed = 3420,
};

constexpr base::Failure Fail(ErrorCode code) {
    return base::Failure{static_cast<base::Code>(code)};
}

// The fixed description of a code; "Unknown database error" for codes that are not ours.
std::string_view ErrorText(base::Code code);

} // namespace db
