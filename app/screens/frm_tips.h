#pragma once
// The tips popup ("Tips, Terms, Notes"): shown modally over the lesson by its More and Terms
// buttons, it plays the rows of one tip one after another: a video clip (or its sound with a
// picture in the video's place), a graphic, a short text panel or a printable text page.
// Continue, or any key, goes to the next row; after the last the popup closes. The tip is the
// EventID of the lesson's video event whose button was pressed (VideoEventList at
// TipsEventIndex). The tip's video plays in player slot 1 while the lesson's stays in slot 0;
// whenever the popup goes, slot 1 is closed and slot 0 is current again.
//
// Interface thread only.

#include "app/act_movie.h"
#include "app/procedure.h"
#include "app/program_state.h"
#include "app/screens/picture_button_form.h"
#include "lesson/lesson_state.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"

#include <cstdint>
#include <span>

namespace app {

inline constexpr const char* kTipTypeNotHandledMessage =
    "Tips/Terms/Notes is not of type VidelClip, Graphic or RTFText";

// What a row of a tip shows.
enum TipAssetType : int16_t {
    kNoTipAsset = 0,
    kTipVideoClip = 12,
    kTipGraphic = 21,
    kTipTextPanel = 31,
    kTipPrintablePage = 131,
};

class frmTips final : public PictureButtonForm {
public:
    // Every part must outlive the form.
    frmTips(forms::Application& application, ProgramState& state, const lesson::LessonState& lesson,
            ActMovie& movie);

    const forms::FormDesign& Design() const override;
    std::span<const forms::EventRoute> EventRoutes() const override;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyUp(int16_t& KeyCode, int16_t& Shift) override;
    void Form_Unload() override;
    // The next row, or the popup closes after the last.
    void Continue_Click();
    void kimButton_Click(int16_t Index);

    int16_t CurrentAssetType() const { return m_currentAssetType; }

private:
    void HideContent();
    void StartTips();
    void ShowTipAsset();
    void ShowTipVideo();
    void PlayTipVideo();
    void OpenTipVideo(const std::string& FileName);
    void ShowTipOverlay();
    void ShowTipGraphic();
    void ShowTipText();
    void ShowTipPage();
    // The row's text bundle into `text`, its links shown as plain text.
    void LoadTipText(Procedure& procedure, forms::Control& text);
    // Closes the tip's video when slot 1 holds one; slot 0 is current afterwards.
    void CloseTipVideo();
    // Moves rsTips on; false when there is no further row (also for an empty, failed or unset
    // read of the tip).
    bool MoveToNextRow();

    ProgramState& m_state;
    const lesson::LessonState& m_lesson;
    ActMovie& m_movie;
    int16_t m_currentAssetType = kNoTipAsset;
};

} // namespace app
