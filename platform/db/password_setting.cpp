#include "platform/db/password_setting.h"

#include <cstdlib>

namespace db {
namespace {

// The shipped database's password; the only place it is written.
constexpr std::string_view kShippedPassword = "quillbarn";

} // namespace

std::string DatabasePassword() {
    const char* fromEnvironment = std::getenv(kPasswordVariable);
    if (fromEnvironment != nullptr && fromEnvironment[0] != '\0')
        return fromEnvironment;
    return std::string(kShippedPassword);
}

std::string ConnectStringFor(std::string_view password) {
    std::string connect = "; pwd=";
    connect.append(password);
    return connect;
}

} // namespace db
