/*
 * Creates a property page by trying the stock classes, then the library named at construction,
 * then the registered classes. The library is used only if the process has it loaded already, and
 * its handle is held until destruction. The object creator is made on first need and reused.
 */
#include "platform/com/control/page_source.h"

#include "platform/com/stock_classes.h"

#include <dlfcn.h>

namespace com {
namespace {

base::Result<ComPtr<IPropertyPage>> AsPage(const ComPtr<IUnknown>& object) {
    ComPtr<IPropertyPage> page = object.As<IPropertyPage>();
    if (!page)
        return base::Failure{base::E_NOINTERFACE};
    return page;
}

} // namespace

PageSource::PageSource(const std::filesystem::path& library) {
    if (library.empty())
        return;
    // Only a library that is loaded already: the objects' class lives in it.
    m_library = ::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_LOCAL);
    if (m_library)
        m_getClassObject =
            reinterpret_cast<DllGetClassObjectFunction>(::dlsym(m_library, "DllGetClassObject"));
}

PageSource::~PageSource() {
    // The creator is released while the library is still held.
    m_creator.reset();
    if (m_library)
        ::dlclose(m_library);
}

base::Result<ComPtr<IUnknown>> PageSource::FromLibrary(const Clsid& clsid) {
    if (!m_getClassObject)
        return base::Failure{base::REGDB_E_CLASSNOTREG};
    void* factory = nullptr;
    HRESULT hr = m_getClassObject(&clsid, &IClassFactory::kIid, &factory);
    if (base::Failed(hr) || !factory)
        return base::Failure{base::REGDB_E_CLASSNOTREG};
    // Adopt takes over the reference the call returned, so none is added or leaked.
    auto classObject = ComPtr<IClassFactory>::Adopt(static_cast<IClassFactory*>(factory));
    void* made = nullptr;
    hr = classObject->CreateInstance(nullptr, IUnknown::kIid, &made);
    // Success without an object is turned into E_FAIL.
    if (base::Failed(hr) || !made)
        return base::Failure{base::Failed(hr) ? hr : base::E_FAIL};
    return ComPtr<IUnknown>::Adopt(static_cast<IUnknown*>(made));
}

base::Result<ComPtr<IPropertyPage>> PageSource::Create(const Clsid& clsid) {
    if (auto stock = CreateStockObject(clsid))
        return AsPage(*stock);
    // A failure here only moves on to the registered classes, but an object without IPropertyPage
    // ends the search with E_NOINTERFACE.
    if (auto own = FromLibrary(clsid))
        return AsPage(*own);
    if (!m_creator)
        m_creator = std::make_unique<ObjectCreator>();
    auto registered = m_creator->CreateInstance(clsid);
    if (!registered)
        return base::Failure{registered.Error()};
    return AsPage(*registered);
}

} // namespace com
