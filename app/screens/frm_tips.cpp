/*
 * Walks through the rows of one recordset, rsTips, and shows each with the same few controls.
 * Form_Activate runs StartTips, which loads the art, reads the tip and goes to its first row;
 * ShowTipAsset picks a display method by the row's AssetType, and Continue_Click moves on and
 * calls it again. The display methods look up what a row refers to through further recordsets in
 * the shared program state, and give up early when its ErrorHappened flag is set. MovieSlot is
 * shared with the lesson, so CloseTipVideo sets it back to the lesson's slot.
 */
#include "app/screens/frm_tips.h"

#include "app/button_click.h"
#include "app/field_reads.h"
#include "app/fix_device_dependent_stuff.h"
#include "app/navigation_bar.h"
#include "app/picture_button_design.h"
#include "app/readers.h"
#include "app/screen_procedures.h"
#include "app/screens/control_steps.h"
#include "app/screens/reference_designs.h"
#include "app/screens/text_bundles.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace app {

namespace {

using forms::DesignPixels;
using forms::kNotInArray;

constexpr int16_t kLessonSlot = 0;
constexpr int16_t kTipSlot = 1;

// The values are the indexes of the two buttons in kControls, and the Index that kimButton_Click
// receives.
enum Button : int16_t { kContinue = 0, kPrint = 1 };

// The overlay's graphic id of a video row that shows its video.
constexpr int32_t kShowTheVideo = -1;
// Where the video window goes when a picture stands in its place: far outside the popup, in
// pixels of the popup times its twips per pixel.
constexpr int32_t kVideoOutOfSight = 2000;

// Places of the row's pictures, in pixels of the popup.
struct PixelPoint {
    int32_t x;
    int32_t y;
};
// The video lies 22 pixels inside its frame both ways: 43 + 22 = 65 and 83 + 22 = 105. Move both
// places together.
constexpr PixelPoint kVideoFramePlace{43, 83};
constexpr PixelPoint kVideoPlace{65, 105};
constexpr PixelPoint kGraphicPlace{20, 23};
constexpr PixelPoint kTextPanelPlace{83, 22};

// The printable page, in twips of the popup: 90 from the left and the top, 180 narrower and 900
// lower than the popup, with margins of 180 on both sides.
constexpr double kPageInset = 90;
constexpr double kPageNarrower = 180;
// With a popup of 6750 by 6750 twips the page is 6570 wide and 5850 high. It ends at 90 + 5850 =
// 5940 twips, which is 396 pixels at 15 twips each, just above the buttons at 404.
constexpr double kPageLower = 900;
constexpr int16_t kPageMargin = 180;
constexpr int16_t kOpaque = 2;

// Everything a row may show, hidden before the next row is built so that nothing of the row before
// stays behind. The buttons are not in the list.
constexpr std::array<std::string_view, 5> kContentControls = {"kimVideo", "ktxTipsTextRTF", "ktxTipsTextRTF2",
                                                              "kimTipsGraphic", "kimVideoOverlay"};

// Stacking: the row's picture at the bottom, the video place, overlay and texts above it, the
// buttons on top.
constexpr DesignText kTipsGraphicDesign = PictureDesign(10);
constexpr DesignText kVideoDesign = PictureDesign(15);
constexpr DesignText kOverlayDesign = PictureDesign(20);
constexpr std::string_view kTextDesign = "ZLevel = I4 30";
constexpr DesignText kTipsButtonDesign = PictureButtonDesign("", 40);

constexpr forms::ControlDeclaration kControls[] = {
    {kBackdropKind, "kbaBackdrop", kNotInArray, DesignPixels(0, 0, 450, 450), ""},
    {kImageKind, "kimTipsGraphic", kNotInArray, DesignPixels(68, 37, 88, 47), kTipsGraphicDesign.View()},
    {kImageKind, "kimVideo", kNotInArray, DesignPixels(65, 105, 89, 81), kVideoDesign.View()},
    {kImageKind, "kimVideoOverlay", kNotInArray, DesignPixels(48, 386, 53, 39), kOverlayDesign.View()},
    {kTextKind, "ktxTipsTextRTF", kNotInArray, DesignPixels(114, 69, 235, 307), kTextDesign},
    {kTextKind, "ktxTipsTextRTF2", kNotInArray, DesignPixels(6, 69, 235, 307), kTextDesign},
    {kImageKind, kButtonArray, kContinue, DesignPixels(320, 404, 45, 22), kTipsButtonDesign.View()},
    {kImageKind, kButtonArray, kPrint, DesignPixels(10, 404, 45, 22), kTipsButtonDesign.View()},
};
// Keys reach the popup whichever control has the focus.
constexpr forms::FormDesign kDesign{"Tips, Terms, Notes", 6750, 6750, true, 0x8000000F, kControls};

constexpr std::array<forms::EventRoute, 1> kOwnRoutes = {{
    forms::On<&frmTips::kimButton_Click>(kButtonArray, "Click"),
}};
constexpr auto kRoutes = JoinTables(JoinTables(kOwnRoutes, kPointerRoutes), kPressRoute);

} // namespace

