// The class table and the library description of libKavro200.so, and its four entry points.
// A control joins the library by adding its entry to kClasses (in the registration order
// below) and its class description to kLibraryClasses.

#include "controls/module/kavro200_module.h"

#include "controls/backdrop/backdrop_class.h"
#include "controls/button_control/button_control_class.h"
#include "controls/image_control/image_control_class.h"
#include "controls/label_control/label_control_class.h"
#include "controls/library_control/library_control_class.h"
#include "controls/property_pages/property_pages.h"
#include "controls/scroll_control/scroll_control_class.h"
#include "platform/com/class_ids.h"

namespace controls {
namespace {

// Registration order of the library's classes: backdrop, image, button, label, scroll, the
// library control, then the property pages.
const com::ClassEntry kClasses[] = {
    {&KavroBackdropClass(), &CreateKavroBackdrop, &KavroBackdropScript},
    {&KavroImageClass(), &CreateKavroImage, &KavroImageScript},
    {&KavroButtonClass(), &CreateKavroButton, &KavroButtonScript},
    {&KavroLabelClass(), &CreateKavroLabel, &KavroLabelScript},
    {&KavroScrollClass(), &CreateKavroScroll, &KavroScrollScript},
    {&KavroLibClass(), &CreateKavroLib, &KavroLibScript},
    KavroScrollPropsEntry(),
    KavroBackdropPropsEntry(),
    KavroLabelPropsEntry(),
    KavroButtonPropsEntry(),
    KavroImagePropsEntry(),
};

const com::CoclassInfo* const kLibraryClasses[] = {
    &KavroBackdropClass(),
    &KavroImageClass(),
    &KavroButtonClass(),
    &KavroLabelClass(),
    &KavroScrollClass(),
    &KavroLibClass(),
    KavroScrollPropsEntry().coclass,
    KavroBackdropPropsEntry().coclass,
    KavroLabelPropsEntry().coclass,
    KavroButtonPropsEntry().coclass,
    KavroImagePropsEntry().coclass,
};

const com::LibraryInfo kLibrary{
    com::kLibidKavro200, kKavro200LibraryName, 1, 0, kKavro200HelpString, kLibraryClasses, {},
};

} // namespace

com::Module& Kavro200Module() {
    static com::Module module(kLibrary, kClasses);
    return module;
}

base::Result<std::filesystem::path> LibraryHelpPath() {
    base::Result<std::filesystem::path> library = Kavro200Module().ModulePath();
    if (!library)
        return base::Failure{library.Error()};
    return library->parent_path() / kPropertyPagesHelpFile;
}

} // namespace controls

KAVRO_INPROC_SERVER_ENTRY_POINTS(controls::Kavro200Module)
