#pragma once
// The fixture of the window tests: a fake clock in force, the message log, and a window system
// left as it was found.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/clock.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/rect_region.h"
#include "platform/user/window.h"
#include "tests/support/user/message_log.h"

namespace user::testing {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWindowSystem();
        RegisterLogClasses();
    }
    void TearDown() override { ResetWindowSystem(); }

    std::vector<UINT> Messages(HWND hwnd, const std::vector<UINT>& only = {}) const {
        return log.MessagesOf(hwnd, only);
    }

    base::FakeClock clock{100000};
    base::ScopedClock scopedClock{clock};
    MessageLog& log = MessageLog::Current();
};

} // namespace user::testing
