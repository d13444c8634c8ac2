#pragma once
// The About box of the controls: a small modal dialog built from a template in code (a title,
// lines of text and an OK button), owned by a window and shown until OK is pressed (or Enter,
// Escape or the close request). It is made of windows of its own, so it needs nothing from the
// standard dialog controls. Interface thread only.

#include "platform/base/hresult.h"
#include "platform/user/types.h"

#include <string>
#include <vector>

namespace com {

struct AboutTemplate {
    std::string title;              // "About KavroImage"
    std::vector<std::string> lines; // product information, one line each
    std::string okText = "OK";
};

// The window class names of the box and its button, for tests that look for them.
constexpr const char* kAboutBoxClass = "ComAboutBox";
constexpr const char* kAboutButtonClass = "ComAboutButton";

// Shows the box modally, centred over `owner` (0: on the screen), and answers S_OK when it was
// closed. E_FAIL when its windows cannot be made.
base::HRESULT ShowAboutBox(const AboutTemplate& content, user::HWND owner);

} // namespace com
