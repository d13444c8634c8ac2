#pragma once
// What a test container saw of its controls, in order: the events they fired (by name from the
// class's event table, with copies of the arguments), their property notifications and the calls
// they made on their sites. No GoogleTest here, so fuzz and tool builds can use it too.

#include "platform/com/dispatch.h"
#include "platform/com/hosting.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace container {

struct RecordedEvent {
    std::string control; // the name the control was added under
    std::string name;    // the event's name ("" for a DISPID the event table lacks)
    com::DispId dispid = com::kDispIdUnknown;
    std::vector<com::Variant> arguments; // by-reference arguments as values
};

enum class NoticeKind : uint8_t { Changed, RequestEdit };

struct RecordedNotice {
    std::string control;
    NoticeKind kind = NoticeKind::Changed;
    com::DispId dispid = com::kDispIdUnknown;
};

struct SiteCall {
    std::string control;
    std::string call; // "OnInPlaceActivate", "OnPosRectChange", "OnUIActivate", ...
    com::Rect rect;   // for OnPosRectChange
};

class EventRecorder {
public:
    void RecordEvent(RecordedEvent event) { m_events.push_back(std::move(event)); }
    void RecordNotice(RecordedNotice notice) { m_notices.push_back(std::move(notice)); }
    void RecordSiteCall(SiteCall call) { m_siteCalls.push_back(std::move(call)); }

    const std::vector<RecordedEvent>& Events() const { return m_events; }
    const std::vector<RecordedNotice>& Notices() const { return m_notices; }
    const std::vector<SiteCall>& SiteCalls() const { return m_siteCalls; }

    // The names of the events (of one control, or of all when `control` is empty), in order.
    std::vector<std::string> EventNames(std::string_view control = {}) const;
    // The DISPIDs of the OnChanged (or OnRequestEdit) notices of one control, in order.
    std::vector<com::DispId> NoticeIds(std::string_view control, NoticeKind kind) const;
    // The names of the site calls of one control, in order.
    std::vector<std::string> SiteCallNames(std::string_view control) const;
    void Clear();

    // Runs after each event is recorded, with the live arguments (a test may write by-reference
    // ones, or remove the control that fired).
    std::function<void(const RecordedEvent& event, std::span<com::Variant> arguments)> onEvent;

private:
    std::vector<RecordedEvent> m_events;
    std::vector<RecordedNotice> m_notices;
    std::vector<SiteCall> m_siteCalls;
};

} // namespace container
