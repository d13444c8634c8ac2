/*
 * Has the disc builder draw one picture into a .dib file, loads that file and lays a surface over
 * the loaded bytes so that single pixels can be compared. Draw does the slow work once and gives
 * either a complete picture or a failure; Pixel only reads from memory afterwards.
 */
#include "tests/smoke/builder_picture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/base/hresult.h"
#include "platform/gdi/dib_header.h"
#include "tests/smoke/child_process.h"

namespace smoke {

base::Result<BuilderPicture> BuilderPicture::Draw(const std::string& builder, const std::string& content,
                                                  const std::string& recipe, const std::string& code,
                                                  const std::string& folder) {
    // Recipe art/main_menu.pic with code BACK gives main_menu_BACK.dib; drawing the same pair
    // again in this folder uses the same file.
    const std::string file = (std::filesystem::path(folder) /
                              (std::filesystem::path(recipe).stem().string() + "_" + code + ".dib"))
                                 .string();
    base::Result<int> drawn = RunToEnd(
        ChildSetup{{builder, "--content", content, "--picture", recipe, code, "--out", file}, {}, ""},
        std::chrono::seconds(120));
    if (!drawn.Ok() || *drawn != 0)
        return base::Failure{base::E_FAIL};
    BuilderPicture picture;
    std::ifstream stream(file, std::ios::binary);
    // The bytes go into their final vector before the view is made, because the surface keeps the
    // view's pointer; changing m_bytes later would leave it dangling.
    picture.m_bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    std::optional<gdi::PackedDibView> view = gdi::ViewPackedDib(picture.m_bytes);
    if (!view)
        return base::Failure{base::E_FAIL};
    gdi::Surface& surface = picture.m_surface;
    surface.bits = const_cast<uint8_t*>(view->bits); // read only
    surface.width = view->layout.width;
    surface.height = static_cast<int32_t>(view->layout.height);
    surface.stride = view->layout.stride;
    surface.bottomUp = view->layout.bottomUp;
    surface.format = view->layout.format;
    for (size_t index = 0; index < surface.colourTable.size(); ++index)
        surface.colourTable[index] = gdi::ToColorRef(view->info.bmiColors[index]);
    return picture;
}

uint32_t BuilderPicture::Pixel(int x, int y) const {
    // Outside the picture the answer has its top byte set, which no real pixel has, so it cannot
    // equal a colour.
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        return 0xFFFFFFFF;
    const gdi::ColorRef colour = gdi::PixelColour(m_surface, gdi::ReadPixel(m_surface, x, y));
    return (uint32_t{base::RedOf(colour)} << 16) | (uint32_t{base::GreenOf(colour)} << 8) |
           base::BlueOf(colour);
}

} // namespace smoke
