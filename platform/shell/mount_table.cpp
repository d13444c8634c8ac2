/*
 * Cuts mount table text into lines and lines into fields, then decodes the first three fields.
 * Decoding has to come after the cutting, or a decoded space would split a mount point in two.
 * Fields are views into the caller's text until decoding copies them.
 */
#include "platform/shell/mount_table.h"

namespace shell {

namespace {

bool IsOctal(char character) {
    return character >= '0' && character <= '7';
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t position = 0;
    while (position < line.size()) {
        while (position < line.size() && (line[position] == ' ' || line[position] == '\t'))
            ++position;
        const size_t start = position;
        while (position < line.size() && line[position] != ' ' && line[position] != '\t')
            ++position;
        // Blanks at the end of a line leave position at start, so they add no empty field.
        if (position > start)
            fields.push_back(line.substr(start, position - start));
    }
    return fields;
}

} // namespace

std::string DecodeMountEscapes(std::string_view field) {
    std::string decoded;
    decoded.reserve(field.size());
    for (size_t index = 0; index < field.size(); ++index) {
        if (field[index] == '\\' && index + 3 < field.size() && IsOctal(field[index + 1]) &&
            IsOctal(field[index + 2]) && IsOctal(field[index + 3])) {
            // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space. "\400" would be 256, which does not
            // fit a byte, so it stays as text.
            const int value =
                (field[index + 1] - '0') * 64 + (field[index + 2] - '0') * 8 + (field[index + 3] - '0');
            if (value <= 0xFF) {
                decoded += static_cast<char>(value);
                index += 3;
                continue;
            }
        }
        decoded += field[index];
    }
    return decoded;
}

std::vector<MountEntry> ParseMountTable(std::string_view text) {
    std::vector<MountEntry> entries;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its newline; start then passes the end of the text and the loop
        // stops.
        if (end == std::string_view::npos)
            end = text.size();
        std::vector<std::string_view> fields = Fields(text.substr(start, end - start));
        if (fields.size() >= 3)
            entries.push_back(MountEntry{DecodeMountEscapes(fields[0]), DecodeMountEscapes(fields[1]),
                                         DecodeMountEscapes(fields[2])});
        start = end + 1;
    }
    return entries;
}

} // namespace shell
