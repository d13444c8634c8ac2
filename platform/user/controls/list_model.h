#pragma once
// The items of a list box or of a drop-down list: texts with a data word each, kept in the
// order given or sorted without regard to case, and the selected item (-1 for none). Internal to
// the controls.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace user::controls {

struct ListItem {
    std::string text;
    uintptr_t data = 0;
};

// The most items a list takes; adding past it fails as running out of space does.
constexpr size_t kMaxListItems = 1u << 20;

class ListModel {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    bool Valid(int64_t index) const { return index >= 0 && index < Count(); }
    const ListItem& At(int index) const { return m_items[static_cast<size_t>(index)]; }
    ListItem& At(int index) { return m_items[static_cast<size_t>(index)]; }
    int Selection() const { return m_selection; }
    // -1 or a valid index; anything else clears the selection and answers false.
    bool Select(int64_t index) {
        m_selection = Valid(index) ? static_cast<int>(index) : -1;
        return Valid(index) || index == -1;
    }

    // Adds at the end, or in sorted place; answers the index or -1.
    int Add(std::string_view text, bool sorted) {
        if (m_items.size() >= kMaxListItems)
            return -1;
        size_t at = m_items.size();
        if (sorted) {
            at = static_cast<size_t>(std::upper_bound(m_items.begin(), m_items.end(), text,
                                                      [](std::string_view value, const ListItem& item) {
                                                          return Compare(value, item.text) < 0;
                                                      }) -
                                     m_items.begin());
        }
        return Insert(static_cast<int64_t>(at), text);
    }
    // index -1 appends; answers the index or -1.
    int Insert(int64_t index, std::string_view text) {
        if (m_items.size() >= kMaxListItems || index < -1 || index > Count())
            return -1;
        size_t at = index == -1 ? m_items.size() : static_cast<size_t>(index);
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(at), ListItem{std::string(text), 0});
        if (m_selection >= static_cast<int>(at))
            ++m_selection;
        return static_cast<int>(at);
    }
    // Answers the count left, or -1 for an index that is not valid.
    int Delete(int64_t index) {
        if (!Valid(index))
            return -1;
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        if (m_selection == index)
            m_selection = -1;
        else if (m_selection > index)
            --m_selection;
        return Count();
    }
    void Clear() {
        m_items.clear();
        m_selection = -1;
    }
    // The first item after `start` (wrapping; -1 searches from the top) whose text equals `text`
    // (exact) or begins with it, without regard to case; -1 when none.
    int Find(int64_t start, std::string_view text, bool exact) const {
        int count = Count();
        if (count == 0)
            return -1;
        int first = Valid(start) ? static_cast<int>(start) + 1 : 0;
        for (int step = 0; step < count; ++step) {
            int index = (first + step) % count;
            std::string_view item = m_items[static_cast<size_t>(index)].text;
            if (exact ? Compare(item, text) == 0
                      : (item.size() >= text.size() && Compare(item.substr(0, text.size()), text) == 0))
                return index;
        }
        return -1;
    }

    // Without regard to ASCII case, as the lists sort and find.
    static int Compare(std::string_view a, std::string_view b) {
        size_t length = std::min(a.size(), b.size());
        for (size_t i = 0; i < length; ++i) {
            int x = Lower(static_cast<unsigned char>(a[i]));
            int y = Lower(static_cast<unsigned char>(b[i]));
            if (x != y)
                return x < y ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }

private:
    static int Lower(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

    std::vector<ListItem> m_items;
    int m_selection = -1;
};

} // namespace user::controls
