// The label control hosted in the test container over a fake backdrop: its events, the caption
// and its fit (AutoSize), the checks, the requests it answers, the composited drawing and
// persistence.

#include "controls/label_control/label_control.h"
#include "imaging/kavro_error.h"
#include "platform/com/property_bag.h"
#include "tests/controls/image_control/image_fixture.h"
#include "tests/support/gdi/fake_metrics_font.h"

namespace {

using controls::KavroLabel;
using image_test::Point;

// Hosts a label 100 by 40 at (20, 30) over a fake backdrop 400 by 300. Unlike the image fixture,
// SetUp also adds the control and hands it the composite, so a test can start setting properties
// at once.
class LabelTest : public ::testing::Test {
public:
    void SetUp() override {
        user::testing::ResetWindowSystem();
        auto made = container::TestContainer::Create(user::RECT{100, 100, 500, 400});
        ASSERT_TRUE(made);
        host = std::move(*made);
        auto fake = fake_backdrop::FakeBackdrop::Create(host->Window(), 400, 300);
        ASSERT_TRUE(fake);
        backdrop = *fake;
        ASSERT_TRUE(backdrop->MakeComposite(image_test::kBackground));
        label = com::ComPtr<KavroLabel>(new KavroLabel());
        // The caption is written in the fake metrics font: 8 pixels a character, 16 a line.
        gdi::LogFont font = label->Font().Description();
        // Replaces the face name alone and keeps the rest of the label's font description. This
        // happens before hosting, so the first measurement of a caption already uses the
        // predictable cell sizes.
        font.SetFaceName(gdi_support::kFakeMetricsFace);
        label->Font().SetDescription(font);
        auto added =
            host->Add("label", static_cast<controls::IKavroTalk*>(label.Get()), com::Rect{20, 30, 120, 70});
        ASSERT_TRUE(added);
        hosted = *added;
        dispatch = hosted->Dispatch();
        ASSERT_EQ(backdrop->SendComposite(label.Get()), base::S_OK);
    }
    void TearDown() override {
        // The references held here are released before the container and the backdrop, and the
        // window system is reset last.
        label = nullptr;
        dispatch = nullptr;
        host.reset();
        backdrop = nullptr;
        user::testing::ResetWindowSystem();
    }
    base::HRESULT Put(com::DispId dispid, const com::Variant& value) {
        base::Result<void> put = com::PutProperty(*dispatch, dispid, value);
        return put ? base::S_OK : put.Error();
    }
    void Send(user::UINT message, user::WPARAM wParam, int32_t x, int32_t y) {
        user::SendMessage(label->Hwnd(), message, wParam, Point(x, y));
    }

