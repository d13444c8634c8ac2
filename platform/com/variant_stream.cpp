/*
 * Converts a variant to and from bytes: a type word, then whatever that type needs. Reader and
 * writer mirror each other case by case, so a change to one must be made in the other. Text and
 * objects share a counted payload form, with one size limit on both sides. Objects pass through a
 * byte buffer and come back through the caller's factory. The first error ends the work, and the
 * stream is not wound back.
 */
#include "platform/com/variant_stream.h"

#include <cstring>

namespace com {
namespace {

using base::Failure;
using base::Result;

// Bytes left after the position, to bound what a length field may claim.
Result<uint64_t> Remaining(IStream& stream) {
    uint64_t position = 0;
    StreamStat stat;
    HRESULT hr = stream.Seek(0, SeekOrigin::Current, &position);
    if (base::Succeeded(hr))
        hr = stream.Stat(&stat);
    if (base::Failed(hr))
        return Failure{hr};
    // A position past the end counts as nothing left, since the unsigned subtraction would wrap:
    // at 120 in a stream of 100 the answer is 0.
    return position <= stat.size ? stat.size - position : 0;
}

// The claimed length is checked against the limit and the bytes left before the buffer is
// allocated, so a damaged count of 0xFFFFFFFF fails without asking for 4 GB.
Result<std::vector<uint8_t>> ReadPayload(IStream& stream) {
    auto length = ReadU32(stream);
    if (!length)
        return Failure{length.Error()};
    auto remaining = Remaining(stream);
    if (!remaining)
        return Failure{remaining.Error()};
    if (*length > kMaxVariantPayload || *length > *remaining)
        return Failure{base::STG_E_READFAULT};
    std::vector<uint8_t> bytes(*length);
    auto ok = ReadExact(stream, bytes.data(), *length);
    if (!ok)
        return Failure{ok.Error()};
    return bytes;
}

// Refusing sizes above the reader's limit keeps oversized payloads out of the stream and makes
// both casts to 32 bits lossless.
Result<void> WritePayload(IStream& stream, const void* data, size_t size) {
    if (size > kMaxVariantPayload)
        return Failure{base::STG_E_MEDIUMFULL};
    auto ok = WriteU32(stream, static_cast<uint32_t>(size));
    if (!ok)
        return ok;
    return WriteAll(stream, data, static_cast<uint32_t>(size));
}

} // namespace

// The integer fields go out lowest byte first whatever the machine's own order, so a data1 of
// 0x11223344 becomes 44 33 22 11. The eight bytes of data4 keep their order.
Result<void> WriteGuid(IStream& stream, const Guid& guid) {
    uint8_t bytes[16];
    bytes[0] = static_cast<uint8_t>(guid.data1);
    bytes[1] = static_cast<uint8_t>(guid.data1 >> 8);
    bytes[2] = static_cast<uint8_t>(guid.data1 >> 16);
    bytes[3] = static_cast<uint8_t>(guid.data1 >> 24);
    bytes[4] = static_cast<uint8_t>(guid.data2);
    bytes[5] = static_cast<uint8_t>(guid.data2 >> 8);
    bytes[6] = static_cast<uint8_t>(guid.data3);
    bytes[7] = static_cast<uint8_t>(guid.data3 >> 8);
    std::memcpy(bytes + 8, guid.data4.data(), 8);
    return WriteAll(stream, bytes, 16);
}

Result<Guid> ReadGuid(IStream& stream) {
    uint8_t bytes[16];
    auto ok = ReadExact(stream, bytes, 16);
    if (!ok)
        return Failure{ok.Error()};
    Guid guid;
    // Each byte is widened before the shift: as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    guid.data1 = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                 (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    guid.data2 = static_cast<uint16_t>(bytes[4] | (bytes[5] << 8));
    guid.data3 = static_cast<uint16_t>(bytes[6] | (bytes[7] << 8));
    std::memcpy(guid.data4.data(), bytes + 8, 8);
    return guid;
}

Result<void> WriteVariant(IStream& stream, const Variant& variant) {
    // Resolved once here, so the type word carries no by-reference flag and the cases below read
    // the target's value.
    const Variant& value = variant.Referenced();
    auto ok = WriteU16(stream, static_cast<uint16_t>(value.Type()));
    if (!ok)
        return ok;
    switch (value.Type()) {
    case VariantType::Empty:
    case VariantType::Null:
        return {};
    case VariantType::I2:
        // The cast keeps the bit pattern: -1 is written as 0xFFFF, and the reader's cast back
        // gives -1.
        return WriteU16(stream, static_cast<uint16_t>(value.AsI2()));
    case VariantType::Bool:
        // The raw word is kept, so a true stored as 1 comes back as 1 and not as -1.
        return WriteU16(stream, static_cast<uint16_t>(value.AsBoolValue()));
    case VariantType::I4:
        return WriteU32(stream, static_cast<uint32_t>(value.AsI4()));
    case VariantType::Error:
        return WriteU32(stream, static_cast<uint32_t>(value.AsError()));
    case VariantType::R4: {
        float number = value.AsR4();
        uint32_t bits = 0;
        std::memcpy(&bits, &number, 4);
        return WriteU32(stream, bits);
    }
    case VariantType::R8: {
        double number = value.AsR8();
        uint64_t bits = 0;
        std::memcpy(&bits, &number, 8);
        // Low half first, an order the reader must follow: 1.0 is 0x3FF0000000000000, so 0 is
        // written and then 0x3FF00000.
        ok = WriteU32(stream, static_cast<uint32_t>(bits));
        if (!ok)
            return ok;
        return WriteU32(stream, static_cast<uint32_t>(bits >> 32));
    }
    case VariantType::String:
        return WritePayload(stream, value.AsString().data(), value.AsString().size());
    case VariantType::Object: {
        if (!value.AsObject()) {
            ok = WriteGuid(stream, Guid{});
            if (!ok)
                return ok;
            return WriteU32(stream, 0);
        }
        // Saved to memory first because the byte count has to stand before the bytes.
        auto saved = SaveObjectToBytes(*value.AsObject(), true);
        if (!saved)
            return Failure{saved.Error()};
        ok = WriteGuid(stream, saved->clsid);
        if (!ok)
            return ok;
        return WritePayload(stream, saved->bytes.data(), saved->bytes.size());
    }
    }
    return Failure{base::DISP_E_BADVARTYPE};
}

Result<Variant> ReadVariant(IStream& stream, const ObjectFactory& factory) {
    auto word = ReadU16(stream);
    if (!word)
        return Failure{word.Error()};
    // Any 16-bit word may be cast here; one that matches no case, such as 0x4002 with the
    // by-reference flag, falls to the error at the end.
    switch (static_cast<VariantType>(*word)) {
    case VariantType::Empty:
        return Variant();
    case VariantType::Null:
        return Variant::Null();
    case VariantType::I2: {
        auto v = ReadU16(stream);
        if (!v)
            return Failure{v.Error()};
        return Variant::FromI2(static_cast<int16_t>(*v));
    }
    case VariantType::Bool: {
        auto v = ReadU16(stream);
        if (!v)
            return Failure{v.Error()};
        return Variant::FromBoolValue(static_cast<int16_t>(*v));
    }
    case VariantType::I4: {
        auto v = ReadU32(stream);
        if (!v)
            return Failure{v.Error()};
        return Variant::FromI4(static_cast<int32_t>(*v));
    }
    case VariantType::Error: {
        auto v = ReadU32(stream);
        if (!v)
            return Failure{v.Error()};
        return Variant::FromError(static_cast<HRESULT>(*v));
    }
    case VariantType::R4: {
        auto v = ReadU32(stream);
        if (!v)
            return Failure{v.Error()};
        float number = 0;
        uint32_t bits = *v;
        std::memcpy(&number, &bits, 4);
        return Variant::FromR4(number);
    }
    case VariantType::R8: {
        auto low = ReadU32(stream);
        if (!low)
            return Failure{low.Error()};
        auto high = ReadU32(stream);
        if (!high)
            return Failure{high.Error()};
        uint64_t bits = (static_cast<uint64_t>(*high) << 32) | *low;
        double number = 0;
        std::memcpy(&number, &bits, 8);
        return Variant::FromR8(number);
    }
    case VariantType::String: {
        auto bytes = ReadPayload(stream);
        if (!bytes)
            return Failure{bytes.Error()};
        return Variant::FromString(std::string(bytes->begin(), bytes->end()));
    }
    case VariantType::Object: {
        auto clsid = ReadGuid(stream);
        if (!clsid)
            return Failure{clsid.Error()};
        auto bytes = ReadPayload(stream);
        if (!bytes)
            return Failure{bytes.Error()};
        // Tested only after the payload is read, so the stream stands past the whole value; bytes
        // that came with a null identifier are dropped and the factory is not used.
        if (clsid->IsNull())
            return Variant::FromObject(nullptr);
        // The object loads from its own copy of the bytes, so however much of them it reads, the
        // outer stream is already past this value.
        auto object = LoadObjectFromBytes(SavedObject{*clsid, std::move(*bytes)}, factory);
        if (!object)
            return Failure{object.Error()};
        return Variant::FromObject(*object);
    }
    }
    return Failure{base::DISP_E_BADVARTYPE};
}

} // namespace com
