#pragma once
// Stock classes: objects that any property bag or stream of the process can re-create by class
// identifier when it loads them (the stock font, for instance), although they are implemented by
// a library loaded later. The library that provides a class adds it while it is loaded and
// removes it before it is unloaded. Program-wide, like the platform's own class store.

#include "platform/com/persist.h"

namespace com {

// Adds or replaces the creator of a class. The creator must stay callable until removed.
void AddStockClass(const Clsid& clsid, ObjectFactory creator);
void RemoveStockClass(const Clsid& clsid);
// The stock class's new object; REGDB_E_CLASSNOTREG when no library provides it.
base::Result<ComPtr<IUnknown>> CreateStockObject(const Clsid& clsid);

} // namespace com
