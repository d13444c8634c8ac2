/*
 * Compresses bytes into an LZW code stream and wraps it as a library object. EncodeLzwCodes
 * extends the current string for as long as StringTable knows it, then hands its code to
 * CodeEmitter, which picks the width and packs the bits through LzwBitWriter. The string table,
 * the next entry number and the code width form one state and must be reset together at a clear
 * code, or the stream no longer matches the numbering that a decoder rebuilds from it.
 */
#include "tools/library/lzw_encoder.h"

#include "imaging/lzw/lzw_format.h"

#include <array>
#include <memory>

namespace tools {
namespace {

using imaging::kLzwClearCode;
using imaging::kLzwDictionaryCapacity;
using imaging::kLzwEndCode;
using imaging::kLzwFirstEntry;
using imaging::kLzwStartWidth;
using imaging::kLzwWidenCode;

// (prefix code, next byte) -> code, open addressing. Twice the dictionary's capacity keeps the
// probes short.
class StringTable {
public:
    StringTable() { Clear(); }

    // Resetting the keys is enough, since a code is read only where its key matches.
    void Clear() { m_keys.fill(kEmpty); }

    // The code of prefix + byte, or 0 when it has none (no string's code is 0 but byte 0's).
    uint32_t Find(uint32_t prefix, uint8_t byte) const {
        // Probing ends at the key or at an empty slot, so the table must never fill up.
        // EncodeLzwCodes ensures this by clearing it at the dictionary's capacity.
        uint32_t key = Key(prefix, byte);
        for (uint32_t slot = Hash(key);; slot = (slot + 1) & kMask) {
            if (m_keys[slot] == kEmpty)
                return 0;
            if (m_keys[slot] == key)
                return m_codes[slot];
        }
    }

    // Call it only after Find returned 0 for the pair: a second copy of a key would sit behind the
    // first and never be found.
    void Add(uint32_t prefix, uint8_t byte, uint32_t code) {
        uint32_t key = Key(prefix, byte);
        uint32_t slot = Hash(key);
        while (m_keys[slot] != kEmpty)
            slot = (slot + 1) & kMask;
        m_keys[slot] = key;
        m_codes[slot] = static_cast<uint16_t>(code);
    }

private:
    static constexpr uint32_t kSize = 1u << 16;
    static constexpr uint32_t kMask = kSize - 1;
    // Cannot equal a real key: prefixes are codes of at most 16 bits, so keys stay below
    // 0x1000000.
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;

    // Prefix 0x141 and byte 0x42 give 0x14142, so different pairs never share a key.
    static uint32_t Key(uint32_t prefix, uint8_t byte) { return (prefix << 8) | byte; }
    // The product wraps at 32 bits, and its top 16 bits are already a valid slot number.
    static uint32_t Hash(uint32_t key) { return (key * 2654435761u) >> 16; }

    std::array<uint32_t, kSize> m_keys;
    std::array<uint16_t, kSize> m_codes;
};

class CodeEmitter {
public:
    explicit CodeEmitter(LzwEncodeStats& stats) : m_stats(stats) {}

    // Widens first when the code needs more bits than the current width.
    void Emit(uint32_t code) {
        // At 9 bits, code 512 sends the widen code in 9 bits and then 512 in 10. It is a loop
        // because a code can skip a width: 1024 at 9 bits needs two widen codes.
        while (code >= (1u << m_width)) {
            Put(kLzwWidenCode);
            ++m_width;
        }
        Put(code);
        if (m_width > m_stats.widestCode)
            m_stats.widestCode = m_width;
    }
    void ResetWidth() { m_width = kLzwStartWidth; }
    std::vector<uint8_t> Finish() { return m_writer.Finish(); }

private:
    void Put(uint32_t code) {
        m_writer.Put(code, m_width);
        ++m_stats.codes;
    }

    // Held by reference, so the caller's counts must outlive the emitter.
    LzwEncodeStats& m_stats;
    LzwBitWriter m_writer;
    int m_width = kLzwStartWidth;
};

} // namespace

void LzwBitWriter::Put(uint32_t code, int width) {
    // Fewer than 8 bits wait here between calls, so with codes of up to 16 bits at most 23 are in
    // use. From empty, 0x101 at 9 bits writes 0x80 and leaves a single 1 bit.
    m_accumulator = (m_accumulator << width) | (code & ((1u << width) - 1));
    m_bits += width;
    while (m_bits >= 8) {
        m_bits -= 8;
        m_bytes.push_back(static_cast<uint8_t>(m_accumulator >> m_bits));
    }
    m_accumulator &= (1u << m_bits) - 1;
}

std::vector<uint8_t> LzwBitWriter::Finish() {
    // Shifts the waiting bits to the top of the last byte: a lone 1 bit becomes 0x80.
    if (m_bits > 0)
        m_bytes.push_back(static_cast<uint8_t>(m_accumulator << (8 - m_bits)));
    m_accumulator = 0;
    m_bits = 0;
    return std::move(m_bytes);
}

std::vector<uint8_t> EncodeLzwCodes(std::span<const uint8_t> data, LzwEncodeStats* stats) {
    LzwEncodeStats localStats;
    LzwEncodeStats& counts = stats ? *stats : localStats;
    // Clears what an earlier run left in the caller's struct, so the counts cover this call alone.
    counts = LzwEncodeStats{};
    CodeEmitter emitter(counts);
    // There is no first byte to start a string from, so the stream is just the end code: 80 00.
    if (data.empty()) {
        emitter.Emit(kLzwEndCode);
        return emitter.Finish();
    }
    // On the heap because the two arrays take 384 KB.
    auto table = std::make_unique<StringTable>();
    uint32_t next = kLzwFirstEntry;
    uint32_t current = data[0];
    for (size_t index = 1; index < data.size(); ++index) {
        uint8_t byte = data[index];
        // With F as the first entry number, the bytes 5 5 5 5 send 5 (adding F for "5 5"), then F
        // (adding F + 1), then the last 5 and the end code.
        uint32_t extended = table->Find(current, byte);
        if (extended != 0) {
            current = extended;
            continue;
        }
        emitter.Emit(current);
        if (next == kLzwDictionaryCapacity) {
            // The dictionary is full: start again rather than number an entry beyond 19660.
            emitter.Emit(kLzwClearCode);
            // Comes after the clear code, which still goes out at the old width.
            emitter.ResetWidth();
            table->Clear();
            next = kLzwFirstEntry;
            ++counts.clears;
        } else {
            table->Add(current, byte, next);
            if (next > counts.highestEntry)
                counts.highestEntry = next;
            ++next;
        }
        // The byte that did not fit was not sent yet, so it starts the next string, after a clear
        // as well.
        current = byte;
    }
    // At least one byte is always pending here, as the loop sends a string only when a new one
    // begins.
    emitter.Emit(current);
    emitter.Emit(kLzwEndCode);
    return emitter.Finish();
}

std::vector<uint8_t> MakeCompressedObject(std::span<const uint8_t> data, LzwEncodeStats* stats) {
    std::vector<uint8_t> codes = EncodeLzwCodes(data, stats);
    std::vector<uint8_t> object;
    object.reserve(imaging::kLzwHeaderSize + codes.size());
    object.push_back(imaging::kLzwSignature[0]);
    object.push_back(imaging::kLzwSignature[1]);
    uint32_t size = static_cast<uint32_t>(data.size());
    // Low byte first: 300 is stored as 2C 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        object.push_back(static_cast<uint8_t>(size >> shift));
    object.insert(object.end(), codes.begin(), codes.end());
    return object;
}

} // namespace tools
