#pragma once
// A host's link to the events of one control: a sink for the event interface that the
// control's class names (through its class information), advised on the control's connection
// point. Each event reaches the handler with its entry of the event table and its arguments,
// by-reference ones writable. Cut (or destruction) unadvises at once; a connection is moved,
// never copied.
//
// Interface thread only.

#include "platform/base/result.h"
#include "platform/com/connection_point.h"

namespace forms {

class EventConnection {
public:
    EventConnection() = default;
    // Fails with E_NOINTERFACE when the control does not describe its class or its class has no
    // event interface, and with the connection point's code when advising fails.
    [[nodiscard]] static base::Result<EventConnection> Connect(com::IUnknown* control,
                                                               com::EventHandler handler);

    EventConnection(EventConnection&& other) noexcept;
    EventConnection& operator=(EventConnection&& other) noexcept;
    EventConnection(const EventConnection&) = delete;
    EventConnection& operator=(const EventConnection&) = delete;
    ~EventConnection() { Cut(); }

    bool Connected() const { return m_cookie != 0; }
    // The control's event interface; null when not connected.
    const com::InterfaceInfo* Events() const { return m_events; }
    void Cut();

private:
    com::ComPtr<com::IUnknown> m_control;
    const com::InterfaceInfo* m_events = nullptr;
    uint32_t m_cookie = 0;
};

} // namespace forms
