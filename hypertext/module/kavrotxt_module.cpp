// The class table and the library description of libKavroTxt.so, and its four entry points.

#include "hypertext/module/kavrotxt_module.h"

#include "hypertext/control/kavro_text_class.h"
#include "platform/com/class_ids.h"

namespace hypertext {
namespace {

const com::ClassEntry kClasses[] = {
    {&KavroTextClass(), &CreateKavroText, &KavroTextScript},
};

const com::CoclassInfo* const kLibraryClasses[] = {
    &KavroTextClass(),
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
