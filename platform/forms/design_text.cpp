/*
 * Design text is divided line by line according to the property name, and the host's part is later
 * parsed and put on the control through the late-bound Put. The split does not check a line's type
 * or value, so a malformed host line fails only when ApplyDesignValues parses it.
 */
#include "platform/forms/design_text.h"

#include "platform/com/names.h"
#include "platform/com/property_bag.h"
#include "platform/forms/control.h"

#include <algorithm>

namespace forms {

namespace {

// '\r' is trimmed too, so text with CRLF line ends splits the same way.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

} // namespace

DesignSplit SplitDesignText(std::string_view text, std::span<const std::string_view> hostNames) {
    DesignSplit split;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a '\n'. It needs its own case because npos + 1 wraps to 0, which
        // would take the same text again without end.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#')
            continue;
        // Without an '=' the whole line counts as the name.
        std::string_view name = Trim(trimmed.substr(0, trimmed.find('=')));
        bool host = std::any_of(hostNames.begin(), hostNames.end(),
                                [name](std::string_view hostName) { return com::SameName(name, hostName); });
        std::string& side = host ? split.host : split.control;
        side.append(trimmed);
        side.push_back('\n');
    }
    return split;
}

base::Result<void> ApplyDesignValues(Control& control, std::string_view text) {
    base::Result<com::ComPtr<com::MemoryPropertyBag>> bag = com::MemoryPropertyBag::FromText(text);
    if (!bag)
        return base::Failure{bag.Error()};
    // Values put before a failing one stay on the control.
    for (const com::MemoryPropertyBag::Entry& entry : (*bag)->Entries()) {
        base::Result<void> applied = control.Put(entry.name, entry.value);
        if (!applied)
            return applied;
    }
    return {};
}

} // namespace forms
