/*
 * Rescales a form's controls from the 15 twips per pixel of their design to those of the screen,
 * so that they keep their size in pixels. The form's factors are worked out once, then each
 * control's kind is looked up in a table that decides whether it is moved, sized or has its font
 * changed. Failures of single controls are ignored and the rest are still handled.
 */
#include "app/fix_device_dependent_stuff.h"

#include "platform/forms/application.h"

#include <array>
#include <string_view>

namespace app {

namespace {

constexpr float kDesignTwipsPerPixel = 15.0F;

// A new control kind needs a row in kKinds; a new way of rescaling also needs a case in
// FixDeviceDependentControl.
enum class Rescale {
    Move,                 // left and top
    MoveAndSize,          // left, top, width and height
    FontScaleMoveAndSize, // the text control's FontScale, then moved and sized
    FontSizeMoveAndSize,  // the font size, then moved and sized
    Nothing,
};

struct KindRow {
    std::string_view kind;
    Rescale rescale;
};

// By the kind names the host gives (a library control's class name, or the host's own kind).
constexpr std::array<KindRow, 11> kKinds = {{
    {"Image", Rescale::Move},
    {"KavroImage", Rescale::MoveAndSize},
    {"KavroBackdrop", Rescale::MoveAndSize},
    {"KavroScroll", Rescale::MoveAndSize},
    {"PictureBox", Rescale::MoveAndSize},
    {"KavroText", Rescale::FontScaleMoveAndSize},
    {"Label", Rescale::FontSizeMoveAndSize},
    {"TextBox", Rescale::FontSizeMoveAndSize},
    {"CommandButton", Rescale::FontSizeMoveAndSize},
    {"KavroLib", Rescale::Nothing},
    {"Timer", Rescale::Nothing},
}};

// Gives the first row whose kind matches, or null for an unknown kind, which the caller reports.
const KindRow* RowOf(const forms::Control& control) {
    for (const KindRow& row : kKinds) {
        if (control.IsKind(row.kind))
            return &row;
    }
    return nullptr;
}

// Twips times a factor as the run time computes it: in single precision.
double Scaled(double twips, float factor) {
    return static_cast<double>(static_cast<float>(twips) * factor);
}

void MoveAndSize(forms::Control& control, DeviceFactors factors) {
    (void)control.Move(Scaled(control.Left(), factors.sx), Scaled(control.Top(), factors.sy),
                       Scaled(control.Width(), factors.sx), Scaled(control.Height(), factors.sy));
}

void ScaleFontSize(forms::Control& control, float factor) {
    base::Result<com::Variant> size = control.Get("FontSize");
    // A control whose font size cannot be read or converted keeps it, and is still moved and sized
    // by the caller.
    if (!size)
        return;
    base::Result<com::Variant> points = size->ConvertTo(com::VariantType::R4);
    if (points)
        (void)control.Put("FontSize", com::Variant::FromR4(points->AsR4() * factor));
}

} // namespace

// At 12 twips per pixel the factor is 12 / 15 = 0.8: a Left of 1500 twips becomes 1200, which is
// 100 pixels both before and after.
DeviceFactors DeviceFactorsOf(const forms::Screen& screen) {
    return DeviceFactors{static_cast<float>(screen.TwipsPerPixelX()) / kDesignTwipsPerPixel,
                         static_cast<float>(screen.TwipsPerPixelY()) / kDesignTwipsPerPixel};
}

void FixDeviceDependentStuff(forms::Form& Form, MessageBox& messages) {
    const DeviceFactors factors = DeviceFactorsOf(Form.App().Screen());
    if (factors.Unit())
        return;
    for (const std::unique_ptr<forms::Control>& control : Form.Controls())
        FixDeviceDependentControl(*control, factors, messages);
}

void FixDeviceDependentControl(forms::Control& control, DeviceFactors factors, MessageBox& messages) {
    const KindRow* row = RowOf(control);
    if (!row) {
        messages.Show(kBadFixDeviceDependentStuffMessage);
        return;
    }
    switch (row->rescale) {
    case Rescale::Move:
        (void)control.Move(Scaled(control.Left(), factors.sx), Scaled(control.Top(), factors.sy));
        break;
    case Rescale::MoveAndSize:
        MoveAndSize(control, factors);
        break;
    // FontScale is a percentage set outright from the horizontal factor, 80 for 0.8, while
    // FontSize below is multiplied by it and so would shrink again on a second call.
    case Rescale::FontScaleMoveAndSize:
        (void)control.Put("FontScale", com::Variant::FromR4(factors.sx * 100.0F));
        MoveAndSize(control, factors);
        break;
    case Rescale::FontSizeMoveAndSize:
        ScaleFontSize(control, factors.sx);
        MoveAndSize(control, factors);
        break;
    case Rescale::Nothing:
        break;
    }
}

} // namespace app
