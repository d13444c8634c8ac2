// Keys: with key preview the form sees each key before the control that has the focus, KeyPress
// comes only for keys that give a character, and a handler that changes a key code by reference
// changes (or swallows) it for the control.

#include "platform/user/constants.h"
#include "tests/forms/forms_fixture.h"

namespace forms_test {
namespace {

using Log = std::vector<std::string>;

// Presses keys on a form whose backdrop has the focus and compares the order in which form and
// control handlers log them. Each test registers the form with or without key preview through
// ShowWithBackdropFocus, then presses a key, runs the session to deliver it and reads the log.
// Hooks that alter a key are set before the form is shown.
constexpr forms::ControlDeclaration kBackdropOnly[] = {
    {kBackdrop, "kbaBackdrop", kNotInArray, forms::DesignPixels(0, 0, 200, 150), ""},
};
// The two designs differ only in the fourth value, the key preview.
constexpr forms::FormDesign kPreviewForm{"Keys", 3000, 2250, true, 0x8000000F, kBackdropOnly};
constexpr forms::FormDesign kNoPreviewForm{"Keys", 3000, 2250, false, 0x8000000F, kBackdropOnly};

class KeysTest : public FormsTest {
protected:
    // Shows the form with the focus on its backdrop.
    TestForm& ShowWithBackdropFocus(const forms::FormDesign& design) {
        // AddForm replaces only the design in the hooks entry, so key hooks set earlier under the
        // same name stay in force.
        forms::FormSlot& slot = AddForm("frmKeys", design);
        EXPECT_TRUE(slot.Show());
        EXPECT_TRUE(Loaded("frmKeys").Item("kbaBackdrop").SetFocus());
        session->Run();
        // Discards the entries of loading and activating, so the first key starts with an empty
        // log.
        TakeLog();
        return Loaded("frmKeys");
    }
};

TEST_F(KeysTest, KeyPressComesOnlyForKeysThatGiveACharacter) {
    struct Case {
        const char* name;
        int key;
        // Tells a key's code from its character: the key 'A' is 65 but gives 'a', 97, as Shift is
        // not held.
        int character; // -1: none
    };
    const Case cases[] = {
        {"Enter", user::VK_RETURN, 13},
        {"Escape", user::VK_ESCAPE, 27},
        {"Space", user::VK_SPACE, 32},
        {"letter", 'A', 'a'},
        {"digit", '5', '5'},
        {"arrow", user::VK_LEFT, -1},
        {"function key", user::VK_F1, -1},
    };
    ShowWithBackdropFocus(kPreviewForm);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        session->PressKey(row.key);
        session->Run();
        const std::string key = std::to_string(row.key);
        Log expected{"frmKeys.Form_KeyDown(" + key + ")", "frmKeys.kbaBackdrop_KeyDown(" + key + ")"};
        if (row.character >= 0) {
            const std::string character = std::to_string(row.character);
            expected.push_back("frmKeys.Form_KeyPress(" + character + ")");
            expected.push_back("frmKeys.kbaBackdrop_KeyPress(" + character + ")");
        }
        // Only the form logs the key's release, because the backdrop has no route for KeyUp.
        expected.push_back("frmKeys.Form_KeyUp(" + key + ")");
        EXPECT_EQ(TakeLog(), expected);
    }
}

TEST_F(KeysTest, AKeyCodeChangedByThePreviewReachesTheControlChangedOrNotAtAll) {
    // A code of 0 stops the key: no backdrop KeyDown and no KeyPress follow, though the form still
    // gets KeyUp with the original 32.
    hooks["frmKeys"].keyDown = [](TestForm&, int16_t& key, int16_t&) {
        if (key == user::VK_SPACE)
            key = 0;
    };
    hooks["frmKeys"].keyPress = [](TestForm&, int16_t& character) {
        if (character == 'a')
            character = 'b';
    };
    ShowWithBackdropFocus(kPreviewForm);
    session->PressKey(user::VK_SPACE);
    session->Run();
    EXPECT_EQ(TakeLog(), (Log{"frmKeys.Form_KeyDown(32)", "frmKeys.Form_KeyUp(32)"}))
        << "a swallowed key reaches neither the control nor KeyPress";
    session->PressKey('A');
    session->Run();
    // The form logs 97 before its hook changes it, and the backdrop receives the changed 98.
    EXPECT_EQ(TakeLog(),
              (Log{"frmKeys.Form_KeyDown(65)", "frmKeys.kbaBackdrop_KeyDown(65)", "frmKeys.Form_KeyPress(97)",
                   "frmKeys.kbaBackdrop_KeyPress(98)", "frmKeys.Form_KeyUp(65)"}));
}

TEST_F(KeysTest, WithoutPreviewOnlyTheFocusedControlSeesTheKey) {
    ShowWithBackdropFocus(kNoPreviewForm);
    session->PressKey(user::VK_SPACE);
    session->Run();
    // No Form_ entry appears at all, not even for the key's release.
    EXPECT_EQ(TakeLog(), (Log{"frmKeys.kbaBackdrop_KeyDown(32)", "frmKeys.kbaBackdrop_KeyPress(32)"}));
}

} // namespace
} // namespace forms_test
