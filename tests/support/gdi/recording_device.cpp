/*
 * Turns drawing operations into lines of text that a test can compare whole. The helpers at the
 * top fix how colours, rectangles, points and raster codes are written, and the drawing methods
 * append to one log in the order they are called. No pixels are kept, so nothing drawn can be read
 * back.
 */
#include "support/gdi/recording_device.h"

#include <cstdio>

namespace gdi_support {
namespace {

std::string Colour(gdi::ColorRef colour) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", base::RedOf(colour), base::GreenOf(colour),
                  base::BlueOf(colour));
    return text;
}

std::string RectText(const gdi::Rect& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) +
           "," + std::to_string(rect.bottom);
}

std::string PointText(gdi::Point point) {
    return "(" + std::to_string(point.x) + "," + std::to_string(point.y) + ")";
}

std::string Rop(uint8_t rop) {
    char text[8];
    // Two digits with a leading zero, so 0x0D is written 0D.
    std::snprintf(text, sizeof text, "%02X", rop);
    return text;
}

} // namespace

RecordingDevice::RecordingDevice(int32_t width, int32_t height)
    : m_width(width), m_height(height), m_caps(gdi::DeviceCaps::FromDisplay()) {
    // The size in the caps is made to agree with DrawableArea. SetCaps later replaces the caps as
    // a whole but leaves the drawable area as it was.
    m_caps.width = width;
    m_caps.height = height;
}

gdi::Region RecordingDevice::DrawableArea() {
    return gdi::Region(gdi::Rect{0, 0, m_width, m_height});
}

void RecordingDevice::FillArea(const gdi::Region& area, const gdi::Paint& paint) {
    // An area without rectangles leaves no line at all.
    for (const gdi::Rect& rect : area.Rects())
        m_log.push_back("fill " + RectText(rect) + " " + Colour(paint.colour) + " rop " + Rop(paint.rop));
}

void RecordingDevice::FillPolygon(std::span<const gdi::Point> points, gdi::PolyFillMode,
                                  const gdi::Paint& paint, const gdi::Region&) {
    std::string line = "polygon";
    for (const gdi::Point& point : points)
        line += " " + PointText(point);
    // Fill mode, raster code and clip region are left out, so polygons that differ only in these
    // give the same line.
    m_log.push_back(line + " " + Colour(paint.colour));
}

void RecordingDevice::DrawLine(gdi::Point from, gdi::Point to, int32_t width, const gdi::Paint& paint,
                               const gdi::Region&) {
    m_log.push_back("line " + PointText(from) + "-" + PointText(to) + " w " + std::to_string(width) + " " +
                    Colour(paint.colour));
}

void RecordingDevice::DrawGlyphs(const gdi::GlyphRun& run, const gdi::Region&) {
    // The bytes go in as they are, with no escaping of quotes. The optional parts below follow in
    // a fixed order, which keeps whole lines comparable.
    std::string line = "text " + PointText(run.origin) + " \"" + run.bytes + "\" face \"" + run.faceName +
                       "\" h " + std::to_string(run.height) + " " + Colour(run.textColour);
    if (run.opaque)
        line += " opaque " + Colour(run.backColour);
    if (run.underline)
        line += " underline";
    if (run.strikeOut)
        line += " strikeout";
    m_log.push_back(line);
}

void RecordingDevice::Transfer(const gdi::ImageTransfer& transfer, const gdi::Region&) {
    m_log.push_back("transfer " + RectText(transfer.destination) + " <- " + RectText(transfer.source) +
                    " rop " + Rop(transfer.rop));
}

gdi::ColorRef RecordingDevice::SetPixel(gdi::Point point, gdi::ColorRef colour) {
    m_log.push_back("pixel " + PointText(point) + " " + Colour(colour));
    // Answers with the colour asked for, as if the device could show it exactly.
    return colour;
}

gdi::ColorRef RecordingDevice::GetPixel(gdi::Point) {
    // Reads leave no trace in the log, so a test sees only what was drawn.
    return gdi::CLR_INVALID;
}

gdi::HDC CreateRecordingDC(const std::shared_ptr<RecordingDevice>& device) {
    return gdi::CreateDeviceDC(device);
}

} // namespace gdi_support
