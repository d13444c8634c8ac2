#pragma once
// Handover<Owner, T>: the answer of a call that takes a resource by value. Either the resource was
// taken (and, for a T other than void, a value comes back), or the call refused it: then the
// answer carries the failure code and the resource itself, handed back unchanged. Who holds the
// resource is thereby always in the types: a caller that drops a refusal frees what came back
// through the owner's own destructor.
//
//   base::Handover<imaging::GlobalPtr<imaging::PackedDib>> stored = set.AttachFrameDib(std::move(frame), {});
//   if (!stored)
//       return stored.Error(); // the frame comes back in stored.Returned() and goes with it

#include "platform/base/result.h"

#include <cassert>
#include <optional>
#include <type_traits>
#include <utility>

namespace base {

template <class Owner, class T = void> class [[nodiscard]] Handover {
public:
    // Taken, with the value the call answers.
    Handover(T value) : m_value(std::move(value)) {}
    // Refused: the code and the resource, back to the caller.
    static Handover Refused(Failure failure, Owner returned) {
        return Handover(failure, std::move(returned));
    }

    bool Ok() const { return m_value.has_value(); }
    explicit operator bool() const { return Ok(); }
    // 0 when the resource was taken.
    Code Error() const { return m_code; }
    // The value of a call that took the resource.
    T& Value() & {
        assert(Ok());
        return *m_value;
    }
    T&& Value() && {
        assert(Ok());
        return std::move(*m_value);
    }
    // The resource of a refusal (empty when the call took it).
    Owner& Returned() { return m_returned; }
    // The refusal as a plain result, the returned resource going with this answer.
    Result<void> AsResult() const { return Ok() ? Result<void>() : Result<void>(Failure{m_code}); }

private:
    Handover(Failure failure, Owner returned) : m_code(failure.code), m_returned(std::move(returned)) {
        assert(failure.code != 0);
    }

    std::optional<T> m_value;
    Code m_code = 0;
    Owner m_returned{};
};

template <class Owner> class [[nodiscard]] Handover<Owner, void> {
public:
    // Taken.
    Handover() = default;
    static Handover Refused(Failure failure, Owner returned) {
        return Handover(failure, std::move(returned));
    }

    bool Ok() const { return m_code == 0; }
    explicit operator bool() const { return Ok(); }
    Code Error() const { return m_code; }
    Owner& Returned() { return m_returned; }
    Result<void> AsResult() const { return Ok() ? Result<void>() : Result<void>(Failure{m_code}); }

private:
    Handover(Failure failure, Owner returned) : m_code(failure.code), m_returned(std::move(returned)) {
        assert(failure.code != 0);
    }

    Code m_code = 0;
    Owner m_returned{};
};

} // namespace base
