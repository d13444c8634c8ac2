#pragma once
// frmLesson: the lesson screen. A lesson is played segment by segment, each segment as a chain
// of steps, each step one clip of a video file. While a clip plays, a 100 ms timer follows the
// video: it moves the video bar and carries out the clip's timed events (a graphic, overlays, a
// text, the More and Terms buttons, the video window in and out of view). At a clip's end the
// lesson waits for Repeat or Continue. The user seeks with the video bar, the step bar and the
// previous and next graphic buttons; More and Terms open the tips screen over the lesson; the
// lesson-menu button leaves. The tutorial lesson has hover help at its second step.
//
// The screen's pieces live one file each: the lesson start and segment load
// (segment_loading.cpp), the step flow (step_flow.cpp), the buttons, keys and tips popup
// (lesson_buttons.cpp), the video timeline (video_timeline.cpp), seeking and the rebuild of the
// visuals (seeking.cpp), the visuals themselves (lesson_visuals.cpp), the segment and button art
// (lesson_art.cpp), and hover help with the tool-tip rule (hover_help.cpp). The design table and
// what the video module may do to the screen are in lesson_form.cpp.
//
// Every procedure follows the error-flag convention (app/procedure.h). The screens that start a
// lesson call ReadLesson on the form's registered instance before they show it; the form's other
// procedures are the form's own, public so that tests can run them as the events would.
//
// Interface thread only.

#include "app/act_movie.h"
#include "app/lesson_play_buttons.h"
#include "app/library_control.h"
#include "app/procedure.h"
#include "app/program_state.h"
#include "lesson/lesson_state.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lesson {

inline constexpr const char* kLessonFormName = "frmLesson";

// kimButton indexes.
enum LessonButtonIndex : int16_t {
    kButtonLessonMenu = 0,
    kButtonPreviousGraphic = 1,
    kButtonNextGraphic = 2,
    kButtonRepeat = 3,
    kButtonContinue = 4,
    kButtonPause = 5,
    kButtonRun = 6,
    kButtonMore = 8,
    kButtonTerms = 9,
};

// The overlay slots kimOverlay(1) to kimOverlay(10).
inline constexpr int16_t kOverlaySlots = 10;

// Codes of VideoEvents.EventType.
enum EventTypeCode : int32_t {
    EventShowGraphic = 22,
    EventShowOverlay = 23,
    EventHideOverlay = 24,
    EventShowText = 31,
    EventShowMore = 51,
    EventHideMore = 52,
    EventShowTerms = 53,
    EventHideTerms = 54,
    EventShowVideo = 61,
    EventHideVideo = 62,
};

inline constexpr const char* kButtonNotHandledMessage = "Internal Error...Button Not Handled";
inline constexpr const char* kSpaceKeyNotHandledMessage = "Space key not handled";
inline constexpr const char* kEventNotHandledMessage = "Video Event not handled...invalid type of: ";
inline constexpr const char* kRebuildEventNotHandledMessage =
    "Video Event not handled by ResetVisualsPosition...invalid type of: ";
inline constexpr const char* kHideOverlayNotShownMessage =
    "Internal Error...Attempt to hide overlay that was not show.  ID: ";

class frmLesson final : public forms::Form, public app::LessonPlayButtons {
public:
    // state, lesson and movie must outlive the form. The lesson video plays in the movie
    // module's current slot (0 whenever the lesson is in control).
    frmLesson(forms::Application& application, app::ProgramState& state, LessonState& lesson,
              app::ActMovie& movie);

    const forms::FormDesign& Design() const override;
    std::span<const forms::EventRoute> EventRoutes() const override;

    // ---- For the screens that start a lesson ----
    // The Lessons row into rsLessons; touches no control, so it does not load the form.
    void ReadLesson(int32_t LessonID);

    // ---- Form events ----
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    void Form_KeyUp(int16_t& KeyCode, int16_t& Shift) override;

    // ---- Control events ----
    void kimButton_Click(int16_t Index);
    void kimButton_MouseDown(int16_t Index);
    void kimButton_MouseEnter(int16_t Index);
    void kimButton_MouseLeave(int16_t Index);
    void kimGraphic_MouseEnter();
    void kimGraphic_MouseLeave();
    void kimOverlay_MouseEnter(int16_t Index);
    void kimOverlay_MouseLeave(int16_t Index);
    void kscRCScroll_MouseEnter();
    void kscRCScroll_MouseLeave();
    void kscVideoScroll_MouseEnter();
    void kscVideoScroll_MouseLeave();
    void ktxRTFText_MouseEnter();
    void ktxRTFText_MouseLeave();
    void tmrVideoTimer_Timer();
    void kscVideoScroll_ThumbTrack(int32_t Value);
    void kscVideoScroll_ThumbRelease(int32_t Value);
    // x and y in pixels of the bar's own window.
    void kscRCScroll_MouseUp(int16_t Button, int16_t Shift, float x, float y);
    void kscRCScroll_ThumbRelease(int32_t Value);
    void kscRCScroll_ThumbTrack(int32_t Value);

