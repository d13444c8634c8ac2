#pragma once
// Stock classes: objects that any property bag or stream of the process can re-create by class
// identifier when it loads them. The runtime's own (the stock font, stock_font.h) are always
// there, so no control library's unloading takes them away; a library may add a class of its own
// while it is loaded and remove it before it is unloaded. Program-wide, like the platform's own
// class store.

#include "platform/com/persist.h"

namespace com {

// Adds or replaces the creator of a class. The creator must stay callable until removed.
// Removing a class of the runtime's own puts its own creator back.
void AddStockClass(const Clsid& clsid, ObjectFactory creator);
void RemoveStockClass(const Clsid& clsid);
// The stock class's new object; REGDB_E_CLASSNOTREG when no library provides it.
base::Result<ComPtr<IUnknown>> CreateStockObject(const Clsid& clsid);

} // namespace com
