/*
 * Defines what the lesson screen is made of and the small operations the rest of the form is built
 * from. The control table gives each control its kind, place and starting properties, and the
 * route table ties control events to the form's handlers. The private helpers change one control
 * or a few through a caller's Procedure, so a failure is reported to the procedure that asked for
 * the step. The overrides for the video module return their result instead, because that module
 * calls them with no Procedure of the form. LoadBundleInto has the strictest order: size, then
 * block, then the call that may free the block.
 */
#include "lesson/lesson_form.h"

#include "app/picture_button_design.h"
#include "app/screen_procedures.h"
#include "lesson/control_steps.h"
#include "platform/base/global_memory.h"
#include "platform/forms/twips.h"

#include <array>

namespace lesson {

namespace {

using forms::DesignPixels;
using forms::kNotInArray;

constexpr std::string_view kScrollKind = "KAVRO200LibCtl.KavroScroll";
constexpr std::string_view kTextKind = "KAVROTEXTLibCtl.KavroText";

// Stacking: the heading and the graphic lie under the frames around the graphic and the video,
// and those under everything else. Overlays take ZLevel 1 and up as they are shown (at most one
// more than the clip's events can show), and the hover-help bubble lies above any of them.
constexpr int32_t kHeadingZLevel = -3;
constexpr int32_t kGraphicZLevel = -2;
constexpr int32_t kFrameZLevel = -1;
constexpr int32_t kHelpBubbleZLevel = 10000;

// A lesson button: a picture button with its help number and tool tip.
constexpr app::DesignText LessonButtonDesign(std::string_view toolTip, int32_t helpContextID) {
    // A help number of 0 means the button has none, and then the line is left out altogether; the
    // prompts and button 10 are built that way.
    app::DesignText design = app::PictureButtonDesign(toolTip, 0);
    if (helpContextID != 0)
        design.Append("\nHelpContextID = I4 ").AppendNumber(helpContextID);
    return design;
}

// A picture of the screen's art; the picture decides its size.
constexpr app::DesignText ArtDesign(int32_t zLevel, int32_t helpContextID) {
    // The design is text with one "Name = Type value" entry to a line. No builder ends its text
    // with a line break, so whatever is added later must begin with one, as the help number does
    // here. ArtDesign(-2, 5050) ends with the entries "ZLevel = I4 -2" and "HelpContextID = I4
    // 5050".
    app::DesignText design;
    design.Append("MaxFrames = I2 1\nTransparentColor = I4 ").AppendNumber(app::kButtonKeyColour);
    design.Append("\nAutoSize = Bool True\nDither = Bool True\nZLevel = I4 ").AppendNumber(zLevel);
    if (helpContextID != 0)
        design.Append("\nHelpContextID = I4 ").AppendNumber(helpContextID);
    return design;
}

// Both bars step by nothing on their arrows and track: the lesson moves them itself.
constexpr app::DesignText BarDesign(std::string_view toolTip, int32_t helpContextID) {
    // The help number is written without a test for 0, unlike in the other builders, so a bar must
    // be given a real one; the two bars pass 5040 and 5030.
    app::DesignText design;
    design.Append("MaxFrames = I2 4\nLineInc = I4 0\nPageInc = I4 0\nZLevel = I4 0");
    design.Append("\nHelpContextID = I4 ").AppendNumber(helpContextID);
    design.Append("\nToolTipText = String \"").Append(toolTip).Append("\"");
    return design;
}

// A free overlay slot: hidden, with an empty Tag.
constexpr app::DesignText OverlayDesign() {
    // The two zeros give ZLevel 0 and no help number, the state FreeOverlaySlot also leaves
    // behind. Only the Tag differs: empty at the start, "0" once a slot has been freed.
    app::DesignText design = ArtDesign(0, 0);
    design.Append("\nVisible = Bool False");
    return design;
}

// The control table keeps views into these texts, not copies. They must therefore stay named
// constants that live as long as the program; calling View() on a temporary design would leave its
// table row pointing at text that is gone. Controls with the same look share one text, as the ten
// overlay slots do.
constexpr app::DesignText kHeadingDesign = ArtDesign(kHeadingZLevel, 0);
constexpr app::DesignText kGraphicDesign = ArtDesign(kGraphicZLevel, 5050);
constexpr app::DesignText kFrameDesign = ArtDesign(kFrameZLevel, 0);
constexpr app::DesignText kOverlayDesign = OverlayDesign();
constexpr app::DesignText kVideoBarDesign = BarDesign("Video Control", 5040);
constexpr app::DesignText kStepBarDesign = BarDesign("Lesson Segments", 5030);
constexpr app::DesignText kLessonMenuDesign = LessonButtonDesign("Lesson Menu", 5000);
constexpr app::DesignText kPreviousDesign = LessonButtonDesign("Previous Graphic", 5001);
constexpr app::DesignText kNextDesign = LessonButtonDesign("Next Graphic", 5002);
constexpr app::DesignText kRepeatDesign = LessonButtonDesign("Repeat Segment/Lesson", 5003);
constexpr app::DesignText kContinueDesign = LessonButtonDesign("Next Segment/Lesson", 5004);
constexpr app::DesignText kPauseDesign = LessonButtonDesign("Pause", 5005);
constexpr app::DesignText kRunDesign = LessonButtonDesign("Play", 5006);
// The two buttons no lesson uses stay hidden: without a picture they would show the image
// control's empty look.
constexpr app::DesignText UnusedButtonDesign(int32_t helpContextID) {
    app::DesignText design = LessonButtonDesign("", helpContextID);
    design.Append("\nVisible = Bool False");
    return design;
}
constexpr app::DesignText kUnusedSevenDesign = UnusedButtonDesign(5007);
constexpr app::DesignText kMoreDesign = LessonButtonDesign("Related Advice", 5008);
constexpr app::DesignText kTermsDesign = LessonButtonDesign("Definitions", 5009);
constexpr app::DesignText kUnusedTenDesign = UnusedButtonDesign(0);
constexpr app::DesignText kPromptDesign = LessonButtonDesign("", 0);

constexpr std::string_view kTextDesign = "HelpContextID = I4 5020\nZLevel = I4 0";
// The bubble keeps its own designed look; the lesson shows it over the control under the pointer.
constexpr std::string_view kHelpDesign = "Visible = Bool False\nBackStyle = I4 2\nZLevel = I4 10000";
// The bubble's ZLevel is typed out inside the design text, so changing the constant alone stops
// the build here. The check does not read the text: whoever edits the number there must change the
// constant and this line with it.
static_assert(kHelpBubbleZLevel == 10000);

// The names and indexes here are what Item() looks up, so they must agree with the code:
// kimButton's indexes with LessonButtonIndex, and kimOverlay's 1 to 10 with kOverlaySlots. The
// size must follow the number of rows; a row too many does not compile, but a row too few can
// leave an empty declaration at the end. The rectangles are left, top, width and height in pixels,
// so the backdrop covers 640 by 480.
constexpr std::array<forms::ControlDeclaration, 34> kControls = {{
    {app::kBackdropKind, "kbaBackdrop", kNotInArray, DesignPixels(0, 0, 640, 480), ""},
    {app::kImageKind, "kimHeading", kNotInArray, DesignPixels(0, 0, 2, 2), kHeadingDesign.View()},
    {app::kImageKind, "kimGraFrame", kNotInArray, DesignPixels(23, 58, 55, 45), kFrameDesign.View()},
    {app::kImageKind, "kimGraphic", kNotInArray, DesignPixels(23, 58, 255, 237), kGraphicDesign.View()},
    {app::kImageKind, "kimVidFrame", kNotInArray, DesignPixels(293, 58, 55, 45), kFrameDesign.View()},
    // Only marks where the video window goes.
    {forms::kPictureBoxKind, "picVideo", kNotInArray, DesignPixels(296, 61, 29, 25), "Visible = Bool False"},
    {kScrollKind, "kscVideoScroll", kNotInArray, DesignPixels(372, 310, 242, 26), kVideoBarDesign.View()},
    {kTextKind, "ktxRTFText", kNotInArray, DesignPixels(372, 341, 264, 68), kTextDesign},
    {kScrollKind, "kscRCScroll", kNotInArray, DesignPixels(23, 420, 334, 38), kStepBarDesign.View()},
    {app::kImageKind, "kimButton", 0, DesignPixels(569, 410, 20, 20), kLessonMenuDesign.View()},
    {app::kImageKind, "kimButton", 1, DesignPixels(40, 308, 20, 20), kPreviousDesign.View()},
    {app::kImageKind, "kimButton", 2, DesignPixels(216, 308, 20, 20), kNextDesign.View()},
    {app::kImageKind, "kimButton", 3, DesignPixels(472, 413, 20, 20), kRepeatDesign.View()},
    {app::kImageKind, "kimButton", 4, DesignPixels(517, 413, 20, 20), kContinueDesign.View()},
    {app::kImageKind, "kimButton", 5, DesignPixels(289, 306, 4, 12), kPauseDesign.View()},
    // In Pause's place: only one of the two shows at a time.
    {app::kImageKind, "kimButton", 6, DesignPixels(289, 306, 20, 20), kRunDesign.View()},
    // 7 and 10 never get a picture.
    {app::kImageKind, "kimButton", 7, DesignPixels(424, 0, 20, 20), kUnusedSevenDesign.View()},
    {app::kImageKind, "kimButton", 8, DesignPixels(48, 356, 20, 20), kMoreDesign.View()},
    {app::kImageKind, "kimButton", 9, DesignPixels(148, 356, 20, 20), kTermsDesign.View()},
    {app::kImageKind, "kimButton", 10, DesignPixels(512, 0, 20, 20), kUnusedTenDesign.View()},
    {app::kImageKind, "kimSegText", kNotInArray, DesignPixels(487, 463, 20, 20), kPromptDesign.View()},
    {app::kImageKind, "kimLessText", kNotInArray, DesignPixels(496, 463, 20, 20), kPromptDesign.View()},
    {app::kImageKind, "kimOverlay", 1, DesignPixels(600, 32, 20, 20), kOverlayDesign.View()},
    {app::kImageKind, "kimOverlay", 2, DesignPixels(600, 56, 20, 20), kOverlayDesign.View()},
    {app::kImageKind, "kimOverlay", 3, DesignPixels(600, 80, 20, 20), kOverlayDesign.View()},
    {app::kImageKind, "kimOverlay", 4, DesignPixels(600, 104, 20, 20), kOverlayDesign.View()},
    {app::kImageKind, "kimOverlay", 5, DesignPixels(600, 128, 20, 20), kOverlayDesign.View()},
    {app::kImageKind, "kimOverlay", 6, DesignPixels(600, 152, 20, 20), kOverlayDesign.View()},
    {app::kImageKind, "kimOverlay", 7, DesignPixels(600, 176, 20, 20), kOverlayDesign.View()},
    {app::kImageKind, "kimOverlay", 8, DesignPixels(600, 200, 20, 20), kOverlayDesign.View()},
    {app::kImageKind, "kimOverlay", 9, DesignPixels(600, 224, 20, 20), kOverlayDesign.View()},
    {app::kImageKind, "kimOverlay", 10, DesignPixels(600, 248, 20, 20), kOverlayDesign.View()},
    {kTextKind, "ktxHelp", kNotInArray, DesignPixels(384, 136, 64, 44), kHelpDesign},
    {forms::kTimerKind, "tmrVideoTimer", kNotInArray, {}, "Interval = I4 100\nEnabled = Bool False"},
}};

// The form's size is in twips, 15 to a pixel at 96 dots per inch: 9600 by 7200 twips is the 640 by
// 480 pixels of the backdrop. The two must change together.
constexpr forms::FormDesign kDesign{"Lesson", 9600, 7200, true, 0x8000000F, kControls};

// The control name must be spelt as in kControls, and a new control event needs a row here as well
// as its handler. Load, Activate, Unload and KeyUp have no row because they are virtual functions
// of the form. For a control array one row serves all its members, and the handler learns which
// one from its Index argument.
constexpr forms::EventRoute kRoutes[] = {
    forms::On<&frmLesson::kimButton_Click>("kimButton", "Click"),
    forms::On<&frmLesson::kimButton_MouseDown>("kimButton", "MouseDown"),
    forms::On<&frmLesson::kimButton_MouseEnter>("kimButton", "MouseEnter"),
    forms::On<&frmLesson::kimButton_MouseLeave>("kimButton", "MouseLeave"),
    forms::On<&frmLesson::kimGraphic_MouseEnter>("kimGraphic", "MouseEnter"),
    forms::On<&frmLesson::kimGraphic_MouseLeave>("kimGraphic", "MouseLeave"),
    forms::On<&frmLesson::kimOverlay_MouseEnter>("kimOverlay", "MouseEnter"),
    forms::On<&frmLesson::kimOverlay_MouseLeave>("kimOverlay", "MouseLeave"),
    forms::On<&frmLesson::kscRCScroll_MouseEnter>("kscRCScroll", "MouseEnter"),
    forms::On<&frmLesson::kscRCScroll_MouseLeave>("kscRCScroll", "MouseLeave"),
    forms::On<&frmLesson::kscVideoScroll_MouseEnter>("kscVideoScroll", "MouseEnter"),
    forms::On<&frmLesson::kscVideoScroll_MouseLeave>("kscVideoScroll", "MouseLeave"),
    forms::On<&frmLesson::ktxRTFText_MouseEnter>("ktxRTFText", "MouseEnter"),
    forms::On<&frmLesson::ktxRTFText_MouseLeave>("ktxRTFText", "MouseLeave"),
    forms::On<&frmLesson::tmrVideoTimer_Timer>("tmrVideoTimer", "Timer"),
    forms::On<&frmLesson::kscVideoScroll_ThumbTrack>("kscVideoScroll", "ThumbTrack"),
    forms::On<&frmLesson::kscVideoScroll_ThumbRelease>("kscVideoScroll", "ThumbRelease"),
    forms::On<&frmLesson::kscRCScroll_MouseUp>("kscRCScroll", "MouseUp"),
    forms::On<&frmLesson::kscRCScroll_ThumbRelease>("kscRCScroll", "ThumbRelease"),
    forms::On<&frmLesson::kscRCScroll_ThumbTrack>("kscRCScroll", "ThumbTrack"),
};

// Whether a block is still alive: a control that took it has freed it or keeps it.
bool StillAlive(uint32_t handle) {
    // A lock that succeeds proves the block still exists. It is undone at once, so the question
    // leaves the block's lock count as it was. A zero handle counts as not alive.
    if (!handle || !base::GlobalLock(handle))
        return false;
    (void)base::GlobalUnlock(handle);
    return true;
}

} // namespace

// Only stores the references and touches no control, so the form can be constructed, and
// ReadLesson called on it, before its controls are loaded. m_playButtons starts as the same empty
// attachment that Form_Unload puts back.
frmLesson::frmLesson(forms::Application& application, app::ProgramState& state, LessonState& lesson,
                     app::ActMovie& movie)
    : Form(application), m_state(state), m_lesson(lesson), m_movie(movie) {}

// The design and the routes are handed out by reference and by span, which stay valid because both
// tables are constants of the whole program.
const forms::FormDesign& frmLesson::Design() const {
    return kDesign;
}

std::span<const forms::EventRoute> frmLesson::EventRoutes() const {
    return kRoutes;
}

// The form object can outlive its loaded state, so the attachment has to be dropped here; as a
// member it would otherwise last until the object itself is destroyed.
void frmLesson::Form_Unload() {
    // Nothing of the video module reaches the form once it is gone.
    m_playButtons = app::ActMovie::LessonAttachment();
}

// The video module's enum value is used directly as the kimButton index, so app::LessonButton must
// keep the numbering of the control table, where Pause is 5 and Run is 6.
base::Result<void> frmLesson::SetButtonFrame(app::LessonButton button, int16_t frame) {
    return app::PutCurrentFrame(Button(static_cast<int16_t>(button)), frame);
}

base::Result<void> frmLesson::SetButtonVisible(app::LessonButton button, bool visible) {
    return Button(static_cast<int16_t>(button)).Put("Visible", com::Variant::FromBool(visible));
}

bool frmLesson::FormVisible() const {
    return Visible();
}

// The call answers with a Variant nobody needs; only its error is passed on.
base::Result<void> frmLesson::FocusBackdrop() {
    base::Result<com::Variant> focused = Backdrop().Call("SetFocus");
    if (!focused)
        return base::Failure{focused.Error()};
    return {};
}

// The timer is disabled by design and runs only after this call. The pause, leave and tips paths
// stop it before they touch the movie, and RunButton starts it after PlayMovie, so no tick falls
// between the two steps.
void frmLesson::SetVideoTimer(app::Procedure& procedure, bool enabled) {
    PutStep(procedure, Item("tmrVideoTimer"), "Enabled", enabled);
}

void frmLesson::SetBackdropUpdates(app::Procedure& procedure, bool updates) {
    PutStep(procedure, Backdrop(), "Updates", updates);
}

// The helpers here change properties without presenting them. A caller makes its whole set of
// changes first and then names the backdrop method that presents, such as "UpdateScreen".
void frmLesson::Present(app::Procedure& procedure, std::string_view method) {
    CallStep(procedure, Backdrop(), method);
}

void frmLesson::ShowControl(app::Procedure& procedure, forms::Control& control, bool visible) {
    PutStep(procedure, control, "Visible", visible);
}

// Hides the overlay before resetting the rest, so a picture still on view does not change its
// stacking. The zeros are typed int32_t to match the I4 these properties have in the design text.
void frmLesson::FreeOverlaySlot(app::Procedure& procedure, int16_t slot) {
    forms::Control& overlay = Overlay(slot);
    ShowControl(procedure, overlay, false);
    PutStep(procedure, overlay, "ZLevel", int32_t{0});
    PutStep(procedure, overlay, "Tag", "0");
    PutStep(procedure, overlay, "HelpContextID", int32_t{0});
}

void frmLesson::FreeOverlaySlots(app::Procedure& procedure) {
    // Slots count from 1 up to and including kOverlaySlots; there is no kimOverlay(0) to look up.
    for (int16_t slot = 1; slot <= kOverlaySlots; ++slot)
        FreeOverlaySlot(procedure, slot);
}

// OpenTips turns the Tag back into an event index and refuses anything below 1. A Tag of "3"
// therefore opens the tips of event 3, while the "0" of a hidden button opens nothing. The tag
// argument is ignored when shown is false.
void frmLesson::SetTipsButton(app::Procedure& procedure, int16_t index, bool shown, const std::string& tag) {
    forms::Control& button = Button(index);
    ShowControl(procedure, button, shown);
    PutStep(procedure, button, "Enabled", shown);
    PutStep(procedure, button, "Tag", shown ? tag : std::string("0"));
}

app::LibraryControl* frmLesson::LibraryOfGroup(app::Procedure& procedure,
                                               const std::optional<std::string>& group) {
    // The comparison is exact: "lcom", an empty group and a missing one all choose LibGeneral.
    app::LibraryControl* library = group && *group == "LCOM" ? m_state.LibLCom : m_state.LibGeneral;
    // The caller still gets the null pointer back and must test it before using the library.
    if (!library)
        procedure.Fail();
    return library;
}

void frmLesson::LoadBundleInto(app::Procedure& procedure, app::LibraryControl& library,
                               forms::Control& text) {
    // The size goes into shared state before the block is fetched, so it has already changed even
    // when no block comes back and the text control is left as it was.
    m_state.LastObjectSize = library.ObjectSize(procedure);
    app::LibraryObject bundle = library.ObjectHandle(procedure);
    if (!bundle)
        return;
    // The control receives the bare handle as a number, while `bundle` goes on owning the block
    // during the call. If the control has freed it, Release makes `bundle` give up the handle,
    // which its destructor would otherwise free a second time.
    const uint32_t handle = bundle.Handle();
    const com::Variant arguments[] = {com::Variant::FromI4(static_cast<int32_t>(handle)),
                                      com::Variant::FromI4(m_state.LastObjectSize)};
    CallStep(procedure, text, "LoadBundleHandle", arguments);
    // The text control reads a bundle and frees it, but leaves one it refuses (an invalid bundle,
    // a size it does not take) with the caller; `bundle` frees what is still alive.
    if (!StillAlive(handle))
        (void)bundle.Release();
}

// Works on whichever slot MovieSlot names, so the lesson's slot must be current when this is
// called. A slot without a window counts as a failed step.
void frmLesson::MoveVideoWindowTo(app::Procedure& procedure, int32_t left) {
    media::IVideoWindow* window = m_movie.MovieWindow(m_state.MovieSlot);
    if (!window) {
        procedure.Fail();
        return;
    }
    procedure.Check(window->PutLeft(left));
}

} // namespace lesson
