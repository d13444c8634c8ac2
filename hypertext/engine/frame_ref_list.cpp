/*
 * Keeps the references to inserted frames sorted by text index and answers which of them covers a
 * given line. A reference enters with slice lines of -1; layout fills them in through
 * References(), and ResetSliceLines takes them back before they can go stale.
 */
#include "hypertext/engine/frame_ref_list.h"

#include "imaging/kavro_error.h"

#include <new>

namespace hypertext {

base::Result<bool> FrameRefList::InsertFrameRef(int16_t frameNumber, int16_t linkType, int32_t userId,
                                                int32_t textIndex) {
    size_t position = 0;
    // The strict comparison stops at the first reference with this index, which puts the new one
    // ahead of its equals.
    while (position < m_references.size() && m_references[position].textIndex < textIndex)
        ++position;
    // Every reference at the index is looked at, since a newer one goes ahead of an older
    // duplicate.
    for (size_t same = position; same < m_references.size() && m_references[same].textIndex == textIndex;
         ++same) {
        const FrameRef& other = m_references[same];
        if (other.frameNumber == frameNumber && other.linkType == linkType && other.userId == userId)
            return false;
    }
    try {
        m_references.insert(m_references.begin() + static_cast<ptrdiff_t>(position),
                            FrameRef{frameNumber, linkType, userId, textIndex, -1, -1});
    } catch (const std::bad_alloc&) {
        return base::Failure{imaging::ErrOutOfMemory};
    }
    return true;
}

void FrameRefList::ResetSliceLines() {
    for (FrameRef& reference : m_references) {
        reference.firstSliceLine = -1;
        reference.lastSliceLine = -1;
    }
}

const FrameRef* FrameRefList::FindBySliceLine(int32_t line) const {
    for (const FrameRef& reference : m_references) {
        // The test for 0 or more keeps references that are not laid out from matching: -1 to -1
        // would otherwise include line -1.
        if (reference.firstSliceLine >= 0 && reference.firstSliceLine <= line &&
            line <= reference.lastSliceLine)
            return &reference;
    }
    return nullptr;
}

} // namespace hypertext
