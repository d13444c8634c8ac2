#pragma once
// A panel the page draws itself: a dialog item of the class kPagePanelClass whose painting is
// asked of its dialog with kPagePanelDraw (wParam the panel's id, lParam a PagePanelDraw*). With
// SS_SUNKEN in its style it has a sunken edge, and the area inside the edge is what the page
// draws. The colour and font pages draw their samples in one.
//
// Interface thread only.

#include "platform/user/constants.h"
#include "platform/user/types.h"

namespace com {

constexpr const char* kPagePanelClass = "KavroPagePanel";
constexpr user::UINT kPagePanelDraw = user::WM_USER + 0x2F0;

struct PagePanelDraw {
    user::HDC dc;
    user::RECT area; // in the panel's client coordinates, inside its edge
};

// Registers the class once; false when it cannot be.
bool RegisterPagePanel();
// Asks for the panel to be drawn again.
void RedrawPagePanel(user::HWND panel);

} // namespace com
