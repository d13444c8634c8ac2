/*
 * Writes and parses double-quoted, backslash-escaped strings, and trims blanks around text.
 * QuoteText and TakeQuotedText mirror each other: an escape added to the writer needs a matching
 * case in the parser, which rejects escapes it does not know. HexDigitValue serves the \x case.
 */
#include "platform/com/quoted_text.h"

#include <cstdio>

namespace com {

std::string QuoteText(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Made unsigned so that bytes from 0x80 up, such as UTF-8 sequences, are not negative;
        // they pass through unescaped. Byte 0x01 becomes \x01.
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The view moves only when the closing quote is reached, so each failure leaves it as it was.
// Given "ab" = 1 it returns ab and leaves the view at the blank before the equals sign.
std::optional<std::string> TakeQuotedText(std::string_view& text) {
    if (text.empty() || text.front() != '"')
        return std::nullopt;
    std::string out;
    for (size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            text.remove_prefix(i + 1);
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= text.size())
            return std::nullopt;
        switch (text[i]) {
        case '"':
        case '\\':
            out += text[i];
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'x': {
            // Here i stands on the x, so both digits must exist at i + 1 and i + 2. For \x1F the
            // result is 1 * 16 + 15 = 31.
            if (i + 2 >= text.size())
                return std::nullopt;
            int high = HexDigitValue(text[i + 1]), low = HexDigitValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

} // namespace com
