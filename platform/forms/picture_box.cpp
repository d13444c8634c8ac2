/*
 * Keeps a child window of the form in step with the control's properties and paints it in one
 * colour. Create makes the window, links it to the object through its user data, applies the
 * design values and then shows it. From there the window procedure finds the object through that
 * link and hands it the paint messages. The setters work on the window directly, and the named
 * properties BackColor and hWnd are answered here before the base class is asked.
 */
#include "platform/forms/picture_box.h"

#include "platform/com/names.h"
#include "platform/com/property_bag.h"
#include "platform/forms/design_text.h"
#include "platform/forms/form.h"
#include "platform/forms/window_class.h"
#include "platform/forms/window_painting.h"
#include "platform/user/constants.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <algorithm>

namespace forms {

namespace {

constexpr const char* kPictureBoxClass = "TavelinPictureBox";

} // namespace

PictureBoxControl::PictureBoxControl(Form& form, const ControlDeclaration& declaration)
    : Control(form, declaration, std::string(kPictureBoxKind),
              kFeaturePlacement | kFeatureVisible | kFeatureHelp | kFeatureFocus) {}

PictureBoxControl::~PictureBoxControl() {
    // The window may already be gone, since destroying a parent window destroys its children too.
    if (m_window && user::IsWindow(m_window)) {
        // The link is cut before the window is destroyed, so messages sent during the destruction
        // no longer reach this object.
        user::SetWindowLongPtr(m_window, user::GWLP_USERDATA, 0);
        user::DestroyWindow(m_window);
    }
}

base::Result<void> PictureBoxControl::Create(std::string_view design) {
    if (!EnsureWindowClass(kPictureBoxClass, &PictureBoxControl::WindowProc))
        return base::Failure{base::E_FAIL};
    const double x = Owner().TwipsPerPixelX();
    const double y = Owner().TwipsPerPixelY();
    // The window is made without WS_VISIBLE and waits for ApplyVisible. Positions are converted
    // from twips: at 15 twips per pixel a Left of 1200 becomes pixel 80.
    m_window = user::CreateWindowEx(0, kPictureBoxClass, "", user::WS_CHILD | user::WS_CLIPSIBLINGS,
                                    TwipsToPixels(Left(), x), TwipsToPixels(Top(), y),
                                    TwipsToPixels(Width(), x), TwipsToPixels(Height(), y), Owner().hWnd());
    if (!m_window)
        return base::Failure{base::E_FAIL};
    // Messages sent while CreateWindowEx runs come before this link exists, so WindowProc handles
    // them without an object.
    user::SetWindowLongPtr(m_window, user::GWLP_USERDATA, reinterpret_cast<uintptr_t>(this));
    // When a design value is refused the window stays in m_window, and the destructor destroys it.
    base::Result<void> designed = ApplyDesignValues(*this, design);
    if (!designed)
        return designed;
    ApplyVisible();
    return {};
}

base::Result<bool> PictureBoxControl::Enabled() const {
    return m_window && user::IsWindowEnabled(m_window);
}

base::Result<void> PictureBoxControl::SetEnabled(bool enabled) {
    if (!m_window)
        return base::Failure{base::E_FAIL};
    user::EnableWindow(m_window, enabled);
    return {};
}

void PictureBoxControl::SetBackColor(uint32_t oleColour) {
    // The colour is stored even without a window, so the first paint already uses it.
    m_backColor = oleColour;
    if (m_window)
        user::InvalidateRect(m_window, nullptr, true);
}

void PictureBoxControl::ApplyPlacement() {
    if (!m_window)
        return;
    const double x = Owner().TwipsPerPixelX();
    const double y = Owner().TwipsPerPixelY();
    user::MoveWindow(m_window, TwipsToPixels(Left(), x), TwipsToPixels(Top(), y), TwipsToPixels(Width(), x),
                     TwipsToPixels(Height(), y), true);
}

void PictureBoxControl::ApplyVisible() {
    // SW_SHOWNA shows the window without activating it, so making the box visible does not take
    // the activation from another window.
    if (m_window)
        user::ShowWindow(m_window, Visible() ? user::SW_SHOWNA : user::SW_HIDE);
}

base::Result<com::Variant> PictureBoxControl::OwnGet(std::string_view name,
                                                     std::span<com::Variant> arguments) {
    // The colour travels as a signed number with the same bits: 0x8000000F reads as -2147483633,
    // and OwnPut turns that back into 0x8000000F.
    if (arguments.empty() && com::SameName(name, "BackColor"))
        return com::Variant::FromI4(static_cast<int32_t>(m_backColor));
    if (arguments.empty() && com::SameName(name, "hWnd"))
        return com::Variant::FromI4(static_cast<int32_t>(m_window));
    return Control::OwnGet(name, arguments);
}

base::Result<void> PictureBoxControl::OwnPut(std::string_view name, std::span<com::Variant> arguments) {
    if (arguments.size() == 1 && com::SameName(name, "BackColor")) {
        base::Result<int32_t> colour = arguments[0].Referenced().ToI4();
        if (!colour)
            return base::Failure{colour.Error()};
        SetBackColor(static_cast<uint32_t>(*colour));
        return {};
    }
    return Control::OwnPut(name, arguments);
}

void PictureBoxControl::Paint() {
    user::PAINTSTRUCT paint;
    // BeginPaint also marks the window as painted; without it WM_PAINT would keep coming.
    user::HDC dc = user::BeginPaint(m_window, &paint);
    user::RECT client;
    user::GetClientRect(m_window, &client);
    FillWithOleColour(dc, client, m_backColor);
    user::EndPaint(m_window, paint);
}

user::LRESULT PictureBoxControl::WindowProc(user::HWND hwnd, user::UINT message, user::WPARAM wParam,
                                            user::LPARAM lParam) {
    auto* box = reinterpret_cast<PictureBoxControl*>(user::GetWindowLongPtr(hwnd, user::GWLP_USERDATA));
    if (box && message == user::WM_PAINT) {
        // The window layer is the caller here, so an exception is stopped before it can unwind
        // through it.
        try {
            box->Paint();
        } catch (...) {
            // A paint that could not be done leaves the window as it was.
        }
        return 0;
    }
    if (message == user::WM_ERASEBKGND)
        return 1; // the paint fills the whole window
    return user::DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace forms
