/*
 * Tests a document against its structural rules one after another and returns a message for the
 * first one broken. The order carries meaning: the blocks are measured before their elements are
 * read, so the later loops can index up to each count. The document is only read, and its blocks
 * must still be locked when it arrives here.
 */
#include "support/bundle/document_shape.h"

#include "platform/base/global_memory.h"

#include <cstring>

namespace bundle_support {
namespace {

// Finds the block behind the pointer and compares its real size with what the count claims. A
// count of 0 passes with any pointer, null included.
template <class Record> bool HoldsRecords(const Record* records, int32_t count) {
    if (count < 0)
        return false;
    if (count == 0)
        return true;
    base::HGLOBAL block = base::GlobalHandle(records);
    // The count is known to be positive here, so the cast to size_t cannot turn a negative number
    // into a huge one. A larger block passes, since an allocator may round sizes up.
    return block && base::GlobalLockCount(block) > 0 &&
           base::GlobalSize(block) >= static_cast<size_t>(count) * sizeof(Record);
}

// Keeps the first character not yet covered and expects each record to start exactly there. For 12
// characters, records 0-6 and 7-11 move it from 0 to 7 to 12, which matches the length. An empty
// text passes only with no records, since even the shortest record covers one character.
template <class Record> std::string CoverageFault(const Record* records, int32_t count, int32_t textLength) {
    // Held in 64 bits because one past a last character of INT32_MAX does not fit in 32.
    int64_t next = 0;
    for (int32_t index = 0; index < count; ++index) {
        if (records[index].firstCharacter != next ||
            records[index].lastCharacter < records[index].firstCharacter)
            return "record " + std::to_string(index) + " does not follow on";
        next = int64_t{records[index].lastCharacter} + 1;
    }
    if (next != textLength)
        return "records end at " + std::to_string(next) + " of " + std::to_string(textLength);
    return "";
}

} // namespace

std::string DocumentShapeFault(const hypertext::Document& document) {
    if (document.textLength < 0 || !document.text)
        return "no text";
    // The size test runs first, so the byte at index textLength is read only from a block that
    // reaches that far.
    if (!HoldsRecords(document.text.get(), document.textLength + 1) ||
        document.text.get()[document.textLength] != 0)
        return "text without its NUL";
    // The colour table counts as a single record, which makes it mandatory: a null table fails
    // here, while the other arrays may be null when their count is 0.
    if (!HoldsRecords(document.runs.get(), document.runCount) ||
        !HoldsRecords(document.paragraphs.get(), document.paragraphCount) ||
        !HoldsRecords(document.links.get(), document.linkCount) ||
        !HoldsRecords(document.fonts.get(), document.fontCount) ||
        !HoldsRecords(document.colorTable.get(), 1))
        return "an array is not a locked block of its size";
    if (std::string fault = CoverageFault(document.runs.get(), document.runCount, document.textLength);
        !fault.empty())
        return "runs: " + fault;
    if (std::string fault =
            CoverageFault(document.paragraphs.get(), document.paragraphCount, document.textLength);
        !fault.empty())
        return "paragraphs: " + fault;
    for (int32_t index = 0; index < document.runCount; ++index) {
        int32_t font = document.runs.get()[index].fontIndex;
        // A document without fonts is allowed: the engine installs it but lays nothing out.
        if (document.fontCount > 0 && (font < 0 || font >= document.fontCount))
            return "run " + std::to_string(index) + " names no font";
    }
    for (int32_t index = 0; index < document.linkCount; ++index) {
        const hypertext::LinkRecord& link = document.links.get()[index];
        // The end index is inclusive. In a text of 12 characters a link 7-11 is the last that
        // fits, a link may cover one character, and an empty text can hold none.
        if (link.startIndex < 0 || link.startIndex > link.endIndex || link.endIndex >= document.textLength ||
            link.linkType < 0 || link.linkType > 255)
            return "link " + std::to_string(index) + " is off the text";
    }
    for (int32_t index = 0; index < document.fontCount; ++index) {
        const hypertext::FontRecord& font = document.fonts.get()[index];
        if (!std::memchr(font.faceName, 0, sizeof font.faceName))
            return "font " + std::to_string(index) + " has no NUL";
    }
    return "";
}

} // namespace bundle_support
