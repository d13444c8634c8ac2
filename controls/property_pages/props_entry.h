#pragma once
// The class-table entry of a graphics control's property page: the page its table describes, counted in
// the library's module, whose F1 opens the library's help file.

#include "platform/com/control/page_class.h"
#include "platform/com/control/table_page.h"

#include <string>

namespace controls {

// The file F1 opens: "Snapvane.hlp" in the library's folder (empty when the folder is unknown).
std::string PagesHelpFile();

template <const com::PageTable& Table>
base::Result<com::ComPtr<com::IUnknown>> CreatePropsPage(com::Module& module) {
    return com::CreateTablePage(module, Table, PagesHelpFile());
}

template <const com::CoclassInfo& (*Class)(), const com::PageTable& Table> com::ClassEntry PropsEntry() {
    return com::ClassEntry{&Class(), &CreatePropsPage<Table>, &com::PageClassScript<Class>};
}

} // namespace controls
