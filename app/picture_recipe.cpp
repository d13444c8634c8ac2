/*
 * Paints a recipe's statements on an off-screen bitmap and returns the result as a packed DIB.
 * DrawPictureRecipe cuts the text into lines, Split cuts a line into words, and ReadArguments
 * checks the words against a shape string and converts them before Draw paints on the Canvas. The
 * first statement creates the Canvas, and later ones paint over what earlier ones left. Reading
 * stops at the first refused line; the Canvas then goes away with its drawing and only the error
 * is returned.
 */
#include "app/picture_recipe.h"

#include "platform/gdi/gdi.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <vector>

namespace app {

namespace {

// The refusal text in DrawPictureRecipe spells out 2048, so change both together.
constexpr int32_t kLargestSide = 2048;
// Coordinates and sizes beyond this are refused, so no arithmetic on them can overflow.
constexpr int32_t kLargestNumber = 100000;

struct Tokens {
    std::vector<std::string> words;
    std::string error;
};

// Splits a line at blanks; "..." is one word without its quotes.
Tokens Split(std::string_view line) {
    Tokens tokens;
    size_t at = 0;
    while (at < line.size()) {
        // A carriage return counts as a blank, so a recipe with CR LF line ends reads like one
        // with LF alone.
        if (line[at] == ' ' || line[at] == '\t' || line[at] == '\r') {
            ++at;
        } else if (line[at] == '"') {
            const size_t end = line.find('"', at + 1);
            if (end == std::string_view::npos) {
                tokens.error = "a quoted word has no closing quote";
                return tokens;
            }
            // An empty pair of quotes still gives a word, which counts as an argument. The quotes
            // are not remembered, so a face name without blanks may also be written bare.
            tokens.words.emplace_back(line.substr(at + 1, end - at - 1));
            at = end + 1;
        } else {
            size_t end = at;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
                ++end;
            tokens.words.emplace_back(line.substr(at, end - at));
            at = end;
        }
    }
    return tokens;
}

std::optional<int32_t> Number(const std::string& word) {
    int32_t value = 0;
    const char* end = word.data() + word.size();
    auto [stop, failure] = std::from_chars(word.data(), end, value);
    // The whole word must be used up, so 12px is refused. from_chars reports a value too big for
    // int32_t as a failure; it takes a minus sign but no plus sign.
    if (failure != std::errc() || stop != end || value < -kLargestNumber || value > kLargestNumber)
        return std::nullopt;
    return value;
}

std::optional<gdi::ColorRef> Colour(const std::string& word) {
    if (word.size() != 7 || word[0] != '#')
        return std::nullopt;
    uint32_t value = 0;
    const char* end = word.data() + word.size();
    auto [stop, failure] = std::from_chars(word.data() + 1, end, value, 16);
    if (failure != std::errc() || stop != end)
        return std::nullopt;
    // Each cast keeps the low eight bits: #FF8000 gives 0xFF8000, whose shifts by 16, 8 and 0
    // leave 0xFF, 0x80 and 0x00.
    return base::Rgb(static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                     static_cast<uint8_t>(value));
}

// A memory context with a 24-bit section selected; everything drawn goes into the section.
class Canvas {
public:
    Canvas(int32_t width, int32_t height) : m_width(width), m_height(height) {
        m_dc = gdi::CreateCompatibleDC(gdi::HDC());
        gdi::BitmapInfoHeader header;
        header.biWidth = width;
        header.biHeight = height;
        header.biBitCount = 24;
        m_section = gdi::CreateDIBSection(m_dc, &header, gdi::DIB_RGB_COLORS, &m_bits);
        if (m_dc && m_section)
            m_previous = gdi::SelectObject(m_dc, m_section);
    }
    // The section must leave the context before it is deleted, because GDI does not delete a
    // bitmap that is selected. m_previous is set under the same condition that is tested here, so
    // a failed construction never reads it unset.
    ~Canvas() {
        if (m_dc && m_section)
            (void)gdi::SelectObject(m_dc, m_previous);
        if (m_section)
            gdi::DeleteObject(m_section);
        if (m_dc)
            gdi::DeleteDC(m_dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Must be true before any drawing or Picture call, since those use the context and the bits
    // without testing them.
    bool Ready() const { return m_dc && m_section && m_bits; }
    gdi::HDC Dc() const { return m_dc; }

    void Fill(int32_t x, int32_t y, int32_t width, int32_t height, gdi::ColorRef colour) {
        gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
        gdi::FillRect(m_dc, gdi::Rect{x, y, x + width, y + height}, brush);
        gdi::DeleteObject(brush);
    }

    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, gdi::ColorRef colour) {
        gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, colour);
        gdi::HPEN previous = gdi::SelectObject(m_dc, pen);
        gdi::MoveToEx(m_dc, x1, y1, nullptr);
        // LineTo leaves out its end point: a line from 1 to 7 paints 1 to 6. The crosses statement
        // counts on this.
        gdi::LineTo(m_dc, x2, y2);
        (void)gdi::SelectObject(m_dc, previous);
        gdi::DeleteObject(pen);
    }

