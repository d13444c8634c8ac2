/*
 * Filters the three logs by control name with a front-to-back scan and returns fresh vectors, so a
 * result stays valid when the logs later grow or are cleared.
 */
#include "tests/support/container/event_recorder.h"

namespace container {

std::vector<std::string> EventRecorder::EventNames(std::string_view control) const {
    std::vector<std::string> names;
    for (const RecordedEvent& event : m_events) {
        if (control.empty() || event.control == control)
            names.push_back(event.name);
    }
    return names;
}

std::vector<com::DispId> EventRecorder::NoticeIds(std::string_view control, NoticeKind kind) const {
    std::vector<com::DispId> ids;
    for (const RecordedNotice& notice : m_notices) {
        // The name must match exactly: unlike EventNames, an empty `control` does not select
        // everything here.
        if (notice.control == control && notice.kind == kind)
            ids.push_back(notice.dispid);
    }
    return ids;
}

std::vector<std::string> EventRecorder::SiteCallNames(std::string_view control) const {
    std::vector<std::string> names;
    for (const SiteCall& call : m_siteCalls) {
        if (call.control == control)
            names.push_back(call.call);
    }
    return names;
}

// Empties the logs only; an installed onEvent hook stays in place.
void EventRecorder::Clear() {
    m_events.clear();
    m_notices.clear();
    m_siteCalls.clear();
}

} // namespace container
