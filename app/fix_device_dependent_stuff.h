#pragma once
// Keeps a screen pixel-exact on a display whose twips per pixel differ from the 15 the screens
// are laid out at (large-font settings): each control of the form is moved, and by its kind
// sized and its font scaled, by the factors between the two. The form's own size is left to the
// standard load, which sizes the window to its (rescaled) backdrop afterwards.
//
// Interface thread only.

#include "app/message_box.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/screen.h"

namespace app {

inline constexpr const char* kBadFixDeviceDependentStuffMessage = "Bad FixDeviceDependentStuff Condition";

// The screen's twips per pixel over 15, in each direction, in single precision.
struct DeviceFactors {
    float sx = 1.0F;
    float sy = 1.0F;
    bool Unit() const { return sx == 1.0F && sy == 1.0F; }
};
DeviceFactors DeviceFactorsOf(const forms::Screen& screen);

// Every control of the form in design order; nothing at all when both factors are 1. A control
// of a kind it does not know keeps its place and size, and `messages` shows
// kBadFixDeviceDependentStuffMessage once for it.
void FixDeviceDependentStuff(forms::Form& Form, MessageBox& messages);

// One control, by its kind.
void FixDeviceDependentControl(forms::Control& control, DeviceFactors factors, MessageBox& messages);

} // namespace app
