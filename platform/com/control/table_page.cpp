/*
 * Builds a property page from a table: dialog items from its rows, property values read into them,
 * and the fields' values written back. Fill clears the fields, stores the object's dispatch
 * interface in m_dispatch and reads each property by DISPID; ApplyFields writes through that same
 * pointer, so nothing is written before Fill has found one. The m_known flags tie the steps
 * together: Fill sets one when a property was read, OnCommand when the user changes the field, and
 * ApplyFields skips items without it. Show and NumericValue are counterparts, so a change to how
 * one maps an item kind to numbers needs the same change in the other.
 */
#include "platform/com/control/table_page.h"

#include "platform/com/control/page_values.h"
#include "platform/user/controls/message_box.h"
#include "platform/user/controls/standard_controls.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

namespace com {
namespace {

using user::DialogItem;
using user::DialogItemKind;
using user::MakeDialogItem;
using user::RECT;

// Labels and group boxes share this one id, which works because nothing here looks them up again
// by id.
constexpr int kStaticId = 0xFFFF;
// A number field's box, at the right end of its cell.
constexpr int kNumberFieldWidth = 30;
// A drop-down list's label line above its field.
constexpr int kListLabelHeight = 10;

// Separates items bound to a DISPID from pure decoration. Fill, ItemFor and OnCommand all filter
// through it, so a new decorative kind must be added here, or it would be read and written as a
// property.
bool HasProperty(const PageItem& item) {
    return item.kind != PageItemKind::Label && item.kind != PageItemKind::GroupBox;
}

// The dialog items one table item becomes, in tab order.
void AddItems(const PageItem& item, const PageTable& table, std::vector<DialogItem>& out) {
    const RECT& r = item.rect;
    switch (item.kind) {
    case PageItemKind::Label:
        out.push_back(MakeDialogItem(DialogItemKind::Static, kStaticId, std::string(item.label), r));
        break;
    case PageItemKind::GroupBox:
        out.push_back(MakeDialogItem(DialogItemKind::GroupBox, kStaticId, std::string(item.label), r));
        break;
    case PageItemKind::CheckBox:
    case PageItemKind::StyleCheck:
        out.push_back(
            MakeDialogItem(DialogItemKind::CheckBox, item.id, std::string(item.label), r, user::WS_GROUP));
        break;
    case PageItemKind::NumberEdit: {
        // The field takes the right end of the cell and the label the rest, with a gap of 2. A
        // cell of left 10, top 20, right 110, bottom 30 gives a field from 80 to 110, 20 to 31,
        // and a label from 10 to 78, 21 to 30.
        RECT field{r.right - kNumberFieldWidth, r.top, r.right, r.bottom + 1};
        // The label goes in directly before its field: in a dialog, a static's mnemonic moves the
        // focus to the next control that can take it.
        out.push_back(MakeDialogItem(DialogItemKind::Static, kStaticId, std::string(item.label),
                                     RECT{r.left, r.top + 1, field.left - 2, r.bottom}, user::WS_GROUP));
        out.push_back(MakeDialogItem(DialogItemKind::Edit, item.id, "", field, user::WS_GROUP));
        break;
    }
    case PageItemKind::TextEdit:
        out.push_back(MakeDialogItem(DialogItemKind::MultiLineEdit, item.id, "", r, user::WS_GROUP));
        break;
    case PageItemKind::RadioPair: {
        // Splits the cell in the middle, leaving 1 unit between the buttons: left 10 and right 110
        // give half = 60, so the first button spans 10 to 59 and the second 60 to 110.
        int half = r.left + r.Width() / 2;
        out.push_back(MakeDialogItem(DialogItemKind::RadioButton, item.id, std::string(item.label),
                                     RECT{r.left, r.top, half - 1, r.bottom},
                                     user::WS_GROUP | user::WS_TABSTOP));
        // No WS_GROUP is passed here, so the second button stays in the group that the first one
        // opens and the arrow keys move between the two. A group flag would split the pair.
        out.push_back(MakeDialogItem(DialogItemKind::RadioButton, item.partnerId,
                                     std::string(item.partnerLabel), RECT{half, r.top, r.right, r.bottom}));
        break;
    }
    case PageItemKind::DropDownList:
        out.push_back(MakeDialogItem(DialogItemKind::Static, kStaticId, std::string(item.label),
                                     RECT{r.left, r.top, r.right, r.top + kListLabelHeight - 1},
                                     user::WS_GROUP));
        // The field starts below the label line: for a cell from top 20 to bottom 32 the label
        // covers 20 to 29 and the field 30 to 33.
        out.push_back(MakeDialogItem(DialogItemKind::DropDownList, item.id, "",
                                     RECT{r.left, r.top + kListLabelHeight, r.right, r.bottom + 1},
                                     user::WS_GROUP));
        break;
    }
    (void)table;
}

} // namespace

// QueryInterface hands out a counted reference, so the pointer is adopted rather than counted
// again; a second count would keep the object alive for good. A null object, a failed query and a
// null answer all give an empty pointer, which callers treat as having no properties.
ComPtr<IDispatch> DispatchInterfaceOf(IUnknown* object, const Iid& iid) {
    if (!object)
        return nullptr;
    void* found = nullptr;
    if (base::Failed(object->QueryInterface(iid, &found)) || !found)
        return nullptr;
    // Every interface this is asked for extends IDispatch, so its pointer is one.
    return ComPtr<IDispatch>::Adopt(static_cast<IDispatch*>(found));
}

PageDescription DescribeTablePage(const PageTable& table, std::string helpPath) {
    // A table may come without a string function; its title, doc string and help file are then
    // empty.
    auto text = [&table](int id) { return table.strings ? std::string(table.strings(id)) : std::string(); };
    PageDescription description;
    description.title = text(table.titleId);
    description.size = table.size;
    description.docString = text(table.docStringId);
    description.helpFile = text(table.helpFileId);
    description.helpPath = std::move(helpPath);
    return description;
}

// The base is built before m_table is set, so the description is made from the parameter. m_known
// gets one false entry per table item, decoration included, so that an item's table index serves
// directly as its flag index.
TablePage::TablePage(Module* module, const PageTable& table, std::string helpPath)
    : PageBase(module, DescribeTablePage(table, std::move(helpPath))), m_table(table),
      m_known(table.items.size()) {}

user::DialogTemplate TablePage::DialogContent() {
    user::DialogTemplate content;
    for (const PageItem& item : m_table.items)
        AddItems(item, m_table, content.items);
    return content;
}

// Works by pointer distance, so `item` must be a reference into m_table.items itself. A copy of an
// item would give a meaningless index into m_known.
size_t TablePage::IndexOf(const PageItem& item) const {
    return static_cast<size_t>(&item - m_table.items.data());
}

// The first item in table order wins if two share a DISPID. Decorative items are skipped, so
// whatever their dispid field holds cannot match.
const PageItem* TablePage::ItemFor(DispId dispid) const {
    for (const PageItem& item : m_table.items)
        if (HasProperty(item) && item.dispid == dispid)
            return &item;
    return nullptr;
}

// Puts the field in its "no value" state. For a radio pair and a list this state is one that
// NumericValue reports as nullopt; an unchecked box or empty text still reads as a value, so there
// m_known alone keeps it from being written.
void TablePage::Clear(const PageItem& item) {
    user::HWND dialog = Window();
    switch (item.kind) {
    case PageItemKind::CheckBox:
    case PageItemKind::StyleCheck:
        user::CheckDlgButton(dialog, item.id, user::BST_UNCHECKED);
        break;
    case PageItemKind::NumberEdit:
    case PageItemKind::TextEdit:
        user::SetDlgItemText(dialog, item.id, "");
        break;
    case PageItemKind::RadioPair:
        user::CheckDlgButton(dialog, item.id, user::BST_UNCHECKED);
        user::CheckDlgButton(dialog, item.partnerId, user::BST_UNCHECKED);
        break;
    case PageItemKind::DropDownList:
        // An index of -1 removes the selection; 0 would select the first entry.
        user::SendDlgItemMessage(dialog, item.id, user::CB_SETCURSEL, static_cast<user::WPARAM>(-1), 0);
        break;
    default:
        break;
    }
}

void TablePage::Show(const PageItem& item, int32_t value) {
    user::HWND dialog = Window();
    switch (item.kind) {
    case PageItemKind::CheckBox:
        user::CheckDlgButton(dialog, item.id, value != 0 ? user::BST_CHECKED : user::BST_UNCHECKED);
        break;
    case PageItemKind::StyleCheck:
        user::CheckDlgButton(dialog, item.id, value == item.first ? user::BST_CHECKED : user::BST_UNCHECKED);
        break;
    case PageItemKind::NumberEdit:
        user::SetDlgItemText(dialog, item.id, std::to_string(value));
        break;
    case PageItemKind::RadioPair: {
        // With FirstOnFirstValue any value other than item.first checks the second button.
        // Otherwise each button needs its own value: with first 0 and second 1, a value of 2
        // checks neither, NumericValue then returns nullopt, and Apply leaves the property at 2.
        bool first = value == item.first;
        bool second = item.fill == RadioFill::FirstOnFirstValue ? !first : value == item.second;
        user::CheckDlgButton(dialog, item.id, first ? user::BST_CHECKED : user::BST_UNCHECKED);
        user::CheckDlgButton(dialog, item.partnerId, second ? user::BST_CHECKED : user::BST_UNCHECKED);
        break;
    }
    case PageItemKind::DropDownList: {
        // A value with no entry selects nothing, so Apply leaves it as it is.
        auto count = user::SendDlgItemMessage(dialog, item.id, user::CB_GETCOUNT, 0, 0);
        // Valid indexes run from 0 to count - 1: in a list of three entries 2 is selected, while 3
        // or a negative value becomes -1.
        bool listed = value >= 0 && value < count;
        user::SendDlgItemMessage(dialog, item.id, user::CB_SETCURSEL,
                                 static_cast<user::WPARAM>(listed ? value : -1), 0);
        break;
    }
    default:
        break;
    }
}

// Works in two passes: the first resets every field and flag, the second reads the properties. An
// object that lacks the interface, or a property that fails to read, thus leaves an empty field
// instead of a value from an earlier object.
void TablePage::Fill(IUnknown* object) {
    user::HWND dialog = Window();
    for (const PageItem& item : m_table.items) {
        if (!HasProperty(item))
            continue;
        SetItemHelpContext(user::GetDlgItem(dialog, item.id), item.helpContext);
        if (item.kind == PageItemKind::RadioPair)
            SetItemHelpContext(user::GetDlgItem(dialog, item.partnerId), item.helpContext);
        // Entries are added only while the list is empty, so filling the page again does not
        // double them. Their order matters: the position of an entry is the property value it
        // stands for.
        if (item.kind == PageItemKind::DropDownList &&
            user::SendDlgItemMessage(dialog, item.id, user::CB_GETCOUNT, 0, 0) == 0) {
            for (int id : item.stringIds) {
                std::string entry = m_table.strings ? std::string(m_table.strings(id)) : std::string();
                user::SendDlgItemMessage(dialog, item.id, user::CB_ADDSTRING, 0,
                                         reinterpret_cast<user::LPARAM>(entry.c_str()));
            }
        }
        Clear(item);
        // Reset after Clear, so that only a successful read below or a later change by the user
        // marks the field as one to write.
        m_known[IndexOf(item)] = false;
    }
    // Replaces the pointer kept from an earlier Fill, even when the new object does not answer the
    // interface; ApplyFields then has no old object left to write to.
    m_dispatch = DispatchInterfaceOf(object, m_table.dispatchIid);
    if (!m_dispatch)
        return;
    for (const PageItem& item : m_table.items) {
        if (!HasProperty(item))
            continue;
        // A failed read, like a failed conversion below, skips just this item: its field stays
        // cleared and its flag false.
        auto value = GetProperty(*m_dispatch, item.dispid);
        if (!value)
            continue;
        if (item.kind == PageItemKind::TextEdit) {
            auto text = value->ToString();
            if (!text)
                continue;
            user::SetDlgItemText(dialog, item.id, *text);
        } else {
            auto number = value->Type() == VariantType::Bool ? base::Result<int32_t>(value->AsBoolValue())
                                                             : value->ToI4();
            if (!number)
                continue;
            Show(item, *number);
        }
        m_known[IndexOf(item)] = true;
    }
}

// Answers whether the notification is a change to a property. Either button of a radio pair leads
// to the same item. The first match ends the search, and other notifications from that control,
// such as a focus change, answer false.
bool TablePage::OnCommand(int id, int code) {
    for (const PageItem& item : m_table.items) {
        if (!HasProperty(item) ||
            (item.id != id && !(item.kind == PageItemKind::RadioPair && item.partnerId == id)))
            continue;
        bool change = false;
        switch (item.kind) {
        case PageItemKind::CheckBox:
        case PageItemKind::StyleCheck:
        case PageItemKind::RadioPair:
            change = code == user::BN_CLICKED;
            break;
        case PageItemKind::NumberEdit:
        case PageItemKind::TextEdit:
            change = code == user::EN_CHANGE;
            break;
        case PageItemKind::DropDownList:
            change = code == user::CBN_SELCHANGE;
            break;
        default:
            break;
        }
        // While the page is being filled, notifications come from its own writes to the fields and
        // do not count as edits by the user.
        if (change && !Filling())
            m_known[IndexOf(item)] = true;
        return change;
    }
    return false;
}

// Returns 64 bits so that a typed number too large for the property, such as 3000000000 for a
// 32-bit one, reaches ValueForPut whole.
std::optional<int64_t> TablePage::NumericValue(const PageItem& item) const {
    user::HWND dialog = Window();
    switch (item.kind) {
    case PageItemKind::CheckBox:
        return user::IsDlgButtonChecked(dialog, item.id) == user::BST_CHECKED ? 1 : 0;
    case PageItemKind::StyleCheck:
        return user::IsDlgButtonChecked(dialog, item.id) == user::BST_CHECKED ? item.first : item.second;
    case PageItemKind::NumberEdit:
        return NumberFieldValue(user::GetDlgItemText(dialog, item.id));
    case PageItemKind::RadioPair:
        if (user::IsDlgButtonChecked(dialog, item.id) == user::BST_CHECKED)
            return item.first;
        if (user::IsDlgButtonChecked(dialog, item.partnerId) == user::BST_CHECKED)
            return item.second;
        return std::nullopt;
    case PageItemKind::DropDownList: {
        // The list answers a negative index when nothing is selected. An index of 0 is a real
        // value, so the test must not treat it as none.
        auto selected = user::SendDlgItemMessage(dialog, item.id, user::CB_GETCURSEL, 0, 0);
        return selected < 0 ? std::nullopt : std::optional<int64_t>(selected);
    }
    default:
        return std::nullopt;
    }
}

// Stops at the first refused check, so the user sees one message at a time. Both bounds are
// inclusive: with minimum 1 and maximum 100, 100 passes and 101 is refused.
bool TablePage::RunChecks() {
    for (const ApplyCheck& check : m_table.checks) {
        // The whole number typed counts: a value is never narrowed before it is judged.
        int64_t value = NumberFieldValue(user::GetDlgItemText(Window(), check.itemId));
        if (value >= check.minimum && value <= check.maximum)
            continue;
        user::MessageBox(Window(), std::string(check.message), std::string(check.title),
                         user::MB_OK | user::MB_ICONWARNING | user::MB_SYSTEMMODAL);
        return false;
    }
    return true;
}

HRESULT TablePage::ApplyFields(IUnknown& object) {
    (void)object;
    if (!m_dispatch)
        return base::S_OK; // an object without the interface: nothing to write
    // All checks run before the first put, so a refused value leaves the object entirely
    // unchanged.
    if (!RunChecks())
        return base::S_FALSE;
    std::vector<PutFailure> failures;
    // Writes follow applyOrder, not the order on screen, for properties whose puts depend on one
    // another. An item whose DISPID is not listed there is shown but not written.
    for (DispId dispid : m_table.applyOrder) {
        const PageItem* item = ItemFor(dispid);
        // Skipping unknown items keeps the empty text or unchecked box of an unread property from
        // overwriting its real value.
        if (!item || !m_known[IndexOf(*item)])
            continue;
        Variant value;
        if (item->kind == PageItemKind::TextEdit) {
            value = Variant::FromString(user::GetDlgItemText(Window(), item->id));
        } else {
            std::optional<int64_t> number = NumericValue(*item);
            if (!number)
                continue;
            value = ValueForPut(*m_dispatch, dispid, *number);
        }
        // A refused put is collected and the loop goes on, so the remaining properties are still
        // written and AnswerPuts gets all failures together.
        if (auto failure = PutValue(*m_dispatch, dispid, value))
            failures.push_back(std::move(*failure));
    }
    return AnswerPuts(failures);
}

// Needs the page's window, since it moves the focus to the field. For a radio pair the focus goes
// to the partner if that is the checked button, otherwise to the first.
HRESULT TablePage::EditProperty(DispId dispid) {
    const PageItem* item = ItemFor(dispid);
    if (!item || !Window())
        return base::E_INVALIDARG;
    user::HWND field = Item(item->id);
    if (item->kind == PageItemKind::RadioPair && user::IsDlgButtonChecked(Window(), item->partnerId))
        field = Item(item->partnerId);
    if (!field)
        return base::E_INVALIDARG;
    user::SetFocus(field);
    return base::S_OK;
}

base::Result<ComPtr<IUnknown>> CreateTablePage(Module& module, const PageTable& table, std::string helpPath) {
    return MakePageObject<TablePage>(&module, table, std::move(helpPath));
}

} // namespace com
