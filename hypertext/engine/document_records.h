#pragma once
// The text document's records. A document is bytes of Windows-1252 text, each paragraph ending
// in CR LF; runs cover the text without gaps, each naming a font record and a colour index;
// paragraph formats cover it in stretches of paragraphs with one format; links are character
// ranges with a type and a user id. TextRun, ParagraphFormat and FontRecord are also the bundle
// file's records, so their byte layout is fixed: little-endian, no bytes between fields.

#include "imaging/frames/global_ptr.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace hypertext {

#pragma pack(push, 1)

// A stretch of characters with one font and colour.
struct TextRun {
    int32_t firstCharacter;
    int32_t lastCharacter; // inclusive
    // 0 = the control's TextColor, 1..15 = entry of the document colour table, anything else
    // draws in TextColor.
    uint32_t colorIndex;
    int32_t fontIndex; // into the FontRecord array
    uint8_t hidden;
    uint8_t reserved[3];
};

constexpr int kTabStopCount = 32;

// One stretch of consecutive paragraphs with the same format. Distances are twips in a document
// and in bundle files; the engine keeps a pixel copy as well.
struct ParagraphFormat {
    int32_t firstCharacter;
    int32_t lastCharacter; // inclusive
    int16_t leftIndent;
    int16_t rightIndent;
    int16_t firstLineIndent; // relative to the left indent; negative is a hanging indent
    uint8_t reserved[6];
    int16_t lineSpacing;     // extra space below every line of the paragraph
    int16_t spaceAboveLines; // above every line that does not begin a paragraph
    // Low 7 bits: 0 left, 1 centred, 2 right, 3 justified (laid out as left).
    uint16_t alignment;
    int16_t spaceAfter;              // below the line that ends the paragraph
    int16_t spaceBefore;             // above the first line of the paragraph
    int16_t tabStops[kTabStopCount]; // from the left margin
    // Two bits per stop, stop k in bits 2k and 2k+1: 0 left, 1 right, 3 centred, 2 as right.
    uint16_t tabKinds;
};

// The description of one font of the document.
struct FontRecord {
    char faceName[32]; // NUL-terminated
    uint16_t weight;   // 400 normal, 700 bold
    uint8_t underline;
    uint8_t italic;
    uint8_t quality;
    uint8_t pointSize;
    uint8_t pitchAndFamily;
    uint8_t strikeOut;
};

#pragma pack(pop)

static_assert(sizeof(TextRun) == 20);
static_assert(offsetof(ParagraphFormat, lineSpacing) == 20);
static_assert(offsetof(ParagraphFormat, tabStops) == 30);
static_assert(sizeof(ParagraphFormat) == 96);
static_assert(sizeof(FontRecord) == 40);

// The document's 16 COLORREF values.
using ColorTable = std::array<uint32_t, 16>;

// A hot link over characters StartIndex..EndIndex (inclusive). Type 0 with UserID -1 is a line
// highlight mark.
struct LinkRecord {
    int32_t startIndex;
    int32_t endIndex;
    int32_t userId;
    int16_t linkType;
};

// A picture inserted between lines at a text index. The slice lines are set by layout; -1 means
// the frame is not laid out.
struct FrameRef {
    int16_t frameNumber;
    int16_t linkType;
    int32_t userId;
    int32_t textIndex;
    int32_t firstSliceLine;
    int32_t lastSliceLine;
};

// A document on its way into the engine. Each array is a locked global block that the document
// owns; installing the document takes every block, so a reader that fails frees what it made by
// letting the document go.
struct Document {
    imaging::GlobalPtr<uint8_t> text;
    int32_t textLength = 0;
    imaging::GlobalPtr<ParagraphFormat> paragraphs;
    int32_t paragraphCount = 0;
    imaging::GlobalPtr<TextRun> runs;
    int32_t runCount = 0;
    imaging::GlobalPtr<LinkRecord> links;
    int32_t linkCount = 0;
    imaging::GlobalPtr<FontRecord> fonts;
    int32_t fontCount = 0;
    imaging::GlobalPtr<ColorTable> colorTable;
};

} // namespace hypertext
