#pragma once
// The RTF font table and the font keys. The font table lists the document's faces by font
// number; a font key is one combination of face and style met in the text's runs, and key n
// becomes FontRecord n of the document.

#include "hypertext/engine/document_records.h"
#include "hypertext/rtf/rtf_state.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace hypertext::rtf {

constexpr size_t kMaxFontTableEntries = 1024;
constexpr size_t kMaxFontKeys = 256;
constexpr size_t kMaxFontNameLength = 31;

struct FontTableEntry {
    int32_t number = 0;
    uint8_t familyAndPitch = 0;
    char name[kMaxFontNameLength + 1] = {};
};

// Entries are defined one after the other: \f, the family and pitch keywords and the name's bytes
// describe the entry being defined, and ";" adds it.
class FontTable {
public:
    void SetNumber(int32_t number) { m_pending.number = number; }
    void SetFamily(int32_t family) { m_family = family; }
    void SetPitch(int32_t pitch) { m_pitch = pitch; }
    // Bytes past the 31st are dropped.
    void AddNameByte(uint8_t byte);
    // Adds the entry being defined; false for a 1025th entry, which the reader refuses.
    // May throw std::bad_alloc.
    [[nodiscard]] bool EndEntry();

    // The first entry with this font number.
    std::optional<int32_t> EntryOfNumber(int32_t number) const;
    // Null for an index outside the table.
    const FontTableEntry* Entry(int32_t index) const;
    bool Empty() const { return m_entries.empty(); }

private:
    std::vector<FontTableEntry> m_entries;
    FontTableEntry m_pending;
    size_t m_nameLength = 0;
    int32_t m_family = 0;
    int32_t m_pitch = 0;
};

class FontKeys {
public:
    // The key of this formatting, made on first use; none for a 257th key, which the reader
    // refuses. May throw std::bad_alloc.
    std::optional<int32_t> KeyOf(const CharacterFormat& format);

    // One record per key, in order. A face whose font entry is not in the table is left empty.
    // May throw std::bad_alloc.
    std::vector<FontRecord> Records(const FontTable& table, int defaultPointSize) const;

private:
    struct Key {
        int32_t fontEntry;
        bool bold;
        bool underline;
        bool italic;
        int32_t sizeValue;
        bool strikeOut;

        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    std::vector<Key> m_keys; // in order of first use
    std::unordered_map<Key, int32_t, KeyHash> m_indexes;
};

} // namespace hypertext::rtf
