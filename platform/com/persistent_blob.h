#pragma once
// The persistent blob: a small object that carries bytes in a property bag. Its stream is a
// u32 length (little-endian) followed by that many bytes; the text control keeps its link
// colours in one under "Colors".

#include "platform/com/persist.h"

#include <vector>

namespace com {

constexpr Clsid kPersistentBlobClsid{
    0xF6F07540, 0x42EC, 0x11CE, {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};

class IPersistentBlob : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0x7A3C51D0, 0x2B64, 0x4E1F, {0x9A, 0x08, 0x51, 0x6E, 0xC2, 0x47, 0x10, 0x03}};
    virtual const std::vector<uint8_t>& Bytes() = 0;
    virtual void SetBytes(std::vector<uint8_t> bytes) = 0;

protected:
    ~IPersistentBlob() = default;
};

ComPtr<IPersistentBlob> CreatePersistentBlob(std::vector<uint8_t> bytes = {});

} // namespace com
