// tavelin: the tutorial program. It runs on the desktop's display through the SDL window layer,
// makes its screens' controls through the object model (the control libraries registered, or
// lying beside the executable, so a disc folder runs without an install step), registers every
// form by name and loads the start-up form, whose load does the rest. The program reads no
// command line: its settings live in the lesson database.

#include "app/act_movie.h"
#include "app/form_registry.h"
#include "app/host_message_box.h"
#include "app/machine_environment.h"
#include "app/program_state.h"
#include "app/screens/frm_startup.h"
#include "app/shell_help_engine.h"
#include "app/shell_web_executor.h"
#include "lesson/lesson_state.h"
#include "platform/com/object_creator.h"
#include "platform/forms/application.h"
#include "platform/media/gst_graph_factory.h"
#include "platform/shell/launcher.h"
#include "platform/user/window_system.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// The program's run-time parts, made in the order they need each other. The forms go first
// when the program ends: they refer to the state and the modules below.
class Program {
public:
    Program() {
        auto help = std::make_unique<app::ShellHelpEngine>(m_launcher);
        auto shell = std::make_unique<app::ShellWebExecutor>(m_launcher);
        app::ShellHelpEngine& helpEngine = *help;
        app::ShellWebExecutor& shellExecutor = *shell;
        forms::ApplicationServices services;
        services.help = std::move(help);
        services.shell = std::move(shell);
        m_application = std::make_unique<forms::Application>(m_creator, std::move(services));
        m_messages = std::make_unique<app::HostMessageBox>(*m_application);
        auto tell = [messages = m_messages.get()](std::string_view text) { messages->Show(text); };
        helpEngine.SetTellUser(tell);
        shellExecutor.SetTellUser(tell);

        m_state = std::make_unique<app::ProgramState>(*m_messages);
        const forms::Screen& screen = m_application->Screen();
        m_movie = std::make_unique<app::ActMovie>(
            *m_state, m_graphs, app::ScreenTwips{screen.TwipsPerPixelX(), screen.TwipsPerPixelY()});
        m_application->AddEndAction([movie = m_movie.get()] { movie->CloseAllSlots(); });
        m_parts =
            std::make_unique<app::ProgramParts>(app::ProgramParts{*m_state, m_lesson, *m_movie, m_machine});
        app::RegisterProgramForms(*m_application, *m_parts);
    }
    ~Program() {
        m_application.reset();
        if (m_movie)
            m_movie->CloseAllSlots();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The exit status.
    int Run() {
        if (!m_application->Find(app::kAttractFormName)) {
            std::fprintf(stderr,
                         "tavelin: this build has no attract screen (%s) yet, so there is nothing to show\n",
                         app::kAttractFormName);
            return 1;
        }
        if (!m_application->Forms(app::kStartupFormName).Load()) {
            std::fprintf(stderr, "tavelin: the start-up form could not be made; are libKavro200.so and "
                                 "libKavroTxt.so registered or beside the program?\n");
            return 1;
        }
        return m_application->Run();
    }

private:
    com::ObjectCreator m_creator;
    shell::SpawnLauncher m_launcher;
    media::GstGraphFactory m_graphs;
    app::MachineEnvironment m_machine;
    lesson::LessonState m_lesson;
    std::unique_ptr<forms::Application> m_application;
    std::unique_ptr<app::HostMessageBox> m_messages;
    std::unique_ptr<app::ProgramState> m_state;
    std::unique_ptr<app::ActMovie> m_movie;
    std::unique_ptr<app::ProgramParts> m_parts;
};

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Without a display nothing can be shown: the program says where it lies and how to start it.
void TellHowToStart() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string folder = error ? std::string(".") : self.parent_path().string();
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"))
        std::fprintf(stderr,
                     "tavelin: the display could not be opened (DISPLAY \"%s\", WAYLAND_DISPLAY \"%s\").\n",
                     IsSet("DISPLAY") ? std::getenv("DISPLAY") : "",
                     IsSet("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "");
    else
        std::fprintf(stderr,
                     "tavelin: there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY "
                     "is set).\n");
    std::fprintf(stderr,
                 "Tavelin is in %s.\n"
                 "Start it from a terminal of a desktop session:\n"
                 "    %s/tavelin\n"
                 "or, without a desktop, on a virtual display of its own:\n"
                 "    xvfb-run -a -s \"-screen 0 1024x768x24\" %s/tavelin\n",
                 folder.c_str(), folder.c_str(), folder.c_str());
}

} // namespace

int main() {
    if (!user::InitializeWindowSystem(user::BackendChoice::Sdl)) {
        TellHowToStart();
        return 1;
    }
    // The host keeps exceptions inside each handler; this catches what escapes making the parts.
    try {
        Program program;
        return program.Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tavelin: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "tavelin: the program could not start\n");
    }
    return 1;
}
