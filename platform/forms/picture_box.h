#pragma once
// The host's picture box: a plain child window of the form that fills itself with its back
// colour. The screens use it to mark a place (where the video window goes); it has the
// extender's placement, Visible, Tag, HelpContextID, ToolTipText and SetFocus, its own Enabled
// (its window's), BackColor (an OLE colour) and hWnd.
//
// Interface thread only.

#include "platform/forms/control.h"

namespace forms {

class PictureBoxControl final : public Control {
public:
    PictureBoxControl(Form& form, const ControlDeclaration& declaration);
    ~PictureBoxControl() override;

    // Makes the window and applies the design values.
    [[nodiscard]] base::Result<void> Create(std::string_view design);

    user::HWND Window() const override { return m_window; }
    base::Result<bool> Enabled() const override;
    base::Result<void> SetEnabled(bool enabled) override;
    uint32_t BackColor() const { return m_backColor; }
    void SetBackColor(uint32_t oleColour);
    void ApplyPlacement() override;

private:
    static user::LRESULT WindowProc(user::HWND hwnd, user::UINT message, user::WPARAM wParam,
                                    user::LPARAM lParam);
    base::Result<com::Variant> OwnGet(std::string_view name, std::span<com::Variant> arguments) override;
    base::Result<void> OwnPut(std::string_view name, std::span<com::Variant> arguments) override;
    void ApplyVisible() override;
    void Paint();

    user::HWND m_window = 0;
    uint32_t m_backColor = 0x8000000F;
};

} // namespace forms
