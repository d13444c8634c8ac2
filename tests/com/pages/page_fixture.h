#pragma once
// The fixture of the property-page tests: a test container on the headless window system with a
// fake clock, a page opened in its window as a frame would open it (a site that records what the
// page tells it), an object wrapper that records every put a page makes, a recorder of help
// requests, and steps that run inside modal loops (message boxes, the frame, the colour chooser).

#include "platform/base/clock.h"
#include "platform/com/control/property_page.h"
#include "platform/com/dispatch.h"
#include "platform/com/hosting.h"
#include "platform/user/controls/dialog.h"
#include "platform/user/controls/message_box.h"
#include "platform/user/controls/standard_controls.h"
#include "platform/user/win_help.h"
#include "tests/support/container/test_container.h"
#include "tests/user/controls/key_strokes.h"
#include "tests/user/controls/modal_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pagetest {

constexpr user::RECT kContainerScreenRect{40, 40, 640, 440};

// The property frame's tab strip and Apply button.
constexpr int kFrameTabsId = 0x3020;
constexpr int kFrameApplyId = 0x3021;

// The property frame among the dialogs up now (a message box may be over it), or 0.
inline user::HWND ShownFrame() {
    for (user::HWND shown : user::testing::ShownDialogs())
        if (user::GetWindowText(shown).ends_with(" Properties"))
            return shown;
    return 0;
}
// The page the frame shows now, or 0.
inline user::HWND ShownPage(user::HWND frame) {
    for (user::HWND child : user::GetChildWindows(frame))
        if (user::GetClassName(child) == user::kDialogClass && user::IsWindowVisible(child))
            return child;
    return 0;
}
inline std::vector<std::string> TabTexts(user::HWND frame) {
    std::vector<std::string> tabs;
    user::HWND strip = user::GetDlgItem(frame, kFrameTabsId);
    auto count = user::SendMessage(strip, user::TCM_GETITEMCOUNT, 0, 0);
    for (int index = 0; index < count; ++index) {
        user::TCITEM tab;
        tab.mask = user::TCIF_TEXT;
        user::SendMessage(strip, user::TCM_GETITEM, static_cast<user::WPARAM>(index),
                          reinterpret_cast<user::LPARAM>(&tab));
        tabs.push_back(tab.pszText);
    }
    return tabs;
}
inline void InjectTabClick(user::HWND frame, int index) {
    user::HWND strip = user::GetDlgItem(frame, kFrameTabsId);
    user::RECT tab;
    user::SendMessage(strip, user::TCM_GETITEMRECT, static_cast<user::WPARAM>(index),
                      reinterpret_cast<user::LPARAM>(&tab));
    user::POINT centre{tab.left + tab.Width() / 2, tab.top + tab.Height() / 2};
    user::ClientToScreen(strip, &centre);
    user::InjectClick(user::MouseButton::Left, centre);
}
// Runs the properties verb of a hosted control: the frame is modal, so its steps are queued first.
inline base::HRESULT DoPropertiesVerb(com::IUnknown* control, user::HWND parent, const com::Rect& rect) {
    auto object = com::QueryAs<com::IOleObject>(control);
    if (!object)
        return base::E_NOINTERFACE;
    com::ComPtr<com::IOleClientSite> clientSite;
    base::HRESULT hr =
        object->GetClientSite(reinterpret_cast<com::IOleClientSite**>(clientSite.ReleaseAndGetAddress()));
    if (base::Failed(hr))
        return hr;
    return object->DoVerb(1, clientSite.Get(), parent, rect);
}

struct HelpCall {
    std::string file;
    user::UINT command = 0;
    uintptr_t context = 0;
    friend bool operator==(const HelpCall&, const HelpCall&) = default;
};

// Takes every help request while it lives.
class HelpRecorder {
public:
    HelpRecorder() {
        m_previous = user::SetHelpHandler(
            [this](user::HWND, std::string_view file, user::UINT command, uintptr_t data) {
                calls.push_back(HelpCall{std::string(file), command, data});
                return true;
            });
    }
    ~HelpRecorder() { user::SetHelpHandler(std::move(m_previous)); }
    HelpRecorder(const HelpRecorder&) = delete;
    HelpRecorder& operator=(const HelpRecorder&) = delete;

