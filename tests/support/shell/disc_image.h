#pragma once
// Disc images for the tests of drives and labels: the bytes of an ISO 9660 image that holds only
// its volume label.

#include <string>

namespace shellfixture {

// 16 empty sectors of 2048 bytes, then a primary volume descriptor (type 1, "CD001", version 1)
// whose 32-byte volume identifier at byte 40 is `identifier` padded with blanks.
std::string IsoImage(const std::string& identifier);

} // namespace shellfixture
