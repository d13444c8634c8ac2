#pragma once
// Result codes of the object model that the shared list in platform/base/hresult.h lacks.

#include "platform/base/hresult.h"

namespace com {

constexpr base::HRESULT CO_E_DLLNOTFOUND = base::Hr(0x800401F8);
constexpr base::HRESULT CO_E_ERRORINDLL = base::Hr(0x800401F9);

} // namespace com
