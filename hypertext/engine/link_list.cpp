/*
 * Keeps links sorted by start index, with a parallel array that records where each link came from.
 * Insertions and removals change both arrays at the same position. Two cursors are kept between
 * calls: one for FirstLink and NextLink, one for FindLink, which can resume behind its last hit.
 * EraseAt moves both back when an earlier link goes, so links can be removed in the middle of a
 * walk.
 */
#include "hypertext/engine/link_list.h"

#include "hypertext/engine/engine_settings.h"
#include "imaging/kavro_error.h"

#include <new>

namespace hypertext {

base::Result<bool> LinkList::InsertLink(int32_t startIndex, int32_t endIndex, int32_t userId,
                                        int16_t linkType, LinkOrigin origin) {
    size_t position = 0;
    while (position < m_links.size() && m_links[position].startIndex < startIndex)
        ++position;
    // Every link with the same start is looked at: a duplicate may sit behind another link of
    // that start.
    for (size_t same = position; same < m_links.size() && m_links[same].startIndex == startIndex; ++same) {
        const LinkRecord& other = m_links[same];
        if (other.endIndex == endIndex && other.userId == userId && other.linkType == linkType)
            return false;
    }
    // A link goes ahead of others with the same start unless the first of them ends later. Beside
    // 5..20, a new 5..10 goes behind and a new 5..30 ahead.
    if (position < m_links.size() && m_links[position].startIndex == startIndex &&
        m_links[position].endIndex > endIndex)
        ++position;
    // Both arrays get their room before either changes. The inserts then need no memory, so a
    // failure can't leave the arrays with different lengths.
    try {
        m_links.reserve(m_links.size() + 1);
        m_origins.reserve(m_origins.size() + 1);
    } catch (const std::bad_alloc&) {
        return base::Failure{imaging::ErrOutOfMemory};
    }
    m_links.insert(m_links.begin() + static_cast<ptrdiff_t>(position),
                   LinkRecord{startIndex, endIndex, userId, linkType});
    m_origins.insert(m_origins.begin() + static_cast<ptrdiff_t>(position), origin);
    return true;
}

std::optional<LinkRecord> LinkList::NthLink(int32_t position) const {
    if (position < 0 || position >= Count())
        return std::nullopt;
    return m_links[static_cast<size_t>(position)];
}

std::optional<LinkRecord> LinkList::FirstLink() {
    m_iteration = 0;
    return NextLink();
}

std::optional<LinkRecord> LinkList::NextLink() {
    // -1 means no walk is under way. It is set at the end of the list, so further calls keep
    // returning nothing until FirstLink starts again.
    if (m_iteration < 0)
        return std::nullopt;
    std::optional<LinkRecord> link = NthLink(m_iteration);
    if (!link) {
        m_iteration = -1;
        return std::nullopt;
    }
    ++m_iteration;
    return link;
}

// Finds the next link that shares a character with a..b, both ends included. For 10..20, a link
// 5..10 is a hit and 21..30 is not. A continued scan goes on from where the last call stopped, so
// it should be given the same range.
std::optional<FoundLink> LinkList::FindLink(int32_t a, int32_t b, bool continueScan, SkipMarks skipMarks) {
    if (!continueScan)
        m_scan = 0;
    for (; m_scan < Count(); ++m_scan) {
        const LinkRecord& link = m_links[static_cast<size_t>(m_scan)];
        // Starts ascend, so no later link can reach back into the range.
        if (link.startIndex > b)
            break;
        if (link.endIndex < a)
            continue;
        if (skipMarks == SkipMarks::Yes && link.linkType == kMarkLinkType)
            continue;
        // The hit takes its position before the cursor moves on to the next link.
        FoundLink found{link, m_scan};
        ++m_scan;
        return found;
    }
    return std::nullopt;
}

void LinkList::EraseAt(size_t position) {
    m_links.erase(m_links.begin() + static_cast<ptrdiff_t>(position));
    m_origins.erase(m_origins.begin() + static_cast<ptrdiff_t>(position));
    // The cursors keep pointing at the link that followed the removed one.
    if (m_iteration > static_cast<int32_t>(position))
        --m_iteration;
    if (m_scan > static_cast<int32_t>(position))
        --m_scan;
}

// -1 matches any user id or any type, so -1 for both empties the list. The walk runs backwards
// because an erase shifts only links already visited.
int32_t LinkList::RemoveLinks(int32_t userId, int32_t linkType) {
    int32_t removed = 0;
    for (size_t position = m_links.size(); position-- > 0;) {
        const LinkRecord& link = m_links[position];
        if ((userId == -1 || link.userId == userId) && (linkType == -1 || link.linkType == linkType)) {
            EraseAt(position);
            ++removed;
        }
    }
    return removed;
}

int32_t LinkList::RemoveLinkRange(int32_t start, int32_t end) {
    int32_t removed = 0;
    size_t position = 0;
    while (position < m_links.size() && m_links[position].endIndex <= end) {
        if (m_links[position].startIndex >= start) {
            // The position stays after an erase, since the next link has moved into it.
            EraseAt(position);
            ++removed;
        } else {
            ++position;
        }
    }
    return removed;
}

void LinkList::Clear() {
    m_links.clear();
    m_origins.clear();
    m_iteration = -1;
    m_scan = 0;
}

// Builds a separate list on the same memory resource and leaves this one unchanged, also on
// failure. Links from the document and highlight marks of either origin are left out; the others
// keep their order, so the copy is sorted too.
base::Result<LinkList> LinkList::WithoutDocumentLinks() const {
    LinkList copy(m_links.get_allocator().resource());
    try {
        // With room for the full count reserved, the appends below can't run out of memory.
        copy.m_links.reserve(m_links.size());
        copy.m_origins.reserve(m_links.size());
    } catch (const std::bad_alloc&) {
        return base::Failure{imaging::ErrOutOfMemory};
    }
    for (size_t position = 0; position < m_links.size(); ++position) {
        if (m_origins[position] == LinkOrigin::Document || m_links[position].linkType == kMarkLinkType)
            continue;
        copy.m_links.push_back(m_links[position]);
        copy.m_origins.push_back(m_origins[position]);
    }
    return copy;
}

} // namespace hypertext
