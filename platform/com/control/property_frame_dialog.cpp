// The runtime's property frame: a modal dialog with a tab strip of the pages, the shown page in
// the strip's panel, and OK, Cancel and Apply below. Each page gets a site of its own that tells
// the frame when the page's state changed, so Apply is enabled exactly while a page is dirty.

#include "platform/com/control/page_source.h"
#include "platform/com/control/property_frame.h"
#include "platform/user/controls/dialog.h"
#include "platform/user/controls/standard_controls.h"
#include "platform/user/message_loop.h"
#include "platform/user/window.h"

#include <algorithm>

namespace com {
namespace {

using namespace user;

// WM_COMMAND and WM_NOTIFY are told apart by these ids, so they must differ from each other and
// from IDOK and IDCANCEL.
constexpr int kTabsId = 0x3020;
constexpr int kApplyId = 0x3021;
constexpr int kMargin = 7;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
// Room for the tab row until the strip can say how high it is.
constexpr int kTabRowGuess = 24;

// FrameSite needs only a pointer here; OnStatusChange is defined below, once the class is
// complete.
class PropertyFrame;

// The site of one page.
class FrameSite final : public Object<IPropertyPageSite> {
public:
    explicit FrameSite(PropertyFrame& frame) : m_frame(&frame) {}
    // The frame is done: later calls of the page reach nothing.
    void Detach() { m_frame = nullptr; }

    HRESULT OnStatusChange(uint32_t flags) override;
    HRESULT GetLocaleID(uint32_t* locale) override {
        if (!locale)
            return base::E_POINTER;
        *locale = 0x0409;
        return base::S_OK;
    }
    HRESULT GetPageContainer(IUnknown** container) override {
        // The out pointer is cleared even though the call fails, so the caller is not left with a
        // stale one.
        if (container)
            *container = nullptr;
        return base::E_NOTIMPL;
    }
    HRESULT TranslateAccelerator(const MSG& message) override {
        (void)message;
        // S_FALSE tells the page that the frame did not use the key.
        return base::S_FALSE;
    }

private:
    // Not owned. The page holds a reference to the site and may keep it longer than the frame
    // lives, hence Detach.
    PropertyFrame* m_frame;
};

struct FramePage {
    ComPtr<IPropertyPage> page;
    ComPtr<FrameSite> site;
    PageInfo info;
    // Zero before activation, after deactivation and when Activate failed; the apply and dirty
    // checks skip such a page.
    HWND window = 0; // once activated
};

// One showing of the frame. Run makes the pages, then blocks in the modal dialog while Handle
// answers its messages, then releases the pages. Pages are activated when first selected, so one
// the user never opened has no window and is never written.
class PropertyFrame {
public:
    explicit PropertyFrame(const PropertyFrameRequest& request)
        : m_request(request), m_source(request.pageLibrary) {}
    ~PropertyFrame() { ReleasePages(); }
    PropertyFrame(const PropertyFrame&) = delete;
    PropertyFrame& operator=(const PropertyFrame&) = delete;

    HRESULT Run();
    void UpdateApply();

private:
    HRESULT MakePages();
    DialogTemplate Template() const;
    bool Handle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void Layout();
    void Select(size_t index);
    // Writes every dirty page; false when a page refused (it is shown then).
    bool ApplyPages();
    void DeactivatePages();
    void ReleasePages();

