#pragma once
// The pattern page and the supplies page: twins of one design, each a page of text with pictures
// inserted at given characters, an outside scroll bar, a Print button and the navigation bar.
// The page is described by rows of the database: the first row names the text, every following
// row a picture and the character it stands at. The supplies page shows supply 1 from the group
// "SUPP" under its heading; the pattern page the pattern chosen on the pattern menu from that
// pattern's group ("P07" for pattern 7). Both build anew on every activation, so showing the
// page again scrolls it to the top and brings the Print button back.
//
// Interface thread only.

#include "app/procedure.h"
#include "app/program_state.h"
#include "app/screens/picture_button_form.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"

#include <cstdint>
#include <span>
#include <string>

namespace app {

enum class PageKind : uint8_t { Supplies, Pattern };

inline constexpr const char* kLineStartIndexMessage = "LineStartIndex: ";

// What the twins do differently (frm_pattern.cpp).
struct PageDifferences;

class frmPattern final : public PictureButtonForm {
public:
    // state must outlive the form.
    frmPattern(forms::Application& application, ProgramState& state, PageKind kind);

    const forms::FormDesign& Design() const override;
    std::span<const forms::EventRoute> EventRoutes() const override;

    void Form_Load() override;
    void Form_Activate() override;
    void kimButton_Click(int16_t Index);
    void kscScroller_ThumbChange(int32_t Value, int32_t Increment);
    void ktxText_LineClick(int32_t LineNumber);

    // The library group the page's art and text come from.
    std::string Group() const;

private:
    void BuildPage();
    // The pictures of the rows after the text row, each in a frame of its own at its character.
    void InsertPictures(Procedure& procedure, RecordsetVariable& rows, forms::Control& text);
    void LoadButtons();
    // Navigation to the other screens, and printing the page.
    bool ClickAction(Procedure& procedure, int16_t Index);

    ProgramState& m_state;
    const PageDifferences& m_page;
};

} // namespace app
