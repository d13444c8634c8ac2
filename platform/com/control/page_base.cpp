/*
 * Carries a property page from the frame's calls to its dialog and back. Activate makes a hidden
 * child dialog whose messages return to HandleDialogMessage: WM_INITDIALOG fills the fields,
 * WM_COMMAND marks the page dirty, and Apply has the derived page write them to the object.
 * SetObjects may come before or after Activate, because the fill runs at dialog creation and again
 * whenever objects arrive while a window exists. The window handle, the object and the dirty and
 * filling flags are shared by all these steps.
 */
#include "platform/com/control/page_base.h"

#include "platform/user/controls/message_box.h"
#include "platform/user/controls/standard_controls.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/win_help.h"
#include "platform/user/window.h"

namespace com {
namespace {

// Both ends of each range are included where TranslateAccelerator tests them: 0x0108 still counts
// as a key message, 0x0109 does not.
constexpr user::UINT kFirstKeyMessage = 0x0100;
constexpr user::UINT kLastKeyMessage = 0x0108;
constexpr user::UINT kFirstMouseMessage = 0x0200;
constexpr user::UINT kLastMouseMessage = 0x020A;

} // namespace

// The topic takes the item's whole user-data slot, so an item with a topic cannot keep anything
// else there.
void SetItemHelpContext(user::HWND item, uint32_t context) {
    if (item)
        (void)user::SetWindowLongPtr(item, user::GWLP_USERDATA, context);
}

// 0 answers both for no item and for an item that was never given a topic.
uint32_t ItemHelpContext(user::HWND item) {
    return item ? static_cast<uint32_t>(user::GetWindowLongPtr(item, user::GWLP_USERDATA)) : 0;
}

PageBase::PageBase(Module* module, PageDescription description)
    : m_counted(module ? std::make_unique<ModuleObject>(*module) : nullptr),
      m_description(std::move(description)) {}

PageBase::~PageBase() {
    DestroyDialog();
}

HRESULT PageBase::SetPageSite(IPropertyPageSite* site) {
    m_site = ComPtr<IPropertyPageSite>(site);
    return base::S_OK;
}

HRESULT PageBase::Activate(WindowHandle parent, const Rect& rect, bool modal) {
    (void)modal;
    if (!parent || !user::IsWindow(parent))
        return base::E_INVALIDARG;
    // A repeated Activate replaces the dialog instead of leaving two.
    DestroyDialog();
    user::DialogTemplate content = DialogContent();
    content.title = m_description.title;
    content.size = m_description.size;
    content.units = user::TemplateUnits::DialogUnits;
    content.child = true;
    // Only the corner of the frame's rectangle is used; the size comes from the description, in
    // dialog units.
    content.origin = user::POINT{rect.left, rect.top};
    // The page stays hidden until the frame calls Show, whatever style the derived template asked
    // for.
    content.style &= ~user::WS_VISIBLE;
    // The frame's Tab runs through the page's items as through its own.
    content.exStyle |= user::WS_EX_CONTROLPARENT;
    // The procedure may outlive a call into the page only as long as the window: the window is
    // destroyed before the page goes (DestroyDialog in the destructor).
    user::HWND made = user::CreateDialogIndirect(
        content, parent,
        [this](user::HWND dialog, user::UINT message, user::WPARAM wParam, user::LPARAM lParam) {
            return HandleDialogMessage(dialog, message, wParam, lParam);
        });
    if (!made)
        return base::E_FAIL;
    m_window = made;
    return base::S_OK;
}

HRESULT PageBase::Deactivate() {
    DestroyDialog();
    return base::S_OK;
}

void PageBase::DestroyDialog() {
    // The handle is cleared before the window goes, so messages sent during destruction find no
    // window through Item, and a second call does nothing. The IsWindow test covers a dialog
    // already destroyed along with its parent.
    user::HWND window = std::exchange(m_window, 0);
    if (window && user::IsWindow(window))
        user::DestroyWindow(window);
}

HRESULT PageBase::GetPageInfo(PageInfo* info) {
    if (!info)
        return base::E_POINTER;
    // The rectangle starts at 0,0, so after the mapping its right and bottom are the width and
    // height in pixels; the default page goes in as 0, 0, 271, 129.
    user::RECT size{0, 0, m_description.size.cx, m_description.size.cy};
    user::MapDialogRect(&size);
    info->title = m_description.title;
    info->size = user::SIZE{size.right, size.bottom};
    info->docString = m_description.docString;
    info->helpFile = m_description.helpFile;
    info->helpContext = 0;
    return base::S_OK;
}

HRESULT PageBase::SetObjects(std::span<IUnknown* const> objects) {
    // Only the first object is edited, as the frame shows one control at a time.
    m_object = objects.empty() ? nullptr : ComPtr<IUnknown>(objects.front());
    // Refilling also marks the page clean, so edits not yet applied to the previous object are
    // dropped.
    if (m_window)
        RunFill();
    return base::S_OK;
}

HRESULT PageBase::Show(uint32_t command) {
    if (!m_window)
        return base::E_UNEXPECTED;
    user::ShowWindow(m_window, static_cast<int>(command));
    return base::S_OK;
}

HRESULT PageBase::Move(const Rect& rect) {
    if (!m_window)
        return base::E_UNEXPECTED;
    // The zero width and height are ignored because of SWP_NOSIZE; the other flags leave the
    // stacking order and the activation alone.
    user::SetWindowPos(m_window, 0, rect.left, rect.top, 0, 0,
                       user::SWP_NOSIZE | user::SWP_NOZORDER | user::SWP_NOACTIVATE);
    return base::S_OK;
}

HRESULT PageBase::IsPageDirty() {
    return m_dirty ? base::S_OK : base::S_FALSE;
}

HRESULT PageBase::Apply() {
    if (!m_dirty)
        return base::S_OK;
    if (!m_window || !m_object) {
        // Nothing to write to (no object) or nothing shown to write: the page is done.
        SetDirty(false);
        return base::S_OK;
    }
    // Writing to the object runs its code, which may release the page; this reference keeps the
    // page alive for SetDirty below.
    auto keep = ComPtr<IUnknown>(Unknown());
    HRESULT result = ApplyFields(*m_object);
    // S_FALSE is a success code too, so the test is for S_OK itself: after a partial write the
    // page stays dirty and Apply can be tried again.
    if (result == base::S_OK)
        SetDirty(false);
    return result;
}

HRESULT PageBase::Help(std::string_view helpFolder) {
    (void)helpFolder;
    OpenHelp(FocusedHelpContext());
    return base::S_OK;
}

// S_FALSE hands the message back to the frame; only messages for the page's window or its
// descendants are looked at.
HRESULT PageBase::TranslateAccelerator(const user::MSG& message) {
    if (!m_window || (message.hwnd != m_window && !user::IsChild(m_window, message.hwnd)))
        return base::S_FALSE;
    // F1 is taken before IsDialogMessage gets the chance to consume the key.
    if (message.message == user::WM_KEYDOWN && message.wParam == static_cast<user::WPARAM>(user::VK_F1)) {
        OpenHelp(FocusedHelpContext());
        return base::S_OK;
    }
    bool keyboard = message.message >= kFirstKeyMessage && message.message <= kLastKeyMessage;
    bool mouse = message.message >= kFirstMouseMessage && message.message <= kLastMouseMessage;
    if (!keyboard && !mouse)
        return base::S_FALSE;
    return user::IsDialogMessage(m_window, message) ? base::S_OK : base::S_FALSE;
}

HRESULT PageBase::EditProperty(DispId dispid) {
    (void)dispid;
    return base::E_NOTIMPL;
}

uint32_t PageBase::FocusedHelpContext() const {
    // The focused window may lie inside an item (a list's scroll bar): its item is the child of
    // the page it belongs to.
    user::HWND focus = user::GetFocus();
    // With the focus on a scroll bar inside a list, the first round finds the list as parent and
    // climbs to it; the second finds the page as parent and answers the list's topic. The depth
    // limit ends the walk in any case.
    for (int depth = 0; focus && depth < 64; ++depth) {
        if (user::GetParent(focus) == m_window)
            return ItemHelpContext(focus);
        focus = user::GetParent(focus);
    }
    return 0;
}

user::HWND PageBase::Item(int id) const {
    return m_window ? user::GetDlgItem(m_window, id) : 0;
}

// The site hears of every call that sets dirty, even when the page was dirty already, but of a
// clean state only when it changed. The flag is stored first, so a site that asks IsPageDirty from
// the callback gets the new answer.
void PageBase::SetDirty(bool dirty) {
    bool changed = m_dirty != dirty;
    m_dirty = dirty;
    if (m_site && (changed || dirty))
        (void)m_site->OnStatusChange(dirty ? kPageStatusDirty | kPageStatusValidate : kPageStatusValidate);
}

void PageBase::OpenHelp(uint32_t context) const {
    if (m_description.helpPath.empty())
        return;
    (void)user::WinHelp(m_window, m_description.helpPath, user::HELP_CONTEXT, context);
}

// The S_FALSE given after a refusal is what makes Apply leave the page dirty.
HRESULT PageBase::AnswerPuts(const std::vector<PutFailure>& failures) const {
    if (failures.empty())
        return base::S_OK;
    user::MessageBox(m_window, DescribeFailures(failures), m_description.title,
                     user::MB_OK | user::MB_ICONWARNING);
    return base::S_FALSE;
}

void PageBase::RunFill() {
    // Setting an item's content can send WM_COMMAND just as typing does; the flag keeps those from
    // marking the page dirty.
    m_filling = true;
    Fill(m_object.Get());
    m_filling = false;
    SetDirty(false);
}

bool PageBase::HandleDialogMessage(user::HWND dialog, user::UINT message, user::WPARAM wParam,
                                   user::LPARAM lParam) {
    // The page may be released by what a handler does (a frame closing); it lives to the end.
    auto keep = ComPtr<IUnknown>(Unknown());
    switch (message) {
    case user::WM_INITDIALOG:
        // Activate stores the handle only once creation has returned, but Fill already needs it to
        // reach items through Item.
        m_window = dialog;
        RunFill();
        return true;
    case user::WM_COMMAND: {
        // The low word is the item and the high word its notification: 0x000103E9 is code 1 from
        // item 1001.
        int id = user::LOWORD(wParam);
        int code = user::HIWORD(wParam);
        // OnCommand is asked first, so the derived page sees notifications during a fill as well;
        // only the dirty mark is held back.
        if (OnCommand(id, code) && !m_filling)
            SetDirty(true);
        return true;
    }
    case user::WM_HELP:
        OpenHelp(FocusedHelpContext());
        return true;
    default:
        return OnMessage(message, wParam, lParam);
    }
}

} // namespace com
