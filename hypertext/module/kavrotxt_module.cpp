// The class table and the library description of libKavroTxt.so, and its four entry points.

#include "hypertext/module/kavrotxt_module.h"

#include "hypertext/control/kavro_text_class.h"
#include "hypertext/property_pages/text_property_pages.h"
#include "platform/com/class_ids.h"

namespace hypertext {
namespace {

// Registration order: the control, then its general and colours pages.
const com::ClassEntry kClasses[] = {
    {&KavroTextClass(), &CreateKavroText, &KavroTextScript},
    KavroTextPropPageEntry(),
    KavroColorsPropPageEntry(),
};

const com::CoclassInfo* const kLibraryClasses[] = {
    &KavroTextClass(),
    KavroTextPropPageEntry().coclass,
    KavroColorsPropPageEntry().coclass,
};

const com::LibraryInfo kLibrary{
    com::kLibidKavroText, kKavroTextLibraryName, 1, 0, kKavroTextLibraryHelpString, kLibraryClasses, {},
};

} // namespace

com::Module& KavroTxtModule() {
    static com::Module module(kLibrary, kClasses);
    return module;
}

} // namespace hypertext

KAVRO_INPROC_SERVER_ENTRY_POINTS(hypertext::KavroTxtModule)
