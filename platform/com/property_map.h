#pragma once
// Property-map persistence: a control lists the properties it persists (name and DISPID, in
// order) and saves them by reading each through its own dispatch interface, and loads them by
// putting each back, so a load runs every put with its effects and checks.
//
// Stream form: the variants one after another in map order (variant_stream.h). Property-bag
// form: one named value per entry, the entry's name as the key.

#include "platform/com/dispatch.h"
#include "platform/com/persist.h"

#include <span>
#include <string_view>

namespace com {

struct PersistEntry {
    std::string_view name;
    DispId dispid;
};

[[nodiscard]] base::Result<void> SavePropertiesToStream(IDispatch& object, std::span<const PersistEntry> map,
                                                        IStream& stream);
// Stops at the first value that cannot be read or put; a put that fails is reported with its code.
[[nodiscard]] base::Result<void> LoadPropertiesFromStream(IDispatch& object,
                                                          std::span<const PersistEntry> map, IStream& stream,
                                                          const ObjectFactory& factory = CreateBuiltInObject);
// The bytes SavePropertiesToStream would write now.
base::Result<uint64_t> PropertiesStreamSize(IDispatch& object, std::span<const PersistEntry> map);

[[nodiscard]] base::Result<void> SavePropertiesToBag(IDispatch& object, std::span<const PersistEntry> map,
                                                     IPropertyBag& bag);
// A value missing from the bag keeps the property as it is. A value that cannot be put is
// logged in `log` (when given) and loading goes on; the first such failure is the result.
[[nodiscard]] base::Result<void> LoadPropertiesFromBag(IDispatch& object, std::span<const PersistEntry> map,
                                                       IPropertyBag& bag, IErrorLog* log);

} // namespace com
