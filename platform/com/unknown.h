#pragma once
// The unknown base of every interface, its reference-counting helpers and the smart pointer.
//
// An interface is an abstract class with a static `kIid` and a `Base` alias naming the
// interface it extends (IUnknown's Base is void). Objects implement their interfaces through
// `Object<...>`, which answers QueryInterface for each listed interface and every interface
// it extends, and deletes the object when the last reference goes.

#include "platform/base/guid.h"
#include "platform/base/hresult.h"

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace com {

using base::Guid;
using base::HRESULT;
using Iid = base::Guid;
using Clsid = base::Guid;

class IUnknown {
public:
    using Base = void;
    static constexpr Iid kIid{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

    // On success *object holds a new reference; on failure it is null.
    virtual HRESULT QueryInterface(const Iid& iid, void** object) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

// Owning pointer to an interface: adds a reference when copied, releases when destroyed.
template <class T> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Adds a reference to `pointer`.
    explicit ComPtr(T* pointer) : m_pointer(pointer) {
        if (m_pointer)
            m_pointer->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.m_pointer) {}
    ComPtr(ComPtr&& other) noexcept : m_pointer(std::exchange(other.m_pointer, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ComPtr(const ComPtr<U>& other) : ComPtr(static_cast<T*>(other.Get())) {}
    ~ComPtr() { Reset(); }

    ComPtr& operator=(const ComPtr& other) {
        ComPtr copy(other);
        Swap(copy);
        return *this;
    }
    ComPtr& operator=(ComPtr&& other) noexcept {
        ComPtr moved(std::move(other));
        Swap(moved);
        return *this;
    }
    ComPtr& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    // Takes over a reference the caller already holds (no AddRef).
    static ComPtr Adopt(T* pointer) {
        ComPtr result;
        result.m_pointer = pointer;
        return result;
    }
    // Gives up the reference without releasing it; the caller owns it.
    T* Detach() { return std::exchange(m_pointer, nullptr); }

    void Reset() {
        if (T* old = std::exchange(m_pointer, nullptr))
            old->Release();
    }
    void Swap(ComPtr& other) noexcept { std::swap(m_pointer, other.m_pointer); }

    T* Get() const { return m_pointer; }
    T* operator->() const { return m_pointer; }
    T& operator*() const { return *m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }

    // Releases what is held and gives the address for an out parameter.
    void** ReleaseAndGetAddress() {
        Reset();
        return reinterpret_cast<void**>(&m_pointer);
    }

    // QueryInterface for U; empty when the object does not answer it.
    template <class U> ComPtr<U> As() const {
        ComPtr<U> result;
        if (m_pointer)
            (void)m_pointer->QueryInterface(U::kIid, result.ReleaseAndGetAddress());
        return result;
    }

    friend bool operator==(const ComPtr& left, const ComPtr& right) {
        return left.m_pointer == right.m_pointer;
    }

private:
    T* m_pointer = nullptr;
};

// QueryInterface for U on any interface pointer.
template <class U, class T> ComPtr<U> QueryAs(T* pointer) {
    ComPtr<U> result;
    if (pointer)
        (void)pointer->QueryInterface(U::kIid, result.ReleaseAndGetAddress());
    return result;
}

namespace detail {

template <class I> bool Extends(const Iid& iid) {
    if (iid == I::kIid)
        return true;
    if constexpr (!std::is_void_v<typename I::Base>)
        return Extends<typename I::Base>(iid);
    else
        return false;
}

} // namespace detail

// Reference-counted implementation of one or more interfaces. The first interface stands for
// IUnknown. Derived classes may answer further interfaces with QueryExtraInterface. Created
// with MakeObject; destroyed by the last Release.
template <class First, class... Rest> class Object : public First, public Rest... {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HRESULT QueryInterface(const Iid& iid, void** object) override {
        if (!object)
            return base::E_POINTER;
        *object = nullptr;
        void* found = nullptr;
        if (detail::Extends<First>(iid) || iid == IUnknown::kIid)
            found = static_cast<First*>(this);
        else
            found = FindAmong<Rest...>(iid);
        if (!found)
            found = QueryExtraInterface(iid);
        if (!found)
            return base::E_NOINTERFACE;
        *object = found;
        AddRef();
        return base::S_OK;
    }
    uint32_t AddRef() override { return m_references.fetch_add(1, std::memory_order_relaxed) + 1; }
    uint32_t Release() override {
        uint32_t left = m_references.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    }

    IUnknown* Unknown() { return static_cast<First*>(this); }

protected:
    Object() = default;
    virtual ~Object() = default;
    // A further interface the class answers (as a pointer of that interface type), or null.
    // No reference is added here; QueryInterface adds it.
    virtual void* QueryExtraInterface(const Iid&) { return nullptr; }

private:
    template <class... Is> void* FindAmong(const Iid& iid) {
        void* found = nullptr;
        ((found == nullptr && detail::Extends<Is>(iid) ? (found = static_cast<Is*>(this), 0) : 0), ...);
        return found;
    }

    std::atomic<uint32_t> m_references{0};
};

// Creates a reference-counted object; the returned pointer holds the first reference.
template <class T, class... Args> ComPtr<T> MakeObject(Args&&... args) {
    return ComPtr<T>(new T(std::forward<Args>(args)...));
}

// Fills an out parameter: *out receives `object` with a new reference. E_FAIL (and a null
// *out) when `object` is empty.
template <class I> HRESULT Hand(const ComPtr<I>& object, I** out) {
    if (!out)
        return base::E_POINTER;
    *out = object.Get();
    if (*out)
        (*out)->AddRef();
    return object ? base::S_OK : base::E_FAIL;
}

} // namespace com
