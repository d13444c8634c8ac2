#pragma once
// The words of one recipe line, shared by every text source of the disc (picture recipes,
// stitch charts, palettes, media recipes, link lists): words are separated by blanks, a word in
// double quotes may hold blanks (with \" and \\ inside), and a "#" that stands alone (followed
// by a blank or the line's end) starts a comment, so "#C66DD4" is a word. The readers below take one word
// each and say what was wrong in diagnostic.

#include "tools/dbwriter/text_lines.h"

#include "platform/base/hresult.h"
#include "platform/base/result.h"
#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace disc {

struct Word {
    std::string text;
    bool quoted = false;
};

[[nodiscard]] base::Result<std::vector<Word>> SplitRecipeLine(std::string_view line, std::string& diagnostic);

// A whole number within [minimum, maximum].
[[nodiscard]] base::Result<int32_t> ReadInteger(const Word& word, int32_t minimum, int32_t maximum,
                                                std::string& diagnostic);
// A decimal number (seconds, hertz) within [minimum, maximum].
[[nodiscard]] base::Result<double> ReadNumber(const Word& word, double minimum, double maximum,
                                              std::string& diagnostic);
// "#RRGGBB", "key" (the button art's colour key, red 198, green 109, blue 212) or "magenta".
[[nodiscard]] base::Result<gdi::ColorRef> ReadColour(const Word& word, std::string& diagnostic);
// "WIDTHxHEIGHT", each 1 to 4096.
[[nodiscard]] base::Result<gdi::Size> ReadPictureSize(const Word& word, std::string& diagnostic);

// Calls visit(lineNumber, words, why) for each line of a recipe text that holds words (blank
// lines and "#" comment lines are passed over). A line that does not split, or a visit that
// answers false, stops the reading: diagnostic is then "line N: why" and the result E_INVALIDARG.
template <class Visit>
[[nodiscard]] base::Result<void> ForEachStatement(std::string_view text, std::string& diagnostic,
                                                  Visit&& visit) {
    bool failed = false;
    dbwriter::ForEachLine(text, [&](size_t lineNumber, std::string_view line) {
        std::string why;
        base::Result<std::vector<Word>> words = SplitRecipeLine(line, why);
        if (words && (words->empty() || visit(lineNumber, *words, why)))
            return true;
        diagnostic = dbwriter::AtLine(lineNumber, why);
        failed = true;
        return false;
    });
    if (failed)
        return base::Failure{base::E_INVALIDARG};
    return {};
}

// Takes the words of one statement in order, each read as the statement expects it. A read that
// fails leaves why it failed in the diagnostic it was made with and answers nothing; later reads
// then fail too, so a statement can be read whole and checked once.
class WordReader {
public:
    WordReader(const std::vector<Word>& words, size_t first, std::string& diagnostic)
        : m_words(words), m_at(first), m_diagnostic(diagnostic) {}

    bool Failed() const { return m_failed; }
    bool AtEnd() const { return m_at >= m_words.size(); }
    // The next word, unquoted, as a keyword or option name; nothing at the end.
    std::optional<std::string> Keyword();
    // The next word when it is unquoted, without taking it.
    std::optional<std::string> PeekKeyword() const;
    std::optional<int32_t> Integer(const char* what, int32_t minimum, int32_t maximum);
    std::optional<double> Number(const char* what, double minimum, double maximum);
    std::optional<gdi::ColorRef> Colour(const char* what);
    std::optional<gdi::Size> PictureSize(const char* what);
    // A quoted text.
    std::optional<std::string> Quoted(const char* what);
    // A file path of the content folder (unquoted).
    std::optional<std::string> Path(const char* what);
    // Fails unless every word was read.
    bool Finish();
    // Fails the statement for a reason of the caller's (the first failure's reason is kept).
    void Fail(const std::string& why);

private:
    const Word* Take(const char* what);
    // The next word read by read(word, why); a failure names what was read.
    template <class T, class Read> std::optional<T> ReadWith(const char* what, Read read);

    const std::vector<Word>& m_words;
    size_t m_at;
    std::string& m_diagnostic;
    bool m_failed = false;
};

// The colour key of all button art, as the picture buttons' TransparentColor 0x00D46DC6 names it.
constexpr gdi::ColorRef kButtonKey = 0x00D46DC6;
// The colour key of the options heading and of the text controls' inserted pictures.
constexpr gdi::ColorRef kMagentaKey = 0x00FF00FF;

} // namespace disc
