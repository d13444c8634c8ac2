/*
 * Checks the decision CheckPutRange makes for a property put: whether the value may be stored,
 * which HRESULT the put returns and whether the thread's error info is filled. A table covers both
 * rules in both modes, then a small holder shows the decision at work in a put, and the last test
 * passes its own error code. The error info belongs to the thread and outlives a call, so it is
 * cleared before a check that expects none.
 */
#include "controls/error_reporting/range_check.h"

#include "platform/base/error_info.h"

#include <gtest/gtest.h>

using namespace controls;

TEST(CheckPutRange, RunModeOnlyAndBothModes) {
    struct Row {
        const char* name;
        bool inRange;
        bool userMode;
        RangeRule rule;
        // Whether the caller should store the value. It is separate from result, because an
        // ignored put returns S_OK and still must not be stored.
        bool apply;
        base::HRESULT result;
        bool errorInfo;
    };
    const Row rows[] = {
        {"in range, run mode", true, true, RangeRule::RunModeOnly, true, base::S_OK, false},
        {"in range, design mode", true, false, RangeRule::RunModeOnly, true, base::S_OK, false},
        {"out of range, run mode", false, true, RangeRule::RunModeOnly, false, base::Hr(0x800403ED), true},
        {"out of range, design mode: ignored", false, false, RangeRule::RunModeOnly, false, base::S_OK,
         false},
        {"ThumbPosition-like, design mode", false, false, RangeRule::BothModes, false, base::Hr(0x800403ED),
         true},
        {"ThumbPosition-like, run mode", false, true, RangeRule::BothModes, false, base::Hr(0x800403ED),
         true},
        {"ThumbPosition-like, in range", true, false, RangeRule::BothModes, true, base::S_OK, false},
    };
    ErrorReporter reporter(KavroErrorCatalog(), "KavroScroll.KavroScroll.1");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Error info left by the row before would make a row that expects none fail.
        base::ClearThreadErrorInfo();
        PutCheck check = CheckPutRange(row.inRange, row.userMode, row.rule, reporter);
        EXPECT_EQ(check.apply, row.apply);
        EXPECT_EQ(check.result, row.result);
        EXPECT_EQ(base::PeekThreadErrorInfo().has_value(), row.errorInfo);
    }
}

namespace {

// A put written the way the controls write theirs: WipeType takes 0-12.
struct WipeTypeHolder {
    // A valid start value that differs from both 12 and 13, so a wrong store is visible.
    int16_t wipeType = 4;
    bool userMode = true;
    ErrorReporter reporter{KavroErrorCatalog(), "KavroBackdrop.KavroBackdrop.1"};

    base::HRESULT PutWipeType(int16_t value) {
        PutCheck check = CheckPutRange(value >= 0 && value <= 12, userMode, RangeRule::RunModeOnly, reporter);
        // Tests apply and not result: in design mode a refused value comes back with S_OK, and a
        // test of the result would store it.
        if (!check.apply)
            return check.result;
        wipeType = value;
        return base::S_OK;
    }
};

} // namespace

TEST(CheckPutRange, WipeTypeThirteenInEachMode) {
    WipeTypeHolder holder;
    holder.userMode = false;
    base::ClearThreadErrorInfo();
    // The caller sees success although the value was dropped.
    EXPECT_EQ(holder.PutWipeType(13), base::S_OK);
    EXPECT_EQ(holder.wipeType, 4);
    EXPECT_FALSE(base::PeekThreadErrorInfo().has_value());

    holder.userMode = true;
    EXPECT_EQ(holder.PutWipeType(13), base::Hr(0x800403ED));
    EXPECT_EQ(holder.wipeType, 4);
    ASSERT_TRUE(base::PeekThreadErrorInfo().has_value());
    EXPECT_EQ(base::PeekThreadErrorInfo()->description, "Kavro OCX Error.\nIndex out of range.");
    // 12 is the upper bound and is still accepted, right after the refusal of 13.
    EXPECT_EQ(holder.PutWipeType(12), base::S_OK);
    EXPECT_EQ(holder.wipeType, 12);
}

TEST(CheckPutRange, OwnCodeForFrameNumbers) {
    ErrorReporter reporter(KavroErrorCatalog(), "KavroImage.KavroImage.1");
    // The optional last argument replaces the default code. The low part of the result shows it:
    // 0x3F4 is 1012, where the default 0x3ED is 1005.
    PutCheck check = CheckPutRange(false, true, RangeRule::RunModeOnly, reporter, imaging::ErrInvalidFrame);
    EXPECT_EQ(check.result, base::Hr(0x800403F4));
    EXPECT_EQ(base::TakeThreadErrorInfo()->helpContext, 1012u);
}
