/*
 * Reads RTF bytes in one pass into text, runs, paragraph records, fonts and colours, then copies
 * them into the blocks of a Document. Parse handles each byte by the input state and destination
 * of the current group: a backslash leads through ReadControl and Translate to an action, and
 * other characters reach Emit, which routes them to the text, a table or nowhere. The group state
 * is pushed at an opening brace and restored at the closing one. A run must be closed before its
 * character format changes. Build needs a successful Parse, and ReadRtf holds one process-wide
 * lock over both.
 */
#include "hypertext/rtf/rtf_reader.h"

#include "hypertext/rtf/character_coverage.h"
#include "hypertext/rtf/rtf_color_table.h"
#include "hypertext/rtf/rtf_fonts.h"
#include "hypertext/rtf/rtf_keywords.h"
#include "hypertext/rtf/rtf_paragraphs.h"
#include "hypertext/rtf/rtf_state.h"
#include "imaging/kavro_error.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace hypertext {
namespace rtf {
namespace {

constexpr base::Code kParseError = imaging::ErrRtfParse;
constexpr base::Code kOutOfMemory = imaging::ErrOutOfMemory;

constexpr size_t kMaxKeywordLength = 31;
constexpr int kMaxParameterLength = 19; // characters, the sign included
constexpr size_t kTextBlockStep = 2048;
// A hex character 0x85 is an ellipsis, which the text spells out as three periods.
constexpr uint8_t kEllipsis = 0x85;
constexpr uint8_t kEndOfFileMark = 26;

bool IsAsciiLetter(uint8_t byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}
bool IsAsciiDigit(uint8_t byte) {
    return byte >= '0' && byte <= '9';
}

int HexDigitValue(uint8_t byte) {
    if (IsAsciiDigit(byte))
        return byte - '0';
    if (byte >= 'a' && byte <= 'f')
        return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;
    return -1;
}

// Where a byte for the character sink came from: a hex escape's 0x85 is an ellipsis.
enum class ByteSource : bool { Plain, Hex };

// Joins the lambdas given to std::visit in Translate into one callable, so overload resolution
// picks the handler by the action's type. An alternative added to Action without a matching
// handler does not compile.
template <class... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };
template <class... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

// One call's reading: nothing here outlives it.
class Reader {
public:
    // Keeps a view of the input, so the bytes must stay valid until Parse is done.
    Reader(std::span<const uint8_t> input, int defaultPointSize)
        : m_input(input), m_defaultPointSize(defaultPointSize) {}

    base::Result<void> Parse();
    base::Result<RtfDocument> Build(BlockSource& blocks);

private:
    base::Result<void> OpenGroup();
    base::Result<void> CloseGroup();
    base::Result<void> ReadControl();
    base::Result<void> Translate(std::string_view name, std::optional<int32_t> parameter);
    base::Result<void> ApplyProperty(Property property, int32_t value);
    base::Result<void> RunSpecial(Special special, int32_t value);
    base::Result<void> ChangeDestination(Destination destination);
    base::Result<void> AddHexDigit(uint8_t byte);
    base::Result<void> Emit(uint8_t byte, ByteSource source = ByteSource::Plain);
    base::Result<void> CloseRun();
    void EndParagraph();
    void SetLeftIndent(int32_t value);

    std::span<const uint8_t> m_input;
    size_t m_position = 0;
    // One past the last closing brace, set by Parse.
    size_t m_end = 0;
    int m_defaultPointSize;

    // The state of the innermost open group: its formatting, its destination and how the next
    // bytes are read.
    GroupState m_state;
    // The states to return to, one per open group, so the size is the nesting depth.
    std::vector<GroupState> m_saved;
    int64_t m_binaryRemaining = 0;
    // Set by \* and consumed by the next control word; an ordinary character or a brace in between
    // clears it.
    bool m_skipNextIfUnknown = false;
    // Set by \tab inside a \pntext group and consumed by the next \li. It is kept outside
    // GroupState so that it outlasts that group.
    bool m_nextLeftIndentIsFirstTab = false;

