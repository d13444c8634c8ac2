#pragma once
// A zeroed table taken straight from the kernel with every page present, for large work tables
// that are written all over. Taking their pages one fault at a time costs more than the work on
// them; taken through the heap they would either be faulted in again at each use, whenever the
// heap gives its top back, or keep the heap large after the work.

#include <sys/mman.h>

#include <cstddef>
#include <new>
#include <span>
#include <type_traits>

namespace codec {

template <class T> class ZeroedTable {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "a table of zero bytes must be a table of valid elements");

public:
    // Throws std::bad_alloc when the kernel has no memory to give.
    explicit ZeroedTable(size_t count) : m_count(count) {
        void* memory =
            mmap(nullptr, Bytes(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
        m_cells = static_cast<T*>(memory);
    }
    ~ZeroedTable() { munmap(m_cells, Bytes()); }
    ZeroedTable(const ZeroedTable&) = delete;
    ZeroedTable& operator=(const ZeroedTable&) = delete;

    std::span<T> Cells() { return {m_cells, m_count}; }
    std::span<const T> Cells() const { return {m_cells, m_count}; }

private:
    size_t Bytes() const { return m_count * sizeof(T); }

    size_t m_count;
    T* m_cells = nullptr;
};

} // namespace codec
