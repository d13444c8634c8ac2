/*
 * Pads the number with zeros and keeps its last two characters, so 100 gives "00".
 */
#include "app/screens/numbered_codes.h"

namespace app {

std::string NumberedCode(std::string_view prefix, int32_t number) {
    const std::string padded = "00" + std::to_string(number);
    return std::string(prefix) + padded.substr(padded.size() - 2);
}

} // namespace app
