/*
 * Takes the connect string apart one segment at a time, working on views into the caller's text
 * until a password is copied out, and offers the routine that overwrites such a password.
 */
#include "platform/db/connect_string.h"

#include "platform/base/ascii.h"
#include "platform/db/error_codes.h"

#include <cstring>

namespace db {
namespace {

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

base::Result<ConnectOptions> ParseConnectString(std::string_view connect) {
    ConnectOptions options;
    while (true) {
        size_t end = connect.find(';');
        std::string_view segment = connect.substr(0, end);
        if (!TrimBlanks(segment).empty()) {
            // Only the first "=" splits, so "pwd=a=b" gives the password "a=b".
            size_t equals = segment.find('=');
            if (equals == std::string_view::npos)
                return Fail(ErrorCode::InvalidConnectString);
            std::string_view key = TrimBlanks(segment.substr(0, equals));
            if (!base::EqualsIgnoreAsciiCase(key, "pwd") || options.password) {
                // A repeated or unknown key can arrive with a password already held; that copy is
                // overwritten before options is destroyed.
                if (options.password)
                    WipeSecret(*options.password);
                return Fail(ErrorCode::InvalidConnectString);
            }
            options.password = std::string(segment.substr(equals + 1));
        }
        if (end == std::string_view::npos)
            break;
        connect.remove_prefix(end + 1);
    }
    return options;
}

void WipeSecret(std::string& secret) {
    if (!secret.empty()) {
        // Writes through a volatile pointer must be carried out, where plain ones to a string
        // about to be cleared could be dropped.
        volatile char* bytes = secret.data();
        for (size_t i = 0; i < secret.size(); ++i)
            bytes[i] = 0;
    }
    secret.clear();
}

} // namespace db
