// The screen and the form's own properties: twips per pixel and what follows from them, the
// mouse pointer over every window, the caption as the desktop's title, the background picture.

#include "platform/gdi/drawing.h"
#include "platform/user/headless_backend.h"
#include "platform/user/window.h"
#include "platform/user/window_dc.h"
#include "tests/forms/forms_fixture.h"

namespace forms_test {
namespace {

constexpr forms::ControlDeclaration kOneImage[] = {
    {kImage, "kimHead", kNotInArray, forms::DesignPixels(20, 30, 40, 20), ""},
};
// The size is 640 by 480 pixels at 15 twips per pixel, and 800 by 600 at the 12 that the first
// test sets.
constexpr forms::FormDesign kFullScreen{"Full", 9600, 7200, false, 0x8000000F, kOneImage};
// The white back colour sets the bare form apart from the picture colours tested below.
constexpr forms::FormDesign kPlainForm{"Plain", 3000, 2000, false, 0x00FFFFFF, {}};

// Reads what is really on the window, in window coordinates. The mask drops the top byte, so the
// result compares directly with a colour written as 0x00BBGGRR.
base::ColorRef PixelOf(user::HWND window, int32_t x, int32_t y) {
    gdi::HDC dc = user::GetDC(window);
    base::ColorRef colour = gdi::GetPixel(dc, x, y) & 0xFFFFFF;
    user::ReleaseDC(window, dc);
    return colour;
}

TEST_F(FormsTest, TwipsPerPixelDecideEveryPixelPlace) {
    EXPECT_EQ(App().Screen().TwipsPerPixelX(), 15);
    EXPECT_EQ(App().Screen().Width(), 1024 * 15);
    EXPECT_EQ(App().Screen().Height(), 768 * 15);

    // Set before the form is shown, since its windows take their pixel sizes from the design when
    // it loads.
    App().Screen().SetTwipsPerPixel(12, 12);
    forms::FormSlot& slot = AddForm("frmFull", kFullScreen);
    ASSERT_TRUE(slot.Show());
    forms::Form& form = *slot.Loaded();
    user::RECT rect;
    ASSERT_TRUE(user::GetWindowRect(form.hWnd(), &rect));
    EXPECT_EQ(rect.Width(), 800);
    EXPECT_EQ(rect.Height(), 600);
    // The form goes on reporting twips: 800 pixels times 12.
    EXPECT_EQ(form.Width(), 9600);
    // 300, 450, 600 and 300 twips: 25, 37.5 (to the even 38), 50 and 25 pixels.
    ASSERT_TRUE(user::GetWindowRect(form.Item("kimHead").Window(), &rect));
    // GetWindowRect answers in screen coordinates; the corner is converted so that the form's own
    // place on the desktop does not enter into it.
    user::POINT corner{rect.left, rect.top};
    user::ScreenToClient(form.hWnd(), &corner);
    EXPECT_EQ(corner, (user::POINT{25, 38}));
    EXPECT_EQ(rect.Width(), 50);
    EXPECT_EQ(rect.Height(), 25);

    // Centred as the screens centre themselves.
    form.Move((App().Screen().Width() - form.Width()) / 2, (App().Screen().Height() - form.Height()) / 2,
              form.Width(), form.Height());
    // The screen is now 1024 times 12, or 12288 twips wide, and (12288 - 9600) / 2 = 1344. Divided
    // by 12 this gives the 112 pixels checked below.
    EXPECT_EQ(form.Left(), 1344);
    ASSERT_TRUE(user::GetWindowRect(form.hWnd(), &rect));
    EXPECT_EQ(rect.left, 112);
}

TEST_F(FormsTest, TheMousePointerAndTheCaptionReachTheDesktop) {
    forms::FormSlot& slot = AddForm("frmA", kPlainForm);
    ASSERT_TRUE(slot.Show());
    user::HeadlessBackend* backend = user::ActiveHeadlessBackend();
    // An ASSERT, because the pointer is followed in the checks after it.
    ASSERT_NE(backend, nullptr);
    // The pointer is read back twice: as the program's constant from the screen object, and as the
    // shape that reached the backend.
    App().Screen().SetMousePointer(forms::kPointerHourglass);
    EXPECT_EQ(App().Screen().MousePointer(), forms::kPointerHourglass);
    EXPECT_EQ(backend->Cursor(), user::CursorShape::Wait);
    App().Screen().SetMousePointer(forms::kPointerDefault);
    EXPECT_EQ(backend->Cursor(), user::CursorShape::Arrow);

    slot.Loaded()->SetCaption("Main Menu");
    ASSERT_NE(backend->Record(slot.Loaded()->hWnd()), nullptr);
    EXPECT_EQ(backend->Record(slot.Loaded()->hWnd())->title, "Main Menu");
    EXPECT_EQ(slot.Loaded()->Caption(), "Main Menu");
}

TEST_F(FormsTest, TheBackgroundPictureShowsFromTheLoadOnAndABadOneIsRefused) {
    // The hook must be in place before Show, since the form asks for its picture while loading. In
    // 0x0000C0 the low byte is red.
    hooks["frmA"].picture = [] { return base::GlobalBlock(SolidFrame(20, 10, 0x0000C0)); };
    forms::FormSlot& slot = AddForm("frmA", kPlainForm);
    ASSERT_TRUE(slot.Show());
    forms::Form& form = *slot.Loaded();
    session->Run();
    EXPECT_TRUE(form.HasPicture());
    EXPECT_EQ(PixelOf(form.hWnd(), 5, 5), 0x0000C0u);
    // The last pixel of the 20 by 10 picture; x = 25 in the next check is already past its right
    // edge, so the picture is neither stretched nor repeated.
    EXPECT_EQ(PixelOf(form.hWnd(), 19, 9), 0x0000C0u);
    EXPECT_EQ(PixelOf(form.hWnd(), 25, 5), 0xFFFFFFu) << "the back colour around it";

    // A block too short for its rows is refused; the picture shown stays.
    base::GlobalBlock cut(SolidFrame(20, 10, 0x00C000));
    ASSERT_TRUE(base::GlobalReAlloc(cut.Get(), 100));
    EXPECT_EQ(form.SetPicture(std::move(cut)).Error(), base::E_INVALIDARG);
    // Repaints from the picture the form now holds. Without it the pixel could be left over from
    // the earlier painting and prove nothing.
    form.Refresh();
    EXPECT_EQ(PixelOf(form.hWnd(), 5, 5), 0x0000C0u);
    // An empty block is not an error like the short one: it takes the picture away, and the back
    // colour returns.
    ASSERT_TRUE(form.SetPicture(base::GlobalBlock()));
    form.Refresh();
    EXPECT_EQ(PixelOf(form.hWnd(), 5, 5), 0xFFFFFFu);
}

} // namespace
} // namespace forms_test
