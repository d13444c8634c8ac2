#pragma once
// The library file's layout (all integers little-endian; README.md beside this file has a worked
// example):
//   LibraryHeader, 28 bytes at offset 0: u16 not read, u16 version (2), u16 byte size of the
//   slot table, u16 slot count, u32 slot table offset, u32 directory offset, u32 directory byte
//   size, 8 bytes not read.
//   Slot table: slot count u32 values, each 0 (empty) or the file offset of a group record
//   inside the directory; the group with tag T sits in slot T mod slot count, with no probing.
//   Directory: the group records. A GroupRecord is a u32 group tag, a u16 object count and that
//   many 16-byte ObjectEntry records (name tag, type tag, file offset, byte size), sorted by
//   the name tag as an unsigned number.

#include "imaging/library/name_tag.h"

#include <cstddef>
#include <cstdint>

namespace imaging {

constexpr size_t kLibraryHeaderSize = 28;
constexpr uint16_t kLibraryVersion = 2;
constexpr size_t kLibraryHeaderVersionOffset = 2;
constexpr size_t kLibraryHeaderSlotBytesOffset = 4;
constexpr size_t kLibraryHeaderSlotCountOffset = 6;
constexpr size_t kLibraryHeaderSlotTableOffset = 8;
constexpr size_t kLibraryHeaderDirectoryOffset = 12;
constexpr size_t kLibraryHeaderDirectorySizeOffset = 16;

constexpr size_t kSlotSize = 4;
// u32 group tag and u16 object count.
constexpr size_t kGroupRecordHeaderSize = 6;
constexpr size_t kObjectEntrySize = 16;

// Type tags. A type is four characters, the last a blank.
constexpr NameTag MakeTypeTag(const char (&name)[5]) {
    return NameTag{static_cast<uint8_t>(name[0])} | NameTag{static_cast<uint8_t>(name[1])} << 8 |
           NameTag{static_cast<uint8_t>(name[2])} << 16 | NameTag{static_cast<uint8_t>(name[3])} << 24;
}
constexpr NameTag kTypeCompressed = MakeTypeTag("MM1 ");
constexpr NameTag kTypePalette = MakeTypeTag("PAL ");
constexpr NameTag kTypeTga = MakeTypeTag("TGA ");
constexpr NameTag kTypePic = MakeTypeTag("PIC ");
constexpr NameTag kTypeGif = MakeTypeTag("GIF ");
constexpr NameTag kTypeTif = MakeTypeTag("TIF ");
constexpr NameTag kTypePng = MakeTypeTag("PNG ");
constexpr NameTag kTypeJpg = MakeTypeTag("JPG ");
constexpr NameTag kTypePcx = MakeTypeTag("PCX ");

// The picture types, which come out as frames decoded by a frame loader.
constexpr bool IsPictureType(NameTag type) {
    return type == kTypeTga || type == kTypePic || type == kTypeGif || type == kTypeTif || type == kTypePng ||
           type == kTypeJpg || type == kTypePcx;
}

// A "PAL " object holds 256 palette entries (red, green, blue, flags).
constexpr size_t kPaletteObjectSize = 1024;

inline uint16_t ReadLittleU16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}
inline uint32_t ReadLittleU32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

} // namespace imaging
