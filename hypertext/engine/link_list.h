#pragma once
// The hot links of a text engine, in ascending StartIndex order: a link goes before the first
// link that does not start earlier, except right after one with the same start and a larger
// end. Each link remembers whether it came with the installed document (replaced by the next
// document's links) or was added on its own (kept until removed). The list has one iteration
// cursor (FirstLink / NextLink) and one scan cursor (FindLink).
//
// Interface thread only.

#include "hypertext/engine/document_records.h"
#include "platform/base/result.h"

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <span>
#include <vector>

namespace hypertext {

enum class LinkOrigin : uint8_t { Document, Added };

// A link found, with its place in the list.
struct FoundLink {
    LinkRecord link;
    int32_t position = 0;
};

enum class SkipMarks { No, Yes };

class LinkList {
public:
    explicit LinkList(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
        : m_links(memory), m_origins(memory) {}

    // Inserts in order. False for a refused duplicate: a link with the same start, end, UserID
    // and LinkType already in the list. 1000 when no memory (the list is unchanged).
    [[nodiscard]] base::Result<bool> InsertLink(int32_t startIndex, int32_t endIndex, int32_t userId,
                                                int16_t linkType, LinkOrigin origin = LinkOrigin::Added);

    int32_t Count() const { return static_cast<int32_t>(m_links.size()); }
    // The links in list order, for the readers of the list (find, the bundle writer).
    std::span<const LinkRecord> Records() const { return m_links; }
    std::optional<LinkRecord> NthLink(int32_t position) const;

    // Starts the iteration at the first link (nothing when the list is empty).
    std::optional<LinkRecord> FirstLink();
    // The link after the last one given; nothing at the end, which also ends the iteration.
    std::optional<LinkRecord> NextLink();
    bool IterationStarted() const { return m_iteration >= 0; }
    void EndIteration() { m_iteration = -1; }

    // The next link overlapping characters a..b (containing a when a == b), from the front
    // unless continuing the last scan; marks (type 0) are passed over when asked. The scan stops
    // at the first link that starts beyond b.
    std::optional<FoundLink> FindLink(int32_t a, int32_t b, bool continueScan, SkipMarks skipMarks);

    // -1 means any: both -1 remove every link, UserID -1 every link of the type, LinkType -1
    // every link of the UserID. The number removed.
    int32_t RemoveLinks(int32_t userId, int32_t linkType);
    // Walks from the front while a link does not end beyond `end`, removing those that start at
    // or after `start`; stops at the first link ending beyond `end`. The number removed.
    int32_t RemoveLinkRange(int32_t start, int32_t end);
    void Clear();

    // A copy without the links of the document and without the marks, into which the next
    // document's links go. 1000 when no memory.
    [[nodiscard]] base::Result<LinkList> WithoutDocumentLinks() const;

private:
    void EraseAt(size_t position);

    std::pmr::vector<LinkRecord> m_links;
    std::pmr::vector<LinkOrigin> m_origins; // parallel to m_links
    int32_t m_iteration = -1;               // position of the next link to give, -1 when not started
    int32_t m_scan = 0;                     // position FindLink continues from
};

} // namespace hypertext
