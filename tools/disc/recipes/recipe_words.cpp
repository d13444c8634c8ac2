/*
 * Turns one line of text into words, and words into checked values. SplitRecipeLine cuts the line;
 * the free Read functions each convert one word and, on failure, leave a message and return
 * E_INVALIDARG. WordReader moves a cursor over the words of a statement and passes them to those
 * functions through Take and ReadWith. Its methods share one failure flag: once it is set, reads
 * answer nothing and the first message stays, so a caller can read a whole statement and test it
 * once at the end.
 */
#include "tools/disc/recipes/recipe_words.h"

#include "platform/base/hresult.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace disc {

base::Result<std::vector<Word>> SplitRecipeLine(std::string_view line, std::string& diagnostic) {
    std::vector<Word> words;
    size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++at;
            continue;
        }
        // A lone "#" starts a comment; "#" followed by more is a word, such as a colour.
        if (c == '#' && (at + 1 == line.size() || line[at + 1] == ' ' || line[at + 1] == '\t'))
            break;
        Word word;
        // A quote opens a quoted word only where a word starts: ab"c is one plain word. The
        // closing quote ends the word without needing a blank, so "a"b gives two words, and ""
        // still gives an empty quoted word.
        if (c == '"') {
            word.quoted = true;
            ++at;
            bool closed = false;
            while (at < line.size()) {
                const char inside = line[at++];
                if (inside == '"') {
                    closed = true;
                    break;
                }
                if (inside == '\\' && at < line.size() && (line[at] == '"' || line[at] == '\\'))
                    word.text += line[at++];
                else
                    word.text += inside;
            }
            if (!closed) {
                diagnostic = "a quoted text is not closed";
                return base::Failure{base::E_INVALIDARG};
            }
        } else {
            while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r')
                word.text += line[at++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

namespace {

template <class T> std::string NumberText(T value) {
    if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else {
        // Used for the limits in range messages: %g writes 0.5 where std::to_string would write
        // 0.500000.
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return text;
    }
}

// A number of type T within [minimum, maximum]; kind names it in the message.
template <class T>
base::Result<T> ReadInRange(const Word& word, T minimum, T maximum, const char* kind,
                            std::string& diagnostic) {
    T value{};
    const char* first = word.text.data();
    const char* last = first + word.text.size();
    auto [end, error] = std::from_chars(first, last, value);
    // The whole word must be the number: "12px" stops early at "p" and is refused. A value too
    // large for T also lands here, not in the range message. from_chars reads "nan" and "inf" as
    // doubles, and NaN would slip through the range test below, since both of its comparisons are
    // false.
    if (word.quoted || error != std::errc() || end != last || !std::isfinite(static_cast<double>(value))) {
        diagnostic = "'" + word.text + "' is not " + kind;
        return base::Failure{base::E_INVALIDARG};
    }
    if (value < minimum || value > maximum) {
        diagnostic = "'" + word.text + "' is outside " + NumberText(minimum) + " to " + NumberText(maximum);
        return base::Failure{base::E_INVALIDARG};
    }
    return value;
}

} // namespace

base::Result<int32_t> ReadInteger(const Word& word, int32_t minimum, int32_t maximum,
                                  std::string& diagnostic) {
    return ReadInRange(word, minimum, maximum, "a whole number", diagnostic);
}

base::Result<double> ReadNumber(const Word& word, double minimum, double maximum, std::string& diagnostic) {
    return ReadInRange(word, minimum, maximum, "a number", diagnostic);
}

base::Result<gdi::ColorRef> ReadColour(const Word& word, std::string& diagnostic) {
    if (!word.quoted && word.text == "key")
        return kButtonKey;
    if (!word.quoted && word.text == "magenta")
        return kMagentaKey;
    // Seven characters are "#" and six digits; a quoted word is never a colour, not even "key".
    if (!word.quoted && word.text.size() == 7 && word.text[0] == '#') {
        uint32_t rgb = 0;
        const char* first = word.text.data() + 1;
        const char* last = word.text.data() + word.text.size();
        // Parsed as one hexadecimal number, then cut into bytes: #C66DD4 gives red 0xC6, green
        // 0x6D and blue 0xD4. The end test refuses a word such as #12G456, where parsing stops at
        // the G.
        auto [end, error] = std::from_chars(first, last, rgb, 16);
        if (error == std::errc() && end == last)
            return base::Rgb(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                             static_cast<uint8_t>(rgb));
    }
    diagnostic = "'" + word.text + "' is not a colour (#RRGGBB, key or magenta)";
    return base::Failure{base::E_INVALIDARG};
}

base::Result<gdi::Size> ReadPictureSize(const Word& word, std::string& diagnostic) {
    // Cut at the first small x: 640x480 gives "640" and "480". In 640x480x2 the second half is
    // "480x2", which ReadInteger refuses, as it does an empty half.
    const size_t cross = word.text.find('x');
    if (word.quoted || cross == std::string::npos) {
        diagnostic = "'" + word.text + "' is not a size (WIDTHxHEIGHT)";
        return base::Failure{base::E_INVALIDARG};
    }
    base::Result<int32_t> width = ReadInteger(Word{word.text.substr(0, cross)}, 1, 4096, diagnostic);
    if (!width)
        return base::Failure{width.Error()};
    base::Result<int32_t> height = ReadInteger(Word{word.text.substr(cross + 1)}, 1, 4096, diagnostic);
    if (!height)
        return base::Failure{height.Error()};
    return gdi::Size{*width, *height};
}

// The answer points into the caller's word list, which must outlive the reader. The cursor moves
// on even if the word then fails to convert; the failure flag stops later reads from using that
// position.
const Word* WordReader::Take(const char* what) {
    if (m_failed)
        return nullptr;
    if (AtEnd()) {
        Fail(std::string("missing ") + what);
        return nullptr;
    }
    return &m_words[m_at++];
}

// Later reasons are dropped, because they usually follow from the first.
void WordReader::Fail(const std::string& why) {
    if (!m_failed)
        m_diagnostic = why;
    m_failed = true;
}

// The end or a quoted word does not fail the statement, so options can be read in a loop until
// nothing comes back. A quoted word stays in place for the next read, or for Finish to report.
std::optional<std::string> WordReader::Keyword() {
    if (m_failed || AtEnd() || m_words[m_at].quoted)
        return std::nullopt;
    return m_words[m_at++].text;
}

std::optional<std::string> WordReader::PeekKeyword() const {
    if (m_failed || AtEnd() || m_words[m_at].quoted)
        return std::nullopt;
    return m_words[m_at].text;
}

template <class T, class Read> std::optional<T> WordReader::ReadWith(const char* what, Read read) {
    const Word* word = Take(what);
    if (!word)
        return std::nullopt;
    // The converter writes into a local string so that the field's name can go in front, as in
    // "LinkType: '300' is outside 1 to 254".
    std::string why;
    base::Result<T> value = read(*word, why);
    if (!value) {
        Fail(std::string(what) + ": " + why);
        return std::nullopt;
    }
    return *value;
}

std::optional<int32_t> WordReader::Integer(const char* what, int32_t minimum, int32_t maximum) {
    return ReadWith<int32_t>(
        what, [&](const Word& word, std::string& why) { return ReadInteger(word, minimum, maximum, why); });
}

std::optional<double> WordReader::Number(const char* what, double minimum, double maximum) {
    return ReadWith<double>(
        what, [&](const Word& word, std::string& why) { return ReadNumber(word, minimum, maximum, why); });
}

std::optional<gdi::ColorRef> WordReader::Colour(const char* what) {
    return ReadWith<gdi::ColorRef>(what, ReadColour);
}

std::optional<gdi::Size> WordReader::PictureSize(const char* what) {
    return ReadWith<gdi::Size>(what, ReadPictureSize);
}

std::optional<std::string> WordReader::Quoted(const char* what) {
    const Word* word = Take(what);
    if (!word)
        return std::nullopt;
    // An empty quoted text passes; a caller that needs characters checks that itself.
    if (!word->quoted) {
        Fail(std::string(what) + " is written in double quotes");
        return std::nullopt;
    }
    return word->text;
}

std::optional<std::string> WordReader::Path(const char* what) {
    const Word* word = Take(what);
    if (!word)
        return std::nullopt;
    if (word->quoted || word->text.empty()) {
        Fail(std::string(what) + ": a file path of the content folder");
        return std::nullopt;
    }
    return word->text;
}

// Words left over are an error, so a misspelt option at the end of a statement is reported instead
// of ignored.
bool WordReader::Finish() {
    if (!m_failed && !AtEnd())
        Fail("unexpected '" + m_words[m_at].text + "'");
    return !m_failed;
}

} // namespace disc
