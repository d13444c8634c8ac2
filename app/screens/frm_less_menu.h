#pragma once
// The lesson menu: three pages of at most six lesson buttons, Next and Previous to turn the
// pages, a heading and the navigation bar with its own button and Quit shown inactive. A lesson
// button keeps its lesson's id in its Tag; clicking it reads the lesson's row and shows the
// lesson form over the menu, which stays loaded and shown underneath. Each time the menu becomes
// the active form it unloads the lesson form and the other content screens, so every lesson
// starts from a fresh load.
//
// Interface thread only.

#include "app/procedure.h"
#include "app/program_state.h"
#include "app/screens/picture_button_form.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace app {

inline constexpr int16_t kFirstLessonMenuPage = 1;
inline constexpr int16_t kLastLessonMenuPage = 3;

// The lesson id a lesson button's Tag names, when it converts to a 16-bit whole number.
std::optional<int16_t> LessonIDOfTag(std::string_view tag);
// Whether a lesson of that id can be started: the tutorial lesson 99, 1 to 12, 14 and 15.
bool IsStartableLesson(int16_t id);

class frmLessMenu final : public PictureButtonForm {
public:
    // state must outlive the form.
    frmLessMenu(forms::Application& application, ProgramState& state);

    const forms::FormDesign& Design() const override;
    std::span<const forms::EventRoute> EventRoutes() const override;

    void Form_Load() override;
    void Form_Activate() override;
    void kimButton_Click(int16_t Index);

private:
    void ShowFirstPage();
    // Loads the fixed art first when it is not loaded, then the page's lesson buttons, Next and
    // Previous; a page outside 1 to 3 loads no button. Presents the page unless a picture is
    // missing, which stops the build where it is.
    void BuildPage(int16_t Page);
    void LoadFixedArt(Procedure& procedure);
    void LoadPageButtons(int16_t Page);
    // Next (+1) and Previous (-1); the page stays within 1 to 3.
    void TurnPage(int16_t step);
    // What a click on the button does; false for a button without an action.
    bool ClickAction(Procedure& procedure, int16_t Index);
    // False when the button's Tag names no lesson that can be started.
    bool StartLessonOf(Procedure& procedure, const forms::Control& button);
    // A screen shown over the menu, which stays shown underneath.
    void ShowOver(Procedure& procedure, std::string_view target);

    ProgramState& m_state;
};

} // namespace app