frmTips::frmTips(forms::Application& application, ProgramState& state, const lesson::LessonState& lesson,
                 ActMovie& movie)
    : PictureButtonForm(application), m_state(state), m_lesson(lesson), m_movie(movie) {}

const forms::FormDesign& frmTips::Design() const {
    return kDesign;
}

std::span<const forms::EventRoute> frmTips::EventRoutes() const {
    return kRoutes;
}

void frmTips::HideContent() {
    for (std::string_view name : kContentControls)
        (void)Item(name).SetVisible(false);
}

// Prepares only the window. The rows are read in Form_Activate, so activating the popup again
// starts the tip over from its first row.
void frmTips::Form_Load() {
    (void)PutUpdates(Item("kbaBackdrop"), false);
    FixDeviceDependentStuff(*this, *m_state.Messages);
    SizeToBackdrop(*this);
    CentreOnScreen(*this);
    HideContent();
}

// Updates are off while the row is put together, and UpdateScreen presents the result. A video row
// calls UpdateScreen earlier by itself, because its frame has to be there before the clip starts.
void frmTips::Form_Activate() {
    forms::Control& backdrop = Item("kbaBackdrop");
    (void)PutUpdates(backdrop, false);
    HideContent();
    StartTips();
    (void)CallMethod(backdrop, "UpdateScreen");
    (void)backdrop.SetFocus();
    ShowDefaultPointer(*this);
}

// The key code is not looked at, so letting go of Shift alone also counts as Continue.
void frmTips::Form_KeyUp(int16_t& KeyCode, int16_t& Shift) {
    (void)KeyCode;
    (void)Shift;
    Continue_Click();
}

void frmTips::Form_Unload() {
    // However the popup goes (the last row, the desktop, another screen unloading it), its video
    // must not go on playing into a window that no longer exists.
    CloseTipVideo();
}

void frmTips::StartTips() {
    Procedure procedure(m_state);
    if (!LibrariesBound(procedure))
        return;
    LibraryControl& lessonCommon = *m_state.LibLCom;
    LoadLibraryPicture(procedure, lessonCommon, "TIBK", Item("kbaBackdrop"));
    LoadButtonFrames(m_state, Item(kButtonArray, kContinue), lessonCommon, "TICU", "TICO", "TICD");
    // Print is hidden until a page row shows it.
    LoadButtonFrames(m_state, Item(kButtonArray, kPrint), lessonCommon, "TIPU", "TIPO", "TIPD",
                     ButtonLoad{.Tag = "", .Visible = false, .Enabled = true});
    if (m_state.ErrorHappened)
        return;
    // The index comes from the pressed button's Tag, which is "0" on a hidden button: an index
    // outside the event list names no tip.
    base::Result<const lesson::VideoEvent*> event = m_lesson.VideoEventList.Element(m_state.TipsEventIndex);
    if (!event) {
        procedure.Fail();
        return;
    }
    tips::ReadTips(m_state, (*event)->EventID);
    if (m_state.ErrorHappened)
        return;
    // If there is no first row to go to, the popup stays up with its background and Continue
    // button and waits.
    if (!procedure.Check(m_state.rsTips->MoveFirst()))
        return;
    ShowTipAsset();
}

