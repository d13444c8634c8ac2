#pragma once
// The RTF colour table: entries of red, green and blue, each ended by \blue; 16 are kept. An
// entry-less ";" right after \colortbl is the automatic colour: entry 0 stays 0 and the entries
// that follow start at 1.

#include "hypertext/engine/document_records.h"

#include <cstdint>

namespace hypertext::rtf {

class ColorTableReader {
public:
    // The \colortbl keyword.
    void Begin() { m_rightAfterKeyword = true; }
    // Any other keyword in the table.
    void Interrupt() { m_rightAfterKeyword = false; }
    // A byte of the table's text. Only the first ";" matters.
    void AddByte(uint8_t byte) {
        if (byte == ';' && !m_semicolonSeen) {
            m_semicolonSeen = true;
            if (m_rightAfterKeyword)
                m_nextEntry = 1;
        }
        m_rightAfterKeyword = false;
    }
    void SetRed(int32_t value) { m_red = static_cast<uint8_t>(value); }
    void SetGreen(int32_t value) { m_green = static_cast<uint8_t>(value); }
    // Ends the entry; entries after the 16th are ignored.
    void SetBlueAndEndEntry(int32_t value) {
        uint8_t blue = static_cast<uint8_t>(value);
        if (m_nextEntry < m_table.size())
            m_table[m_nextEntry] = uint32_t{m_red} | uint32_t{m_green} << 8 | uint32_t{blue} << 16;
        if (m_nextEntry <= m_table.size())
            ++m_nextEntry;
        m_red = 0;
        m_green = 0;
    }
    const ColorTable& Table() const { return m_table; }

private:
    ColorTable m_table{};
    size_t m_nextEntry = 0;
    uint8_t m_red = 0;
    uint8_t m_green = 0;
    bool m_semicolonSeen = false;
    bool m_rightAfterKeyword = false;
};

} // namespace hypertext::rtf
