#pragma once
// Finding a hot link by its user id, in the order of the engine's link list (ascending start).

#include "hypertext/engine/document_records.h"
#include "hypertext/find/found_values.h"
#include "platform/base/result.h"

#include <cstdint>
#include <optional>
#include <span>

namespace hypertext {

// What FindUserID answers for a link type outside 1..255 ("Invalid array index").
constexpr int32_t kInvalidArrayIndex = 4011;

// The first link with this user id and type (-1: any type) among those from `start` on: links
// starting before start are passed, and the walk stops at the first link ending beyond `end`.
std::optional<LinkRecord> SearchUserID(std::span<const LinkRecord> links, int32_t userId, int32_t linkType,
                                       int32_t start, int32_t end);

// The control's FindUserID: the found values of the link, none when no link matches, or
// kInvalidArrayIndex for a link type outside 1..255.
[[nodiscard]] base::Result<std::optional<FoundValues>> FindUserID(std::span<const LinkRecord> links,
                                                                  int32_t linkType, int32_t userId,
                                                                  int32_t startIndex, int32_t endIndex);

} // namespace hypertext
