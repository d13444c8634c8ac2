#pragma once
// The fixture of the control-framework tests: a fake clock, a clean headless window system, a
// test container at a known screen place, and a sample control made for each test.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/clock.h"
#include "platform/com/dispatch.h"
#include "platform/user/message_loop.h"
#include "platform/user/window.h"
#include "tests/com/control/sample_control.h"
#include "tests/support/container/test_container.h"
#include "tests/support/user/message_log.h"

namespace com::testing {

// Where the container's window lies on the screen.
constexpr user::RECT kContainerScreenRect{100, 100, 500, 400};

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        user::testing::ResetWindowSystem();
        auto made = container::TestContainer::Create(kContainerScreenRect);
        ASSERT_TRUE(made);
        host = std::move(*made);
        sample = SampleControl::Create();
    }
    void TearDown() override {
        host.reset();
        sample = nullptr;
        user::testing::ResetWindowSystem();
    }

    // Hosts the sample control under "sample".
    container::HostedControl* AddSample(const Rect& position, const container::AddOptions& options = {}) {
        auto added = host->Add("sample", sample->Unknown(), position, options);
        return added ? *added : nullptr;
    }
    IDispatch& Dispatch() { return *static_cast<ISampleControl*>(sample.Get()); }
    // The control window's rectangle in the container window's client coordinates.
    Rect WindowPlace(user::HWND window) const {
        user::RECT screen;
        user::GetWindowRect(window, &screen);
        user::POINT corner{screen.left, screen.top};
        user::ScreenToClient(host->Window(), &corner);
        return Rect{corner.x, corner.y, corner.x + screen.Width(), corner.y + screen.Height()};
    }
    // A point of the control's window (its client coordinates) on the screen.
    user::POINT OnScreen(user::HWND window, int x, int y) const {
        user::POINT point{x, y};
        user::ClientToScreen(window, &point);
        return point;
    }

    base::FakeClock clock{100000};
    base::ScopedClock scopedClock{clock};
    std::unique_ptr<container::TestContainer> host;
    ComPtr<SampleControl> sample;
};

} // namespace com::testing