void frmTips::ShowTipAsset() {
    Procedure procedure(m_state);
    // A row whose type cannot be read shows nothing, like a row of an unknown type.
    const std::optional<int16_t> type = FieldI2(procedure, m_state.rsTips, "AssetType");
    // Kept for Continue_Click, which closes the player slot only when it leaves a video row. A
    // type that cannot be read becomes kNoTipAsset and ends in the default branch with the
    // message.
    m_currentAssetType = type.value_or(kNoTipAsset);
    switch (m_currentAssetType) {
    case kTipVideoClip:
        ShowTipVideo();
        break;
    case kTipGraphic:
        ShowTipGraphic();
        break;
    case kTipTextPanel:
        ShowTipText();
        break;
    case kTipPrintablePage:
        ShowTipPage();
        break;
    default:
        m_state.Messages->Show(kTipTypeNotHandledMessage);
        break;
    }
}

void frmTips::ShowTipVideo() {
    Procedure procedure(m_state);
    // One control serves as video frame, graphic and text panel, so each of these rows moves it to
    // its own place before showing it.
    forms::Control& frame = Item("kimTipsGraphic");
    LoadLibraryPicture(procedure, *m_state.LibLCom, "TIVF", frame);
    MoveToPixels(procedure, frame, kVideoFramePlace.x, kVideoFramePlace.y);
    if (m_state.ErrorHappened)
        return;
    // Must come before PlayTipVideo: the file name and window of the player are asked for by this
    // slot, and OpenMovie is given no slot of its own.
    m_state.MovieSlot = kTipSlot;
    PlayTipVideo();
}

// Follows the row to its file in three steps: AssetID names the clip, the clip's VideoID names the
// video, and the video's FileName the file. The clip also holds InTime and OutTime, so several
// clips can be cut from one file.
void frmTips::PlayTipVideo() {
    Procedure procedure(m_state);
    if (const std::optional<int32_t> clip = FieldI4(procedure, m_state.rsTips, "AssetID"))
        tips::ReadVideoClip(m_state, *clip);
    if (m_state.ErrorHappened)
        return;
    if (const std::optional<int32_t> video = FieldI4(procedure, m_state.rsTipVideoClips, "VideoID"))
        tips::ReadVideo(m_state, *video);
    if (m_state.ErrorHappened)
        return;
    if (const std::optional<std::string> file = FieldString(procedure, m_state.rsTipVideos, "FileName"))
        OpenTipVideo(*file);
    if (const std::optional<double> out = FieldR8(procedure, m_state.rsTipVideoClips, "OutTime"))
        m_movie.SetMovieStopTime(*out);
    // kimVideo only marks the place: its position is used for the player's window, and the control
    // itself is hidden in both branches below.
    forms::Control& video = Item("kimVideo");
    MoveToPixels(procedure, video, kVideoPlace.x, kVideoPlace.y);
    media::IVideoWindow* window = m_movie.MovieWindow(m_state.MovieSlot);
    const forms::Screen& screen = App().Screen();
    const int32_t twipsPerPixel = static_cast<int32_t>(std::lround(screen.TwipsPerPixelX()));
    // The field has two uses: -1 shows the video itself, and another value is the id of the
    // graphic that stands in its place. If it cannot be read, neither branch runs and the window
    // is left where it is.
    const std::optional<int32_t> overlay = FieldI4(procedure, m_state.rsTips, "VideoOverlayGraphicID");
    if (overlay && *overlay == kShowTheVideo) {
        // The control's position is in twips and is turned into pixels for the window: at 15 twips
        // per pixel, 975 / 15 = 65. The scale is tested first because a zero would make the
        // division fail.
        if (!window || twipsPerPixel <= 0 ||
            !procedure.Check(window->PutLeft(static_cast<int32_t>(video.Left()) / twipsPerPixel)))
            procedure.Fail();
        procedure.Check(video.SetVisible(false));
        procedure.Check(Item("kimVideoOverlay").SetVisible(false));
    } else if (overlay) {
        procedure.Check(video.SetVisible(false));
        // The clip's sound plays while a picture stands where the video would be.
        if (!window || !procedure.Check(window->PutLeft(kVideoOutOfSight * twipsPerPixel)))
            procedure.Fail();
        ShowTipOverlay();
    }
    // Start and stop times are both set, and the frame is on the screen, before PlayMovie is
    // called.
    if (const std::optional<double> in = FieldR8(procedure, m_state.rsTipVideoClips, "InTime"))
        m_movie.SetMoviePosition(*in);
    procedure.Check(Item("kimTipsGraphic").SetVisible(true));
    procedure.Check(CallMethod(Item("kbaBackdrop"), "UpdateScreen"));
    // From the position just set; nothing here watches the clip, which stops at its OutTime.
    m_movie.PlayMovie(-1);
    ShowDefaultPointer(*this);
}

