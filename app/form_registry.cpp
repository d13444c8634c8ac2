/*
 * Pairs each form's name with a function that builds it, and hands the pairs to the form host one
 * by one. The loop itself builds no form: the host receives a closure that runs the table's
 * function on the program's parts when it is called. A new form needs one more table entry and its
 * header.
 */
#include "app/form_registry.h"

#include "app/screens/frm_attract.h"
#include "app/screens/frm_main_menu.h"
#include "app/screens/frm_options.h"
#include "app/screens/frm_startup.h"
#include "app/screens/frm_the_end.h"
#include "app/screens/frm_web_warn.h"
#include "lesson/lesson_form.h"

#include <memory>

namespace app {

namespace {

using FormPointer = std::unique_ptr<forms::Form>;
using MakeForm = FormPointer (*)(forms::Application& application, ProgramParts& parts);

// make is a plain function pointer, so a table lambda can capture nothing and gets the application
// and the parts as arguments.
struct FormEntry {
    const char* name;
    MakeForm make;
};

// One entry a form: its name and how it is made from the program's parts.
const FormEntry kProgramForms[] = {
    {kStartupFormName,
     [](forms::Application& a, ProgramParts& p) -> FormPointer {
         return std::make_unique<frmStartup>(a, p.state, p.startup);
     }},
    {"frmAttract",
     [](forms::Application& a, ProgramParts& p) -> FormPointer {
         return std::make_unique<frmAttract>(a, p.state, p.movie);
     }},
    {"frmMainMenu",
     [](forms::Application& a, ProgramParts& p) -> FormPointer {
         return std::make_unique<frmMainMenu>(a, p.state);
     }},
    {"frmOptions",
     [](forms::Application& a, ProgramParts& p) -> FormPointer {
         return std::make_unique<frmOptions>(a, p.state);
     }},
    {"frmWebWarn",
     [](forms::Application& a, ProgramParts& p) -> FormPointer {
         return std::make_unique<frmWebWarn>(a, p.state);
     }},
    {"frmTheEnd",
     [](forms::Application& a, ProgramParts& p) -> FormPointer {
         return std::make_unique<frmTheEnd>(a, p.state);
     }},
    {lesson::kLessonFormName,
     [](forms::Application& a, ProgramParts& p) -> FormPointer {
         return std::make_unique<lesson::frmLesson>(a, p.state, p.lesson, p.movie);
     }},
};

} // namespace

void RegisterProgramForms(forms::Application& application, ProgramParts& parts) {
    for (const FormEntry& entry : kProgramForms) {
        const MakeForm make = entry.make;
        // The closure holds make by value but parts by reference, so the caller's ProgramParts
        // object itself, not just what it refers to, must last as long as the host can call the
        // closure.
        application.Register(entry.name,
                             [make, &parts](forms::Application& app) { return make(app, parts); });
    }
}

} // namespace app
