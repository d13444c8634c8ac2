#pragma once
// The lesson database password is a setting of the program: the environment variable
// TAVELIN_DB_PASSWORD when it is set and not empty, otherwise the password of the database
// that ships on the disc. The value is handed only to the database open; it is never shown,
// logged or put into an error text.

#include <string>
#include <string_view>

namespace db {

inline constexpr const char* kPasswordVariable = "TAVELIN_DB_PASSWORD";

std::string DatabasePassword();

// The connect string the lesson database is opened with: "; pwd=" followed by the password.
std::string ConnectStringFor(std::string_view password);

} // namespace db
