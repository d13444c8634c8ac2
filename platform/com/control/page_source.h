#pragma once
// Where a frame's page objects come from: the runtime's stock pages in process, the pages of the
// library the edited objects came from (that library, already loaded, is asked directly, so it
// needs no registration), and then whatever the registry store names. The source keeps what it
// loaded until it goes, so it must outlive the pages it made.
//
// Interface thread only.

#include "platform/base/result.h"
#include "platform/com/control/property_page.h"
#include "platform/com/object_creator.h"

#include <filesystem>
#include <memory>

namespace com {

class PageSource {
public:
    // `library`: the file of the objects' class (empty: none).
    explicit PageSource(const std::filesystem::path& library);
    ~PageSource();
    PageSource(const PageSource&) = delete;
    PageSource& operator=(const PageSource&) = delete;

    // REGDB_E_CLASSNOTREG when nobody provides the page; E_NOINTERFACE when the object is no page.
    base::Result<ComPtr<IPropertyPage>> Create(const Clsid& clsid);

private:
    base::Result<ComPtr<IUnknown>> FromLibrary(const Clsid& clsid);

    void* m_library = nullptr;
    DllGetClassObjectFunction m_getClassObject = nullptr;
    std::unique_ptr<ObjectCreator> m_creator;
};

} // namespace com
