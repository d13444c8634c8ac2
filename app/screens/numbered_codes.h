#pragma once
// Library codes made from a number: a prefix followed by the last two characters of "00" joined
// with the number, so 7 gives "07", 12 "12" and 123 "23" ("PA07" is the seventh pattern's
// thumbnail, "P07" the seventh pattern's group).

#include <cstdint>
#include <string>
#include <string_view>

namespace app {

std::string NumberedCode(std::string_view prefix, int32_t number);

} // namespace app
