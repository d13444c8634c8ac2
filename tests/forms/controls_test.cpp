// Real controls of libKavro200.so on a form: created by class name through the object model,
// loaded with their design values, a backdrop's children living in its window, a control array
// whose events come with their index, the extender's properties in twips, Enabled through the
// control's own property, and late-bound calls by name.

#include "platform/user/controls/tool_tip.h"
#include "platform/user/window.h"
#include "tests/forms/forms_fixture.h"

namespace forms_test {
namespace {

using Log = std::vector<std::string>;

// Shows one form with a backdrop, an array of three image buttons, a timer, a picture box and a
// library control, and checks them through the typed control methods as well as through Get, Put
// and Call by name. A test starts with ShowScreen, which registers the design, gives the buttons
// their pictures while the form loads and empties the log, so that later log checks see only what
// the test itself caused. Places are declared in pixels but read and moved in twips, 15 to the
// pixel, while window checks use pixels inside the parent window.
constexpr forms::ControlDeclaration kScreen[] = {
    {kBackdrop, "kbaBackdrop", kNotInArray, forms::DesignPixels(10, 5, 200, 150), ""},
    {kImage, "kimButton", 0, forms::DesignPixels(20, 30, 40, 20),
     "MaxFrames = I2 3\nTag = String \"first\"\nToolTipText = String \"Quit\""},
    {kImage, "kimButton", 1, forms::DesignPixels(80, 30, 40, 20),
     "MaxFrames = I2 3\nHelpContextID = I4 5001"},
    {kImage, "kimButton", 2, forms::DesignPixels(140, 30, 40, 20), "Visible = Bool False"},
    {"Timer", "tmrTick", kNotInArray, {}, "Interval = I4 0"},
    {"PictureBox", "picVideo", kNotInArray, forms::DesignPixels(300, 60, 29, 25),
     "BackColor = I4 255\nVisible = Bool False"},
    {kLibrary, "kliLibrary", kNotInArray, forms::DesignPixels(0, 0, 36, 36), ""},
};
// The form's own size is in twips: 5250 by 3000 is 350 by 200 pixels, which leaves room for the
// picture box ending at x = 329.
constexpr forms::FormDesign kScreenForm{"Screen", 5250, 3000, false, 0x8000000F, kScreen};

class ControlsTest : public FormsTest {
protected:
    // The load hook has to be in place before Show, because Form_Load runs inside it. Checks here
    // are EXPECT, not ASSERT, since a failing ASSERT returns without a value and this method must
    // return a form.
    TestForm& ShowScreen() {
        forms::FormSlot& slot = AddForm("frmScreen", kScreenForm);
        hooks["frmScreen"].load = [](TestForm& form) {
            for (int16_t index = 0; index < 3; ++index) {
                // The memory handle travels as a 32-bit integer, and the span passes this one
                // variant as the whole argument list.
                com::Variant frame = com::Variant::FromI4(static_cast<int32_t>(SolidFrame(40, 20, 0x0000FF)));
                EXPECT_TRUE(form.Item("kimButton", index)
                                .Call("LoadFrameHandle", std::span<com::Variant>(&frame, 1)));
            }
        };
        EXPECT_TRUE(slot.Show());
        session->Run();
        // Drops the entries of loading and activating; without this the first log comparison of a
        // test would fail.
        TakeLog();
        return Loaded("frmScreen");
    }
    // A window's place in its parent's client area.
    static user::RECT PlaceInParent(user::HWND window) {
        user::RECT rect;
        user::GetWindowRect(window, &rect);
        user::POINT corner{rect.left, rect.top};
        // GetWindowRect answers in screen coordinates, so the corner is converted to the parent's
        // client area; width and height are the same in both and are added back afterwards.
        user::ScreenToClient(user::GetParent(window), &corner);
        return user::RECT{corner.x, corner.y, corner.x + rect.Width(), corner.y + rect.Height()};
    }
};

TEST_F(ControlsTest, ControlsComeInDesignOrderWithTheirKindsAndDesignValues) {
    TestForm& form = ShowScreen();
    std::vector<std::string> kinds;
    // Builds one label per control, name, then index if it is in an array, then kind, so a single
    // comparison checks order, indexes and types: "kimButton1:KavroImage", but "tmrTick:Timer".
    for (const std::unique_ptr<forms::Control>& control : form.Controls())
        kinds.push_back(control->Name() +
                        (control->Index() == kNotInArray ? "" : std::to_string(control->Index())) + ":" +
                        control->TypeName());
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"kbaBackdrop:KavroBackdrop", "kimButton0:KavroImage",
                                        "kimButton1:KavroImage", "kimButton2:KavroImage", "tmrTick:Timer",
                                        "picVideo:PictureBox", "kliLibrary:KavroLib"}));
    // The kind is matched without regard to case; TypeName gives "KavroImage".
    EXPECT_TRUE(form.Item("kimButton", 1).IsKind("kavroimage"));

    forms::Control& first = form.Item("kimButton", 0);
    EXPECT_EQ(first.Get("MaxFrames")->AsI2(), 3) << "loaded through the control's property bag";
    EXPECT_EQ(first.Tag(), "first");
    EXPECT_EQ(first.ToolTipText(), "Quit");
    ASSERT_NE(form.ToolTips(), nullptr);
    EXPECT_EQ(form.ToolTips()->ToolText(first.Window()), "Quit");
    EXPECT_EQ(form.Item("kimButton", 1).HelpContextID(), 5001);
    EXPECT_FALSE(form.Item("kimButton", 2).Visible());
    // Checks the window as well as the property, since a design value of False must reach the real
    // window too.
    EXPECT_FALSE(user::IsWindowVisible(form.Item("kimButton", 2).Window()));
    EXPECT_FALSE(user::IsWindowVisible(form.Item("picVideo").Window()));
    EXPECT_EQ(form.Item("picVideo").Get("BackColor")->AsI4(), 255);
    EXPECT_EQ(form.Item("kliLibrary").Get("GroupName")->AsString(), "") << "sited, though never activated";
    EXPECT_EQ(form.Item("kliLibrary").Window(), 0u);
}

