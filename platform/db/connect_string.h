#pragma once
// The connect string given to OpenDatabase: segments separated by ";", each "key=value", blanks
// around a key ignored, empty segments skipped. The one key understood is "pwd" (any case): the
// database password, taken exactly as written up to the next ";". So "; pwd=quill barn" gives
// the password "quill barn", ";" gives no password, and a password cannot itself hold a ";".
//
// This is the only place that takes a connect string apart. Failures carry the code alone:
// neither the string nor any part of it is ever copied into an error.

#include "platform/base/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace db {

struct ConnectOptions {
    // Absent when the string names no password: the file is then opened without a key.
    std::optional<std::string> password;
};

// InvalidConnectString for a segment without "=", an unknown key or a second "pwd".
[[nodiscard]] base::Result<ConnectOptions> ParseConnectString(std::string_view connect);

// Overwrites the text before it is released, so a password does not linger in freed memory.
void WipeSecret(std::string& secret);

} // namespace db
