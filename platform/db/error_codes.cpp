/*
 * Maps the numeric code carried by a failed result to one fixed sentence. The text depends on the
 * code alone, so a caller that wants to say which field or query failed has to add that itself.
 */
#include "platform/db/error_codes.h"

namespace db {

std::string_view ErrorText(base::Code code) {
    // There is no default label, so a compiler that checks enum switches can point at an
    // enumerator added without a text. A number outside the list matches no case and reaches the
    // final return.
    switch (static_cast<ErrorCode>(code)) {
    case ErrorCode::NoCurrentRecord:
        return "No current record.";
    case ErrorCode::FileNotFound:
        return "Could not find the database file.";
    case ErrorCode::NotAValidPassword:
        return "Not a valid password.";
    case ErrorCode::ResourceExceeded:
        return "System resource exceeded.";
    case ErrorCode::FileInUse:
        return "Could not use the database file; it is already in use.";
    case ErrorCode::CannotOpenFile:
        return "Could not open the database file.";
    case ErrorCode::InvalidConnectString:
        return "Invalid connect string.";
    case ErrorCode::QuerySyntax:
        return "The query cannot be run.";
    case ErrorCode::CriterionSyntax:
        return "Syntax error in the find criterion.";
    case ErrorCode::TableNotFound:
        return "The table named in the query does not exist.";
    case ErrorCode::InvalidBookmark:
        return "Not a valid bookmark.";
    case ErrorCode::FieldNotFound:
        return "Item not found in this collection.";
    case ErrorCode::UnrecognizedFormat:
        return "Unrecognized database format.";
    case ErrorCode::ObjectClosed:
        return "Object invalid or no longer set.";
    }
    return "Unknown database error";
}

} // namespace db
