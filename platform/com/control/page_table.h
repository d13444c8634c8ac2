#pragma once
// A property page as data: the dialog's items (what each shows, where it sits, the property it
// edits, its help topic), the order Apply writes them in and the checks Apply makes first. One
// machinery (table_page.h) turns a page table into a page object; the control libraries only write page
// tables.
//
//   constexpr com::PageItem kItems[] = {
//       com::CheckItem(206, "AutoSize", kDispIdAutoSize, 4, com::PageCell(0, 0)),
//       com::NumberItem(248, "WipeSpeed:", kDispIdWipeSpeed, 8, com::PageCell(1, 0)),
//   };
//   constexpr com::DispId kOrder[] = {kDispIdAutoSize, kDispIdWipeSpeed};
//
// Rectangles are dialog units of the page's 8-point "MS Sans Serif".

#include "platform/com/dispids.h"
#include "platform/com/unknown.h"
#include "platform/user/types.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace com {

enum class PageItemKind : uint8_t {
    Label,        // text only
    GroupBox,     // a frame with a caption around other items
    CheckBox,     // a boolean: checked when the value is not 0; writes 1 or 0
    StyleCheck,   // checked when the value is `first`; writes `first` or `second`
    NumberEdit,   // a signed decimal after its label
    TextEdit,     // text in a multi-line edit
    RadioPair,    // two buttons side by side: the item's writes `first`, its partner's `second`
    DropDownList, // a choice by position among strings of the library's table
};

// How a radio pair shows a value.
enum class RadioFill : uint8_t {
    FirstOnFirstValue, // the first button for `first`, its partner for any other value
    EachOnItsValue,    // the first for `first`, the partner for `second`, neither otherwise
};

struct PageItem {
    PageItemKind kind = PageItemKind::Label;
    int id = 0;
    std::string_view label;
    user::RECT rect; // dialog units
    DispId dispid = kDispIdUnknown;
    uint32_t helpContext = 0; // what F1 on the item opens; 0 for no topic of its own
    int partnerId = 0;        // a radio pair's second button
    std::string_view partnerLabel;
    int32_t first = 1; // what a radio pair or a style check writes, as described above
    int32_t second = 2;
    RadioFill fill = RadioFill::FirstOnFirstValue;
    std::span<const int> stringIds; // a drop-down list's entries, in position order
};

// A check Apply makes before it writes anything: the number in the item must lie in
// minimum..maximum, else a system-modal warning with this text and title, and nothing is written.
struct ApplyCheck {
    int itemId = 0;
    int64_t minimum = 0;
    int64_t maximum = 0;
    std::string_view message;
    std::string_view title;
};

// The text of one of the library's strings (titles, list entries); empty when it has none.
using StringLookup = std::string_view (*)(int id);

struct PageTable {
    Iid dispatchIid;    // the interface asked of the first object
    int titleId = 0;    // string ids of the page's title, help file and document string
    int helpFileId = 0; //
    int docStringId = 0;
    StringLookup strings = nullptr;
    user::SIZE size{271, 129}; // dialog units
    std::span<const PageItem> items;
    std::span<const DispId> applyOrder;
    std::span<const ApplyCheck> checks;
};

// Cells of the pages' grid: three columns of 86 units, rows of 11 units.
constexpr int kPageColumnWidth = 86;
constexpr int kPageRowHeight = 11;
constexpr user::RECT PageCell(int column, int row, int rows = 1, int columns = 1) {
    int left = 5 + column * (kPageColumnWidth + 2);
    int top = 4 + row * kPageRowHeight;
    return user::RECT{left, top, left + columns * kPageColumnWidth + (columns - 1) * 2,
                      top + rows * kPageRowHeight - 1};
}
// A cell inside a group box: indented on both sides.
constexpr user::RECT Inset(user::RECT cell) {
    return user::RECT{cell.left + 5, cell.top, cell.right - 5, cell.bottom};
}

// Item builders, so that a page table reads as the table it stands for.
constexpr PageItem CheckItem(int id, std::string_view label, DispId dispid, uint32_t help, user::RECT rect) {
    PageItem item;
    item.kind = PageItemKind::CheckBox;
    item.id = id;
    item.label = label;
    item.dispid = dispid;
    item.helpContext = help;
    item.rect = rect;
    return item;
}
constexpr PageItem StyleCheckItem(int id, std::string_view label, DispId dispid, uint32_t help, int32_t on,
                                  int32_t off, user::RECT rect) {
    PageItem item = CheckItem(id, label, dispid, help, rect);
    item.kind = PageItemKind::StyleCheck;
    item.first = on;
    item.second = off;
    return item;
}
constexpr PageItem NumberItem(int id, std::string_view label, DispId dispid, uint32_t help, user::RECT rect) {
    PageItem item = CheckItem(id, label, dispid, help, rect);
    item.kind = PageItemKind::NumberEdit;
    return item;
}
constexpr PageItem TextItem(int id, DispId dispid, uint32_t help, user::RECT rect) {
    PageItem item = CheckItem(id, {}, dispid, help, rect);
    item.kind = PageItemKind::TextEdit;
    return item;
}
constexpr PageItem RadioPairItem(int id, std::string_view label, int partnerId, std::string_view partnerLabel,
                                 DispId dispid, uint32_t help, int32_t first, int32_t second, user::RECT rect,
                                 RadioFill fill = RadioFill::FirstOnFirstValue) {
    PageItem item = CheckItem(id, label, dispid, help, rect);
    item.kind = PageItemKind::RadioPair;
    item.partnerId = partnerId;
    item.partnerLabel = partnerLabel;
    item.first = first;
    item.second = second;
    item.fill = fill;
    return item;
}
constexpr PageItem ListItem(int id, std::string_view label, DispId dispid, uint32_t help,
                            std::span<const int> stringIds, user::RECT rect) {
    PageItem item = CheckItem(id, label, dispid, help, rect);
    item.kind = PageItemKind::DropDownList;
    item.stringIds = stringIds;
    return item;
}
constexpr PageItem GroupItem(std::string_view label, user::RECT rect) {
    PageItem item;
    item.kind = PageItemKind::GroupBox;
    item.id = -1;
    item.label = label;
    item.rect = rect;
    return item;
}
constexpr PageItem LabelItem(std::string_view label, user::RECT rect) {
    PageItem item = GroupItem(label, rect);
    item.kind = PageItemKind::Label;
    return item;
}

namespace detail {
template <class Part> struct PageItemCount { static constexpr size_t value = 1; };
template <size_t N> struct PageItemCount<std::array<PageItem, N>> { static constexpr size_t value = N; };
} // namespace detail

// Builds a page's item table from single items and groups of them, in order.
template <class... Parts> constexpr auto PageItems(const Parts&... parts) {
    constexpr size_t kCount = (detail::PageItemCount<Parts>::value + ...);
    std::array<PageItem, kCount> items{};
    size_t next = 0;
    auto append = [&](const auto& part) {
        if constexpr (std::is_same_v<std::decay_t<decltype(part)>, PageItem>)
            items[next++] = part;
        else
            for (const PageItem& item : part)
                items[next++] = item;
    };
    (append(parts), ...);
    return items;
}

} // namespace com