// A file that the current slot already holds is kept as it is: it is neither opened again nor
// placed again.
void frmTips::OpenTipVideo(const std::string& FileName) {
    Procedure procedure(m_state);
    // The parts are joined without adding a separator, so they must bring their own.
    const std::string path = m_state.MediaRoot + m_state.settings.VideosDir + FileName;
    if (path == m_movie.MovieFileName(m_state.MovieSlot))
        return;
    m_movie.OpenMovie(path, false);
    forms::Control& video = Item("kimVideo");
    // The position goes in as the control holds it, in twips, unlike the PutLeft in PlayTipVideo,
    // which gets it divided into pixels. The backdrop's window is handed over with it.
    m_movie.PlaceVideoWindow(static_cast<int32_t>(video.Left()), static_cast<int32_t>(video.Top()),
                             Item("kbaBackdrop").Window());
}

// Called only when the overlay field holds something other than -1. The graphic row gives the name
// of a library object, and the picture is put exactly where the video would have been, not at the
// control's design place.
void frmTips::ShowTipOverlay() {
    Procedure procedure(m_state);
    if (const std::optional<int32_t> graphic = FieldI4(procedure, m_state.rsTips, "VideoOverlayGraphicID"))
        tips::ReadGraphic(m_state, *graphic);
    if (m_state.ErrorHappened)
        return;
    forms::Control& overlay = Item("kimVideoOverlay");
    if (const std::optional<std::string> name =
            FieldString(procedure, m_state.rsTipGraphics, "KavroLibObjectName"))
        LoadLibraryPicture(procedure, *m_state.LibGeneral, *name, overlay);
    MoveToPixels(procedure, overlay, kVideoPlace.x, kVideoPlace.y);
    procedure.Check(overlay.SetVisible(true));
}

void frmTips::ShowTipGraphic() {
    Procedure procedure(m_state);
    procedure.Check(Item("kimVideoOverlay").SetVisible(false));
    forms::Control& graphic = Item("kimTipsGraphic");
    MoveToPixels(procedure, graphic, kGraphicPlace.x, kGraphicPlace.y);
    if (m_state.ErrorHappened)
        return;
    if (const std::optional<int32_t> id = FieldI4(procedure, m_state.rsTips, "AssetID"))
        tips::ReadGraphic(m_state, *id);
    if (m_state.ErrorHappened)
        return;
    // From the group LibGeneral has while the popup shows: the lesson segment's.
    if (const std::optional<std::string> name =
            FieldString(procedure, m_state.rsTipGraphics, "KavroLibObjectName"))
        LoadLibraryPicture(procedure, *m_state.LibGeneral, *name, graphic);
    procedure.Check(graphic.SetVisible(true));
    ShowDefaultPointer(*this);
}

// Shared by the text panel and the printable page, which differ only in the control they pass. The
// row of rsTipTextRTFs must have been read before.
void frmTips::LoadTipText(Procedure& procedure, forms::Control& text) {
    if (const std::optional<std::string> name =
            FieldString(procedure, m_state.rsTipTextRTFs, "KavroLibObjectName"))
        LoadLibraryBundle(procedure, *m_state.LibGeneral, *name, text);
    SwitchLinksOff(procedure, text);
}

// The panel picture comes from the lesson's common library and the text from the general one. With
// the panel at 83, 22 and the text at 114, 69, the text starts 31 pixels right of and 47 below the
// panel's corner, and its higher ZLevel keeps it in front.
void frmTips::ShowTipText() {
    Procedure procedure(m_state);
    procedure.Check(Item("kimVideoOverlay").SetVisible(false));
    forms::Control& panel = Item("kimTipsGraphic");
    LoadLibraryPicture(procedure, *m_state.LibLCom, "TIPA", panel);
    MoveToPixels(procedure, panel, kTextPanelPlace.x, kTextPanelPlace.y);
    if (m_state.ErrorHappened)
        return;
    if (const std::optional<int32_t> id = FieldI4(procedure, m_state.rsTips, "AssetID"))
        tips::ReadTextRTF(m_state, *id);
    if (m_state.ErrorHappened)
        return;
    forms::Control& text = Item("ktxTipsTextRTF");
    LoadTipText(procedure, text);
    procedure.Check(panel.SetVisible(true));
    procedure.Check(text.SetVisible(true));
    ShowDefaultPointer(*this);
}

