#pragma once
// A block source that hands out real blocks until a chosen request, which it refuses: the way
// tests make a document reader run out of memory at each of its allocations in turn.

#include "hypertext/engine/document_blocks.h"

#include <cstddef>

namespace bundle_support {

class FailingBlockSource final : public hypertext::BlockSource {
public:
    // Request number failAt (counting from 1) is refused; 0 refuses none.
    explicit FailingBlockSource(size_t failAt) : m_failAt(failAt) {}

    base::GlobalBlock Allocate(size_t size, base::Fill fill) override {
        ++m_requests;
        if (m_requests == m_failAt)
            return base::GlobalBlock();
        return base::GlobalBlock::Allocate(size, fill);
    }

    size_t Requests() const { return m_requests; }

private:
    size_t m_failAt;
    size_t m_requests = 0;
};

} // namespace bundle_support
