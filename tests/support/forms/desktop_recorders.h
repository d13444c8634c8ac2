#pragma once
// Stand-ins for what a headless session cannot show: message boxes answered by a script, and
// recorders of the help engine, the shell and the program's exit. No GoogleTest here, so fuzz and
// tool builds can use them too.

#include "platform/forms/help_engine.h"
#include "platform/forms/message_boxes.h"
#include "platform/forms/program_exit.h"
#include "platform/forms/shell_executor.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace forms::testing {

// How the user answers one message box.
struct MessageBoxAnswer {
    // Press Help (on a box that has it) before OK.
    bool pressHelpFirst = false;
    // Runs while the box is up, before it is answered (a click meant to be ignored, say).
    std::function<void()> whileShown;
};

class ScriptedMessageBoxes final : public MessageBoxes {
public:
    // Answers for the next boxes, in order; a box with no answer left is answered with OK.
    void Answer(MessageBoxAnswer answer) { m_answers.push_back(std::move(answer)); }
    const std::vector<MessageBoxRequest>& Shown() const { return m_shown; }
    std::vector<std::string> Texts() const;
    void Clear() { m_shown.clear(); }

    int Show(const MessageBoxRequest& request, HelpEngine& help) override;

private:
    std::deque<MessageBoxAnswer> m_answers;
    std::vector<MessageBoxRequest> m_shown;
};

class HelpRecorder final : public HelpEngine {
public:
    struct Call {
        uint32_t owner = 0;
        std::string file;
        HelpCommand command = HelpCommand::Context;
        uint32_t data = 0;
        friend bool operator==(const Call&, const Call&) = default;
    };
    const std::vector<Call>& Calls() const { return m_calls; }
    void ShowHelp(uint32_t owner, std::string_view file, HelpCommand command, uint32_t data) override {
        m_calls.push_back(Call{owner, std::string(file), command, data});
    }

private:
    std::vector<Call> m_calls;
};

class ShellRecorder final : public ShellExecutor {
public:
    struct Call {
        uint32_t owner = 0;
        std::string operation;
        std::string file;
        std::string parameters;
        std::string folder;
        int32_t showCommand = 0;
    };
    const std::vector<Call>& Calls() const { return m_calls; }
    // What the next requests answer (success by default).
    void SetResult(base::HRESULT result) { m_result = result; }
    base::Result<void> Execute(const ShellRequest& request) override;

private:
    std::vector<Call> m_calls;
    base::HRESULT m_result = base::S_OK;
};

class ExitRecorder final : public ProgramExit {
public:
    // The status the program ended with; none while it runs.
    std::optional<int> Status() const { return m_status; }
    int Count() const { return m_count; }
    void Exit(int status) override {
        m_status = status;
        ++m_count;
    }

private:
    std::optional<int> m_status;
    int m_count = 0;
};

} // namespace forms::testing
