// FindBackdrop's outcomes: the parent among the container's objects, an overlapping backdrop
// that becomes the parent, the parent window answering WM_FINDBACKDROP, and a sibling window
// answering it.

#include "control_fixture.h"
#include "controls/talk/find_backdrop.h"
#include "platform/user/constants.h"

namespace backdrop_test {
namespace {

// A site without a container: FindBackdrop goes straight to the window messages.
class BareSite final : public com::Object<com::IOleClientSite> {
public:
    base::HRESULT GetContainer(com::IOleContainer** container) override {
        // The out pointer is cleared before failing, so a caller that looks at the pointer instead
        // of the result also finds no container.
        if (container)
            *container = nullptr;
        return base::E_NOTIMPL;
    }
    base::HRESULT ShowObject() override { return base::S_OK; }
    base::HRESULT OnShowWindow(bool) override { return base::S_OK; }
    base::HRESULT SaveObject() override { return base::E_NOTIMPL; }
    base::HRESULT RequestNewObjectLayout() override { return base::E_NOTIMPL; }
};

// Adds windows and controls around the 64 by 48 backdrop that the base fixture hosts at the
// container's origin.
class FindBackdropTest : public ControlTest {
protected:
    // The window uses DefWindowProc, so it has no handling of the private message itself, and its
    // 10 by 10 size makes overlap easy to work out. The class may already be registered by an
    // earlier call, which is why the result of RegisterClass is dropped.
    user::HWND PlainWindow(user::HWND parent, int32_t x, int32_t y) {
        user::WNDCLASS windowClass;
        windowClass.lpfnWndProc = user::DefWindowProc;
        windowClass.lpszClassName = "PlainTalkChild";
        (void)user::RegisterClass(windowClass);
        return user::CreateWindowEx(0, "PlainTalkChild", "", user::WS_CHILD | user::WS_VISIBLE, x, y, 10, 10,
                                    parent, 0, nullptr);
    }
    // A second control hosted beside the backdrop, standing in for a child control.
    container::HostedControl* HostChild(const com::Rect& position) {
        // The child is itself a KavroBackdrop, so the container then holds two objects of that
        // class and a search must not return the wrong one.
        com::ComPtr<controls::KavroBackdrop> made = com::MakeObject<controls::KavroBackdrop>(nullptr);
        auto added = host->Add("Child", made->Unknown(), position);
        EXPECT_TRUE(added);
        return added ? *added : nullptr;
    }
    com::ComPtr<com::IOleClientSite> SiteOf(container::HostedControl* control) {
        // GetClientSite hands over a reference through the out parameter, and the ComPtr releases
        // it.
        com::ComPtr<com::IOleClientSite> site;
        (void)control->As<com::IOleObject>()->GetClientSite(
            reinterpret_cast<com::IOleClientSite**>(site.ReleaseAndGetAddress()));
        return site;
    }
    bool IsBackdrop(const com::ComPtr<controls::IBackTalk>& found) {
        // COM promises a stable pointer for IUnknown alone, so identity is compared through that
        // interface. A null result counts as not the backdrop.
        return found && found.As<com::IUnknown>().Get() == hosted->Object();
    }
};

TEST_F(FindBackdropTest, TheParentAmongTheContainersObjects) {
    container::HostedControl* child = HostChild(com::Rect{10, 10, 30, 30});
    ASSERT_NE(child, nullptr);
    // Hosting made the child a sibling of the backdrop; moving its window under the backdrop's
    // sets up the parent case.
    user::SetParent(child->Window(), hosted->Window());
    com::ComPtr<controls::IBackTalk> found;
    ASSERT_EQ(
        controls::FindBackdrop(child->Window(), SiteOf(child).Get(), controls::kBackdropSearchObjects, found),
        base::S_OK);
    EXPECT_TRUE(IsBackdrop(found));
    // A kept pointer is used again.
    com::ComPtr<controls::IBackTalk> kept = found;
    // The site is null this time, so the container's objects cannot be reached through it, and
    // found goes in already set.
    ASSERT_EQ(controls::FindBackdrop(child->Window(), nullptr, controls::kBackdropSearchObjects, found),
              base::S_OK);
    EXPECT_EQ(found, kept);
}

TEST_F(FindBackdropTest, AnOverlappingBackdropBecomesTheParent) {
    container::HostedControl* child = HostChild(com::Rect{10, 10, 30, 30});
    ASSERT_NE(child, nullptr);
    // Checked beforehand so that the new parent seen at the end is known to come from
    // FindBackdrop.
    ASSERT_EQ(user::GetParent(child->Window()), host->Window());
    com::ComPtr<controls::IBackTalk> found;
    ASSERT_EQ(
        controls::FindBackdrop(child->Window(), SiteOf(child).Get(), controls::kBackdropSearchObjects, found),
        base::S_OK);
    EXPECT_TRUE(IsBackdrop(found));
    EXPECT_EQ(user::GetParent(child->Window()), hosted->Window());
}

TEST_F(FindBackdropTest, TheParentWindowAnswersThePrivateMessage) {
    // The window is a direct child of the backdrop's window, and BareSite offers no objects to
    // walk, which leaves the message to the parent.
    user::HWND window = PlainWindow(hosted->Window(), 5, 5);
    ASSERT_TRUE(window);
    auto site = com::MakeObject<BareSite>();
    com::ComPtr<controls::IBackTalk> found;
    ASSERT_EQ(controls::FindBackdrop(window, site.Get(), controls::kBackdropSearchObjects, found),
              base::S_OK);
    EXPECT_TRUE(IsBackdrop(found));
    // Any other wParam is not answered.
    controls::IBackTalk* answer = nullptr;
    // SendMessage returns after the window has handled the message, so answer can be checked at
    // once. It starts out null and must stay so.
    user::SendMessage(hosted->Window(), controls::WM_FINDBACKDROP, 1,
                      reinterpret_cast<user::LPARAM>(&answer));
    EXPECT_EQ(answer, nullptr);
}

TEST_F(FindBackdropTest, AnOverlappingSiblingAnswersAndBecomesTheParent) {
    // The window covers 20 to 30 both ways, inside the backdrop's 64 by 48, but both are children
    // of the container's window, so asking the parent does not reach the backdrop.
    user::HWND window = PlainWindow(host->Window(), 20, 20);
    ASSERT_TRUE(window);
    auto site = com::MakeObject<BareSite>();
    com::ComPtr<controls::IBackTalk> found;
    ASSERT_EQ(controls::FindBackdrop(window, site.Get(), controls::kBackdropSearchObjects, found),
              base::S_OK);
    EXPECT_TRUE(IsBackdrop(found));
    EXPECT_EQ(user::GetParent(window), hosted->Window());

    // Far from every backdrop, and without a site: nothing.
    user::HWND far = PlainWindow(host->Window(), 150, 120);
    com::ComPtr<controls::IBackTalk> none;
    // This window starts at (150, 120), well past the backdrop's 64 by 48, and its parent is the
    // container's window.
    EXPECT_EQ(controls::FindBackdrop(far, site.Get(), controls::kBackdropSearchObjects, none), base::E_FAIL);
    EXPECT_FALSE(none);
    EXPECT_EQ(controls::FindBackdrop(far, nullptr, controls::kBackdropSearchObjects, none), base::E_FAIL);
}

} // namespace
} // namespace backdrop_test