// Left and Top count from the form even for a control whose window lies in the backdrop, so the
// expected window places subtract the backdrop's corner. The second button is declared at (80, 30)
// and the backdrop at (10, 5), which puts its window at (70, 25), while Left stays 80 * 15 = 1200.
TEST_F(ControlsTest, TheBackdropsChildrenLiveInItsWindowAndMoveInTwips) {
    TestForm& form = ShowScreen();
    user::HWND backdrop = form.Item("kbaBackdrop").Window();
    forms::Control& second = form.Item("kimButton", 1);
    EXPECT_EQ(user::GetParent(backdrop), form.hWnd());
    EXPECT_EQ(user::GetParent(second.Window()), backdrop);
    EXPECT_EQ(user::GetParent(form.Item("picVideo").Window()), form.hWnd());
    EXPECT_EQ(PlaceInParent(backdrop), (user::RECT{10, 5, 210, 155}));
    EXPECT_EQ(PlaceInParent(second.Window()), (user::RECT{70, 25, 110, 45}));
    EXPECT_EQ(second.Left(), 1200);

    ASSERT_TRUE(second.Move(1500, 600));
    // 1500 and 600 twips are pixel (100, 40) on the form; less the backdrop's (10, 5) that is (90,
    // 35).
    EXPECT_EQ(PlaceInParent(second.Window()), (user::RECT{90, 35, 130, 55}));
    ASSERT_TRUE(second.Put("Width", com::Variant::FromI4(900)));
    // 900 twips are 60 pixels, so only the right edge moves, from 130 to 150.
    EXPECT_EQ(PlaceInParent(second.Window()), (user::RECT{90, 35, 150, 55}));
    // The backdrop moves; its children keep their places on the form.
    ASSERT_TRUE(form.Item("kbaBackdrop").Move(300, 150));
    EXPECT_EQ(PlaceInParent(backdrop), (user::RECT{20, 10, 220, 160}));
    // The backdrop's corner is now (20, 10), so the button's window shifts to (80, 30) inside it
    // to stay at (100, 40) on the form.
    EXPECT_EQ(PlaceInParent(second.Window()), (user::RECT{80, 30, 140, 50}));
    EXPECT_EQ(second.Left(), 1500);

    // A control that sizes itself to its picture reports its new size in twips.
    forms::Control& first = form.Item("kimButton", 0);
    // AutoSize is set before the picture is loaded, so the load itself resizes the control: 30 by
    // 16 pixels become 450 by 240 twips, and Left keeps its 20 * 15 = 300.
    ASSERT_TRUE(first.Put("AutoSize", com::Variant::FromBool(true)));
    com::Variant frame = com::Variant::FromI4(static_cast<int32_t>(SolidFrame(30, 16, 0x00FF00)));
    ASSERT_TRUE(first.Call("LoadFrameHandle", std::span<com::Variant>(&frame, 1)));
    EXPECT_EQ(first.Width(), 450);
    EXPECT_EQ(first.Height(), 240);
    EXPECT_EQ(first.Left(), 300);
}

