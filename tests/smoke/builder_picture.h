#pragma once
// A picture of the sample disc's content as the disc builder draws it on its own
// (tavelin-disc --picture), for comparing a few pixels of a screenshot with the art the screen
// was built from.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/result.h"
#include "platform/gdi/surface.h"

namespace smoke {

class BuilderPicture {
public:
    // Draws the picture `code` of the recipe file (relative to the content folder) into a file
    // of `folder`; E_FAIL when the builder refuses or its file is not a packed DIB.
    [[nodiscard]] static base::Result<BuilderPicture> Draw(const std::string& builder,
                                                           const std::string& content,
                                                           const std::string& recipe, const std::string& code,
                                                           const std::string& folder);

    // The surface points into the bytes, which a move keeps where they are.
    BuilderPicture(BuilderPicture&&) = default;
    BuilderPicture& operator=(BuilderPicture&&) = default;
    BuilderPicture(const BuilderPicture&) = delete;
    BuilderPicture& operator=(const BuilderPicture&) = delete;

    int Width() const { return m_surface.width; }
    int Height() const { return m_surface.height; }
    // 0x00RRGGBB, as screenshots give pixels.
    uint32_t Pixel(int x, int y) const;

private:
    BuilderPicture() = default;
    std::vector<uint8_t> m_bytes;
    gdi::Surface m_surface;
};

} // namespace smoke
