// The colour chooser driven by injected keys and clicks inside its modal loop: the starting
// colour, the six fields, the basic and custom colours, the spectrum and the luminance bar, the
// two forms, OK and Cancel.
#include "platform/user/controls/colour_chooser.h"
#include "platform/user/controls/colour_chooser_layout.h"
#include "platform/user/controls/colour_chooser_parts.h"
#include "tests/user/controls/key_strokes.h"
#include "tests/user/controls/modal_fixture.h"

namespace user::testing {
namespace {

using ::testing::ElementsAre;
using Fields = std::vector<std::string>; // hue, saturation, luminance, red, green, blue

// The order must match that of Fields, because FieldsOf fills its result by walking this array and
// the tests compare and index by position.
constexpr int kFieldIds[] = {kChooserHue, kChooserSaturation, kChooserLuminanceField,
                             kChooserRed, kChooserGreen,      kChooserBlue};

// ChooseColor does not return until the dialog is closed, so whatever a test does to the chooser
// is queued beforehand as steps. Steps store what they see in the test's locals, which are checked
// after Run returns. The last step has to close the chooser, or the modal loop goes on waiting.
class ColourChooserTest : public ModalTest {
protected:
    using Step = std::function<void(HWND chooser)>;

    // Runs the chooser; each step runs inside it once what the one before injected is handled.
    ColourChoice Run(CHOOSECOLOR& choose, std::vector<Step> steps) {
        // All steps are queued before the loop starts. Each is moved into its own callback, which
        // then owns the function it will call.
        for (Step& step : steps)
            Idle([step = std::move(step)] {
                std::vector<HWND> shown = ShownDialogs();
                // ASSERT leaves just this callback, so the step is skipped when there is not
                // exactly one dialog, and front() is not called on an empty list.
                ASSERT_EQ(shown.size(), 1u);
                step(shown.front());
            });
        choose.hwndOwner = parent;
        // The caller's structure is passed by reference, so the chosen colour can be read from its
        // rgbResult afterwards.
        return ChooseColor(choose);
    }
    static Fields FieldsOf(HWND chooser) {
        Fields fields;
        for (int id : kFieldIds)
            fields.push_back(GetDlgItemText(chooser, id));
        return fields;
    }
    // Two steps: a click into the field, then (with the focus there) its text selected and the keys.
    static std::vector<Step> TypeInto(int id, const std::string& keys) {
        // Ctrl+A makes the new keys replace the old number and not add to it. The keys are strokes
        // parted by spaces, so 255 is written "2 5 5".
        return {[id](HWND chooser) { ClickItem(chooser, id); },
                [keys](HWND) { InjectStrokes("C-a " + keys); }};
    }
    // Joins two lists in running order; nested calls such as Then(Then(a, b), c) run a, then b,
    // then c.
    static std::vector<Step> Then(std::vector<Step> first, std::vector<Step> next) {
        first.insert(first.end(), next.begin(), next.end());
        return first;
    }
    static void ClickAt(HWND item, int x, int y) {
        RECT rect;
        // The offsets count from the outer corner of the item's window, edge included, since the
        // injected click needs a screen point.
        GetWindowRect(item, &rect);
        InjectClick(MouseButton::Left, POINT{rect.left + x, rect.top + y});
    }
    static RECT ClientOf(HWND chooser, int id) {
        RECT rect;
        // A client rectangle starts at 0, 0, so callers can use right and bottom as width and
        // height.
        GetClientRect(GetDlgItem(chooser, id), &rect);
        return rect;
    }
    // Asks the grid control itself for the colour of a cell, counted from 0, so a test sees what
    // the control holds and not what the caller's array says.
    static base::ColorRef Swatch(HWND chooser, int grid, int cell) {
        return static_cast<base::ColorRef>(
            SendDlgItemMessage(chooser, grid, controls::kSwatchesGetColour, static_cast<WPARAM>(cell), 0));
    }
};

TEST_F(ColourChooserTest, OkAnswersTheStartingColourShownInTheFields) {
    struct Case {
        const char* name;
        uint32_t flags;
        base::ColorRef start;
        Fields fields;
        base::ColorRef chosen;
    };
    // Luminance is the mean of the largest and smallest channel on a scale of 240. For red 15 that
    // is (15 + 0) / 2 / 255 * 240, about 7.06, shown as 7. In 0x8000000F the low byte 0F is the
    // red channel, and the 80 on top must vanish from both the fields and the answer.
    const std::vector<Case> cases = {
        {"a pure colour",
         CC_RGBINIT,
         base::Rgb(255, 0, 0),
         {"0", "240", "120", "255", "0", "0"},
         base::Rgb(255, 0, 0)},
        {"a mixed colour",
         CC_RGBINIT,
         base::Rgb(0, 128, 0),
         {"80", "240", "60", "0", "128", "0"},
         base::Rgb(0, 128, 0)},
        {"without CC_RGBINIT, black",
         0,
         base::Rgb(1, 2, 3),
         {"0", "0", "0", "0", "0", "0"},
         base::Rgb(0, 0, 0)},
        {"the top byte is no part of the colour",
         CC_RGBINIT,
         0x8000000F,
         {"0", "240", "7", "15", "0", "0"},
         base::Rgb(15, 0, 0)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CHOOSECOLOR choose;
        choose.rgbResult = row.start;
        // The full form is forced on because it is the one that shows the six fields.
        choose.Flags = row.flags | CC_FULLOPEN;
        Fields shown;
        // The fields are read before Enter is sent, as the dialog is gone once Run returns.
        ColourChoice choice = Run(choose, {[&](HWND chooser) {
                                      shown = FieldsOf(chooser);
                                      InjectStrokes("Enter");
                                  }});
        EXPECT_EQ(choice, ColourChoice::Chosen);
        EXPECT_EQ(shown, row.fields);
        EXPECT_EQ(choose.rgbResult, row.chosen);
    }
}

// Red, green and blue on one side and hue, saturation and luminance on the other describe one
// colour. Typing in a field of one group recomputes the other group, while the fields beside it
// keep their values.
TEST_F(ColourChooserTest, TypingInAFieldMovesTheOthers) {
    struct Case {
        const char* name;
        base::ColorRef start;
        int field;
        const char* keys;
        Fields fields;
        base::ColorRef chosen;
    };
    // Hue runs from 0 to 239, so 250 becomes 239, one step short of a full turn; that step is 255
    // / 40, about 6.4, which leaves blue at 6. A grey of luminance 120 has channels of 127.5,
    // rounded to 128. White and grey have no hue of their own, so the rows for them show that the
    // typed values are kept and not worked out again from the colour. Dropping the x from "1 x 2"
    // leaves 12.
    const std::vector<Case> cases = {
        {"red from black",
         base::Rgb(0, 0, 0),
         kChooserRed,
         "2 5 5",
         {"0", "240", "120", "255", "0", "0"},
         base::Rgb(255, 0, 0)},
        {"a hue turns red to blue",
         base::Rgb(255, 0, 0),
         kChooserHue,
         "1 6 0",
         {"160", "240", "120", "0", "0", "255"},
         base::Rgb(0, 0, 255)},
        {"full luminance is white and keeps hue and saturation",
         base::Rgb(255, 0, 0),
         kChooserLuminanceField,
         "2 4 0",
         {"0", "240", "240", "255", "255", "255"},
         base::Rgb(255, 255, 255)},
        {"past the scale comes back to its top",
         base::Rgb(0, 0, 0),
         kChooserRed,
         "3 0 0",
         {"0", "240", "120", "255", "0", "0"},
         base::Rgb(255, 0, 0)},
        {"a hue past the scale too",
         base::Rgb(255, 0, 0),
         kChooserHue,
         "2 5 0",
         {"239", "240", "120", "255", "0", "6"},
         base::Rgb(255, 0, 6)},
        {"an emptied field counts 0 and stays empty",
         base::Rgb(255, 255, 255),
         kChooserGreen,
         "Back",
         {"200", "240", "120", "255", "", "255"},
         base::Rgb(255, 0, 255)},
        {"a grey keeps the hue it came from",
         base::Rgb(0, 0, 255),
         kChooserSaturation,
         "0",
         {"160", "0", "120", "128", "128", "128"},
         base::Rgb(128, 128, 128)},
        {"letters do not go into a field",
         base::Rgb(0, 0, 0),
         kChooserBlue,
         "1 x 2",
         {"160", "240", "6", "0", "0", "12"},
         base::Rgb(0, 0, 12)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CHOOSECOLOR choose;
        choose.rgbResult = row.start;
        choose.Flags = CC_RGBINIT | CC_FULLOPEN;
        Fields shown;
        // Three steps in all: click the field, type, then read and press OK. Reading in the typing
        // step would be too early, as the injected keys are not handled until that step has
        // returned.
        ColourChoice choice = Run(choose, Then(TypeInto(row.field, row.keys), {[&](HWND chooser) {
                                                   shown = FieldsOf(chooser);
                                                   ClickItem(chooser, IDOK);
                                               }}));
        EXPECT_EQ(choice, ColourChoice::Chosen);
        EXPECT_EQ(shown, row.fields);
        EXPECT_EQ(choose.rgbResult, row.chosen);
    }
}

TEST_F(ColourChooserTest, CancelEscapeAndCloseLeaveTheColourAsItWas) {
    struct Case {
        const char* name;
        // How the chooser is closed, as a step of its own, so that every row shares the same
        // typing before it.
        Step close;
    };
    const std::vector<Case> cases = {
        {"Cancel", [](HWND chooser) { ClickItem(chooser, IDCANCEL); }},
        {"Escape", [](HWND) { InjectStrokes("Esc"); }},
        {"closing the window", [](HWND chooser) { PostMessage(chooser, WM_CLOSE, 0, 0); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CHOOSECOLOR choose;
        choose.rgbResult = base::Rgb(1, 2, 3);
        choose.Flags = CC_RGBINIT | CC_FULLOPEN;
        // Red is changed to 99 first, so there is a colour to throw away; a cancel that wrote it
        // back would be caught by the next check.
        EXPECT_EQ(Run(choose, Then(TypeInto(kChooserRed, "9 9"), {row.close})), ColourChoice::Cancelled);
        EXPECT_EQ(choose.rgbResult, base::Rgb(1, 2, 3));
        // Each way out must also unwind the modal loop and enable the owner again, not just give
        // the right answer.
        EXPECT_EQ(ModalLoopDepth(), 0);
        EXPECT_TRUE(IsWindowEnabled(parent));
    }
}

TEST_F(ColourChooserTest, CustomColoursAreSharedThroughTheCallersArray) {
    CustomColours custom;
    // Every cell gets a different red value, so cells read or written in the wrong order show up
    // in the comparison.
    for (size_t cell = 0; cell < custom.size(); ++cell)
        custom[cell] = base::Rgb(static_cast<uint8_t>(cell), 100, 200);
    // A copy is taken now because the chooser writes into the array itself while it runs.
    const std::vector<base::ColorRef> original(custom.begin(), custom.end());
    CHOOSECOLOR choose;
    choose.rgbResult = base::Rgb(10, 20, 30);
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    choose.lpCustColors = &custom;
    std::vector<base::ColorRef> shown;
    // The steps add the starting colour, type 255 into red, add again and cancel. The first Add
    // fills cell 0 with 10, 20, 30 and moves on, so the second puts 255, 20, 30 into cell 1.
    ColourChoice choice =
        Run(choose, Then(Then({[&](HWND chooser) {
                                  for (int cell = 0; cell < 16; ++cell)
                                      shown.push_back(Swatch(chooser, kChooserCustomColours, cell));
                                  ClickItem(chooser, kChooserAddCustom);
                              }},
                              TypeInto(kChooserRed, "2 5 5")),
                         {[](HWND chooser) { ClickItem(chooser, kChooserAddCustom); },
                          [](HWND chooser) { ClickItem(chooser, IDCANCEL); }}));
    EXPECT_EQ(choice, ColourChoice::Cancelled);
    EXPECT_EQ(shown, original);
    // Added colours stay in the caller's array although the chooser was cancelled.
    EXPECT_EQ(custom[0], base::Rgb(10, 20, 30));
    EXPECT_EQ(custom[1], base::Rgb(255, 20, 30));
    // Two colours were added, so cell 2 still has the value from the loop above.
    EXPECT_EQ(custom[2], base::Rgb(2, 100, 200));

    // The next chooser sees them; starting at a custom colour marks its cell, where Add goes.
    choose.rgbResult = custom[1];
    std::vector<base::ColorRef> seen;
    // Starts at a value that is no cell, so a step that did not run cannot pass for a marked cell.
    LRESULT marked = -1;
    choice = Run(choose, Then(Then({[&](HWND chooser) {
                                       for (int cell = 0; cell < 2; ++cell)
                                           seen.push_back(Swatch(chooser, kChooserCustomColours, cell));
                                       marked = SendDlgItemMessage(chooser, kChooserCustomColours,
                                                                   controls::kSwatchesGetSelection, 0, 0);
                                   }},
                                   TypeInto(kChooserBlue, "0")),
                              {[](HWND chooser) { ClickItem(chooser, kChooserAddCustom); },
                               [](HWND chooser) { ClickItem(chooser, IDOK); }}));
    EXPECT_EQ(choice, ColourChoice::Chosen);
    EXPECT_THAT(seen, ElementsAre(base::Rgb(10, 20, 30), base::Rgb(255, 20, 30)));
    EXPECT_EQ(marked, 1);
    // Cell 1 was marked at the start, so Add replaces it in place: 255, 20, 30 with blue set to 0
    // gives 255, 20, 0.
    EXPECT_EQ(custom[1], base::Rgb(255, 20, 0));
    EXPECT_EQ(choose.rgbResult, base::Rgb(255, 20, 0));
}

TEST_F(ColourChooserTest, WithoutAnArrayTheCustomColoursAreTheChoosersOwn) {
    CHOOSECOLOR choose;
    choose.Flags = CC_FULLOPEN;
    // Starts as black, so the white expected below can only have come from the chooser's grid.
    base::ColorRef first = 0;
    EXPECT_EQ(Run(choose, {[&](HWND chooser) {
                               first = Swatch(chooser, kChooserCustomColours, 0);
                               ClickItem(chooser, kChooserAddCustom);
                           },
                           [](HWND chooser) { ClickItem(chooser, IDOK); }}),
              ColourChoice::Chosen);
    // Without a caller's array the cells start out white, and Add still has somewhere to put its
    // colour.
    EXPECT_EQ(first, base::Rgb(255, 255, 255));
    // CC_RGBINIT is not set, so the chooser starts at black, and OK answers with that.
    EXPECT_EQ(choose.rgbResult, base::Rgb(0, 0, 0));
}

TEST_F(ColourChooserTest, TheShortFormOpensTheFullOneUnlessPrevented) {
    RECT shortSize{0, 0, controls::kChooserShortWidth, controls::kChooserHeight};
    RECT fullSize{0, 0, controls::kChooserFullWidth, controls::kChooserHeight};
    // The layout constants are in dialog units; mapping them turns them into pixels of the dialog
    // font. Both rectangles start at 0, so right is the width.
    MapDialogRect(&shortSize);
    MapDialogRect(&fullSize);
    struct Case {
        const char* name;
        uint32_t flags;
        bool full;
        // Whether the button that opens the full form can be pressed: only when the form is short
        // and opening it is not prevented.
        bool canOpen;
    };
    const Case cases[] = {
        {"short", 0, false, true},
        {"full", CC_FULLOPEN, true, false},
        {"prevented", CC_PREVENTFULLOPEN, false, false},
        {"prevention wins", CC_FULLOPEN | CC_PREVENTFULLOPEN, false, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CHOOSECOLOR choose;
        choose.Flags = row.flags;
        ColourChoice choice =
            Run(choose, {[&](HWND chooser) {
                    RECT window;
                    GetWindowRect(chooser, &window);
                    EXPECT_EQ(window.Width(), row.full ? fullSize.right : shortSize.right);
                    // Each item of the full form must be visible exactly when the form is full;
                    // the id is printed to tell which one failed.
                    for (int id : controls::FullFormItems())
                        EXPECT_EQ(IsWindowVisible(GetDlgItem(chooser, id)), row.full) << id;
                    EXPECT_EQ(IsWindowEnabled(GetDlgItem(chooser, kChooserDefineCustom)), row.canOpen);
                    InjectStrokes("Esc");
                }});
        EXPECT_EQ(choice, ColourChoice::Cancelled);
    }
    // "Define Custom Colors >>" widens the dialog, shows the full form and goes to the hue.
    CHOOSECOLOR choose;
    // Set by the first step and checked at the end, which proves that the steps ran at all.
    HWND opened = 0;
    Run(choose, {[&](HWND chooser) {
                     opened = chooser;
                     ClickItem(chooser, kChooserDefineCustom);
                 },
                 [&](HWND chooser) {
                     // The click was injected by the step before, so its effect on size, items and
                     // focus can be seen only from this step on.
                     RECT window;
                     GetWindowRect(chooser, &window);
                     EXPECT_EQ(window.Width(), fullSize.right);
                     EXPECT_TRUE(IsWindowVisible(GetDlgItem(chooser, kChooserSpectrum)));
                     // The button is disabled once it has done its work, as the form is already
                     // open.
                     EXPECT_FALSE(IsWindowEnabled(GetDlgItem(chooser, kChooserDefineCustom)));
                     EXPECT_EQ(GetFocus(), GetDlgItem(chooser, kChooserHue));
                     InjectStrokes("Esc");
                 }});
    EXPECT_TRUE(opened);
}

TEST_F(ColourChooserTest, CellsTheSpectrumAndTheLuminanceBarPickByMouse) {
    // The grid is 8 cells wide and 6 high, counted row by row, so cell 16 starts the third row and
    // cell 47 is the last.
    const auto& basic = controls::BasicColours();
    EXPECT_EQ(basic[16], base::Rgb(255, 0, 0)); // the third row holds the pure hues
    EXPECT_EQ(basic[21], base::Rgb(0, 0, 255));
    EXPECT_EQ(basic[40], base::Rgb(0, 0, 0)); // the greys end the grid
    EXPECT_EQ(basic[47], base::Rgb(255, 255, 255));

    CHOOSECOLOR choose;
    choose.rgbResult = base::Rgb(255, 0, 0);
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    std::vector<Fields> seen;
    // Called at the start of a step, it records what the click before did: seen[0] follows the
    // spectrum, seen[1] the bar, seen[2] the grid and seen[3] the arrow keys.
    auto note = [&](HWND chooser) { seen.push_back(FieldsOf(chooser)); };
    ColourChoice choice =
        Run(choose,
            {[](HWND chooser) {
                 // The lowest row of the spectrum is grey, whatever the hue.
                 RECT picture = ClientOf(chooser, kChooserSpectrum);
                 // Three pixels up from the bottom is the last row inside the sunken edge; a click
                 // on the edge itself would not be on the picture.
                 ClickAt(GetDlgItem(chooser, kChooserSpectrum), picture.right / 3, picture.bottom - 3);
             },
             [&](HWND chooser) {
                 note(chooser);
                 ClickAt(GetDlgItem(chooser, kChooserLuminance), 4, 2); // its top row: white
             },
             [&](HWND chooser) {
                 note(chooser);
                 RECT grid = ClientOf(chooser, kChooserBasicColours);
                 // A sixteenth of the width is the middle of the first of 8 columns, and five
                 // twelfths of the height is the middle of the third of 6 rows: row 2, column 0,
                 // cell 2 * 8 + 0 = 16.
                 ClickAt(GetDlgItem(chooser, kChooserBasicColours), grid.right / 16, grid.bottom * 5 / 12);
             },
             [&](HWND chooser) {
                 note(chooser);
                 // The arrows go to the grid because the click gave it the focus. One right and
                 // one down lead from 16 to 16 + 1 + 8 = 25.
                 InjectStrokes("Right Down");
             },
             [&](HWND chooser) {
                 note(chooser);
                 InjectStrokes("Enter");
             }});
    EXPECT_EQ(choice, ColourChoice::Chosen);
    // The lines below index into seen, so a missing step has to stop the test here.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0][1], "0");   // saturation
    EXPECT_EQ(seen[0][2], "120"); // the luminance stayed
    // With no saturation all channels equal the luminance: 120 of 240 is half of 255, rounded up
    // to 128.
    EXPECT_EQ(seen[0][3], "128");
    EXPECT_EQ(seen[1][2], "240");
    EXPECT_EQ(seen[1][3], "255");
    EXPECT_EQ(seen[2], (Fields{"0", "240", "120", "255", "0", "0"})); // basic cell 16, red
    EXPECT_EQ(choose.rgbResult, basic[25]);                           // one right, one down
}

// A pixel of an item as it was last drawn.
uint32_t ItemPixel(HWND item, int x, int y) {
    // The surface may begin elsewhere than the item, so its origin is added to the item's own
    // coordinates. On failure the test is marked as failed and 0 is returned, so the caller can go
    // on.
    base::Result<WindowSurface> surface = GetWindowSurface(item);
    EXPECT_TRUE(surface.Ok());
    return surface.Ok() ? surface->framebuffer->Pixel(surface->origin.x + x, surface->origin.y + y) : 0;
}

TEST_F(ColourChooserTest, TheSampleTheSpectrumAndTheBarShowTheirColours) {
    CHOOSECOLOR choose;
    choose.rgbResult = base::Rgb(0, 128, 0);
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    // The bar's shade halfway down, for a hue at full saturation.
    auto middleShade = [](HWND chooser, int hue) {
        int height = ClientOf(chooser, kChooserLuminance).bottom - 4; // inside its sunken edge
        // ValueAlong grows from the top down while the bar is lightest at the top, hence the
        // subtraction from the maximum. The shade is worked out with the chooser's own helpers, so
        // the expected value follows the bar's height when the font changes it.
        return PixelFromColorRef(RgbFromHsl(
            Hsl{hue, kHslMaximum, kHslMaximum - controls::ValueAlong(height / 2, height, kHslMaximum)}));
    };
    Run(choose,
        Then(Then({[&](HWND chooser) {
                      RECT sample = ClientOf(chooser, kChooserSample);
                      EXPECT_EQ(
                          ItemPixel(GetDlgItem(chooser, kChooserSample), sample.right / 2, sample.bottom / 2),
                          PixelFromColorRef(base::Rgb(0, 128, 0)));
                      // Hue 0 at full saturation in the spectrum's corner.
                      EXPECT_EQ(ItemPixel(GetDlgItem(chooser, kChooserSpectrum), 2, 2),
                                PixelFromColorRef(base::Rgb(255, 0, 0)));
                      HWND bar = GetDlgItem(chooser, kChooserLuminance);
                      RECT barRect = ClientOf(chooser, kChooserLuminance);
                      EXPECT_EQ(ItemPixel(bar, 2, 2), PixelFromColorRef(base::Rgb(255, 255, 255)));
                      // The edge takes two pixels on each side, so bottom - 3 is the last row of
                      // the bar itself and 2 is the first.
                      EXPECT_EQ(ItemPixel(bar, 2, barRect.bottom - 3), PixelFromColorRef(base::Rgb(0, 0, 0)));
                      // The same row that middleShade computes, moved down by the two pixels of
                      // the edge. Green 0, 128, 0 has hue 80.
                      EXPECT_EQ(ItemPixel(bar, 2, 2 + (barRect.bottom - 4) / 2), middleShade(chooser, 80));
                  }},
                  TypeInto(kChooserHue, "1 6 0")),
             {[&](HWND chooser) {
                 // A new hue gives the bar new shades.
                 HWND bar = GetDlgItem(chooser, kChooserLuminance);
                 RECT barRect = ClientOf(chooser, kChooserLuminance);
                 // Same pixel as before the typing, now expected in the shade of hue 160; a bar
                 // that was not redrawn would still show the green one.
                 EXPECT_EQ(ItemPixel(bar, 2, 2 + (barRect.bottom - 4) / 2), middleShade(chooser, 160));
                 InjectStrokes("Esc");
             }}));
}

} // namespace
} // namespace user::testing
