#pragma once
// One picture of the content folder drawn on its own, as a packed DIB (header, colour table at
// 8 bits, rows bottom-up): for pictures that live outside the library, such as the attract
// window's own design picture, which the program carries itself.

#include "platform/base/result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace disc {

[[nodiscard]] base::Result<std::vector<uint8_t>> DrawContentPicture(const std::string& contentFolder,
                                                                    const std::string& recipeFile,
                                                                    const std::string& code,
                                                                    std::string& diagnostic);

} // namespace disc
