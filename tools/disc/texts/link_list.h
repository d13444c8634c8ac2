#pragma once
// Link lists: the hot links of a text, kept beside its RTF source ("glossary.rtf" has
// "glossary.links"), because RTF has no word for them. One link a line:
//
//   link "(12-3)" 1 100          the link text, its LinkType (1 to 254) and its UserID
//
// Every occurrence of the link text in the document becomes a link of that type and user id.

#include "platform/base/result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace disc {

struct LinkSpec {
    // Windows-1252, as the document's text.
    std::string text;
    int16_t linkType = 1;
    int32_t userId = 0;
};

[[nodiscard]] base::Result<std::vector<LinkSpec>> ParseLinkList(std::string_view text,
                                                                std::string& diagnostic);

} // namespace disc