TEST_F(ControlsTest, EventsOfAControlArrayComeWithTheIndexAndEnabledIsTheControlsOwn) {
    TestForm& form = ShowScreen();
    forms::Control& second = form.Item("kimButton", 1);
    ASSERT_TRUE(session->Click(form, "kimButton", 1));
    session->Run();
    // The index comes first, then button, shift, x and y; (20, 10) is the middle of the 40 by 20
    // button.
    EXPECT_EQ(TakeLog(), (Log{"frmScreen.kimButton_MouseDown(1,1,0,20,10)", "frmScreen.kimButton_Click(1)"}));

    // Each click a second after the last, so none is taken for a double click.
    session->Run(1000);
    // Disables through the typed method and reads back by name; further down the control is
    // enabled by name, so both ways must reach the same state.
    ASSERT_TRUE(second.SetEnabled(false));
    EXPECT_FALSE(second.Get("Enabled")->AsBool());
    ASSERT_TRUE(session->Click(form, "kimButton", 1));
    session->Run();
    // The click is still sent successfully, but a disabled button raises neither MouseDown nor
    // Click.
    EXPECT_TRUE(TakeLog().empty());
    session->Run(1000);
    ASSERT_TRUE(second.Put("Enabled", com::Variant::FromBool(true)));
    ASSERT_TRUE(session->Click(form, "kimButton", 1));
    session->Run();
    EXPECT_EQ(TakeLog(), (Log{"frmScreen.kimButton_MouseDown(1,1,0,20,10)", "frmScreen.kimButton_Click(1)"}));
}

TEST_F(ControlsTest, LateBoundCallsGoByNameToTheExtenderAndThenTheControl) {
    TestForm& form = ShowScreen();
    forms::Control& second = form.Item("kimButton", 1);
    ASSERT_TRUE(second.Put("CurrentFrame", com::Variant::FromI2(2)));
    // Names are matched without regard to case: the value put as "CurrentFrame" is read as
    // "currentframe".
    EXPECT_EQ(second.Get("currentframe")->AsI2(), 2);
    EXPECT_EQ(second.Get("Index")->AsI2(), 1);
    EXPECT_EQ(second.Get("Name")->AsString(), "kimButton");
    // By name, Left comes back as a single-precision number, so the variant is read with AsR4.
    EXPECT_EQ(second.Get("Left")->AsR4(), 1200.0f);
    EXPECT_EQ(second.Get("NoSuchMember").Error(), base::DISP_E_MEMBERNOTFOUND);
    // Asking for an element the array lacks does not fail in Item itself; the error comes from the
    // call made on what Item returns.
    EXPECT_EQ(form.Item("kimButton", 7).Get("Tag").Error(), forms::kNoSuchControl);
    EXPECT_EQ(form.Item("picVideo").Get("hWnd")->AsI4(),
              static_cast<int32_t>(form.Item("picVideo").Window()));
    // An error of the control is its own code, with its error info.
    EXPECT_EQ(second.Put("CurrentFrame", com::Variant::FromI2(9)).Error(), base::InterfaceError(1012));

    // Clearing every tool tip by name passes over the controls that have none.
    std::vector<std::string> refused;
    // The loop goes on after a refusal, so the list holds each refusing control in design order.
    for (const std::unique_ptr<forms::Control>& control : form.Controls()) {
        if (!control->Put("ToolTipText", com::Variant::FromString("")))
            refused.push_back(control->Name());
    }
    EXPECT_EQ(refused, (std::vector<std::string>{"tmrTick", "kliLibrary"}));
    // Reads the tool tip window itself, where the text was "Quit" after loading, to show that the
    // change by name got through.
    EXPECT_EQ(form.ToolTips()->ToolText(form.Item("kimButton", 0).Window()), "");
}

} // namespace
} // namespace forms_test
