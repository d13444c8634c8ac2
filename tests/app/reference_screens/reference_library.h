#pragma once
// Library files for the reference screens' tests: the pictures of a ScreenLibrary (each of one
// colour, PictureColour) and texts, each an RTF source made into a bundle by the hypertext
// engine through the disc builder's text seam and stored compressed, as the disc stores them.

#include "tests/support/screens/screen_library.h"
#include "tools/disc/texts/link_list.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace referencetest {

struct FixtureText {
    std::string group;
    std::string name;
    std::string rtf;
    // Every occurrence of each link text becomes a link of its type and user id.
    std::vector<disc::LinkSpec> links;
};

// An object stored as the bytes given: compressed (a text object that is no bundle, say), or as
// a PNG picture.
struct FixtureBytes {
    std::string group;
    std::string name;
    std::vector<uint8_t> bytes;
    bool png = false;
};

// RTF of one paragraph a line, in 10-point Arial.
std::string RtfOfLines(const std::vector<std::string>& lines);

// The pictures, the texts and the other objects in one library file; an error text, empty on
// success.
std::string WriteReferenceLibrary(const screenfixtures::ScreenLibrary& pictures,
                                  const std::vector<FixtureText>& texts,
                                  const std::vector<FixtureBytes>& others, const std::string& path);

} // namespace referencetest