    void Text(int32_t centreX, int32_t top, int32_t height, const std::string& face, gdi::ColorRef colour,
              const std::string& words) {
        gdi::LogFont description;
        // A negative height asks for the character height, without the font's internal leading; a
        // positive one would mean the cell height.
        description.lfHeight = -height;
        description.lfQuality = gdi::ANTIALIASED_QUALITY;
        description.SetFaceName(face);
        gdi::HFONT font = gdi::CreateFontIndirect(description);
        gdi::HFONT previous = gdi::SelectObject(m_dc, font);
        (void)gdi::SetBkMode(m_dc, gdi::TRANSPARENT);
        (void)gdi::SetTextColor(m_dc, colour);
        (void)gdi::SetTextAlign(m_dc, gdi::TA_CENTER);
        gdi::TextOut(m_dc, centreX, top, words);
        (void)gdi::SelectObject(m_dc, previous);
        gdi::DeleteObject(font);
    }

    // The section's pixels as a packed DIB.
    base::GlobalBlock Picture() const {
        // DIB rows are padded to four bytes: a width of 5 needs 15 bytes of colour and takes 16.
        const int64_t stride = gdi::DibStride(m_width, 24);
        const size_t imageBytes = static_cast<size_t>(stride * m_height);
        base::GlobalBlock block = base::GlobalBlock::Allocate(sizeof(gdi::BitmapInfoHeader) + imageBytes);
        base::GlobalLockGuard lock(block.Get());
        if (!lock.Bytes())
            return {};
        gdi::BitmapInfoHeader header;
        header.biWidth = m_width;
        header.biHeight = m_height;
        header.biBitCount = 24;
        header.biSizeImage = static_cast<uint32_t>(imageBytes);
        std::memcpy(lock.Bytes(), &header, sizeof header);
        std::memcpy(lock.Bytes() + sizeof header, m_bits, imageBytes);
        return block;
    }

private:
    int32_t m_width;
    int32_t m_height;
    gdi::HDC m_dc;
    gdi::HBITMAP m_section;
    gdi::HBITMAP m_previous;
    void* m_bits = nullptr;
};

// Reads the words of one statement after its name: numbers, then colours, then quoted words,
// in the order the statement gives them ('n', 'c', 's').
struct Arguments {
    std::vector<int32_t> numbers;
    std::vector<gdi::ColorRef> colours;
    std::vector<std::string> texts;
};

// The shape has one letter per word after the name, and a letter other than n or c takes the word
// as it is. Each kind keeps its own order, so "nnnscs" puts the face in texts[0] and the words in
// texts[1].
std::optional<Arguments> ReadArguments(const std::vector<std::string>& words, std::string_view shape) {
    if (words.size() != shape.size() + 1)
        return std::nullopt;
    Arguments arguments;
    for (size_t index = 0; index < shape.size(); ++index) {
        const std::string& word = words[index + 1];
        if (shape[index] == 'n') {
            std::optional<int32_t> number = Number(word);
            if (!number)
                return std::nullopt;
            arguments.numbers.push_back(*number);
        } else if (shape[index] == 'c') {
            std::optional<gdi::ColorRef> colour = Colour(word);
            if (!colour)
                return std::nullopt;
            arguments.colours.push_back(*colour);
        } else {
            arguments.texts.push_back(word);
        }
    }
    return arguments;
}

// The difference is signed so that a shade can fall as well as rise, and the division cuts toward
// zero: step 1 of 2 from 0 to 255 gives 127, and from 255 to 0 gives 128. steps must not be 0.
uint8_t Blend(uint8_t from, uint8_t to, int32_t step, int32_t steps) {
    return static_cast<uint8_t>(from + (static_cast<int32_t>(to) - from) * step / steps);
}

// Draws one statement; false when its words do not fit it.
bool Draw(Canvas& canvas, const std::vector<std::string>& words) {
    const std::string& name = words[0];
    if (name == "fill") {
        std::optional<Arguments> a = ReadArguments(words, "nnnnc");
        if (!a)
            return false;
        canvas.Fill(a->numbers[0], a->numbers[1], a->numbers[2], a->numbers[3], a->colours[0]);
    } else if (name == "gradient") {
        std::optional<Arguments> a = ReadArguments(words, "nnnncc");
        if (!a)
            return false;
        const int32_t rows = a->numbers[3];
        const gdi::ColorRef top = a->colours[0];
        const gdi::ColorRef bottom = a->colours[1];
        for (int32_t row = 0; row < rows; ++row) {
            // One step fewer than the rows lets the last row reach the bottom colour exactly. A
            // single row uses 1, which avoids dividing by zero and gives the top colour. A height
            // of 0 or less paints nothing.
            const int32_t steps = rows > 1 ? rows - 1 : 1;
            const gdi::ColorRef colour =
                base::Rgb(Blend(base::RedOf(top), base::RedOf(bottom), row, steps),
                          Blend(base::GreenOf(top), base::GreenOf(bottom), row, steps),
                          Blend(base::BlueOf(top), base::BlueOf(bottom), row, steps));
            canvas.Fill(a->numbers[0], a->numbers[1] + row, a->numbers[2], 1, colour);
        }
    } else if (name == "frame") {
        std::optional<Arguments> a = ReadArguments(words, "nnnnnc");
        if (!a)
            return false;
        const int32_t x = a->numbers[0], y = a->numbers[1], width = a->numbers[2], height = a->numbers[3];
        const int32_t thickness = a->numbers[4];
        const gdi::ColorRef colour = a->colours[0];
        canvas.Fill(x, y, width, thickness, colour);
        // The bars lie inside the rectangle: for a height of 6 and a thickness of 2 this one
        // covers rows 4 and 5.
        canvas.Fill(x, y + height - thickness, width, thickness, colour);
        canvas.Fill(x, y, thickness, height, colour);
        canvas.Fill(x + width - thickness, y, thickness, height, colour);
    } else if (name == "crosses") {
        std::optional<Arguments> a = ReadArguments(words, "nnnnnc");
        // A cell of 0 would keep the loops below from ever advancing.
        if (!a || a->numbers[4] < 2)
            return false;
        const int32_t x = a->numbers[0], y = a->numbers[1], width = a->numbers[2], height = a->numbers[3];
        const int32_t cell = a->numbers[4];
        // Only whole cells are stitched: a width of 20 with cells of 8 gives columns at x and x +
        // 8 and leaves the last 4 pixels bare.
        for (int32_t top = y; top + cell <= y + height; top += cell) {
            for (int32_t left = x; left + cell <= x + width; left += cell) {
                // Each stitch leaves a thread's width free at the cell's edge.
                canvas.Line(left + 1, top + 1, left + cell - 1, top + cell - 1, a->colours[0]);
                // For a cell of 8 both strokes stay within columns and rows 1 to 6, this one
                // running from right to left.
                canvas.Line(left + cell - 2, top + 1, left, top + cell - 1, a->colours[0]);
            }
        }
    } else if (name == "text") {
        std::optional<Arguments> a = ReadArguments(words, "nnnscs");
        if (!a || a->numbers[2] <= 0)
            return false;
        canvas.Text(a->numbers[0], a->numbers[1], a->numbers[2], a->texts[0], a->colours[0], a->texts[1]);
    } else {
        return false;
    }
    return true;
}

DrawnPicture Refused(size_t line, std::string_view why) {
    DrawnPicture drawn;
    drawn.error = "line " + std::to_string(line) + ": " + std::string(why);
    return drawn;
}

} // namespace

DrawnPicture DrawPictureRecipe(std::string_view recipe) {
    std::optional<Canvas> canvas;
    size_t lineNumber = 0;
    size_t start = 0;
    while (start <= recipe.size()) {
        size_t end = recipe.find('\n', start);
        if (end == std::string_view::npos)
            end = recipe.size();
        const std::string_view line = recipe.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        Tokens tokens = Split(line);
        if (!tokens.error.empty())
            return Refused(lineNumber, tokens.error);
        if (tokens.words.empty() || tokens.words[0].starts_with("#"))
            continue;
        if (!canvas) {
            std::optional<Arguments> size = ReadArguments(tokens.words, "nn");
            if (tokens.words[0] != "picture" || !size)
                return Refused(lineNumber, "the recipe starts with \"picture <width> <height>\"");
            const int32_t width = size->numbers[0];
            const int32_t height = size->numbers[1];
            if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide)
                return Refused(lineNumber, "a picture is 1 to 2048 pixels on each side");
            canvas.emplace(width, height);
            if (!canvas->Ready())
                return Refused(lineNumber, "no memory for the picture");
            continue;
        }
        // A second picture statement is refused here too, because Draw does not know that name.
        if (!Draw(*canvas, tokens.words))
            return Refused(lineNumber, "\"" + tokens.words[0] + "\" is not a statement with these words");
    }
    if (!canvas)
        return Refused(lineNumber, "the recipe has no picture statement");
    DrawnPicture drawn;
    drawn.picture = canvas->Picture();
    if (!drawn.picture)
        drawn.error = "no memory for the picture";
    return drawn;
}

} // namespace app
