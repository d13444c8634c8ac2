/*
 * Renders a document as text by walking its arrays in a fixed order (text, runs, paragraphs,
 * fonts, links, colours) and appending to one string, so equal documents give equal strings.
 * Numbers go through a small formatting helper, while text and face names are escaped first, which
 * keeps their line breaks from splitting a dump line. The arrays are indexed straight from their
 * counts, so each count has to match its array. Only the text and the colour table are tested for
 * null.
 */
#include "support/bundle/document_dump.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace bundle_support {
namespace {

// Formats into 256 bytes including the NUL and cuts what is longer, so callers append text of
// unknown length directly and pass only short pieces here. The values travel as C varargs and have
// to match the format's types.
void AppendFormat(std::string& out, const char* format, auto... values) {
    char line[256];
    std::snprintf(line, sizeof line, format, values...);
    out += line;
}

std::string Quoted(std::string_view bytes) {
    std::string out = "\"";
    for (char character : bytes) {
        // Plain char may be signed: without the cast, byte 0xE9 would be negative, would fall
        // below 32 and would print as \xFFFFFFE9.
        auto byte = static_cast<uint8_t>(character);
        if (byte == '\r')
            out += "\\r";
        else if (byte == '\n')
            out += "\\n";
        else if (byte == '\t')
            out += "\\t";
        else if (byte == '"' || byte == '\\')
            out += std::string("\\") + character;
        else if (byte < 32 || byte >= 127)
            AppendFormat(out, "\\x%02X", byte);
        else
            out += character;
    }
    return out + "\"";
}

// The stops up to where the rest go on in one step, then "...".
std::string Tabs(const hypertext::ParagraphFormat& paragraph) {
    int16_t stops[hypertext::kTabStopCount];
    for (int index = 0; index < hypertext::kTabStopCount; ++index)
        stops[index] = paragraph.tabStops[index];
    // Walks back from the last stop while neighbouring steps are equal, and ends on the second
    // stop of the regular tail. Stops 100 720 1440 2160 and on by 720 give index 2, printed as
    // "100 720 1440...". Fully regular stops end at index 1, because a step needs two stops to
    // show.
    int regularFrom = hypertext::kTabStopCount - 1;
    while (regularFrom >= 2 &&
           stops[regularFrom] - stops[regularFrom - 1] == stops[regularFrom - 1] - stops[regularFrom - 2])
        --regularFrom;
    std::string out = " tabs";
    for (int index = 0; index < hypertext::kTabStopCount; ++index) {
        AppendFormat(out, " %d", stops[index]);
        // When the last two steps differ, the index is still that of the last stop, so every stop
        // is printed and no dots follow.
        if (index == regularFrom && index < hypertext::kTabStopCount - 1) {
            out += "...";
            break;
        }
    }
    return out;
}

// Takes an int, so the narrower fields widen with their sign, and negative indents are printed
// too.
void AppendNonZero(std::string& out, const char* name, int value) {
    if (value != 0)
        AppendFormat(out, " %s %d", name, value);
}

} // namespace

std::string DumpDocument(const hypertext::Document& document) {
    std::string out;
    std::string_view text;
    // With a null text the view stays empty but the stored length is still printed, so a length of
    // 5 without text shows as: text 5 "".
    if (document.text)
        text = std::string_view(reinterpret_cast<const char*>(document.text.get()),
                                static_cast<size_t>(document.textLength));
    AppendFormat(out, "text %d ", document.textLength);
    out += Quoted(text) + "\n";
    for (int32_t index = 0; index < document.runCount; ++index) {
        const hypertext::TextRun& run = document.runs.get()[index];
        AppendFormat(out, "run %d-%d font %d colour %u", run.firstCharacter, run.lastCharacter, run.fontIndex,
                     run.colorIndex);
        out += run.hidden ? " hidden\n" : "\n";
    }
    for (int32_t index = 0; index < document.paragraphCount; ++index) {
        const hypertext::ParagraphFormat& paragraph = document.paragraphs.get()[index];
        AppendFormat(out, "paragraph %d-%d", paragraph.firstCharacter, paragraph.lastCharacter);
        AppendNonZero(out, "align", paragraph.alignment);
        AppendNonZero(out, "left", paragraph.leftIndent);
        AppendNonZero(out, "right", paragraph.rightIndent);
        AppendNonZero(out, "first", paragraph.firstLineIndent);
        AppendNonZero(out, "spacing", paragraph.lineSpacing);
        AppendNonZero(out, "above", paragraph.spaceAboveLines);
        AppendNonZero(out, "after", paragraph.spaceAfter);
        AppendNonZero(out, "before", paragraph.spaceBefore);
        out += Tabs(paragraph);
        if (paragraph.tabKinds != 0)
            AppendFormat(out, " kinds 0x%04X", paragraph.tabKinds);
        out += "\n";
    }
    for (int32_t index = 0; index < document.fontCount; ++index) {
        const hypertext::FontRecord& font = document.fonts.get()[index];
        // The length is bounded by the field, so a face that fills it without a NUL is printed
        // whole and nothing after it is read.
        std::string_view face(font.faceName, strnlen(font.faceName, sizeof font.faceName));
        AppendFormat(out, "font %d ", index);
        out += Quoted(face);
        AppendFormat(out, " %dpt weight %d quality %d family 0x%02X", font.pointSize, font.weight,
                     font.quality, font.pitchAndFamily);
        out += font.underline ? " underline" : "";
        out += font.italic ? " italic" : "";
        out += font.strikeOut ? " strike" : "";
        out += "\n";
    }
    for (int32_t index = 0; index < document.linkCount; ++index) {
        const hypertext::LinkRecord& link = document.links.get()[index];
        AppendFormat(out, "link %d-%d type %d user %d\n", link.startIndex, link.endIndex, link.linkType,
                     link.userId);
    }
    if (document.colorTable) {
        // Entries are gathered apart from the output so that the line's heading is written only
        // once at least one is known to be non-zero. A missing table and an all-zero one therefore
        // dump alike.
        std::string colours;
        for (size_t index = 0; index < document.colorTable->size(); ++index) {
            if ((*document.colorTable)[index] != 0)
                AppendFormat(colours, " %zu=0x%06X", index, (*document.colorTable)[index]);
        }
        if (!colours.empty())
            out += "colours" + colours + "\n";
    }
    return out;
}

} // namespace bundle_support
