#include "imaging/lzw/lzw_decoder.h"

#include "imaging/kavro_error.h"
#include "imaging/lzw/lzw_format.h"

#include <cstring>
#include <memory>
#include <new>

namespace imaging {
namespace {

// Codes packed most significant bit first: the first code starts at the top bit of the first
// byte and runs on across byte boundaries. A code that would need bits beyond the end of the
// stream is not read: the stream has ended.
class MsbFirstBitReader {
public:
    explicit MsbFirstBitReader(std::span<const uint8_t> bytes)
        : m_bytes(bytes.data()), m_size(bytes.size()), m_totalBits(uint64_t{bytes.size()} * 8) {}

    bool Read(int width, uint32_t& code) {
        if (m_bitPosition + static_cast<uint64_t>(width) > m_totalBits)
            return false;
        size_t index = static_cast<size_t>(m_bitPosition >> 3);
        unsigned shift = static_cast<unsigned>(m_bitPosition & 7);
        // A code of at most 15 bits starting anywhere in a byte lies within three bytes.
        uint32_t window = uint32_t{m_bytes[index]} << 16;
        if (index + 1 < m_size)
            window |= uint32_t{m_bytes[index + 1]} << 8;
        if (index + 2 < m_size)
            window |= m_bytes[index + 2];
        code = (window >> (24 - shift - static_cast<unsigned>(width))) & ((1u << width) - 1);
        m_bitPosition += static_cast<uint64_t>(width);
        return true;
    }

private:
    const uint8_t* m_bytes;
    size_t m_size;
    uint64_t m_totalBits;
    uint64_t m_bitPosition = 0;
};

// Every code's string is its prefix code's string plus one last byte. The first byte and the
// length of each string are kept too, so a string is written straight into the output from its
// end, with no reversal stack.
struct LzwDictionary {
    uint16_t prefix[kLzwDictionaryCapacity];
    uint8_t last[kLzwDictionaryCapacity];
    uint8_t first[kLzwDictionaryCapacity];
    uint16_t length[kLzwDictionaryCapacity];
};

std::unique_ptr<LzwDictionary> AllocateDictionary() {
    std::unique_ptr<LzwDictionary> dictionary;
    try {
        dictionary = std::make_unique_for_overwrite<LzwDictionary>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    for (uint32_t value = 0; value < 256; ++value) {
        dictionary->prefix[value] = 0;
        dictionary->last[value] = static_cast<uint8_t>(value);
        dictionary->first[value] = static_cast<uint8_t>(value);
        dictionary->length[value] = 1;
    }
    return dictionary;
}

class Decoder {
public:
    Decoder(const LzwDictionary& dictionary, std::span<uint8_t> output)
        : m_dictionary(dictionary), m_output(output.data()), m_size(output.size()) {}

    size_t Written() const { return m_written; }
    bool Full() const { return m_written == m_size; }

    // Writes the string of code (already in the dictionary) at the write position, cut at the
    // end of the output.
    void WriteString(uint32_t code) {
        size_t length = m_dictionary.length[code];
        size_t room = m_size - m_written;
        // A string longer than the room left is cut: its last bytes are skipped.
        for (size_t skip = length > room ? length - room : 0; skip > 0; --skip)
            code = m_dictionary.prefix[code];
        size_t count = length < room ? length : room;
        uint8_t* end = m_output + m_written + count;
        while (end > m_output + m_written + 1) {
            *--end = m_dictionary.last[code];
            code = m_dictionary.prefix[code];
        }
        if (count > 0)
            *--end = static_cast<uint8_t>(code);
        m_written += count;
    }

private:
    const LzwDictionary& m_dictionary;
    uint8_t* m_output;
    size_t m_size;
    size_t m_written = 0;
};

enum class TailFill { Zero, AlreadyZero };

base::Result<size_t> Decode(LzwDictionary& dictionary, std::span<const uint8_t> codes,
                            std::span<uint8_t> output, TailFill tail) {
    MsbFirstBitReader reader(codes);
    Decoder decoder(dictionary, output);
    int width = kLzwStartWidth;
    uint32_t next = kLzwFirstEntry;
    uint32_t previous = 0;
    bool started = false;
    uint32_t code = 0;
    // Every pass reads at least nine bits, so the stream's length bounds the loop.
    while (!decoder.Full() && reader.Read(width, code)) {
        if (code == kLzwEndCode)
            break;
        if (!started) {
            // The first code after the start or a clear is a byte of its own.
            if (code > 255)
                return base::Failure{ErrInvalidDib};
            decoder.WriteString(code);
            previous = code;
            started = true;
            continue;
        }
        if (code == kLzwClearCode) {
            width = kLzwStartWidth;
            next = kLzwFirstEntry;
            started = false;
            continue;
        }
        if (code == kLzwWidenCode) {
            if (width == kLzwMaxWidth)
                return base::Failure{ErrInvalidDib};
            ++width;
            continue;
        }
        // A code may name the entry about to be made (its string is the previous string plus
        // that string's own first byte), never one beyond it; and the dictionary has room for
        // entries up to 19660 only.
        if (code > next || next >= kLzwDictionaryCapacity)
            return base::Failure{ErrInvalidDib};
        uint8_t previousFirst = dictionary.first[previous];
        dictionary.prefix[next] = static_cast<uint16_t>(previous);
        dictionary.last[next] = code == next ? previousFirst : dictionary.first[code];
        dictionary.first[next] = previousFirst;
        dictionary.length[next] = static_cast<uint16_t>(dictionary.length[previous] + 1);
        ++next;
        decoder.WriteString(code);
        previous = code;
    }
    size_t written = decoder.Written();
    if (tail == TailFill::Zero)
        std::memset(output.data() + written, 0, output.size() - written);
    return written;
}

} // namespace

base::Result<uint32_t> LzwDeclaredSize(std::span<const uint8_t> object) {
    if (object.size() < kLzwHeaderSize || object[0] != kLzwSignature[0] || object[1] != kLzwSignature[1])
        return base::Failure{ErrInvalidDib};
    return uint32_t{object[2]} | uint32_t{object[3]} << 8 | uint32_t{object[4]} << 16 |
           uint32_t{object[5]} << 24;
}

base::Result<size_t> DecodeLzwCodes(std::span<const uint8_t> codes, std::span<uint8_t> output) {
    std::unique_ptr<LzwDictionary> dictionary = AllocateDictionary();
    if (!dictionary)
        return base::Failure{ErrOutOfMemory};
    return Decode(*dictionary, codes, output, TailFill::Zero);
}

base::Result<base::GlobalBlock> DecodeLzw(std::span<const uint8_t> object) {
    base::Result<uint32_t> declared = LzwDeclaredSize(object);
    if (!declared)
        return base::Failure{declared.Error()};
    // A zeroed block costs nothing for the pages a short stream never writes, so a large declared
    // size over a short stream stays cheap.
    base::GlobalBlock block = base::GlobalBlock::Allocate(*declared, base::Fill::Zeroed);
    if (!block)
        return base::Failure{ErrOutOfMemory};
    std::unique_ptr<LzwDictionary> dictionary = AllocateDictionary();
    if (!dictionary)
        return base::Failure{ErrOutOfMemory};
    {
        base::GlobalLockGuard lock(block.Get());
        if (!lock)
            return base::Failure{ErrOutOfMemory};
        std::span<uint8_t> output(lock.Bytes(), *declared);
        base::Result<size_t> decoded =
            Decode(*dictionary, object.subspan(kLzwHeaderSize), output, TailFill::AlreadyZero);
        if (!decoded)
            return base::Failure{decoded.Error()};
    }
    return block;
}

} // namespace imaging
