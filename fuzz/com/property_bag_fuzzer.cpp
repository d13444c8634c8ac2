// Feeds arbitrary bytes to MemoryPropertyBag::FromText as the text form of a property bag (the
// screens' design-time values). A refused text must name a line that exists. An accepted bag is
// read value by value (nested objects are created and loaded), written with ToText and parsed
// again: the second bag must hold the same names, types and values in the same order and write
// the same text.
#include "fuzz/com/fuzz_check.h"
#include "platform/com/property_bag.h"

#include <algorithm>
#include <string_view>

namespace {

using com::MemoryPropertyBag;
using fuzz_com::Check;

bool SameEntry(const MemoryPropertyBag::Entry& left, const MemoryPropertyBag::Entry& right) {
    if (left.name != right.name || left.isObject != right.isObject)
        return false;
    if (left.isObject) {
        if (left.saved.has_value() != right.saved.has_value())
            return false;
        return !left.saved || fuzz_com::SameSaved(*left.saved, *right.saved);
    }
    // The text form keeps a NaN's sign but not its payload.
    return fuzz_com::SameVariant(left.value, right.value, fuzz_com::NaNMatch::SignOnly);
}

// Reads every value the way a control's Load does, so saved objects go through their loaders.
void ReadEvery(MemoryPropertyBag& bag) {
    for (const MemoryPropertyBag::Entry& entry : bag.Entries()) {
        com::Variant value;
        base::HRESULT hr = bag.Read(entry.name, &value, nullptr);
        if (!entry.isObject) {
            Check(base::Succeeded(hr), "a plain value cannot be read by its own name");
            Check(fuzz_com::SameVariant(value, entry.value, fuzz_com::NaNMatch::Bits),
                  "Read answers another value than the bag holds");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t errorLine = 0;
    auto bag = MemoryPropertyBag::FromText(text, com::CreateBuiltInObject, &errorLine);
    if (!bag) {
        size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        Check(errorLine >= 1 && errorLine <= lines, "refused text names no line of its own");
        return 0;
    }
    ReadEvery(**bag);

    std::string written = (*bag)->ToText();
    size_t rereadLine = 0;
    auto reread = MemoryPropertyBag::FromText(written, com::CreateBuiltInObject, &rereadLine);
    Check(reread.Ok(), "the written text of an accepted bag is refused");
    const auto& first = (*bag)->Entries();
    const auto& second = (*reread)->Entries();
    Check(first.size() == second.size(), "the bag lost or gained values on the round trip");
    for (size_t i = 0; i < first.size(); ++i)
        Check(SameEntry(first[i], second[i]), "a value changed on the round trip");
    Check((*reread)->ToText() == written, "the second text differs from the first");
    return 0;
}
