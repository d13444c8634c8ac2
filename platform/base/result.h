#pragma once
// Result<T>: a value or one of the system's failure codes. Codes are either the engines' bare
// codes (1000 upward) or HRESULTs; 0 is success and never stored as a failure.

#include <cassert>
#include <cstdint>
#include <optional>
#include <utility>

namespace base {

using Code = int32_t;

struct Failure {
    Code code;
};

template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Failure failure) : m_code(failure.code) { assert(failure.code != 0); }

    bool Ok() const { return m_value.has_value(); }
    explicit operator bool() const { return Ok(); }
    // 0 when the result holds a value.
    Code Error() const { return m_code; }

    T& Value() & {
        assert(Ok());
        return *m_value;
    }
    const T& Value() const& {
        assert(Ok());
        return *m_value;
    }
    T&& Value() && {
        assert(Ok());
        return std::move(*m_value);
    }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    T& operator*() { return Value(); }
    const T& operator*() const { return Value(); }

private:
    std::optional<T> m_value;
    Code m_code = 0;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : m_code(failure.code) {}

    bool Ok() const { return m_code == 0; }
    explicit operator bool() const { return Ok(); }
    Code Error() const { return m_code; }

private:
    Code m_code = 0;
};

// A bare code as a Result<void>: 0 is success.
inline Result<void> FromCode(Code code) {
    if (code == 0)
        return {};
    return Failure{code};
}

} // namespace base