    std::vector<uint8_t> m_text;
    bool m_textStarted = false;
    std::vector<TextRun> m_runs;
    // First character not yet in a run.
    size_t m_runStart = 0;
    // The format \plain returns to. It is captured at the first group opened after text has
    // started; later groups do not replace it.
    CharacterFormat m_plain;
    bool m_plainCaptured = false;

    ParagraphRecords m_paragraphs;
    // One grid for the whole document, not per group: \deftab affects the records made after it,
    // even past the end of its group.
    TabGrid m_tabs;
    size_t m_recordStart = 0;    // first character not yet in a paragraph record
    size_t m_paragraphStart = 0; // first character after the last \par
    // The paragraph formatting in force when the outermost group last closed: the text's last
    // paragraph takes it, as a paragraph ended by \par takes the formatting in force there.
    ParagraphState m_endParagraph;

    FontTable m_fontTable;
    FontKeys m_fontKeys;
    ColorTableReader m_colors;
};

// Walks the input up to m_end and fills the reader's members. Malformed input ends the reading
// with kParseError, while unknown control words are passed over.
base::Result<void> Reader::Parse() {
    if (m_input.empty() || m_input[0] != '{')
        return base::Failure{kParseError};
    // The document ends at its last closing brace; whatever follows it is not read.
    auto reversed = std::find(m_input.rbegin(), m_input.rend(), uint8_t{'}'});
    if (reversed == m_input.rend())
        return base::Failure{kParseError};
    // Converts the reverse position to the index after the brace: in "{a}xy" the brace is at 2 and
    // m_end becomes 3.
    m_end = static_cast<size_t>(m_input.rend() - reversed);
    // The text is never longer than the input.
    m_text.reserve(m_end);

    while (m_position < m_end) {
        uint8_t byte = m_input[m_position++];
        base::Result<void> step;
        // Tested first, because braces, backslashes and line ends are data here. The count is
        // positive when this state is entered, so it reaches 0 exactly.
        if (m_state.input == InputState::Binary) {
            step = Emit(byte);
            if (--m_binaryRemaining == 0)
                m_state.input = InputState::Normal;
        } else if (byte == '\r' || byte == '\n' ||
                   (byte == kEndOfFileMark && m_state.input == InputState::Normal)) {
            // Line ends in the file are layout; the text gets its own from \par and \line.
            // Skipping them here leaves m_skipNextIfUnknown alone, so a line end may stand between
            // \* and its keyword.
            continue;
        } else if (byte == '\\') {
            step = ReadControl();
        } else {
            // In "\*\abc" the unknown word still sees the flag; in "\* \abc" the space clears it
            // and \abc is merely ignored.
            m_skipNextIfUnknown = false;
            if (byte == '{')
                step = OpenGroup();
            else if (byte == '}')
                step = CloseGroup();
            else if (m_state.input == InputState::Hex)
                step = AddHexDigit(byte);
            else
                step = Emit(byte);
        }
        if (!step)
            return step;
    }
    // A group left open, or binary data that ran to the end and took the closing brace with it.
    if (!m_saved.empty())
        return base::Failure{kParseError};
    return {};
}

base::Result<void> Reader::OpenGroup() {
    // If the current group has changed the format it inherited, its text so far becomes a run of
    // its own before the inner group starts. With no group open there is nothing to compare.
    if (!m_saved.empty() && m_saved.back().character != m_state.character) {
        if (base::Result<void> closed = CloseRun(); !closed)
            return closed;
    }
    if (m_textStarted && !m_plainCaptured) {
        m_plain = m_state.character;
        // A size of 0 would make the font record fall back to the caller's default point size.
        if (m_plain.sizeValue == 0)
            m_plain.sizeValue = kInitialSizeValue;
        m_plainCaptured = true;
    }
    try {
        m_saved.push_back(m_state);
    } catch (const std::bad_alloc&) {
        // Failure to grow the group stack counts as a parse error, whereas a std::bad_alloc from
        // the text or the runs travels up to ReadRtf and is reported as out of memory.
        return base::Failure{kParseError};
    }
    return {};
}

base::Result<void> Reader::CloseGroup() {
    if (m_saved.empty())
        return base::Failure{kParseError};
    // CloseRun reads the format from m_state, so it has to come before the restore. In "{a{\b
    // b}c}" the bold run "b" ends here and "c" starts a run in the outer format. When the formats
    // are equal, the run goes on past the brace.
    if (m_saved.back().character != m_state.character) {
        if (base::Result<void> closed = CloseRun(); !closed)
            return closed;
    }
    // Saved before the restore below discards the group's paragraph formatting; Build needs it for
    // the text after the last \par.
    if (m_saved.size() == 1)
        m_endParagraph = m_state.paragraph;
    m_state = m_saved.back();
    m_saved.pop_back();
    return {};
}

// Entered with m_position just after the backslash, and leaves it at the first byte that is not
// part of the control: "\li-720 x" gives the name "li" and the parameter -720, and leaves "x".
base::Result<void> Reader::ReadControl() {
    if (m_position >= m_end)
        return base::Failure{kParseError};
    uint8_t first = m_input[m_position];
    // A symbol is one byte without parameter or delimiter, so after \' the hex digits stay in the
    // input for the Hex state.
    if (!IsAsciiLetter(first)) {
        ++m_position;
        char symbol = static_cast<char>(first);
        return Translate(std::string_view(&symbol, 1), std::nullopt);
    }
    char name[kMaxKeywordLength];
    size_t length = 0;
    while (m_position < m_end) {
        uint8_t byte = m_input[m_position];
        if (IsAsciiLetter(byte)) {
            if (length == kMaxKeywordLength)
                return base::Failure{kParseError};
            name[length++] = static_cast<char>(byte);
            ++m_position;
        } else if (byte == '\r') {
            // Writers break long lines inside words; CR or CR LF there is no delimiter.
            ++m_position;
            if (m_position < m_end && m_input[m_position] == '\n')
                ++m_position;
        } else {
            // A lone LF does end the word, and Parse then drops it.
            break;
        }
    }
    if (m_position >= m_end)
        return base::Failure{kParseError};

    bool negative = false;
    int parameterLength = 0;
    if (m_input[m_position] == '-') {
        negative = true;
        ++parameterLength;
        ++m_position;
    }
    // Saturated just past the 32-bit range while reading, so 19 digits cannot overflow.
    constexpr int64_t kSaturation = int64_t{1} << 31;
    int64_t magnitude = 0;
    bool hasDigits = false;
    while (m_position < m_end && IsAsciiDigit(m_input[m_position])) {
        if (++parameterLength > kMaxParameterLength)
            return base::Failure{kParseError};
        magnitude = std::min(magnitude * 10 + (m_input[m_position] - '0'), kSaturation);
        hasDigits = true;
        ++m_position;
    }
    if (m_position >= m_end)
        return base::Failure{kParseError};
    // One space belongs to the control word; a second one is text.
    if (m_input[m_position] == ' ')
        ++m_position;

    std::optional<int32_t> parameter;
    // A minus without digits is consumed but gives no parameter, so Translate takes the keyword's
    // default.
    if (hasDigits) {
        int64_t value = negative ? -magnitude : magnitude;
        // 2147483648 becomes 2147483647, while -2147483648 fits as it is.
        parameter = static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    }
    return Translate(std::string_view(name, length), parameter);
}

base::Result<void> Reader::Translate(std::string_view name, std::optional<int32_t> parameter) {
    // Known and unknown words both consume the flag, so \* reaches no further than the next
    // control.
    bool skipIfUnknown = std::exchange(m_skipNextIfUnknown, false);
    // A control word before the first ";" means the table starts with a real entry 0. The
    // \colortbl that opens the table does not count, as the destination changes after this test.
    if (m_state.destination == Destination::ColorTable)
        m_colors.Interrupt();
    const Keyword* keyword = FindKeyword(name);
    if (!keyword) {
        // The destination is part of the group's state, so the skip ends at the closing brace.
        if (skipIfUnknown)
            m_state.destination = Destination::Skip;
        return {};
    }
    int32_t value = keyword->useDefault || !parameter ? keyword->defaultParameter : *parameter;
    if (m_state.destination == Destination::Skip) {
        // Only \bin acts in a skipped group, so that its data is skipped as data.
        if (const Special* special = std::get_if<Special>(&keyword->action);
            special && *special == Special::Binary)
            return RunSpecial(Special::Binary, value);
        // Destinations are dropped as well, so a \fonttbl inside a skipped group stays skipped.
        return {};
    }
    return std::visit(Overloaded{
                          [&](Property property) { return ApplyProperty(property, value); },
                          [&](StoredValue stored) -> base::Result<void> {
                              m_state.storedValues[static_cast<size_t>(stored)] = value;
                              return {};
                          },
                          [&](Special special) { return RunSpecial(special, value); },
                          [&](KeepWithNext) -> base::Result<void> { return {}; },
                          [&](Character character) { return Emit(character.value); },
                          [&](Destination destination) { return ChangeDestination(destination); },
                      },
                      keyword->action);
}

// Works in three steps: font table keywords go to the entry being defined, character formatting
// ends the current run, and then the value is stored in the group's state or passed to a table.
// The run has to close before the store, since CloseRun takes its format from m_state.
base::Result<void> Reader::ApplyProperty(Property property, int32_t value) {
    CharacterFormat& character = m_state.character;
    ParagraphState& paragraph = m_state.paragraph;
    bool inFontTable = m_state.destination == Destination::FontTable;
    switch (property) {
    case Property::FontNumber:
        // Inside the font table \f numbers the pending entry and must not touch the format of the
        // text.
        if (inFontTable) {
            m_fontTable.SetNumber(value);
            return {};
        }
        break;
    case Property::FontPitch:
        if (inFontTable)
            m_fontTable.SetPitch(value);
        return {};
    case Property::FontFamily:
        if (inFontTable)
            m_fontTable.SetFamily(value);
        return {};
    default:
        break;
    }

    switch (property) {
    case Property::FontNumber:
    case Property::FontSize:
    case Property::Bold:
    case Property::Italic:
    case Property::Underline:
    case Property::Hidden:
    case Property::StrikeOut:
    case Property::ColorIndex:
        // Every character-formatting keyword ends the run, even one that repeats the value.
        if (base::Result<void> closed = CloseRun(); !closed)
            return closed;
        break;
    default:
        break;
    }

    switch (property) {
    case Property::FontNumber:
        // The format holds an index into the table, not the font number: with \f0 and \f4 defined
        // in that order, \f4 stores 1. An unknown number leaves the font as it was.
        if (std::optional<int32_t> entry = m_fontTable.EntryOfNumber(value))
            character.fontEntry = *entry;
        break;
    case Property::FontSize:
        character.sizeValue = value;
        break;
    case Property::Bold:
        character.bold = value != 0;
        break;
    case Property::Italic:
        character.italic = value != 0;
        break;
    case Property::Underline:
        character.underline = value != 0;
        break;
    case Property::Hidden:
        character.hidden = value != 0;
        break;
    case Property::StrikeOut:
        character.strikeOut = value != 0;
        break;
    case Property::ColorIndex:
        character.colorIndex = static_cast<uint32_t>(value);
        break;
    case Property::LeftIndent:
        SetLeftIndent(value);
        break;
    case Property::RightIndent:
        paragraph.rightIndent = SaturateToInt16(value);
        break;
    case Property::FirstLineIndent:
        paragraph.firstLineIndent = SaturateToInt16(value);
        break;
    case Property::LineSpacing:
        paragraph.lineSpacing = SaturateToInt16(value);
        break;
    case Property::SpaceAfter:
        paragraph.spaceAfter = SaturateToInt16(value);
        break;
    case Property::SpaceBefore:
        paragraph.spaceBefore = SaturateToInt16(value);
        break;
    case Property::Alignment:
        paragraph.alignment = static_cast<uint16_t>(value);
        break;
    case Property::TabStop:
        // Stops past the 32nd are ignored.
        if (paragraph.tabStopCount < kTabStopCount)
            paragraph.tabStops[static_cast<size_t>(paragraph.tabStopCount++)] = SaturateToInt16(value);
        break;
    // The kind comes before its \tx, so the current count is the index of the stop it describes.
    // After one \tx, \tqr gets shift 2 and turns an empty kind word into 4.
    case Property::TabKind: {
        // The kind word has room for the first eight stops; later stops are left stops.
        uint32_t shift = 2 * static_cast<uint32_t>(paragraph.tabStopCount);
        if (shift < 16) {
            uint32_t kinds = paragraph.tabKinds & ~(3u << shift);
            paragraph.tabKinds = static_cast<uint16_t>(kinds | (static_cast<uint32_t>(value) & 3u) << shift);
        }
        break;
    }
    case Property::DefaultTabWidth:
        if (m_tabs.SetWidth(value))
            paragraph.tabKinds = 0;
        break;
    case Property::Red:
        if (m_state.destination == Destination::ColorTable)
            m_colors.SetRed(value);
        break;
    case Property::Green:
        if (m_state.destination == Destination::ColorTable)
            m_colors.SetGreen(value);
        break;
    case Property::Blue:
        if (m_state.destination == Destination::ColorTable)
            m_colors.SetBlueAndEndEntry(value);
        break;
    case Property::FontPitch:
    case Property::FontFamily:
        break;
    }
    return {};
}

// With a stop at 720 and the flag set, \li360 makes the stops 360 and 720. The kinds move up two
// bits along with their stops, which leaves kind 0 for the new first stop. In a full array the
// last stop drops out.
void Reader::SetLeftIndent(int32_t value) {
    ParagraphState& paragraph = m_state.paragraph;
    paragraph.leftIndent = SaturateToInt16(value);
    if (!std::exchange(m_nextLeftIndentIsFirstTab, false))
        return;
    // After a list number's tab, the indent is where the item's text starts: the first stop.
    std::copy_backward(paragraph.tabStops.begin(), paragraph.tabStops.end() - 1, paragraph.tabStops.end());
    paragraph.tabStops[0] = paragraph.leftIndent;
    paragraph.tabStopCount = std::min(paragraph.tabStopCount + 1, kTabStopCount);
    paragraph.tabKinds = static_cast<uint16_t>(paragraph.tabKinds << 2);
}

base::Result<void> Reader::RunSpecial(Special special, int32_t value) {
    switch (special) {
    case Special::ResetParagraph:
        // \pard is ignored inside a \pntext group. inListText belongs to the group's state, so the
        // reset works again once that group closes.
        if (!m_state.inListText)
            m_state.paragraph = ParagraphState{};
        return {};
    case Special::Plain: {
        const CharacterFormat& character = m_state.character;
        // Text already in the plain format, with a size set, stays in its run.
        if (character != m_plain || character.sizeValue == 0) {
            if (base::Result<void> closed = CloseRun(); !closed)
                return closed;
        }
        // Digits directly after \plain are emitted as characters: \plain12 adds "12". In the text
        // they fall in the run that closes with m_plain.
        if (value > 0) {
            char digits[16];
            int count = std::snprintf(digits, sizeof digits, "%d", value);
            for (int index = 0; index < count; ++index) {
                if (base::Result<void> emitted = Emit(static_cast<uint8_t>(digits[index])); !emitted)
                    return emitted;
            }
        }
        m_state.character = m_plain;
        return {};
    }
    case Special::ListText:
        m_state.inListText = true;
        return {};
    case Special::Paragraph:
    case Special::Line: {
        if (base::Result<void> emitted = Emit('\r'); !emitted)
            return emitted;
        if (base::Result<void> emitted = Emit('\n'); !emitted)
            return emitted;
        // Done after both bytes are stored, so the paragraph's record takes in its own CR LF.
        // \line breaks the line but stays within the paragraph.
        if (special == Special::Paragraph && m_state.destination == Destination::Text)
            EndParagraph();
        return {};
    }
    case Special::Tab:
        if (m_state.inListText)
            m_nextLeftIndentIsFirstTab = true;
        return Emit('\t');
    case Special::DefaultFont: {
        // A change of the current font: the characters before it keep theirs.
        if (base::Result<void> closed = CloseRun(); !closed)
            return closed;
        m_plain.fontEntry = value;
        m_state.character.fontEntry = value;
        return {};
    }
    case Special::WidowControl:
        return {};
    case Special::Hex:
        // Parse now hands bytes to AddHexDigit until two digits are in.
        m_state.input = InputState::Hex;
        m_state.hexValue = 0;
        m_state.hexDigits = 0;
        return {};
    case Special::Binary:
        // \bin with no positive count has no data.
        if (value > 0) {
            // ReadControl has taken the delimiter, so the data starts at m_position: "\bin2 }}"
            // passes both braces on as data.
            m_state.input = InputState::Binary;
            m_binaryRemaining = value;
        }
        return {};
    case Special::SkipIfUnknown:
        m_skipNextIfUnknown = true;
        return {};
    }
    return {};
}

// The change lasts until the group closes and the saved state comes back.
base::Result<void> Reader::ChangeDestination(Destination destination) {
    m_state.destination = destination;
    if (destination == Destination::ColorTable)
        m_colors.Begin();
    return {};
}

base::Result<void> Reader::AddHexDigit(uint8_t byte) {
    int digit = HexDigitValue(byte);
    if (digit < 0)
        return base::Failure{kParseError};
    // "\'41" takes the value from 0 to 0x04 and then to 0x41, which is emitted as one byte.
    m_state.hexValue = static_cast<uint8_t>(m_state.hexValue << 4 | digit);
    if (++m_state.hexDigits < 2)
        return {};
    m_state.input = InputState::Normal;
    return Emit(m_state.hexValue, ByteSource::Hex);
}

// Gives a byte to whatever the current destination collects. In the text, 0x85 is spelled out when
// it came from a hex escape and stored unchanged when it was a raw byte.
base::Result<void> Reader::Emit(uint8_t byte, ByteSource source) {
    switch (m_state.destination) {
    case Destination::Text:
        if (source == ByteSource::Hex && byte == kEllipsis)
            m_text.insert(m_text.end(), 3, '.');
        else
            m_text.push_back(byte);
        m_textStarted = true;
        return {};
    case Destination::FontTable:
        if (byte != ';') {
            m_fontTable.AddNameByte(byte);
            return {};
        }
        // An entry past the table's limit fails the whole document.
        if (!m_fontTable.EndEntry())
            return base::Failure{kParseError};
        return {};
    case Destination::ColorTable:
        m_colors.AddByte(byte);
        return {};
    case Destination::Skip:
        return {};
    }
    return {};
}

// Ends the run from m_runStart to the last character, in the format m_state still holds; callers
// must not have changed that format yet. With no text since the last run it does nothing, so
// "\b\i" makes no empty run.
base::Result<void> Reader::CloseRun() {
    if (m_text.size() <= m_runStart)
        return {};
    // Fails at the 257th distinct combination of font, size and style.
    std::optional<int32_t> font = m_fontKeys.KeyOf(m_state.character);
    if (!font)
        return base::Failure{kParseError};
    TextRun run{};
    run.firstCharacter = static_cast<int32_t>(m_runStart);
    run.lastCharacter = static_cast<int32_t>(m_text.size() - 1);
    run.colorIndex = m_state.character.colorIndex;
    run.fontIndex = *font;
    run.hidden = m_state.character.hidden ? 1 : 0;
    // The run starts right after the previous one, so nothing is cut and no gap is filled.
    AppendCoveringRun(m_runs, run);
    m_runStart = m_text.size();
    return {};
}

// In "ab\par\par c\par" the first \par records characters 0 to 3. At the second, 6 - 4 is 2, so
// m_recordStart stays at 4, and the third records 4 to 8.
void Reader::EndParagraph() {
    // A paragraph of nothing but its own CR LF gets no record: its characters join the next.
    if (m_text.size() - m_paragraphStart > 2) {
        m_paragraphs.Add(static_cast<int32_t>(m_recordStart), static_cast<int32_t>(m_text.size() - 1),
                         m_state.paragraph, m_tabs);
        m_recordStart = m_text.size();
        m_state.paragraph.tabKinds = 0;
    }
    m_paragraphStart = m_text.size();
}

// Finishes the last run and paragraph, then copies what Parse collected into the Document's
// blocks. The font records are made after the last CloseRun, because that call may add a key.
base::Result<RtfDocument> Reader::Build(BlockSource& blocks) {
    // CloseGroup leaves a run open when its format equals the restored one, so m_state still
    // describes the run closed here.
    if (base::Result<void> closed = CloseRun(); !closed)
        return base::Failure{closed.Error()};
    // Covers text after the last recorded paragraph, trailing empty paragraphs included.
    if (m_text.size() > m_recordStart)
        m_paragraphs.Add(static_cast<int32_t>(m_recordStart), static_cast<int32_t>(m_text.size() - 1),
                         m_endParagraph, m_tabs);
    if (!m_text.empty())
        m_paragraphs.EndAt(static_cast<int32_t>(m_text.size() - 1));
    std::vector<FontRecord> fonts = m_fontKeys.Records(m_fontTable, m_defaultPointSize);

    RtfDocument result;
    result.hasFontTable = !m_fontTable.Empty();
    Document& document = result.document;
    // Rounds up to a multiple of 2048 with at least one byte to spare: 2047 characters take 2048
    // bytes, and 2048 take 4096.
    size_t textBlockSize = (m_text.size() / kTextBlockStep + 1) * kTextBlockStep;
    document.text = AllocateLockedBytes(blocks, textBlockSize);
    if (!document.text)
        return base::Failure{kOutOfMemory};
    std::copy(m_text.begin(), m_text.end(), document.text.get());
    document.textLength = static_cast<int32_t>(m_text.size());

    auto runs = CopyToLockedBlock(blocks, std::span<const TextRun>(m_runs), kOutOfMemory);
    if (!runs)
        return base::Failure{runs.Error()};
    document.runs = std::move(*runs);
    document.runCount = static_cast<int32_t>(m_runs.size());

    const std::vector<ParagraphFormat>& records = m_paragraphs.Records();
    auto paragraphs = CopyToLockedBlock(blocks, std::span<const ParagraphFormat>(records), kOutOfMemory);
    if (!paragraphs)
        return base::Failure{paragraphs.Error()};
    document.paragraphs = std::move(*paragraphs);
    document.paragraphCount = static_cast<int32_t>(records.size());

    auto fontBlock = CopyToLockedBlock(blocks, std::span<const FontRecord>(fonts), kOutOfMemory);
    if (!fontBlock)
        return base::Failure{fontBlock.Error()};
    document.fonts = std::move(*fontBlock);
    document.fontCount = static_cast<int32_t>(fonts.size());

    const ColorTable& colors = m_colors.Table();
    // The whole table is copied; entries the input did not define are 0.
    auto colorTable = CopyToLockedBlock(blocks, std::span<const ColorTable>(&colors, 1), kOutOfMemory);
    if (!colorTable)
        return base::Failure{colorTable.Error()};
    document.colorTable = std::move(*colorTable);

    result.defaultTabWidth = m_tabs.Width();
    return result;
}

// One document is read at a time in the process. The lock lives as long as the library.
std::mutex readerLock;

} // namespace
} // namespace rtf

