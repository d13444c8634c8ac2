#pragma once
// The quoted strings of the object model's text forms (the property-bag text and the registry
// store file): double quotes around the text, with \" \\ \n \r \t and \xHH escapes, so any byte
// sequence survives a round trip on one line.

#include <optional>
#include <string>
#include <string_view>

namespace com {

// The text in quotes, escaped.
std::string QuoteText(std::string_view text);
// Reads a quoted string at the front of `text` and advances past it; nullopt (text unchanged)
// when there is none or it is malformed.
std::optional<std::string> TakeQuotedText(std::string_view& text);
// The value of one hexadecimal digit, or -1.
int HexDigitValue(char c);
// Without blanks and tabs at either end (and a carriage return at the end).
std::string_view TrimBlanks(std::string_view text);

} // namespace com
