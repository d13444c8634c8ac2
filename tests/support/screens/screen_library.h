#pragma once
// Fixture library files for the screens' tests: a small picture of one colour under every group
// and object code the screens load, written with the library writer of tools/library. Each
// picture's colour follows from its group and name (PictureColour), so a test can tell which
// object a control shows by a pixel.

#include "platform/base/display.h"

#include <string>
#include <string_view>
#include <vector>

namespace screenfixtures {

// The colour of the picture `group`/`name`: distinct for the objects of the fixtures, and never
// a colour key of the screens' art (red 198, green 109, blue 212, or magenta).
base::ColorRef PictureColour(std::string_view group, std::string_view name);

struct FixturePicture {
    std::string group;
    std::string name;
    int width = 0;
    int height = 0;
};

class ScreenLibrary {
public:
    // The attract screen's ("ATTR": ATBL and AT01 to AT04), the main menu's ("MM"), the common
    // menu art and navigation bar ("MCOM"), the options screen's and the web notice's ("OPT")
    // and the end screen's ("END").
    static ScreenLibrary Standard();

    void Add(std::string group, std::string name, int width, int height);
    // Leaves the object out, as a library that lacks it.
    void Remove(std::string_view group, std::string_view name);
    const std::vector<FixturePicture>& Pictures() const { return m_pictures; }

    // Writes the library file (PNG pictures); an error text, empty on success.
    std::string WriteTo(const std::string& path) const;

private:
    std::vector<FixturePicture> m_pictures;
};

} // namespace screenfixtures
