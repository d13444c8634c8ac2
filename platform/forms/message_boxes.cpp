/*
 * Turns a request into the parameters of a window layer box and returns that box's answer, passing
 * Help presses to the help engine while the box is up.
 */
#include "platform/forms/message_boxes.h"

#include "platform/user/controls/message_box.h"

namespace forms {

namespace {

class DesktopMessageBoxes final : public MessageBoxes {
public:
    int Show(const MessageBoxRequest& request, HelpEngine& help) override {
        user::MSGBOXPARAMS params;
        params.hwndOwner = request.owner;
        params.lpszText = request.text;
        params.lpszCaption = request.title;
        params.dwStyle = user::MB_OK;
        if (request.buttons == MessageBoxButtons::OkHelp) {
            params.dwStyle |= user::MB_HELP;
            params.dwContextHelpId = request.helpContext;
            // The callback keeps its own copies of these three values. The help engine is captured
            // by reference instead, so it has to live until the box is closed.
            std::string file = request.helpFile;
            uint32_t context = request.helpContext;
            uint32_t owner = request.owner;
            params.lpfnMsgBoxCallback = [&help, file, context, owner](const user::HELPINFO&) {
                help.ShowHelp(owner, file, HelpCommand::Context, context);
            };
        }
        return user::MessageBoxIndirect(params);
    }
};

} // namespace

std::unique_ptr<MessageBoxes> CreateDesktopMessageBoxes() {
    return std::make_unique<DesktopMessageBoxes>();
}

} // namespace forms
