#pragma once
// What the RTF reader keeps per group: character, paragraph and section formatting, the
// destination and the input state. Opening a group saves a copy; closing it puts the copy back.

#include "hypertext/engine/document_records.h"
#include "hypertext/rtf/rtf_keywords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace hypertext::rtf {

// Half-points. The reader has always started at 12, which the font records turn into 6 points;
// documents written for it set \fs before their text.
constexpr int32_t kInitialSizeValue = 12;

struct CharacterFormat {
    bool bold = false;
    bool underline = false;
    bool italic = false;
    bool strikeOut = false;
    bool hidden = false;
    int32_t sizeValue = kInitialSizeValue;
    int32_t fontEntry = 0; // index into the RTF font table
    uint32_t colorIndex = 0;

    bool operator==(const CharacterFormat&) const = default;
};

// Distances in twips.
struct ParagraphState {
    int16_t leftIndent = 0;
    int16_t rightIndent = 0;
    int16_t firstLineIndent = 0;
    int16_t lineSpacing = 0;
    int16_t spaceAfter = 0;
    int16_t spaceBefore = 0;
    uint16_t alignment = 0;
    std::array<int16_t, kTabStopCount> tabStops{}; // the explicit stops, tabStopCount of them
    int tabStopCount = 0;
    uint16_t tabKinds = 0; // two bits per stop, stop k in bits 2k and 2k+1

    bool operator==(const ParagraphState&) const = default;
};

// Distances are 16-bit twips; a parameter beyond that range saturates rather than wrapping round to
// the other sign.
constexpr int16_t SaturateToInt16(int64_t value) {
    return static_cast<int16_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

enum class InputState : uint8_t { Normal, Binary, Hex };

struct GroupState {
    CharacterFormat character;
    ParagraphState paragraph;
    std::array<int32_t, kStoredValueCount> storedValues{};
    Destination destination = Destination::Text;
    InputState input = InputState::Normal;
    uint8_t hexValue = 0;
    uint8_t hexDigits = 0;
    // A list-number text group (\pntext) until its closing brace.
    bool inListText = false;
};

} // namespace hypertext::rtf
