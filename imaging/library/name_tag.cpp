/*
 * Converts names to and from 32-bit tags by way of Windows-1252, where one character is one byte.
 */
#include "imaging/library/name_tag.h"

#include "platform/base/code_page.h"

namespace imaging {
namespace {

constexpr uint8_t kBlank = 0x20;

} // namespace

NameTag PackNameTag(std::string_view utf8Name) {
    std::string bytes = base::Windows1252FromUtf8(utf8Name);
    NameTag tag = 0;
    for (size_t index = 0; index < 4; ++index) {
        uint8_t byte = index < bytes.size() ? static_cast<uint8_t>(bytes[index]) : kBlank;
        // The bytes of "MM1 " are 4D 4D 31 20, which gives 0x20314D4D.
        tag |= NameTag{byte} << (8 * index);
    }
    return tag;
}

std::string UnpackNameTag(NameTag tag) {
    std::string bytes(4, ' ');
    for (size_t index = 0; index < 4; ++index)
        bytes[index] = static_cast<char>(tag >> (8 * index));
    return base::Utf8FromWindows1252(bytes);
}

} // namespace imaging
