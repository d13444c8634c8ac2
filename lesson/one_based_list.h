#pragma once
// A program-wide array indexed from 1, resized with its contents kept, as RCChain and
// VideoEventList are. The builders may grow it one element past its limit (the element that
// trips the limit, left without data), never further. Indexes that come from data or from a
// control are checked: an index outside 1..Count() is an error, not an access.

#include "platform/base/hresult.h"
#include "platform/base/result.h"

#include <cstdint>
#include <vector>

namespace lesson {

template <class T, int Limit> class OneBasedList {
public:
    static constexpr int kLimit = Limit;

    int Count() const { return static_cast<int>(m_elements.size()); }
    bool Empty() const { return m_elements.empty(); }

    // Keeps elements 1..min(old, count); new elements are default records. DISP_E_BADINDEX
    // for a count below 0 or above Limit + 1.
    [[nodiscard]] base::Result<void> Resize(int64_t count) {
        if (count < 0 || count > Limit + 1)
            return base::Failure{base::DISP_E_BADINDEX};
        m_elements.resize(static_cast<size_t>(count));
        return {};
    }

    // DISP_E_BADINDEX outside 1..Count().
    [[nodiscard]] base::Result<T*> Element(int64_t index) {
        if (index < 1 || index > Count())
            return base::Failure{base::DISP_E_BADINDEX};
        return &m_elements[static_cast<size_t>(index - 1)];
    }
    [[nodiscard]] base::Result<const T*> Element(int64_t index) const {
        if (index < 1 || index > Count())
            return base::Failure{base::DISP_E_BADINDEX};
        return &m_elements[static_cast<size_t>(index - 1)];
    }

private:
    std::vector<T> m_elements;
};

} // namespace lesson
