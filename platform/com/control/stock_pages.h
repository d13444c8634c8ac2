#pragma once
// The stock property pages of the runtime: the colour page and the font page that the controls
// name in their page lists beside their own pages. They are stock classes (stock_classes.h) under
// their standard class identifiers, so every frame of the process can show them.
//
// Interface thread only.

#include "platform/base/result.h"
#include "platform/com/unknown.h"

namespace com {

// New page objects, as the stock classes create them (the class identifier is not looked at).
[[nodiscard]] base::Result<ComPtr<IUnknown>> CreateStockColourPage(const Clsid& clsid);
[[nodiscard]] base::Result<ComPtr<IUnknown>> CreateStockFontPage(const Clsid& clsid);

} // namespace com
