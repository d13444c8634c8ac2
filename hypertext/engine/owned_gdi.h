#pragma once
// Ownership of the drawing objects the text engine makes: fonts, brushes, pens and memory
// contexts. The owner deletes the object when it goes or is reset, unless it was released.

#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"

#include <utility>

namespace hypertext {

template <class Handle, bool (*Delete)(Handle)> class OwnedGdi {
public:
    OwnedGdi() = default;
    explicit OwnedGdi(Handle handle) : m_handle(handle) {}
    OwnedGdi(const OwnedGdi&) = delete;
    OwnedGdi& operator=(const OwnedGdi&) = delete;
    OwnedGdi(OwnedGdi&& other) noexcept : m_handle(other.Release()) {}
    OwnedGdi& operator=(OwnedGdi&& other) noexcept {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    ~OwnedGdi() { Reset(); }

    Handle Get() const { return m_handle; }
    explicit operator bool() const { return static_cast<bool>(m_handle); }
    // Hands the object on: the caller now owns it.
    [[nodiscard]] Handle Release() { return std::exchange(m_handle, Handle()); }
    void Reset(Handle handle = Handle()) {
        if (m_handle)
            Delete(m_handle);
        m_handle = handle;
    }

private:
    Handle m_handle;
};

namespace detail {
template <class Handle> bool DeleteGdiObject(Handle handle) {
    return gdi::DeleteObject(handle);
}
} // namespace detail

using OwnedFont = OwnedGdi<gdi::HFONT, detail::DeleteGdiObject<gdi::HFONT>>;
using OwnedBrush = OwnedGdi<gdi::HBRUSH, detail::DeleteGdiObject<gdi::HBRUSH>>;
using OwnedPen = OwnedGdi<gdi::HPEN, detail::DeleteGdiObject<gdi::HPEN>>;
using OwnedDc = OwnedGdi<gdi::HDC, gdi::DeleteDC>;

} // namespace hypertext
