/*
 * Turns the code of a failed database open into one sentence for the user: the file's name comes
 * first, and Cause supplies the clause after the colon.
 */
#include "app/startup_messages.h"

#include "platform/base/hresult.h"
#include "platform/db/error_codes.h"
#include "platform/db/password_setting.h"

namespace app {

namespace {

std::string Cause(base::Code failure) {
    // Tested before the switch because it is a base code, while the cases below are db::ErrorCode
    // values.
    if (failure == base::STG_E_PATHNOTFOUND)
        return "the folder it should be in cannot be found.";
    switch (static_cast<db::ErrorCode>(failure)) {
    case db::ErrorCode::FileNotFound:
        return "the file is missing.";
    case db::ErrorCode::FileInUse:
        return "the file is in use; another copy of Tavelin may be running.";
    case db::ErrorCode::NotAValidPassword:
        // An encrypted file that is damaged reads the same as one opened with another key.
        return std::string("the database password setting (") + db::kPasswordVariable +
               ") does not open it, or the file is damaged.";
    case db::ErrorCode::UnrecognizedFormat:
        return "the file is damaged or is not a lesson database.";
    case db::ErrorCode::CannotOpenFile:
        return "the file cannot be read.";
    default:
        // A code with no wording of its own here falls back to the database layer's text.
        return std::string(db::ErrorText(failure));
    }
}

} // namespace

std::string DatabaseOpenMessage(std::string_view databaseFile, base::Code failure) {
    return "Tavelin cannot open its lesson database " + std::string(databaseFile) + ": " + Cause(failure);
}

} // namespace app
