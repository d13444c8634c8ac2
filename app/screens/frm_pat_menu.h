#pragma once
// The pattern menu: a scrolling page of text in which the seventeen pattern thumbnails stand as
// inserted pictures; a click on a thumbnail opens that pattern's page. An outside scroll bar
// drives the text's top line. The page is built once per load; showing the menu again keeps
// where the user left it. Its activation unloads the glossary and the pattern page, so each is
// built afresh the next time it is shown.
//
// Interface thread only.

#include "app/procedure.h"
#include "app/program_state.h"
#include "app/screens/picture_button_form.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"

#include <cstdint>
#include <span>

namespace app {

// The seventeen patterns; their thumbnails all stand at one place of the text, in order.
inline constexpr int16_t kPatternCount = 17;
inline constexpr int32_t kThumbnailTextIndex = 403;

class frmPatMenu final : public PictureButtonForm {
public:
    // state must outlive the form.
    frmPatMenu(forms::Application& application, ProgramState& state);

    const forms::FormDesign& Design() const override;
    std::span<const forms::EventRoute> EventRoutes() const override;

    void Form_Load() override;
    void Form_Activate() override;
    void kimButton_Click(int16_t Index);
    void kscScroller_ThumbChange(int32_t Value, int32_t Increment);
    void ktxText_FrameClick(int32_t UserID);

private:
    void BuildPage();
    void LoadThumbnails(Procedure& procedure, forms::Control& text);

    ProgramState& m_state;
};

} // namespace app
