#pragma once
// A property bag held in memory: named variants in the order they were first written, names
// matched without regard to case. Objects are kept as they were saved (class identifier plus
// stream bytes) and created again on Read, so a bag can be written as text and read back.
//
// The text form (see README.md beside this file), one value a line:
//   Enabled = Bool True
//   Caption = String "Next \"page\""
//   Colors = Object {F6F07540-42EC-11CE-8135-00AA004BB851} 000C0000C0C0C000...
// Blank lines and lines starting with '#' are ignored.

#include "platform/com/persist.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace com {

class MemoryPropertyBag final : public Object<IPropertyBag> {
public:
    // `factory` creates nested objects on Read (the built-in classes by default).
    explicit MemoryPropertyBag(ObjectFactory factory = CreateBuiltInObject) : m_factory(std::move(factory)) {}

    HRESULT Read(std::string_view name, Variant* value, IErrorLog* log) override;
    HRESULT Write(std::string_view name, const Variant& value) override;

    struct Entry {
        std::string name;
        Variant value;                    // for everything but objects
        std::optional<SavedObject> saved; // for an object (none for Nothing)
        bool isObject = false;
    };
    const std::vector<Entry>& Entries() const { return m_entries; }
    const Entry* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    void Clear() { m_entries.clear(); }

    // The readable text form, one line per value, in order.
    std::string ToText() const;
    // Parses the text form. DISP_E_TYPEMISMATCH-free: any malformed line is E_INVALIDARG,
    // and *errorLine (when given) gets its 1-based number.
    static base::Result<ComPtr<MemoryPropertyBag>>
    FromText(std::string_view text, ObjectFactory factory = CreateBuiltInObject, size_t* errorLine = nullptr);

private:
    Entry& Slot(std::string_view name);

    ObjectFactory m_factory;
    std::vector<Entry> m_entries;
};

// One value in the text form ("I4 5", "String \"x\"" ...), used by the form host for the
// design-time values of its screens.
std::string FormatBagValue(const MemoryPropertyBag::Entry& entry);

} // namespace com
