/*
 * Turns the faces of the font table and the formats met in the text into the document's
 * FontRecords. The reader fills FontTable entry by entry inside the font table group and asks
 * FontKeys for a key as it closes a run, which stores that key as its font index. Records joins
 * the two once reading is over, so key n must stay at position n.
 */
#include "hypertext/rtf/rtf_fonts.h"

#include <algorithm>
#include <cstring>

namespace hypertext::rtf {
namespace {

constexpr uint16_t kNormalWeight = 400;
constexpr uint16_t kBoldWeight = 700;
// The quality of the fonts a document read from RTF asks for.
constexpr uint8_t kRtfFontQuality = 2;

// Halves half-points and drops the remainder: 25 gives 12 points, while 600 gives 300 and is held
// at 255. A size of 0 takes the default.
uint8_t PointSizeOf(int32_t sizeValue, int defaultPointSize) {
    // Sizes are kept wide while reading; a record holds one byte, so larger sizes saturate.
    int64_t points = sizeValue == 0 ? defaultPointSize : sizeValue / 2;
    return static_cast<uint8_t>(std::clamp<int64_t>(points, 0, 255));
}

} // namespace

void FontTable::AddNameByte(uint8_t byte) {
    if (m_nameLength < kMaxFontNameLength)
        m_pending.name[m_nameLength++] = static_cast<char>(byte);
}

bool FontTable::EndEntry() {
    if (m_entries.size() == kMaxFontTableEntries)
        return false;
    // AddNameByte stops at 31 bytes, so this index stays inside the 32-byte name.
    m_pending.name[m_nameLength] = '\0';
    // The family keywords give multiples of 16, which leaves the low four bits to the pitch: 32
    // with pitch 2 gives 34.
    m_pending.familyAndPitch = static_cast<uint8_t>(m_family | m_pitch);
    m_entries.push_back(m_pending);
    // The next entry keeps its number until a \f says otherwise; name, family and pitch start
    // again.
    std::memset(m_pending.name, 0, sizeof m_pending.name);
    m_nameLength = 0;
    m_family = 0;
    m_pitch = 0;
    return true;
}

std::optional<int32_t> FontTable::EntryOfNumber(int32_t number) const {
    for (size_t index = 0; index < m_entries.size(); ++index) {
        if (m_entries[index].number == number)
            return static_cast<int32_t>(index);
    }
    return std::nullopt;
}

const FontTableEntry* FontTable::Entry(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size())
        return nullptr;
    return &m_entries[static_cast<size_t>(index)];
}

size_t FontKeys::KeyHash::operator()(const Key& key) const {
    uint64_t styles = uint64_t{key.bold} | uint64_t{key.underline} << 1 | uint64_t{key.italic} << 2 |
                      uint64_t{key.strikeOut} << 3;
    // Entry and size fill the two 32-bit halves, and the four style bits are folded into the top.
    // Different keys may still share a hash; Key's operator== tells them apart.
    uint64_t packed =
        (uint64_t{static_cast<uint32_t>(key.fontEntry)} << 32 | static_cast<uint32_t>(key.sizeValue)) ^
        styles << 60;
    return std::hash<uint64_t>{}(packed * 0x9E3779B97F4A7C15ull);
}

// Colour and the hidden flag are left out because the TextRun carries them: red and blue text of
// one face, size and style share a key.
std::optional<int32_t> FontKeys::KeyOf(const CharacterFormat& format) {
    Key key{format.fontEntry, format.bold,      format.underline,
            format.italic,    format.sizeValue, format.strikeOut};
    if (auto found = m_indexes.find(key); found != m_indexes.end())
        return found->second;
    // Checked after the search, so a full list still serves the keys it has.
    if (m_keys.size() == kMaxFontKeys)
        return std::nullopt;
    auto index = static_cast<int32_t>(m_keys.size());
    m_keys.push_back(key);
    m_indexes.emplace(key, index);
    return index;
}

std::vector<FontRecord> FontKeys::Records(const FontTable& table, int defaultPointSize) const {
    std::vector<FontRecord> records;
    records.reserve(m_keys.size());
    for (const Key& key : m_keys) {
        FontRecord record{};
        if (const FontTableEntry* entry = table.Entry(key.fontEntry)) {
            std::memcpy(record.faceName, entry->name, sizeof record.faceName);
            record.pitchAndFamily = entry->familyAndPitch;
        }
        record.weight = key.bold ? kBoldWeight : kNormalWeight;
        record.underline = key.underline ? 1 : 0;
        record.italic = key.italic ? 1 : 0;
        record.strikeOut = key.strikeOut ? 1 : 0;
        record.quality = kRtfFontQuality;
        record.pointSize = PointSizeOf(key.sizeValue, defaultPointSize);
        records.push_back(record);
    }
    return records;
}

} // namespace hypertext::rtf
