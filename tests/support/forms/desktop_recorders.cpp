/*
 * Answers message boxes and shell requests without a desktop. Each request is logged before it is
 * answered, so it can be read back even when the answer set beforehand is a failure.
 */
#include "tests/support/forms/desktop_recorders.h"

namespace forms::testing {

std::vector<std::string> ScriptedMessageBoxes::Texts() const {
    std::vector<std::string> texts;
    for (const MessageBoxRequest& request : m_shown)
        texts.push_back(request.text);
    return texts;
}

int ScriptedMessageBoxes::Show(const MessageBoxRequest& request, HelpEngine& help) {
    m_shown.push_back(request);
    MessageBoxAnswer answer;
    if (!m_answers.empty()) {
        // The answer leaves the queue before its callback runs, so a box opened from inside
        // whileShown takes the next answer and not this one again.
        answer = std::move(m_answers.front());
        m_answers.pop_front();
    }
    if (answer.whileShown)
        answer.whileShown();
    if (answer.pressHelpFirst && request.buttons == MessageBoxButtons::OkHelp)
        help.ShowHelp(request.owner, request.helpFile, HelpCommand::Context, request.helpContext);
    return kAnswerOk;
}

base::Result<void> ShellRecorder::Execute(const ShellRequest& request) {
    m_calls.push_back(Call{request.owner, std::string(request.operation), std::string(request.file),
                           std::string(request.parameters), std::string(request.folder),
                           request.showCommand});
    if (base::Failed(m_result))
        return base::Failure{m_result};
    return {};
}

} // namespace forms::testing
