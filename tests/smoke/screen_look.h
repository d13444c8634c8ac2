#pragma once
// What a screen of the program looks like, told by a few pixels of the pictures it is built
// from: each part of a look is a picture of the disc builder at its place in the window, with
// points of that picture which nothing covers on the screen. A screenshot shows the look when
// every point has the picture's colour, exactly (the program copies its pictures unchanged onto a
// 24-bit display).

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/smoke/builder_picture.h"
#include "tests/user/x_display.h"

namespace smoke {

// Pixels from the top-left corner of a window or a picture.
struct Point {
    int x = 0;
    int y = 0;
};

struct PlacedArt {
    std::string recipe; // relative to the content folder
    std::string code;
    Point place;               // the picture's top-left corner in the window
    std::vector<Point> points; // in the picture
};

using Look = std::vector<PlacedArt>;

// The builder's pictures, each drawn once, on first use.
class ArtBook {
public:
    ArtBook(std::string builder, std::string content, std::string folder)
        : m_builder(std::move(builder)), m_content(std::move(content)), m_folder(std::move(folder)) {}
    // Null when the builder cannot draw it.
    const BuilderPicture* Picture(const std::string& recipe, const std::string& code);

private:
    std::string m_builder;
    std::string m_content;
    std::string m_folder;
    std::map<std::pair<std::string, std::string>, BuilderPicture> m_pictures;
};

// The points of the look whose pixels differ, one line each ("BACK (20, 30): 0x123456, not
// 0x654321"); empty when the screenshot shows the look with the window at `window`.
std::string Mismatches(const user::testing::XScreenshot& shot, Point window, const Look& look, ArtBook& art);

// A rectangle of a window, in pixels from its top-left corner.
struct Area {
    Point topLeft;
    int width = 0;
    int height = 0;
};

// How many pixels of the window's area are dark enough to be the ink of a text.
int InkPixels(const user::testing::XScreenshot& shot, Point window, const Area& area);

// True when the window's area differs between the two screenshots in at least one pixel.
bool AreaDiffers(const user::testing::XScreenshot& before, const user::testing::XScreenshot& after,
                 Point window, const Area& area);

// Writes the window's part of the screenshot as a PNG file.
[[nodiscard]] base::Result<void> SaveWindowPng(const user::testing::XScreenshot& shot, Point window,
                                               int width, int height, const std::string& path);

} // namespace smoke
