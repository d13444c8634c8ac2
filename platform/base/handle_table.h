#pragma once
// HandleTable<T>: the 32-bit ids that the system passes around as handles (memory blocks,
// GDI objects, windows). An id packs a table kind (4 bits), a generation (8 bits) and a slot
// (20 bits); 0 is never valid, an id from another table or a freed slot fails cleanly.
// Objects are kept by shared_ptr so a lookup stays usable while another thread removes the id.
// Freed slots are reused oldest first and only once many are free, so a slot's generation comes
// round again only after a very long run of frees and a stale id keeps failing.
// Thread-safe.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace base {

using Handle = uint32_t;

// Each table has a kind of its own so ids of one table are never valid in another.
enum class HandleKind : uint8_t {
    GlobalMemory = 1,
    DeviceContext = 2,
    GdiObject = 3,
    Window = 4,
    Timer = 5,
    Other = 15,
};

template <class T> class HandleTable {
public:
    static constexpr uint32_t kSlotBits = 20;
    static constexpr uint32_t kGenerationBits = 8;
    static constexpr uint32_t kMaxSlots = (1u << kSlotBits) - 1;
    // Freed slots wait until this many are free before the oldest is used again.
    static constexpr size_t kReuseDelay = 1024;

    explicit HandleTable(HandleKind kind) : m_kind(static_cast<uint32_t>(kind) & 0xF) {}

    // Stores the object and returns its new id, or 0 when the table is full or object is null.
    Handle Insert(std::shared_ptr<T> object) {
        if (!object)
            return 0;
        std::lock_guard lock(m_mutex);
        uint32_t slot;
        bool full = m_slots.size() >= kMaxSlots;
        if (!m_free.empty() && (m_free.size() > kReuseDelay || full)) {
            slot = m_free.front();
            m_free.pop_front();
        } else {
            if (full)
                return 0;
            slot = static_cast<uint32_t>(m_slots.size());
            m_slots.push_back({});
        }
        m_slots[slot].object = std::move(object);
        m_slots[slot].live = true;
        ++m_count;
        return MakeId(slot, m_slots[slot].generation);
    }

    // The object behind the id, or null for 0, a stale id or an id of another table.
    std::shared_ptr<T> Get(Handle id) const {
        std::lock_guard lock(m_mutex);
        const Entry* entry = Find(id);
        return entry ? entry->object : nullptr;
    }

    bool Contains(Handle id) const {
        std::lock_guard lock(m_mutex);
        return Find(id) != nullptr;
    }

    // Removes the id and returns its object (null when the id was not valid).
    std::shared_ptr<T> Remove(Handle id) {
        std::lock_guard lock(m_mutex);
        Entry* entry = const_cast<Entry*>(Find(id));
        if (!entry)
            return nullptr;
        std::shared_ptr<T> object = std::move(entry->object);
        entry->object.reset();
        entry->live = false;
        entry->generation = (entry->generation + 1) & ((1u << kGenerationBits) - 1);
        m_free.push_back(SlotOf(id));
        --m_count;
        return object;
    }

    size_t Count() const {
        std::lock_guard lock(m_mutex);
        return m_count;
    }

    // Calls visit(id, object) for every live entry; the visitor must not touch the table.
    template <class Visitor> void ForEach(Visitor&& visit) const {
        std::lock_guard lock(m_mutex);
        for (uint32_t slot = 0; slot < m_slots.size(); ++slot) {
            if (m_slots[slot].live)
                visit(MakeId(slot, m_slots[slot].generation), m_slots[slot].object);
        }
    }

private:
    struct Entry {
        std::shared_ptr<T> object;
        uint32_t generation = 0;
        bool live = false;
    };

    Handle MakeId(uint32_t slot, uint32_t generation) const {
        return (m_kind << 28) | (generation << kSlotBits) | (slot + 1);
    }
    static uint32_t SlotOf(Handle id) { return (id & kMaxSlots) - 1; }

    const Entry* Find(Handle id) const {
        if (id == 0 || (id >> 28) != m_kind || (id & kMaxSlots) == 0)
            return nullptr;
        uint32_t slot = SlotOf(id);
        if (slot >= m_slots.size())
            return nullptr;
        const Entry& entry = m_slots[slot];
        uint32_t generation = (id >> kSlotBits) & ((1u << kGenerationBits) - 1);
        if (!entry.live || entry.generation != generation)
            return nullptr;
        return &entry;
    }

    uint32_t m_kind;
    mutable std::mutex m_mutex;
    std::vector<Entry> m_slots;
    std::deque<uint32_t> m_free;
    size_t m_count = 0;
};

} // namespace base
