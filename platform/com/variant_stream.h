#pragma once
// The stream form of a variant, used by the property-map persistence of controls and by
// nested objects. Layout (little-endian), see README.md beside this file:
//   u16 type word, then by type: Empty, Null nothing; I2 and Bool 2 bytes; I4, R4, Error
//   4 bytes; R8 8 bytes; String u32 byte count + UTF-8 bytes; Object 16-byte class
//   identifier + u32 byte count + the object's stream (a null identifier and 0 for Nothing).

#include "platform/com/persist.h"
#include "platform/com/stream.h"
#include "platform/com/variant.h"

namespace com {

// Largest string or object payload a reader accepts.
constexpr uint32_t kMaxVariantPayload = 64u * 1024u * 1024u;

[[nodiscard]] base::Result<void> WriteGuid(IStream& stream, const Guid& guid);
base::Result<Guid> ReadGuid(IStream& stream);

// By-reference variants are written as the value they reference. Objects must persist to a
// stream (E_NOINTERFACE otherwise).
[[nodiscard]] base::Result<void> WriteVariant(IStream& stream, const Variant& value);
// Reads one variant; an unknown type word is DISP_E_BADVARTYPE, a payload larger than the
// rest of the stream is STG_E_READFAULT. Objects are created through `factory`.
base::Result<Variant> ReadVariant(IStream& stream, const ObjectFactory& factory = CreateBuiltInObject);

} // namespace com
