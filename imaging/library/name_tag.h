#pragma once
// NameTag: a group, object or type name of up to four characters packed into a u32. The name's
// first four characters are taken as Windows-1252 bytes (the rest is ignored), a shorter name is
// padded with blanks, and the first character goes into the lowest byte. Tags are compared as
// whole u32 values, so names are case-sensitive, and a group's entries are ordered by the tag as
// an unsigned number, not by the name as a string.

#include <cstdint>
#include <string>
#include <string_view>

namespace imaging {

using NameTag = uint32_t;

// Packs a UTF-8 name. A character that Windows-1252 cannot hold, and each byte of a malformed
// UTF-8 sequence, packs as '?'. An empty name packs to four blanks.
NameTag PackNameTag(std::string_view utf8Name);

// The tag's four characters as UTF-8, trailing blanks included ("MM1 ").
std::string UnpackNameTag(NameTag tag);

} // namespace imaging
