#pragma once
// The inserted-frame references of a text engine, in ascending TextIndex order, a newer
// reference ahead of older ones at the same index. They are kept apart from the document: they
// stay when a document is freed or replaced. Layout writes the slice lines of each reference;
// -1 means the reference is not laid out.
//
// Interface thread only.

#include "hypertext/engine/document_records.h"
#include "platform/base/result.h"

#include <cstdint>
#include <memory_resource>
#include <span>
#include <vector>

namespace hypertext {

class FrameRefList {
public:
    explicit FrameRefList(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
        : m_references(memory) {}

    // False for a refused duplicate: a reference with the same TextIndex, frame number,
    // LinkType and UserID is already in the list. 1000 when no memory.
    [[nodiscard]] base::Result<bool> InsertFrameRef(int16_t frameNumber, int16_t linkType, int32_t userId,
                                                    int32_t textIndex);
    void Clear() { m_references.clear(); }

    int32_t Count() const { return static_cast<int32_t>(m_references.size()); }
    bool Empty() const { return m_references.empty(); }
    std::span<const FrameRef> References() const { return m_references; }
    std::span<FrameRef> References() { return m_references; }

    // Marks every reference as not laid out.
    void ResetSliceLines();
    // The reference whose slice lines include this line, or null.
    const FrameRef* FindBySliceLine(int32_t line) const;

private:
    std::pmr::vector<FrameRef> m_references;
};

} // namespace hypertext