    // A reference, not a copy: the request must outlive the frame.
    const PropertyFrameRequest& m_request;
    // Declared before m_pages so that it is destroyed after them, since the source must outlive
    // the pages it made.
    PageSource m_source;
    std::vector<FramePage> m_pages;
    SIZE m_pageSize;
    HWND m_dialog = 0;
    RECT m_pageArea;
    size_t m_current = 0;
};

// The flags do not matter, because UpdateApply asks the pages again whatever the change was.
HRESULT FrameSite::OnStatusChange(uint32_t flags) {
    (void)flags;
    if (m_frame)
        m_frame->UpdateApply();
    return base::S_OK;
}

// A page that cannot be made or set up is left out, and the call fails only when none remains.
// Among creation errors the first that is not REGDB_E_CLASSNOTREG wins: "not registered" followed
// by E_NOINTERFACE answers E_NOINTERFACE.
HRESULT PropertyFrame::MakePages() {
    HRESULT firstFailure = base::REGDB_E_CLASSNOTREG;
    // Borrowed pointers; the request holds the references.
    std::vector<IUnknown*> objects;
    for (const ComPtr<IUnknown>& object : m_request.objects)
        objects.push_back(object.Get());
    for (const Clsid& clsid : m_request.pages) {
        auto page = m_source.Create(clsid);
        if (!page) {
            if (m_pages.empty() && firstFailure == base::REGDB_E_CLASSNOTREG)
                firstFailure = page.Error();
            continue;
        }
        FramePage entry;
        entry.page = *page;
        entry.site = MakeObject<FrameSite>(*this);
        // The site goes first, so the page may already report changes while it receives its
        // objects; UpdateApply ignores them as there is no dialog yet.
        if (base::Failed(entry.page->SetPageSite(entry.site.Get())) ||
            base::Failed(entry.page->SetObjects(objects)) ||
            base::Failed(entry.page->GetPageInfo(&entry.info))) {
            (void)entry.page->SetPageSite(nullptr);
            continue;
        }
        // Width and height grow separately: pages of 300x200 and 250x240 give an area of 300x240.
        m_pageSize.cx = std::max(m_pageSize.cx, entry.info.size.cx);
        m_pageSize.cy = std::max(m_pageSize.cy, entry.info.size.cy);
        m_pages.push_back(std::move(entry));
    }
    return m_pages.empty() ? firstFailure : base::S_OK;
}

// A provisional layout: the three buttons share one rectangle until Layout places them, once the
// strip exists and can be measured.
DialogTemplate PropertyFrame::Template() const {
    int stripWidth = m_pageSize.cx + 8;
    int stripHeight = m_pageSize.cy + 8 + kTabRowGuess;
    int buttonsTop = kMargin + stripHeight + kMargin;
    DialogTemplate frame;
    frame.title = m_request.caption + " Properties";
    frame.units = TemplateUnits::Pixels;
    frame.size = SIZE{stripWidth + 2 * kMargin, buttonsTop + kButtonHeight + kMargin};
    frame.items.push_back(
        MakeDialogItem(DialogItemKind::TabStrip, kTabsId, "",
                       RECT{kMargin, kMargin, kMargin + stripWidth, kMargin + stripHeight}));
    RECT button{0, buttonsTop, kButtonWidth, buttonsTop + kButtonHeight};
    frame.items.push_back(MakeDialogItem(DialogItemKind::DefaultPushButton, IDOK, "OK", button));
    frame.items.push_back(MakeDialogItem(DialogItemKind::PushButton, IDCANCEL, "Cancel", button));
    frame.items.push_back(MakeDialogItem(DialogItemKind::PushButton, kApplyId, "Apply", button, WS_DISABLED));
    return frame;
}

// Puts the strip round the page area, the buttons below it at the right, and the frame round
// both, centred where it was.
void PropertyFrame::Layout() {
    HWND tabs = GetDlgItem(m_dialog, kTabsId);
    RECT strip{kMargin, kMargin, kMargin + m_pageSize.cx, kMargin + m_pageSize.cy};
    // TCM_ADJUSTRECT with 1 grows a page area to the strip around it, which pushes the left and
    // top edges outwards; the next line keeps the size and moves the strip back to the margin. The
    // later call with 0 goes the other way, from strip to page area.
    SendMessage(tabs, TCM_ADJUSTRECT, 1, reinterpret_cast<LPARAM>(&strip));
    strip = RECT{kMargin, kMargin, kMargin + strip.Width(), kMargin + strip.Height()};
    MoveWindow(tabs, strip.left, strip.top, strip.Width(), strip.Height(), true);
    m_pageArea = strip;
    SendMessage(tabs, TCM_ADJUSTRECT, 0, reinterpret_cast<LPARAM>(&m_pageArea));

    int top = strip.bottom + kMargin;
    int right = strip.right;
    // Placed from the right edge leftwards, so they read OK, Cancel, Apply. With the edge at 415,
    // Apply starts at 340, Cancel at 259 and OK at 178.
    for (int id : {kApplyId, IDCANCEL, IDOK}) {
        MoveWindow(GetDlgItem(m_dialog, id), right - kButtonWidth, top, kButtonWidth, kButtonHeight, true);
        right -= kButtonWidth + kButtonGap;
    }
    RECT old;
    GetWindowRect(m_dialog, &old);
    int width = strip.right + kMargin;
    int height = top + kButtonHeight + kMargin;
    SetWindowPos(m_dialog, 0, old.left + (old.Width() - width) / 2, old.top + (old.Height() - height) / 2,
                 width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void PropertyFrame::Select(size_t index) {
    if (index >= m_pages.size())
        return;
    // m_current is a valid index here, since it starts at 0 and changes only after the check
    // above.
    if (index != m_current && m_pages[m_current].window)
        (void)m_pages[m_current].page->Show(SW_HIDE);
    m_current = index;
    FramePage& entry = m_pages[index];
    if (!entry.window) {
        // Activate does not answer the window it creates, so the page's window is found as the
        // child that was not there before.
        std::vector<HWND> before = GetChildWindows(m_dialog);
        Rect area{m_pageArea.left, m_pageArea.top, m_pageArea.right, m_pageArea.bottom};
        // On failure the window stays 0, so selecting the tab again makes another attempt.
        if (base::Failed(entry.page->Activate(m_dialog, area, true)))
            return;
        for (HWND child : GetChildWindows(m_dialog))
            if (std::find(before.begin(), before.end(), child) == before.end())
                entry.window = child;
        // The page's items come right after the tab strip in the frame's tab order, which runs
        // from the bottom of the z-order up: the page goes just above the strip.
        if (entry.window)
            SetWindowPos(entry.window, GetDlgItem(m_dialog, IDOK), 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    (void)entry.page->Show(SW_SHOW);
    // Needed when ApplyPages selects a page; after a click the tab is already the current one.
    SendDlgItemMessage(m_dialog, kTabsId, TCM_SETCURSEL, index, 0);
}

void PropertyFrame::UpdateApply() {
    // Pages can report changes before the dialog exists and after it is destroyed.
    if (!m_dialog)
        return;
    bool dirty = std::any_of(m_pages.begin(), m_pages.end(), [](const FramePage& entry) {
        // S_OK means dirty and S_FALSE clean; both are success codes, so a test for failure would
        // not tell them apart.
        return entry.window && entry.page->IsPageDirty() == base::S_OK;
    });
    EnableWindow(GetDlgItem(m_dialog, kApplyId), dirty);
}

// Writes in tab order and stops at the first refusal, without undoing earlier pages. If pages 0, 1
// and 2 are dirty and 1 refuses, 0 is written, 1 is shown and 2 stays unwritten.
bool PropertyFrame::ApplyPages() {
    for (size_t index = 0; index < m_pages.size(); ++index) {
        FramePage& entry = m_pages[index];
        if (!entry.window || entry.page->IsPageDirty() != base::S_OK)
            continue;
        // Any answer but S_OK counts as a refusal, S_FALSE included.
        if (entry.page->Apply() != base::S_OK) {
            Select(index);
            UpdateApply();
            return false;
        }
    }
    UpdateApply();
    return true;
}

void PropertyFrame::DeactivatePages() {
    for (FramePage& entry : m_pages) {
        if (entry.window)
            (void)entry.page->Deactivate();
        // Cleared so that a second call, from ReleasePages after WM_DESTROY, does not deactivate
        // the page twice.
        entry.window = 0;
    }
}

void PropertyFrame::ReleasePages() {
    DeactivatePages();
    for (FramePage& entry : m_pages) {
        // Detached before the objects are taken away, so a change the page reports meanwhile no
        // longer reaches the frame.
        entry.site->Detach();
        (void)entry.page->SetObjects({});
        (void)entry.page->SetPageSite(nullptr);
    }
    // Leaves nothing for the destructor to release again after Run.
    m_pages.clear();
}

bool PropertyFrame::Handle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        // Set first, because Layout and Select work through it.
        m_dialog = dialog;
        HWND tabs = GetDlgItem(dialog, kTabsId);
        // Tab and page indexes are the same, as pages that could not be made are not in m_pages;
        // the selection handler relies on this.
        for (size_t index = 0; index < m_pages.size(); ++index) {
            TCITEM tab;
            tab.mask = TCIF_TEXT;
            tab.pszText = m_pages[index].info.title;
            SendMessage(tabs, TCM_INSERTITEM, index, reinterpret_cast<LPARAM>(&tab));
        }
        // Must come before Select, which activates the page in the area computed here.
        Layout();
        Select(0);
        return true;
    }
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED)
            return false;
        switch (LOWORD(wParam)) {
        case IDOK:
            // A refused page keeps the dialog open.
            if (ApplyPages())
                EndDialog(dialog, IDOK);
            return true;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return true;
        case kApplyId:
            (void)ApplyPages();
            return true;
        default:
            return false;
        }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->idFrom == static_cast<uintptr_t>(kTabsId) && header->code == TCN_SELCHANGE) {
            auto selected = SendDlgItemMessage(dialog, kTabsId, TCM_GETCURSEL, 0, 0);
            // The strip answers -1 when no tab is selected.
            if (selected >= 0)
                Select(static_cast<size_t>(selected));
            return true;
        }
        return false;
    }
    case WM_DESTROY:
        // The pages' windows go with the frame's: the pages are told first.
        DeactivatePages();
        // From here on UpdateApply does nothing.
        m_dialog = 0;
        return false;
    default:
        return false;
    }
}

HRESULT PropertyFrame::Run() {
    HRESULT made = MakePages();
    if (base::Failed(made))
        return made;
    // Returns only once the dialog has closed, so the callback may capture this.
    int result = DialogBoxIndirect(Template(), m_request.owner,
                                   [this](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
                                       return Handle(dialog, message, wParam, lParam);
                                   });
    ReleasePages();
    // OK and Cancel both answer S_OK; only -1, a dialog that could not be created, is a failure.
    return result == -1 ? base::E_FAIL : base::S_OK;
}

} // namespace

base::HRESULT PresentPropertyFrame(const PropertyFrameRequest& request) {
    PropertyFrame frame(request);
    return frame.Run();
}

} // namespace com
