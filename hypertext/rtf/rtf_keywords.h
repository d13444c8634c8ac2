#pragma once
// The control words and symbols the RTF reader knows. Each entry names what the keyword does:
// set a property, run a special action, stand for a character, or change the destination.
// Everything else is unknown and ignored (or, straight after \*, skips the rest of its group).

#include <cstdint>
#include <string_view>
#include <variant>

namespace hypertext::rtf {

enum class Property : uint8_t {
    FontNumber, // in the font table the entry being defined, in text the font selected
    FontPitch,
    FontFamily,
    FontSize, // half-points
    Bold,
    Italic,
    Underline,
    Hidden,
    StrikeOut,
    ColorIndex,
    LeftIndent,
    RightIndent,
    FirstLineIndent,
    LineSpacing,
    SpaceAfter,
    SpaceBefore,
    Alignment,
    TabStop,
    TabKind, // of the next tab stop
    DefaultTabWidth,
    Red,
    Green,
    Blue, // also ends the colour table entry
};

// Section and document values: kept per group, never used.
enum class StoredValue : uint8_t {
    Columns,
    SectionBreak,
    PageNumberX,
    PageNumberY,
    PageNumberFormat,
    PaperWidth,
    PaperHeight,
    MarginLeft,
    MarginRight,
    MarginTop,
    MarginBottom,
    PageNumberStart,
    FacingPages,
    Landscape,
};
constexpr int kStoredValueCount = 14;

enum class Special : uint8_t {
    ResetParagraph, // pard
    Plain,
    ListText, // pntext
    Paragraph,
    Line,
    Tab,
    DefaultFont, // deff
    WidowControl,
    Hex,
    Binary,
    SkipIfUnknown, // *
};

enum class Destination : uint8_t { Text, FontTable, ColorTable, Skip };

struct KeepWithNext {};

// The keyword stands for one character.
struct Character {
    uint8_t value;
};

using Action = std::variant<Property, StoredValue, Special, KeepWithNext, Character, Destination>;

struct Keyword {
    std::string_view name;
    int32_t defaultParameter;
    // The default replaces any parameter given (fixed values such as \qc and \froman).
    bool useDefault;
    Action action;
};

// The entry of exactly this name (case matters), or null.
const Keyword* FindKeyword(std::string_view name);

} // namespace hypertext::rtf
