#pragma once
// Windows-1252, the one code page of the system's ANSI bytes (document text, RTF, bundles, find,
// captions). Text crosses into and out of it at the boundary: our strings are UTF-8, the engines
// that work by the byte get Windows-1252. Case mapping and the letter test use the fixed tables
// of this code page, never the process locale, so every machine answers the same.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// The byte written for a character the code page cannot hold, and for broken UTF-8.
constexpr uint8_t kWindows1252DefaultChar = '?';

// The Unicode code point of a Windows-1252 byte. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same value, so every
// byte survives a round trip through UTF-8.
char32_t CodePointOfWindows1252(uint8_t byte);
// The byte that holds this code point, or nothing when the code page has none.
std::optional<uint8_t> Windows1252OfCodePoint(char32_t codePoint);

// Appends the UTF-8 bytes of one code point (at most U+10FFFF, not a surrogate).
void AppendUtf8(std::string& out, char32_t codePoint);

// Windows-1252 bytes to UTF-8; never fails.
std::string Utf8FromWindows1252(std::string_view bytes);
// UTF-8 to Windows-1252. A character the code page lacks, and each byte of a broken sequence
// (overlong, surrogate, beyond U+10FFFF, truncated), becomes kWindows1252DefaultChar.
std::string Windows1252FromUtf8(std::string_view utf8);

// Single-byte case mapping: ASCII letters, the accented letters 0xC0-0xFE (not the multiplication
// and division signs), and the pairs 0x8A/0x9A, 0x8C/0x9C, 0x8E/0x9E, 0x9F/0xFF. Letters without
// a partner in the code page (0x83, 0xAA, 0xB5, 0xBA, 0xDF) stay as they are.
uint8_t ToUpper1252(uint8_t byte);
uint8_t ToLower1252(uint8_t byte);
// The letter test: ASCII letters, 0x83, 0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F, 0xAA, 0xB5, 0xBA
// and 0xC0-0xFF except 0xD7 and 0xF7.
bool IsLetter1252(uint8_t byte);

// Whole strings of Windows-1252 bytes.
std::string UpperCase1252(std::string_view bytes);
std::string LowerCase1252(std::string_view bytes);

// UTF-8 text mapped through the same tables: a character the code page holds is mapped as its
// byte would be; every other character, and broken bytes, stay unchanged.
std::string UpperCaseUtf8(std::string_view utf8);
// True when the two UTF-8 texts are equal after UpperCaseUtf8.
bool EqualsIgnoreCaseUtf8(std::string_view left, std::string_view right);

} // namespace base
