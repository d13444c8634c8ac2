#pragma once
// Plain-text documents: the bytes of a text as one paragraph format (no indents or spacing,
// left-aligned, the control's 32 tab stops), one run (font 0, colour 0, shown) and one font, the
// control's Font or, without one, Times New Roman of 12 points. An empty text is an empty
// document: no runs and no paragraph formats.
//
// Any thread.

#include "hypertext/engine/document_blocks.h"
#include "hypertext/engine/document_records.h"
#include "platform/base/result.h"
#include "platform/gdi/logfont.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace hypertext {

struct PlainTextFont {
    std::string face = "Times New Roman";
    uint16_t weight = 400;
    bool italic = false;
    bool strikeOut = false;
    int32_t pointSize = 12;
};

// The control's font as a plain text takes it: face, weight, italic and strike-out, the size in
// points from the height at the screen's vertical dpi; underline is not taken.
PlainTextFont PlainTextFontOf(const gdi::LogFont& font, int32_t screenDpiY);

// The document of a text. The colour table goes in as given, so the engine's stays as it was.
// 1000 when a block cannot be had.
[[nodiscard]] base::Result<Document>
MakePlainTextDocument(std::span<const uint8_t> text, const PlainTextFont& font,
                      const std::array<int16_t, kTabStopCount>& tabStopsTwips, const ColorTable& colours,
                      BlockSource& blocks = SystemBlocks());

} // namespace hypertext
