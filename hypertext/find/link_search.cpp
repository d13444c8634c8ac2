#include "hypertext/find/link_search.h"

namespace hypertext {

std::optional<LinkRecord> SearchUserID(std::span<const LinkRecord> links, int32_t userId, int32_t linkType,
                                       int32_t start, int32_t end) {
    for (const LinkRecord& link : links) {
        if (link.startIndex < start)
            continue;
        // The list is in start order, not end order: a long link stops the walk even when a later
        // one would lie within the range.
        if (link.endIndex > end)
            break;
        if (link.userId == userId && (linkType == -1 || link.linkType == linkType))
            return link;
    }
    return std::nullopt;
}

base::Result<std::optional<FoundValues>> FindUserID(std::span<const LinkRecord> links, int32_t linkType,
                                                    int32_t userId, int32_t startIndex, int32_t endIndex) {
    if (linkType < 1 || linkType > 255)
        return base::Failure{kInvalidArrayIndex};
    std::optional<LinkRecord> link = SearchUserID(links, userId, linkType, startIndex, endIndex);
    if (!link)
        return std::optional<FoundValues>();
    return std::optional<FoundValues>(
        FoundValues{link->startIndex, link->endIndex, link->userId, link->linkType});
}

} // namespace hypertext
