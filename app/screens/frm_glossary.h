#pragma once
// The glossary and the index: one screen in two modes, chosen by GlossaryMode when it loads. The
// glossary shows the needlework terms with a symbols picture near the end; the index shows the
// topics, each with a reference to the lesson and step that teach it (or to the pattern menu,
// the supplies page or the options screen), which a click on the reference or on its line
// follows, showing a small loading picture at the click meanwhile. Twenty-seven letter tabs above
// the text jump to the text's section for their letter.
//
// Interface thread only.

#include "app/procedure.h"
#include "app/program_state.h"
#include "app/screens/follow_related_link.h"
#include "app/screens/picture_button_form.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace app {

inline constexpr const char* kOptionTypeNotHandledMessage = "Option Type not handled";
inline constexpr const char* kGlossaryMode = "Glossary";
inline constexpr const char* kIndexMode = "Index";
// The tabs: A to Z and Symbols.
inline constexpr int16_t kTabCount = 27;

class frmGlossary final : public PictureButtonForm {
public:
    // state must outlive the form.
    frmGlossary(forms::Application& application, ProgramState& state);

    const forms::FormDesign& Design() const override;
    std::span<const forms::EventRoute> EventRoutes() const override;

    void Form_Load() override;
    void Form_Activate() override;
    void kimButton_Click(int16_t Index);
    void kimTabs_RegionClick(int16_t RegionIndex);
    void kscScroller_ThumbChange(int32_t Value, int32_t Increment);
    void ktxText_MouseDown(int16_t Button, int16_t Shift, double x, double y);
    void ktxText_LineClick(int32_t LineNumber);
    void ktxText_LinkClick(int32_t UserID, int16_t LinkType, int32_t StartIndex, int32_t EndIndex);

    // Jumps to the section whose heading is `TabText` (blanks around it do not count).
    void FindTab(const std::string& TabText);

    // The pressed point on the text, in the form's units.
    int16_t MouseDownX() const { return m_mouseDownX; }
    int16_t MouseDownY() const { return m_mouseDownY; }

private:
    void BuildPage();
    void BuildTabIndex();
    void ShowLoading();
    // Acts on what the link text asks for.
    void Follow(const std::string& Text);
    void StartRelatedLesson();
    bool InIndexMode() const { return m_state.GlossaryMode == kIndexMode; }

    ProgramState& m_state;
    int16_t m_mouseDownX = 0;
    int16_t m_mouseDownY = 0;
    // A click on a reference link is reported as LinkClick and then as LineClick for its line;
    // the link's own report is followed, the line's of the same click is not.
    bool m_clickFollowedByLink = false;
};

} // namespace app