    // Declared first, so the fake font is installed before SetUp runs and removed after the other
    // members are destroyed.
    gdi_support::ScopedFakeMetricsFont fakeFont;
    std::unique_ptr<container::TestContainer> host;
    com::ComPtr<fake_backdrop::FakeBackdrop> backdrop;
    com::ComPtr<KavroLabel> label;
    com::ComPtr<com::IDispatch> dispatch;
    container::HostedControl* hosted = nullptr;
};

// Presses at (10, 5) and releases either at x = 50, inside the 100-pixel width, or at x = 300,
// beyond it. On the label, the release gives Click and then MouseUp. Off it, the drag gives
// MouseLeave before its MouseMove, and the release gives MouseUp without a Click.
TEST_F(LabelTest, PressAndReleaseOnTheLabelAndOffIt) {
    struct Row {
        const char* name;
        int32_t releaseX;
        std::vector<std::string> events;
    };
    const Row rows[] = {
        {"on the label", 50, {"MouseEnter", "MouseMove", "MouseDown", "MouseMove", "Click", "MouseUp"}},
        {"released off it",
         300,
         {"MouseEnter", "MouseMove", "MouseDown", "MouseLeave", "MouseMove", "MouseUp"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        host->Recorder().Clear();
        Send(user::WM_MOUSEMOVE, 0, 10, 5);
        Send(user::WM_LBUTTONDOWN, user::MK_LBUTTON, 10, 5);
        Send(user::WM_MOUSEMOVE, user::MK_LBUTTON, row.releaseX, 6);
        Send(user::WM_LBUTTONUP, 0, row.releaseX, 6);
        EXPECT_EQ(host->Recorder().EventNames("label"), row.events);
        // Takes the pointer off the label so that the next row starts with a MouseEnter again.
        // Whatever this move fires is dropped by the Clear at the top of the loop.
        Send(user::WM_MOUSEMOVE, 0, 300, 300);
    }
}

TEST_F(LabelTest, CaptionDrawsCentredInTheComposite) {
    ASSERT_EQ(Put(controls::kLabelCaption, com::Variant::FromString("I")), base::S_OK);
    ASSERT_EQ(Put(controls::kLabelVAlign, com::Variant::FromI4(controls::VAlignCenter)), base::S_OK);
    // With the shadow off, the caption's own ink is the one thing drawn that could change the
    // sampled pixels.
    ASSERT_EQ(Put(controls::kLabelShadowText, com::Variant::FromBoolValue(0)), base::S_OK);
    // The paint rectangle covers the whole backdrop, so the label is not clipped.
    ASSERT_EQ(backdrop->SendPaint(label.Get(), controls::RectXYWH{0, 0, 400, 300}), base::S_OK);
    // 40 high, one 16-pixel line: the text starts 12 below the top (30), its ink 2 rows lower.
    EXPECT_EQ(backdrop->CompositePixel(20, 44), 0x000000u);
    // The row directly above the ink must be untouched; together with the check at 30 + 12 + 2 =
    // 44 it fixes the vertical position to the pixel. Column 20 is the label's left edge, so the
    // text is also expected to start there, without any horizontal alignment being set.
    EXPECT_EQ(backdrop->CompositePixel(20, 43), image_test::kBackground);
}

TEST_F(LabelTest, AutoSizeFitsTheCaption) {
    // An empty caption gives AutoSize nothing to fit, so turning it on must leave the label at its
    // 100 by 40.
    ASSERT_EQ(Put(controls::kLabelCaption, com::Variant::FromString("")), base::S_OK);
    ASSERT_EQ(Put(controls::kLabelAutoSize, com::Variant::FromBoolValue(1)), base::S_OK);
    EXPECT_EQ(label->ControlRect(), (controls::RectXYWH{20, 30, 100, 40}));
    // "ABC" is 24 by 16, grown by 1 on every side; with HiLite by its width instead.
    ASSERT_EQ(Put(controls::kLabelCaption, com::Variant::FromString("ABC")), base::S_OK);
    // 24 + 2 by 16 + 2. The top left corner stays where it was, so the label changes towards the
    // right and the bottom.
    EXPECT_EQ(label->ControlRect(), (controls::RectXYWH{20, 30, 26, 18}));
    // The highlight width has not been set and is 2, which replaces the margin of 1: 24 + 4 by 16
    // + 4. The size must follow this property at once, without the caption being set again.
    ASSERT_EQ(Put(controls::kLabelHiLite, com::Variant::FromBoolValue(1)), base::S_OK);
    EXPECT_EQ(label->ControlRect(), (controls::RectXYWH{20, 30, 28, 20}));
}

TEST_F(LabelTest, HiLiteWidthIsCheckedInRunModeOnly) {
    EXPECT_EQ(Put(controls::kLabelHiLiteWidth, com::Variant::FromI2(-1)),
              base::InterfaceError(imaging::ErrIndexOutOfRange));
    // Switches the container to design mode, where the same value no longer fails.
    host->SetUserMode(false);
    EXPECT_EQ(Put(controls::kLabelHiLiteWidth, com::Variant::FromI2(-1)), base::S_OK);
    // Accepted does not mean stored: after the successful call the property reads 2, not -1.
    EXPECT_EQ(com::GetProperty(*dispatch, controls::kLabelHiLiteWidth)->AsI2(), 2);
}

// Passing 0 as the surface withdraws the composite, which drops the caption as well as the face.
TEST_F(LabelTest, WithdrawnSurfaceClearsTheCaption) {
    ASSERT_EQ(Put(controls::kLabelCaption, com::Variant::FromString("Text")), base::S_OK);
    ASSERT_EQ(label->CallControl(controls::TalkSetSurface, 0), base::S_OK);
    EXPECT_EQ(label->CaptionText(), "");
    EXPECT_FALSE(label->LabelFaceEngine().FaceReady());
    // A new composite makes the face ready again but does not bring the old text back, so a
    // caption has to be set anew after a withdrawal.
    ASSERT_EQ(backdrop->SendComposite(label.Get()), base::S_OK);
    EXPECT_TRUE(label->LabelFaceEngine().FaceReady());
    EXPECT_FALSE(label->LabelFaceEngine().HasText());
}

TEST_F(LabelTest, PersistenceRoundTripInMapOrder) {
    ASSERT_EQ(Put(controls::kLabelCaption, com::Variant::FromString("Title")), base::S_OK);
    ASSERT_EQ(Put(controls::kLabelHAlign, com::Variant::FromI4(controls::HAlignRight)), base::S_OK);
    com::ComPtr<com::MemoryPropertyBag> bag(new com::MemoryPropertyBag());
    // The last argument asks for all properties, not just changed ones, which is why the bag gets
    // fifteen entries although two were set.
    ASSERT_EQ(hosted->As<com::IPersistPropertyBag>()->Save(bag.Get(), true, true), base::S_OK);
    std::vector<std::string> names;
    for (const auto& entry : bag->Entries())
        names.push_back(entry.name);
    // The comparison covers order as well as content, so adding, removing or moving a persisted
    // property means changing this list.
    EXPECT_EQ(names, (std::vector<std::string>{"Caption", "Font", "Enabled", "ZLevel", "TextColor", "HiLite",
                                               "HiLiteColor", "HiLiteWidth", "HAlign", "VAlign", "ShadowText",
                                               "BackStyle", "AutoSize", "WordWrap", "BackColor"}));
    container::AddOptions options;
    // The bag is passed as a plain pointer, so the local reference has to stay alive while the
    // copy loads from it.
    options.bag = bag.Get();
    com::ComPtr<KavroLabel> copy(new KavroLabel());
    auto added =
        host->Add("copy", static_cast<controls::IKavroTalk*>(copy.Get()), com::Rect{0, 0, 10, 10}, options);
    ASSERT_TRUE(added);
    // The copy has not been handed a composite, so the caption must be restored from the bag
    // without a surface to draw on.
    EXPECT_EQ(copy->CaptionText(), "Title");
    EXPECT_EQ(com::GetProperty(*(*added)->Dispatch(), controls::kLabelHAlign)->AsI4(), controls::HAlignRight);
}

} // namespace