    std::vector<HelpCall> calls;

private:
    user::HelpHandler m_previous;
};

// A page site that keeps the status changes it was told of.
class RecordingSite final : public com::Object<com::IPropertyPageSite> {
public:
    base::HRESULT OnStatusChange(uint32_t flags) override {
        statuses.push_back(flags);
        return base::S_OK;
    }
    base::HRESULT GetLocaleID(uint32_t* locale) override {
        *locale = 0x0409;
        return base::S_OK;
    }
    base::HRESULT GetPageContainer(com::IUnknown** container) override {
        *container = nullptr;
        return base::E_NOTIMPL;
    }
    base::HRESULT TranslateAccelerator(const user::MSG&) override { return base::S_FALSE; }

    std::vector<uint32_t> statuses;
};

struct RecordedPut {
    com::DispId dispid = com::kDispIdUnknown;
    com::Variant value;
};

// Stands for an object's dispatch interface (answered also as `iid`, the control's own): every
// call goes on to the object, and the puts are kept in order.
class RecordingDispatch final : public com::Object<com::IDispatch> {
public:
    RecordingDispatch(com::ComPtr<com::IDispatch> target, const com::Iid& iid)
        : m_target(std::move(target)), m_iid(iid) {}

    base::HRESULT GetIDsOfNames(std::span<const std::string_view> names,
                                std::span<com::DispId> ids) override {
        return m_target->GetIDsOfNames(names, ids);
    }
    base::HRESULT Invoke(com::DispId member, com::InvokeKind kind, std::span<com::Variant> arguments,
                         com::Variant* result, com::ExceptionInfo* exception,
                         uint32_t* argumentError) override {
        if (com::HasAny(kind, com::InvokeKind::PropertyPut | com::InvokeKind::PropertyPutRef) &&
            !arguments.empty())
            puts.push_back(RecordedPut{member, arguments.back().Referenced()});
        return m_target->Invoke(member, kind, arguments, result, exception, argumentError);
    }
    const com::InterfaceInfo* DispatchInfo() override { return m_target->DispatchInfo(); }

    std::vector<com::DispId> PutOrder() const {
        std::vector<com::DispId> order;
        for (const RecordedPut& put : puts)
            order.push_back(put.dispid);
        return order;
    }
    // The value of the last put of `dispid`; Empty when there was none.
    com::Variant LastPut(com::DispId dispid) const {
        for (auto put = puts.rbegin(); put != puts.rend(); ++put)
            if (put->dispid == dispid)
                return put->value;
        return {};
    }

    std::vector<RecordedPut> puts;

protected:
    void* QueryExtraInterface(const com::Iid& iid) override {
        return iid == m_iid ? static_cast<com::IDispatch*>(this) : nullptr;
    }

private:
    com::ComPtr<com::IDispatch> m_target;
    com::Iid m_iid;
};

class PageTest : public ::testing::Test {
protected:
    void SetUp() override {
        user::testing::ResetWindowSystem();
        ASSERT_TRUE(user::RegisterStandardControls());
        auto made = container::TestContainer::Create(kContainerScreenRect);
        ASSERT_TRUE(made);
        host = std::move(*made);
        site = com::MakeObject<RecordingSite>();
    }
    void TearDown() override {
        user::testing::IdleSteps().clear();
        ClosePage();
        host.reset();
        user::testing::ResetWindowSystem();
    }

    // Ends the open page as a frame does.
    void ClosePage() {
        if (!openPage)
            return;
        (void)openPage->Deactivate();
        (void)openPage->SetObjects({});
        (void)openPage->SetPageSite(nullptr);
        openPage = nullptr;
    }

    // Opens `page` for `object` in the container's window, as a frame does, and answers its window.
    user::HWND Open(com::IPropertyPage& page, com::IUnknown* object) {
        openPage = com::ComPtr<com::IPropertyPage>(&page);
        EXPECT_EQ(page.SetPageSite(site.Get()), base::S_OK);
        com::IUnknown* objects[] = {object};
        EXPECT_EQ(page.SetObjects(object ? std::span<com::IUnknown* const>(objects)
                                         : std::span<com::IUnknown* const>()),
                  base::S_OK);
        std::vector<user::HWND> before = user::GetChildWindows(host->Window());
        EXPECT_EQ(page.Activate(host->Window(), com::Rect{4, 4, 4, 4}, true), base::S_OK);
        EXPECT_EQ(page.Show(user::SW_SHOW), base::S_OK);
        Pump();
        for (user::HWND child : user::GetChildWindows(host->Window()))
            if (std::find(before.begin(), before.end(), child) == before.end())
                return child;
        ADD_FAILURE() << "the page made no window";
        return 0;
    }

