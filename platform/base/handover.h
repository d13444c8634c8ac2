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

#include <concepts>
#include <type_traits>
#include <utility>

namespace base {

template <class Owner, class T = void> class [[nodiscard]] Handover {
public:
    // Taken: no arguments for a void answer, else the value the call answers. A refusal is made
    // only by Refused, which cannot leave the resource behind.
    template <class... Args>
    requires std::constructible_from<Result<T>, Args &&...> &&
        (!std::same_as<std::remove_cvref_t<Args>, Failure> && ...) Handover(Args&&... taken)
        : m_answer(std::forward<Args>(taken)...) {}
    // Refused: the code and the resource, back to the caller.
    static Handover Refused(Failure failure, Owner returned) {
        return Handover(RefusalTag{}, failure, std::move(returned));
    }

    bool Ok() const { return m_answer.Ok(); }
    explicit operator bool() const { return Ok(); }
    // 0 when the resource was taken.
    Code Error() const { return m_answer.Error(); }
    // The value of a call that took the resource.
    decltype(auto) Value() & requires(!std::is_void_v<T>) { return m_answer.Value(); }
    decltype(auto) Value() && requires(!std::is_void_v<T>) { return std::move(m_answer).Value(); }
    // The resource of a refusal (empty when the call took it).
    Owner& Returned() { return m_returned; }
    // The refusal as a plain result, the returned resource going with this answer.
    Result<void> AsResult() const { return FromCode(Error()); }

private:
    struct RefusalTag {};
    Handover(RefusalTag, Failure failure, Owner returned)
        : m_answer(failure), m_returned(std::move(returned)) {}

    Result<T> m_answer;
    Owner m_returned{};
};

} // namespace base
