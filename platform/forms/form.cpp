/*
 * Handles the calls other code makes on a form. Showing, hiding and unloading are passed to the
 * application, while most properties are read from and written to the native window directly. The
 * window handle decides what happens: without a window, getters fall back to the design or to zero
 * or false, and setters other than the picture's have no effect. Sizes and positions are twips
 * outside and pixels inside, converted here with the screen's ratios. Control lookups walk the
 * list that loading fills, so they find nothing before then.
 */
#include "platform/forms/form.h"

#include "platform/com/names.h"
#include "platform/forms/activex_control.h"
#include "platform/forms/application.h"
#include "platform/forms/hosting/object_container.h"
#include "platform/forms/window_painting.h"
#include "platform/user/constants.h"
#include "platform/user/controls/tool_tip.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <algorithm>

namespace forms {

Form::Form(Application& application)
    : m_application(application), m_missing(std::make_unique<MissingControl>(*this)) {}

Form::~Form() {
    DestroyWindowAndControls();
}

const std::string& Form::Name() const {
    static const std::string kUnnamed;
    // The slot is set only after the factory has returned the form, so the name is empty inside a
    // screen's constructor. The static string gives the returned reference something to refer to.
    return m_slot ? m_slot->Name() : kUnnamed;
}

base::Result<void> Form::Show(ShowMode mode, Form* owner) {
    return m_application.ShowForm(*this, mode, owner);
}

void Form::Hide() {
    m_application.HideForm(*this);
}

void Form::Unload() {
    m_application.UnloadForm(*this);
}

bool Form::Visible() const {
    return m_state != State::NotLoaded && m_window && user::IsWindowVisible(m_window);
}

std::string Form::Caption() const {
    return m_window ? user::GetWindowText(m_window) : std::string(Design().caption);
}

void Form::SetCaption(std::string_view caption) {
    if (m_window)
        user::SetWindowText(m_window, std::string(caption));
}

double Form::Left() const {
    user::RECT rect;
    return m_window && user::GetWindowRect(m_window, &rect) ? PixelsToTwips(rect.left, TwipsPerPixelX()) : 0;
}

double Form::Top() const {
    user::RECT rect;
    return m_window && user::GetWindowRect(m_window, &rect) ? PixelsToTwips(rect.top, TwipsPerPixelY()) : 0;
}

double Form::Width() const {
    user::RECT rect;
    // Unlike Left and Top, which answer 0, the size falls back to the design when there is no
    // window or its rectangle cannot be read.
    return m_window && user::GetWindowRect(m_window, &rect) ? PixelsToTwips(rect.Width(), TwipsPerPixelX())
                                                            : Design().width;
}

double Form::Height() const {
    user::RECT rect;
    return m_window && user::GetWindowRect(m_window, &rect) ? PixelsToTwips(rect.Height(), TwipsPerPixelY())
                                                            : Design().height;
}

void Form::Move(double left, double top, double width, double height) {
    if (!m_window)
        return;
    const double x = TwipsPerPixelX();
    const double y = TwipsPerPixelY();
    // Only the size is clamped; a position may be negative. At 15 twips per pixel a width of 3000
    // becomes 200 pixels, while -150 becomes -10 and is raised to 0.
    user::MoveWindow(m_window, TwipsToPixels(left, x), TwipsToPixels(top, y),
                     std::max(0, TwipsToPixels(width, x)), std::max(0, TwipsToPixels(height, y)), true);
}

bool Form::Enabled() const {
    return m_window && user::IsWindowEnabled(m_window);
}

void Form::SetEnabled(bool enabled) {
    if (m_window)
        user::EnableWindow(m_window, enabled);
}

base::Result<void> Form::SetPicture(base::GlobalBlock picture) {
    // The check comes before the assignment, so a rejected picture leaves the old one in place. An
    // empty block skips the check and clears the picture.
    if (picture) {
        base::Result<void> valid = CheckPackedDib(picture.Get());
        if (!valid)
            return valid;
    }
    // This works without a window too: the picture is kept and drawn by the first paint.
    m_picture = std::move(picture);
    if (m_window)
        user::InvalidateRect(m_window, nullptr, true);
    return {};
}

void Form::ZOrder(int position) {
    // Any position other than 0 sends the window to the back. The four zeros are ignored because
    // of the no-move and no-size flags.
    if (m_window)
        user::SetWindowPos(m_window, position == 0 ? user::HWND_TOP : user::HWND_BOTTOM, 0, 0, 0, 0,
                           user::SWP_NOMOVE | user::SWP_NOSIZE | user::SWP_NOACTIVATE);
}

void Form::Refresh() {
    if (m_window)
        user::RedrawWindow(m_window, nullptr,
                           user::RDW_INVALIDATE | user::RDW_ERASE | user::RDW_ALLCHILDREN |
                               user::RDW_UPDATENOW);
}

Control* Form::FindControl(std::string_view name, int16_t index) const {
    for (const std::unique_ptr<Control>& control : m_controls) {
        // Name and index must both match, so a lookup with the default index does not find a
        // control that has a real array index.
        if (control->Index() == index && com::SameName(control->Name(), name))
            return control.get();
    }
    return nullptr;
}

Control& Form::Item(std::string_view name, int16_t index) {
    Control* control = FindControl(name, index);
    return control ? *control : *m_missing;
}

void Form::ShowToolTip(user::HWND tool, const std::string& text) {
    if (m_toolTip && tool)
        m_toolTip->SetToolText(tool, text);
}

double Form::TwipsPerPixelX() const {
    return m_application.Screen().TwipsPerPixelX();
}

double Form::TwipsPerPixelY() const {
    return m_application.Screen().TwipsPerPixelY();
}

user::POINT Form::OriginOf(const ActiveXControl* parent) const {
    if (!parent)
        return user::POINT{};
    return user::POINT{TwipsToPixels(parent->Left(), TwipsPerPixelX()),
                       TwipsToPixels(parent->Top(), TwipsPerPixelY())};
}

com::IOleContainer* Form::SiteContainer() const {
    return m_container.Get();
}

void Form::ControlMoved(Control& control) {
    // Only a backdrop has children to carry along. During teardown m_backdrop is already null, so
    // every call ends here.
    if (&control != m_backdrop)
        return;
    for (const std::unique_ptr<Control>& child : m_controls) {
        if (child.get() != m_backdrop)
            if (auto* activeX = dynamic_cast<ActiveXControl*>(child.get());
                activeX && activeX->Parent() == m_backdrop)
                activeX->ApplyPlacement();
    }
}

} // namespace forms