    // A step that runs inside whatever modal loop is running once it has handled what came before.
    void Idle(std::function<void()> step) {
        user::testing::IdleSteps().push_back(std::move(step));
        ASSERT_NE(user::SetTimer(0, 0, user::USER_TIMER_MINIMUM, user::testing::RunIdleStep), 0u);
        clock.Advance(user::USER_TIMER_MINIMUM);
    }
    // The one message box (or other modal dialog) up now, or 0.
    static user::HWND ShownBox() {
        std::vector<user::HWND> shown = user::testing::ShownDialogs();
        return shown.size() == 1 ? shown.front() : 0;
    }

    static void Pump() { user::DispatchPendingMessages(); }

    // Opens the frame with the control's properties verb; each step runs inside it with the frame.
    base::HRESULT RunFrame(com::IUnknown* control, const com::Rect& rect,
                           std::vector<std::function<void(user::HWND frame)>> steps) {
        for (auto& step : steps)
            Idle([step = std::move(step)] {
                user::HWND frame = ShownFrame();
                ASSERT_TRUE(frame);
                step(frame);
            });
        return DoPropertiesVerb(control, host->Window(), rect);
    }
    // Applies the open page while a message box comes up; answers the box's text and title (the
    // box is closed).
    std::pair<std::string, std::string> ApplyThroughBox(base::HRESULT expected) {
        std::pair<std::string, std::string> seen;
        Idle([&seen] {
            user::HWND box = ShownBox();
            ASSERT_TRUE(box);
            seen = {user::GetDlgItemText(box, user::kMessageBoxTextId), user::GetWindowText(box)};
            InjectClickOn(box, user::IDOK);
        });
        EXPECT_EQ(openPage->Apply(), expected);
        return seen;
    }

    // Input only, for steps inside a modal loop: the loop handles it before the next step runs,
    // so a step never handles the queue itself.
    static void InjectClickOn(user::HWND dialog, int id) {
        user::InjectClick(user::MouseButton::Left,
                          user::testing::CentreOnScreen(user::GetDlgItem(dialog, id)));
    }
    // Gives the item the focus and types the strokes (key_strokes.h) over its whole text.
    static void InjectTyping(user::HWND dialog, int id, std::string_view strokes) {
        user::SetFocus(user::GetDlgItem(dialog, id));
        user::testing::InjectStrokes("C-a " + std::string(strokes));
    }
    static void InjectStroke(int virtualKey) {
        user::InjectKey(virtualKey, true);
        user::InjectKey(virtualKey, false);
    }

    // The same, handled at once, outside modal loops.
    static void Click(user::HWND dialog, int id) {
        InjectClickOn(dialog, id);
        Pump();
    }
    static void Type(user::HWND dialog, int id, std::string_view strokes) {
        InjectTyping(dialog, id, strokes);
        Pump();
    }
    static void Stroke(int virtualKey) {
        InjectStroke(virtualKey);
        Pump();
    }
    static user::MSG Message(user::HWND hwnd, user::UINT message, int wParam) {
        user::MSG made;
        made.hwnd = hwnd;
        made.message = message;
        made.wParam = static_cast<user::WPARAM>(wParam);
        return made;
    }
    static bool Checked(user::HWND dialog, int id) {
        return user::IsDlgButtonChecked(dialog, id) == user::BST_CHECKED;
    }
    static intptr_t Selection(user::HWND dialog, int id) {
        return user::SendDlgItemMessage(dialog, id, user::CB_GETCURSEL, 0, 0);
    }

    base::FakeClock clock{100000};
    base::ScopedClock scopedClock{clock};
    std::unique_ptr<container::TestContainer> host;
    com::ComPtr<RecordingSite> site;
    com::ComPtr<com::IPropertyPage> openPage;
};

} // namespace pagetest
