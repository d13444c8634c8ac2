#pragma once
// Pieces shared by the schema and row readers: lines, words and names.

#include <string>
#include <string_view>

namespace dbwriter {

// Table and column names: a letter or "_" first, then letters, digits and "_", at most 64.
inline bool IsName(std::string_view text) {
    if (text.empty() || text.size() > 64)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

inline std::string_view TrimLine(std::string_view line) {
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back()))
        line.remove_suffix(1);
    return line;
}

// Takes the next word (up to a blank) off the front of text.
inline std::string_view TakeWord(std::string_view& text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    size_t length = 0;
    while (length < text.size() && !IsBlank(text[length]))
        ++length;
    std::string_view word = text.substr(0, length);
    text.remove_prefix(length);
    return word;
}

// Calls visit(lineNumber, trimmedLine) for each line that is neither empty nor a "#" comment;
// stops at the first visit that returns false and answers false then.
template <class Visit> bool ForEachLine(std::string_view text, Visit&& visit) {
    size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        std::string_view line = TrimLine(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        if (!visit(lineNumber, line))
            return false;
    }
    return true;
}

inline std::string AtLine(size_t lineNumber, std::string_view what) {
    return "line " + std::to_string(lineNumber) + ": " + std::string(what);
}

} // namespace dbwriter
