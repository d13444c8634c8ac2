#pragma once
// Message boxes of the program: a text under the program's title with an OK button, or OK and
// Help, where Help opens the help file at the box's context and the box stays up until OK. The
// desktop implementation shows a real box, modal to its owner; headless tests script the
// answers.
//
// Interface thread only. Show returns once the box is dismissed.

#include "platform/forms/help_engine.h"

#include <cstdint>
#include <memory>
#include <string>

namespace forms {

enum class MessageBoxButtons : uint8_t { Ok, OkHelp };

// The answer of a box that was dismissed with OK.
inline constexpr int kAnswerOk = 1;

struct MessageBoxRequest {
    std::string text;
    std::string title;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
    std::string helpFile;     // for OkHelp
    uint32_t helpContext = 0; // for OkHelp
    uint32_t owner = 0;       // the window the box is modal to (0: none)
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Answers the button that closed the box (kAnswerOk), 0 when it could not be shown. A Help
    // press goes to `help` and leaves the box up.
    virtual int Show(const MessageBoxRequest& request, HelpEngine& help) = 0;
};

// Real boxes of the window layer.
std::unique_ptr<MessageBoxes> CreateDesktopMessageBoxes();

} // namespace forms
