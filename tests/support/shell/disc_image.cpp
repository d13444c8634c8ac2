/*
 * Builds a 17-sector image whose last sector is the descriptor.
 */
#include "tests/support/shell/disc_image.h"

namespace shellfixture {

std::string IsoImage(const std::string& identifier) {
    std::string image(16 * 2048 + 2048, '\0');
    std::string descriptor(2048, ' ');
    descriptor[0] = 1;
    descriptor.replace(1, 5, "CD001");
    descriptor[6] = 1;
    std::string padded = identifier;
    // Also cuts a longer identifier to 32 characters, so the descriptor keeps its length.
    padded.resize(32, ' ');
    descriptor.replace(40, 32, padded);
    image.replace(16 * 2048, 2048, descriptor);
    return image;
}

} // namespace shellfixture
