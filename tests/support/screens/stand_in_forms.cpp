#include "tests/support/screens/stand_in_forms.h"

#include "platform/forms/twips.h"

namespace screenfixtures {

namespace {

constexpr forms::ControlDeclaration kLibraries[] = {
    {"KAVRO200LibCtl.KavroLib", "kliLibrary", forms::kNotInArray, forms::DesignPixels(0, 0, 36, 36), ""},
    {"KAVRO200LibCtl.KavroLib", "kliLibraryMCom", forms::kNotInArray, forms::DesignPixels(40, 0, 36, 36), ""},
    {"KAVRO200LibCtl.KavroLib", "kliLibraryLCom", forms::kNotInArray, forms::DesignPixels(80, 0, 36, 36), ""},
};
constexpr forms::FormDesign kStartupDesign{"Tavelin", 1800, 600, false, 0x8000000F, kLibraries};
constexpr forms::FormDesign kStandInDesign{"Stand-in", 9600, 7200, false, 0x8000000F, {}};

} // namespace

const forms::FormDesign& StartupStandIn::Design() const {
    return kStartupDesign;
}

const forms::FormDesign& StandInForm::Design() const {
    return kStandInDesign;
}

// The line is logged before the hook runs, so anything the hook causes to be logged comes after
// it. An empty function under the name counts as no hook.
void StandInForm::Note(const char* event,
                       const std::map<std::string, std::function<void(forms::Form&)>>& hooks) {
    m_script.log.push_back(Name() + "." + event);
    auto hook = hooks.find(Name());
    if (hook != hooks.end() && hook->second)
        hook->second(*this);
}

void StandInForm::Form_Load() {
    Note("Load", m_script.onLoad);
}

void StandInForm::Form_Activate() {
    Note("Activate", m_script.onActivate);
    // Reset after the hook, which can therefore still see the pointer as it was before activation.
    App().Screen().SetMousePointer(forms::kPointerDefault);
}

void StandInForm::Form_Unload() {
    m_script.log.push_back(Name() + ".Unload");
}

} // namespace screenfixtures
