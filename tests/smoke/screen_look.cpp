/*
 * Checks a screenshot against pictures drawn by the builder, and measures, compares or saves parts
 * of it. Places inside the window are given relative to it, so each function adds the window's
 * screen position before it reads a pixel. Mismatches gets its pictures through an ArtBook, and
 * calls that are given the same ArtBook share the pictures already drawn. The other functions work
 * on screenshots alone.
 */
#include "tests/smoke/screen_look.h"

#include <cstdio>

#include "platform/user/framebuffer.h"
#include "platform/user/screenshot.h"

namespace smoke {

const BuilderPicture* ArtBook::Picture(const std::string& recipe, const std::string& code) {
    const auto key = std::make_pair(recipe, code);
    auto found = m_pictures.find(key);
    if (found == m_pictures.end()) {
        // A failed draw is not stored, so the next request for the same pair tries again. Map
        // nodes do not move when others are added, so a returned pointer stays valid while the
        // ArtBook lives.
        base::Result<BuilderPicture> drawn =
            BuilderPicture::Draw(m_builder, m_content, recipe, code, m_folder);
        if (!drawn.Ok())
            return nullptr;
        found = m_pictures.emplace(key, std::move(drawn).Value()).first;
    }
    return &found->second;
}

std::string Mismatches(const user::testing::XScreenshot& shot, Point window, const Look& look, ArtBook& art) {
    std::string mismatches;
    for (const PlacedArt& part : look) {
        const BuilderPicture* picture = art.Picture(part.recipe, part.code);
        // An undrawable picture adds a line too, so an empty result also means that every picture
        // could be drawn.
        if (!picture) {
            mismatches += part.recipe + " " + part.code + ": the builder cannot draw it\n";
            continue;
        }
        for (const Point& point : part.points) {
            const uint32_t wanted = picture->Pixel(point.x, point.y);
            // With the window at (100, 50), the picture placed at (10, 20) and the point (3, 4),
            // this reads the screen at (113, 74).
            const uint32_t shown =
                shot.Pixel(window.x + part.place.x + point.x, window.y + part.place.y + point.y);
            if (shown == wanted)
                continue;
            char line[160];
            std::snprintf(line, sizeof line, "%s (%d, %d): 0x%06X, not 0x%06X\n", part.code.c_str(), point.x,
                          point.y, shown, wanted);
            mismatches += line;
        }
    }
    return mismatches;
}

// 0x3F3F3F counts as ink and 0x400000 does not, since one channel at 0x40 is enough to rule a
// pixel out.
int InkPixels(const user::testing::XScreenshot& shot, Point window, const Area& area) {
    int ink = 0;
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const uint32_t pixel = shot.Pixel(window.x + area.topLeft.x + x, window.y + area.topLeft.y + y);
            // Every channel below a quarter: black or dark-coloured ink, never the page's paper.
            if (((pixel >> 16) & 0xFF) < 0x40 && ((pixel >> 8) & 0xFF) < 0x40 && (pixel & 0xFF) < 0x40)
                ++ink;
        }
    }
    return ink;
}

bool AreaDiffers(const user::testing::XScreenshot& before, const user::testing::XScreenshot& after,
                 Point window, const Area& area) {
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const int screenX = window.x + area.topLeft.x + x;
            const int screenY = window.y + area.topLeft.y + y;
            if (before.Pixel(screenX, screenY) != after.Pixel(screenX, screenY))
                return true;
        }
    }
    return false;
}

base::Result<void> SaveWindowPng(const user::testing::XScreenshot& shot, Point window, int width, int height,
                                 const std::string& path) {
    user::Framebuffer framebuffer(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            framebuffer.Row(y)[x] = shot.Pixel(window.x + x, window.y + y) & 0xFFFFFF;
    return user::WriteFramebufferPng(framebuffer, path);
}

} // namespace smoke
