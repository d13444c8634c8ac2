/*
 * Converts text between Windows-1252 and UTF-8 and folds case by the rules of that code page. Case
 * and letter answers come from one table built at compile time. UTF-8 text is folded by decoding
 * each sequence, finding its byte, folding that byte and encoding it again. Conversion to bytes
 * replaces what has no byte, while case folding copies it through unchanged.
 */
#include "platform/base/code_page.h"

#include <array>

namespace base {
namespace {

// Code points of the bytes 0x80-0x9F; the rest of the code page is Latin-1.
constexpr std::array<char32_t, 32> kHighControlRow = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

struct CaseTables {
    std::array<uint8_t, 256> upper{};
    std::array<uint8_t, 256> lower{};
    std::array<bool, 256> letter{};
};

constexpr CaseTables BuildCaseTables() {
    CaseTables tables;
    for (int i = 0; i < 256; ++i) {
        tables.upper[i] = static_cast<uint8_t>(i);
        tables.lower[i] = static_cast<uint8_t>(i);
    }
    // Writes both directions together, so upper and lower stay inverse for a pair. Bytes never
    // paired keep the identity mapping set above.
    auto pair = [&tables](int upper, int lower) {
        tables.upper[lower] = static_cast<uint8_t>(upper);
        tables.lower[upper] = static_cast<uint8_t>(lower);
        tables.letter[upper] = true;
        tables.letter[lower] = true;
    };
    for (int c = 'A'; c <= 'Z'; ++c)
        pair(c, c + 0x20);
    for (int c = 0xC0; c <= 0xDE; ++c) {
        // 0xD7 and 0xF7 are the multiplication and division signs: 0x20 apart like a pair, but not
        // letters.
        if (c != 0xD7)
            pair(c, c + 0x20);
    }
    pair(0x8A, 0x9A);
    pair(0x8C, 0x9C);
    pair(0x8E, 0x9E);
    // The 0x20 rule does not hold here: 0xFF less 0x20 is 0xDF, the sharp s, which has no capital
    // in the code page.
    pair(0x9F, 0xFF);
    // Letters with no partner in the code page.
    for (int c : {0x83, 0xAA, 0xB5, 0xBA, 0xDF})
        tables.letter[c] = true;
    return tables;
}

constexpr CaseTables kCaseTables = BuildCaseTables();

// Lies above 0x10FFFF, the highest code point DecodeUtf8 accepts, so it cannot be mistaken for a
// decoded character.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at text[position]; returns kInvalid (and a length of 1) for a
// broken one.
char32_t DecodeUtf8(std::string_view text, size_t position, size_t& length) {
    // Stays 1 on every failure, so callers advance by one byte and try again there; one broken
    // sequence can give several invalid results.
    length = 1;
    auto byte = [&text](size_t index) { return static_cast<uint8_t>(text[index]); };
    uint8_t lead = byte(position);
    if (lead < 0x80)
        return lead;
    size_t count;
    char32_t codePoint;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        count = 2;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        return kInvalid;
    }
    // Needs position below the text's size, which the callers' loops ensure, so the subtraction
    // cannot wrap. A sequence cut off by the end of the text is broken.
    if (text.size() - position < count)
        return kInvalid;
    for (size_t i = 1; i < count; ++i) {
        uint8_t next = byte(position + i);
        if ((next & 0xC0) != 0x80)
            return kInvalid;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past the Unicode range. For example, C0 80
    // decodes to 0, below the two-byte minimum of 0x80.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return kInvalid;
    length = count;
    return codePoint;
}

template <class Map> std::string MapBytes(std::string_view bytes, Map map) {
    std::string out(bytes);
    for (char& c : out)
        c = static_cast<char>(map(static_cast<uint8_t>(c)));
    return out;
}

} // namespace

// Does not check for surrogates or values above 0x10FFFF, so the caller must pass a valid code
// point. 0x20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

char32_t CodePointOfWindows1252(uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControlRow[byte - 0x80];
    return byte;
}

// Code points 0x80 to 0x9F are not taken as bytes directly but must be found in the row: 0x81
// gives byte 0x81, while 0x80 gives nothing because that byte means 0x20AC.
std::optional<uint8_t> Windows1252OfCodePoint(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<uint8_t>(codePoint);
    for (size_t i = 0; i < kHighControlRow.size(); ++i) {
        if (kHighControlRow[i] == codePoint)
            return static_cast<uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

std::string Utf8FromWindows1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        AppendUtf8(out, CodePointOfWindows1252(static_cast<uint8_t>(c)));
    return out;
}

// A valid character without a byte becomes one default character, however long its sequence; a
// broken sequence gives one for each byte refused.
std::string Windows1252FromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t position = 0;
    while (position < utf8.size()) {
        size_t length;
        char32_t codePoint = DecodeUtf8(utf8, position, length);
        position += length;
        std::optional<uint8_t> byte =
            codePoint == kInvalid ? std::nullopt : Windows1252OfCodePoint(codePoint);
        out += static_cast<char>(byte.value_or(kWindows1252DefaultChar));
    }
    return out;
}

uint8_t ToUpper1252(uint8_t byte) {
    return kCaseTables.upper[byte];
}
uint8_t ToLower1252(uint8_t byte) {
    return kCaseTables.lower[byte];
}
bool IsLetter1252(uint8_t byte) {
    return kCaseTables.letter[byte];
}

std::string UpperCase1252(std::string_view bytes) {
    return MapBytes(bytes, ToUpper1252);
}
std::string LowerCase1252(std::string_view bytes) {
    return MapBytes(bytes, ToLower1252);
}

// Letters outside the code page, such as Greek ones, keep their case, and broken bytes are copied
// one at a time.
std::string UpperCaseUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t position = 0;
    while (position < utf8.size()) {
        size_t length;
        char32_t codePoint = DecodeUtf8(utf8, position, length);
        std::optional<uint8_t> byte =
            codePoint == kInvalid ? std::nullopt : Windows1252OfCodePoint(codePoint);
        if (byte)
            AppendUtf8(out, CodePointOfWindows1252(ToUpper1252(*byte)));
        else
            out.append(utf8.substr(position, length));
        position += length;
    }
    return out;
}

// Compares uppercased copies, so letters outside the code page and broken bytes must match
// exactly.
bool EqualsIgnoreCaseUtf8(std::string_view left, std::string_view right) {
    return UpperCaseUtf8(left) == UpperCaseUtf8(right);
}

} // namespace base
