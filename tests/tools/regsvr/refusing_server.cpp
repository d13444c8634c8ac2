// A server library that loads and exports the four entry points but refuses to register or
// unregister, as one whose registry script cannot be written would: the registration command
// must undo what it did for the other libraries of the same run.

#include "platform/base/hresult.h"
#include "platform/com/unknown.h"

extern "C" __attribute__((visibility("default"))) base::HRESULT DllCanUnloadNow() {
    return base::S_OK;
}
extern "C" __attribute__((visibility("default"))) base::HRESULT
DllGetClassObject(const com::Clsid*, const com::Iid*, void** object) {
    if (object)
        *object = nullptr;
    return base::CLASS_E_CLASSNOTAVAILABLE;
}
extern "C" __attribute__((visibility("default"))) base::HRESULT DllRegisterServer() {
    return base::SELFREG_E_CLASS;
}
extern "C" __attribute__((visibility("default"))) base::HRESULT DllUnregisterServer() {
    return base::SELFREG_E_CLASS;
}
