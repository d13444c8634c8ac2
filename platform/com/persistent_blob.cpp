/*
 * Implements an object that holds plain bytes and persists them as a length followed by the bytes,
 * and creates the classes that need no server. A blob saved into a property bag comes back through
 * CreateBuiltInObject, which makes an empty one for Load to fill.
 */
#include "platform/com/persistent_blob.h"

#include "platform/com/stock_classes.h"

namespace com {
namespace {

// Both stream interfaces declare the same methods, so each override below serves the two of them.
class PersistentBlob final : public Object<IPersistentBlob, IPersistStreamInit, IPersistStream> {
public:
    explicit PersistentBlob(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    const std::vector<uint8_t>& Bytes() override { return m_bytes; }
    void SetBytes(std::vector<uint8_t> bytes) override {
        m_bytes = std::move(bytes);
        // Marked changed even when the new bytes equal the old ones.
        m_dirty = true;
    }

    HRESULT GetClassID(Clsid* clsid) override {
        if (!clsid)
            return base::E_POINTER;
        *clsid = kPersistentBlobClsid;
        return base::S_OK;
    }
    HRESULT IsDirty() override { return m_dirty ? base::S_OK : base::S_FALSE; }
    HRESULT InitNew() override {
        m_bytes.clear();
        m_dirty = false;
        return base::S_OK;
    }
    HRESULT Load(IStream* stream) override {
        if (!stream)
            return base::E_POINTER;
        auto length = ReadU32(*stream);
        if (!length)
            return length.Error();
        // The length comes from outside: it must fit in what the stream still holds.
        uint64_t position = 0;
        StreamStat stat;
        if (base::Failed(stream->Seek(0, SeekOrigin::Current, &position)) ||
            base::Failed(stream->Stat(&stat)))
            return base::STG_E_READFAULT;
        // In a 10-byte stream read from its start, the position is now 4 and a length of up to 6
        // passes. Testing the position first keeps the unsigned subtraction from wrapping round,
        // and the whole test comes before the allocation.
        if (position > stat.size || *length > stat.size - position)
            return base::STG_E_READFAULT;
        std::vector<uint8_t> bytes(*length);
        auto read = ReadExact(*stream, bytes.data(), *length);
        if (!read)
            return read.Error();
        // Replaced only after a complete read, so a failed Load leaves the old bytes and the dirty
        // flag as they were.
        m_bytes = std::move(bytes);
        m_dirty = false;
        return base::S_OK;
    }
    HRESULT Save(IStream* stream, bool clearDirty) override {
        if (!stream)
            return base::E_POINTER;
        // The length field has 32 bits; a larger size would be cut off by the cast below.
        if (m_bytes.size() > 0xFFFFFFFFull)
            return base::STG_E_MEDIUMFULL;
        auto ok = WriteU32(*stream, static_cast<uint32_t>(m_bytes.size()));
        if (ok)
            ok = WriteAll(*stream, m_bytes.data(), static_cast<uint32_t>(m_bytes.size()));
        if (!ok)
            return ok.Error();
        // Reached only after both writes succeeded, so a failed save leaves the blob marked as
        // changed.
        if (clearDirty)
            m_dirty = false;
        return base::S_OK;
    }
    // The size is exact: 4 for an empty blob, 14 for one of ten bytes.
    HRESULT GetSizeMax(uint64_t* size) override {
        if (!size)
            return base::E_POINTER;
        *size = 4 + m_bytes.size();
        return base::S_OK;
    }

private:
    std::vector<uint8_t> m_bytes;
    bool m_dirty = false;
};

} // namespace

ComPtr<IPersistentBlob> CreatePersistentBlob(std::vector<uint8_t> bytes) {
    return MakeObject<PersistentBlob>(std::move(bytes));
}

base::Result<ComPtr<IUnknown>> CreateBuiltInObject(const Clsid& clsid) {
    if (clsid == kPersistentBlobClsid)
        return ComPtr<IUnknown>(CreatePersistentBlob());
    return CreateStockObject(clsid);
}

} // namespace com
