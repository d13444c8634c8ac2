#include "hypertext/rtf/rtf_fonts.h"

#include <algorithm>
#include <cstring>

namespace hypertext::rtf {
namespace {

constexpr uint16_t kNormalWeight = 400;
constexpr uint16_t kBoldWeight = 700;
// The quality of the fonts a document read from RTF asks for.
constexpr uint8_t kRtfFontQuality = 2;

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
    m_pending.name[m_nameLength] = '\0';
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

std::optional<int32_t> FontKeys::KeyOf(const CharacterFormat& format) {
    Key key{format.fontEntry, format.bold,      format.underline,
            format.italic,    format.sizeValue, format.strikeOut};
    if (m_lastKey && m_keys[*m_lastKey] == key)
        return static_cast<int32_t>(*m_lastKey);
    auto found = std::find(m_keys.begin(), m_keys.end(), key);
    if (found == m_keys.end()) {
        if (m_keys.size() == kMaxFontKeys)
            return std::nullopt;
        found = m_keys.insert(m_keys.end(), key);
    }
    m_lastKey = static_cast<size_t>(found - m_keys.begin());
    return static_cast<int32_t>(*m_lastKey);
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