// Runs Parse and Build on a fresh Reader under the lock. The vectors that grow in both may throw
// std::bad_alloc, which becomes an error code here instead of reaching the caller.
base::Result<RtfDocument> ReadRtf(std::span<const uint8_t> rtf, int defaultPointSize, BlockSource& blocks) {
    std::lock_guard lock(rtf::readerLock);
    try {
        rtf::Reader reader(rtf, defaultPointSize);
        if (base::Result<void> parsed = reader.Parse(); !parsed)
            return base::Failure{parsed.Error()};
        return reader.Build(blocks);
    } catch (const std::bad_alloc&) {
        return base::Failure{rtf::kOutOfMemory};
    }
}

base::Result<RtfDocument> ReadRtf(base::GlobalBlock input, size_t length, int defaultPointSize,
                                  BlockSource& blocks) {
    // The guard is a local and `input` a parameter, so the guard is destroyed before the block.
    base::GlobalLockGuard lock(input.Get());
    // The smaller size counts, so a length larger than the block cannot take the reader past its
    // end: 100 asked of a 64-byte block reads 64.
    size_t readable = std::min(length, lock.Size());
    return ReadRtf(std::span<const uint8_t>(lock.Bytes(), readable), defaultPointSize, blocks);
}

} // namespace hypertext
