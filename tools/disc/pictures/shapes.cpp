/*
 * Works out polygon points for curved shapes and blends colours, keeping no state and drawing
 * nothing itself. Both outlines run clockwise on screen, because y grows downward, and round their
 * points to whole pixels. Neither adds a closing point, so the fill has to join the last point to
 * the first.
 */
#include "tools/disc/pictures/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace disc {
namespace {

constexpr int kArcSteps = 8;
constexpr int kEllipseSteps = 72;

} // namespace

std::vector<gdi::Point> RoundedRectangle(const Area& area, int32_t radius) {
    // The radius is held to half the shorter side so that arcs cannot cross: a 20 by 10 area with
    // radius 8 uses 5.
    radius = std::clamp(radius, 0, std::min(area.width, area.height) / 2);
    const int32_t right = area.x + area.width;
    const int32_t bottom = area.y + area.height;
    if (radius == 0)
        return {{area.x, area.y}, {right, area.y}, {right, bottom}, {area.x, bottom}};
    // Corner centres clockwise from the top right; each corner's arc runs a quarter turn.
    const gdi::Point centres[4] = {{right - radius, area.y + radius},
                                   {right - radius, bottom - radius},
                                   {area.x + radius, bottom - radius},
                                   {area.x + radius, area.y + radius}};
    std::vector<gdi::Point> points;
    for (int corner = 0; corner < 4; ++corner) {
        const double start = -std::numbers::pi / 2 + corner * std::numbers::pi / 2;
        // Both ends of the quarter turn are included, nine points a corner; the straight sides
        // come from joining one arc to the next.
        for (int step = 0; step <= kArcSteps; ++step) {
            const double angle = start + step * (std::numbers::pi / 2) / kArcSteps;
            points.push_back(
                {centres[corner].x + static_cast<int32_t>(std::lround(radius * std::cos(angle))),
                 centres[corner].y + static_cast<int32_t>(std::lround(radius * std::sin(angle)))});
        }
    }
    return points;
}

std::vector<gdi::Point> EllipseOutline(const Area& area) {
    std::vector<gdi::Point> points;
    const double centreX = area.x + area.width / 2.0;
    const double centreY = area.y + area.height / 2.0;
    // Steps of 5 degrees stop short of the full turn, which would repeat the first point.
    for (int step = 0; step < kEllipseSteps; ++step) {
        const double angle = step * 2 * std::numbers::pi / kEllipseSteps;
        points.push_back({static_cast<int32_t>(std::lround(centreX + area.width / 2.0 * std::cos(angle))),
                          static_cast<int32_t>(std::lround(centreY + area.height / 2.0 * std::sin(angle)))});
    }
    return points;
}

gdi::ColorRef MixColours(gdi::ColorRef a, gdi::ColorRef b, int amount) {
    // The sum is done in int because the difference may be negative: 200 to 100 at amount 64 gives
    // 200 - 25 = 175.
    auto mix = [amount](int from, int to) { return static_cast<uint8_t>(from + (to - from) * amount / 256); };
    return base::Rgb(mix(base::RedOf(a), base::RedOf(b)), mix(base::GreenOf(a), base::GreenOf(b)),
                     mix(base::BlueOf(a), base::BlueOf(b)));
}

} // namespace disc
