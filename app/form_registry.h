#pragma once
// Every form of the program, registered with the form host by the name the screens reach it by
// ("frmStartup", "frmAttract", ...). The forms are made with the program-wide parts below,
// which the program owns for its whole run.
//
// Interface thread only.

#include "app/act_movie.h"
#include "app/program_state.h"
#include "app/startup_environment.h"
#include "lesson/lesson_state.h"
#include "platform/forms/application.h"

namespace app {

// What the program's forms are made with. Every part must outlive the application's forms.
struct ProgramParts {
    ProgramState& state;
    lesson::LessonState& lesson;
    ActMovie& movie;
    StartupEnvironment& startup;
};

// Registers each form of the table in form_registry.cpp.
void RegisterProgramForms(forms::Application& application, ProgramParts& parts);

} // namespace app
