/*
 * Checks that error details are kept per thread, that peeking leaves them in place, and that
 * taking them removes them, so a second take finds nothing.
 */
#include "platform/base/error_info.h"

#include <gtest/gtest.h>

#include <thread>

using namespace base;

TEST(ErrorInfo, PerThreadAndTakenOnce) {
    // Drops anything an earlier test may have left on this thread.
    ClearThreadErrorInfo();
    ErrorInfo info;
    info.source = "KavroImage.KavroImage.1";
    info.description = "text";
    info.helpContext = 1005;
    SetThreadErrorInfo(info);
    bool otherThreadSawNone = false;
    // The join comes before the flag is read, so the other thread's write is complete.
    std::thread([&otherThreadSawNone] { otherThreadSawNone = !PeekThreadErrorInfo().has_value(); }).join();
    EXPECT_TRUE(otherThreadSawNone);
    ASSERT_TRUE(PeekThreadErrorInfo().has_value());
    std::optional<ErrorInfo> taken = TakeThreadErrorInfo();
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->source, "KavroImage.KavroImage.1");
    EXPECT_EQ(taken->helpContext, 1005u);
    EXPECT_FALSE(TakeThreadErrorInfo().has_value());
}