    // ---- Lesson start and segment loading ----
    void LoadLessonSegment(int32_t LessonSegmentID);
    // RCChain and RCCount from rsLessonSegments and rsRepeatContinues.
    void LoadRepeatContinueChain();
    // VideoEventList from rsVideoEvents and rsVideoClips.
    void LoadVideoEvents();

    // ---- Step flow ----
    void GoToRepeatContinue(int16_t Index);
    // Prepares the step without presenting or playing it. False when one of its readers or the
    // event loader failed; the later calls of the preparation report through their own handling.
    [[nodiscard]] bool LoadRepeatContinueClip(int16_t Index);
    void OpenLessonVideo(const std::string& FileName);
    void ClipEnded();
    void RepeatAction();
    void ContinueAction();

    // ---- Buttons, keys and the tips popup ----
    void HandleKey(int16_t KeyCode);
    void ShowTipsPopup();

    // ---- Video timeline ----
    // Carries out every event due at t (seconds of file time) not yet carried out.
    void ProcessVideoEvents(double t);

    // ---- Seeking and visual rebuild ----
    void ResetVisualsPosition(double t);
    void SeekTo(double t);
    void SeekToGraphicLink(int32_t GraphicLinkID);
    void NextGraphic();
    void PreviousGraphic();
    // x in twips from the bar's left edge.
    void RCBarClick(float x);

    // ---- Lesson visuals; none of them presents ----
    void ShowGraphic(int32_t GraphicLinkID);
    void ShowOverlay(int32_t GraphicOverlayID);
    void HideOverlay(int32_t GraphicOverlayID);
    void ShowTextRTF(int32_t TextRTFID);
    void ShowVideoWindow();
    void HideVideoWindow();

    // ---- Lesson art, hover help and tool tips ----
    void LoadSegmentArt(int32_t LessonSegmentID);
    void LoadButtonArt();
    void ShowHoverHelp(forms::Control& Control);
    void ShowLessonHelp(int32_t HelpID);
    void HideLessonHelp();
    void ClearToolTips();

    // ---- What the video module does to the screen (app::LessonPlayButtons) ----
    base::Result<void> SetButtonFrame(app::LessonButton button, int16_t frame) override;
    base::Result<void> SetButtonVisible(app::LessonButton button, bool visible) override;
    bool FormVisible() const override;
    base::Result<void> FocusBackdrop() override;

private:
    // lesson_buttons.cpp
    void LeaveLesson(app::Procedure& procedure);
    void PauseButton(app::Procedure& procedure);
    void RunButton(app::Procedure& procedure);
    void OpenTips(app::Procedure& procedure, int16_t Index);
    // segment_loading.cpp
    void KeepLessonCommonGroup();
    // The first segment load stopped before the step start presented the screen.
    void FirstLoadFailed();
    // Shared pieces of the form (lesson_form.cpp).
    forms::Control& Button(int16_t index) { return Item("kimButton", index); }
    forms::Control& Overlay(int16_t slot) { return Item("kimOverlay", slot); }
    forms::Control& Backdrop() { return Item("kbaBackdrop"); }
    void SetVideoTimer(app::Procedure& procedure, bool enabled);
    void SetBackdropUpdates(app::Procedure& procedure, bool updates);
    void Present(app::Procedure& procedure, std::string_view method);
    void ShowControl(app::Procedure& procedure, forms::Control& control, bool visible);
    // The overlay slot hidden and free: not visible, ZLevel 0, Tag "0", no help number.
    void FreeOverlaySlot(app::Procedure& procedure, int16_t slot);
    void FreeOverlaySlots(app::Procedure& procedure);
    // More or Terms shown and enabled with the index of its event as Tag, or hidden, disabled
    // and "0".
    void SetTipsButton(app::Procedure& procedure, int16_t index, bool shown, const std::string& tag);
    // The picture rsGraphics names, from the library its group chooses, into `control`.
    void LoadGraphicsRowPicture(app::Procedure& procedure, forms::Control& control);
    // Previous and next graphic: the walk over rsGraphicLinks in one direction.
    enum class Walk { Previous, Next };
    void WalkGraphics(Walk direction);
    // LibLCom for the group "LCOM" exactly, LibGeneral for any other; null (the step failed)
    // when start-up bound no libraries.
    app::LibraryControl* LibraryOfGroup(app::Procedure& procedure, const std::optional<std::string>& group);
    // The library's current text bundle into a text control, with its size read first. A block
    // the control leaves alive (a bundle it refused) is freed here.
    void LoadBundleInto(app::Procedure& procedure, app::LibraryControl& library, forms::Control& text);
    // The current slot's video window to `left` pixels of its owner; only Left changes.
    void MoveVideoWindowTo(app::Procedure& procedure, int32_t left);

    app::ProgramState& m_state;
    LessonState& m_lesson;
    app::ActMovie& m_movie;
    // While the form is loaded, the video module switches its Pause and Run buttons.
    app::ActMovie::LessonAttachment m_playButtons;
};

} // namespace lesson