// Uses the second text control, without a panel behind it: the page brings its own opaque
// background and takes its size from the backdrop. The same control is printed by kimButton_Click,
// which is why Print is shown here and not for the short text panel.
void frmTips::ShowTipPage() {
    Procedure procedure(m_state);
    procedure.Check(Item("kimVideoOverlay").SetVisible(false));
    if (const std::optional<int32_t> id = FieldI4(procedure, m_state.rsTips, "AssetID"))
        tips::ReadTextRTF(m_state, *id);
    if (m_state.ErrorHappened)
        return;
    forms::Control& backdrop = Item("kbaBackdrop");
    forms::Control& page = Item("ktxTipsTextRTF2");
    procedure.Check(
        page.Move(kPageInset, kPageInset, backdrop.Width() - kPageNarrower, backdrop.Height() - kPageLower));
    PutBoolean(procedure, page, "Scrollbar", false);
    PutInteger(procedure, page, "BackStyle", kOpaque);
    PutInteger(procedure, page, "LeftMargin", kPageMargin);
    PutInteger(procedure, page, "RightMargin", kPageMargin);
    PutBoolean(procedure, page, "UseBundleOptions", false);
    LoadTipText(procedure, page);
    procedure.Check(page.SetVisible(true));
    procedure.Check(Item(kButtonArray, kPrint).SetVisible(true));
    ShowDefaultPointer(*this);
}

// Can run twice for one popup, from Continue_Click and then from Form_Unload. When the slot holds
// no file, only the return to the lesson's slot is done.
void frmTips::CloseTipVideo() {
    if (!m_movie.MovieFileName(kTipSlot).empty()) {
        m_state.MovieSlot = kTipSlot;
        m_movie.CloseMovie(false);
    }
    m_state.MovieSlot = kLessonSlot;
}

// An unset, closed or finished recordset is turned away before MoveNext. The end is tested again
// afterwards, because moving off the last row can succeed: with two rows the first call lands on
// row 2 and answers true, the second passes the end and answers false.
bool frmTips::MoveToNextRow() {
    RecordsetVariable& rows = m_state.rsTips;
    if (!rows || !rows->IsOpen() || rows->Eof())
        return false;
    if (!rows->MoveNext())
        return false;
    return !rows->Eof();
}

// Runs for the button and for a key alike, so it calls the button's enter handling itself instead
// of counting on the pointer being there.
void frmTips::Continue_Click() {
    kimButton_MouseEnter(kContinue);
    ShowHourglass(*this);
    // Slot 1 is closed by its own number, whatever slot the row's start left current.
    if (m_currentAssetType == kTipVideoClip)
        CloseTipVideo();
    if (!MoveToNextRow()) {
        if (m_state.rsTips)
            m_state.rsTips->Close();
        // Ends the modal show of the lesson's ShowTipsPopup.
        Hide();
        // Unloading runs Form_Unload. Nothing of the form is used after this, so the return must
        // stay directly behind it.
        Unload();
        return;
    }
    // The same order as in Form_Activate: updates off, old content hidden, new row built, then one
    // UpdateScreen.
    forms::Control& backdrop = Item("kbaBackdrop");
    (void)PutUpdates(backdrop, false);
    HideContent();
    ShowTipAsset();
    (void)CallMethod(backdrop, "UpdateScreen");
    // A row that could not be shown whole leaves the popup waiting for Continue all the same.
    ShowDefaultPointer(*this);
}

void frmTips::kimButton_Click(int16_t Index) {
    switch (Index) {
    case kContinue:
        Continue_Click();
        break;
    case kPrint: {
        Procedure procedure(m_state);
        // Print hides itself after one use, so a page is printed once each time it is shown.
        CallStep(procedure, Item("ktxTipsTextRTF2"), "PrintDoc");
        procedure.Check(Item(kButtonArray, kPrint).SetVisible(false));
        break;
    }
    default:
        break;
    }
}

} // namespace app
