/*
 * Ties a handler to the events of a control and unties it again. Connect finds the event
 * interface, advises a sink, and fills in a connection once that has worked. Moves hand the cookie
 * on, so one object at a time is answerable for giving it back through Cut.
 */
#include "platform/forms/hosting/event_connection.h"

#include "platform/com/type_info.h"

#include <utility>

namespace forms {

base::Result<EventConnection> EventConnection::Connect(com::IUnknown* control, com::EventHandler handler) {
    auto classInfo = com::QueryAs<com::IProvideClassInfo>(control);
    const com::CoclassInfo* coclass = classInfo ? classInfo->ClassInfo() : nullptr;
    if (!coclass || !coclass->eventInterface)
        return base::Failure{base::E_NOINTERFACE};
    auto sink = com::CreateEventSink(*coclass->eventInterface, std::move(handler));
    base::Result<uint32_t> cookie = com::Advise(control, coclass->eventInterface->iid, sink.Get());
    if (!cookie)
        return base::Failure{cookie.Error()};
    EventConnection connection;
    // The connection holds its own pointer to the control because Cut needs it to unadvise.
    connection.m_control = com::QueryAs<com::IUnknown>(control);
    connection.m_events = coclass->eventInterface;
    connection.m_cookie = *cookie;
    return connection;
}

// The source is left with cookie 0, so its destructor has nothing to unadvise.
EventConnection::EventConnection(EventConnection&& other) noexcept
    : m_control(std::move(other.m_control)), m_events(std::exchange(other.m_events, nullptr)),
      m_cookie(std::exchange(other.m_cookie, 0)) {}

EventConnection& EventConnection::operator=(EventConnection&& other) noexcept {
    if (this != &other) {
        // The present link is unadvised first; overwriting its cookie would leave it advised for
        // good.
        Cut();
        m_control = std::move(other.m_control);
        m_events = std::exchange(other.m_events, nullptr);
        m_cookie = std::exchange(other.m_cookie, 0);
    }
    return *this;
}

void EventConnection::Cut() {
    if (m_cookie && m_control && m_events)
        (void)com::Unadvise(m_control.Get(), m_events->iid, m_cookie);
    m_cookie = 0;
    m_events = nullptr;
    m_control = nullptr;
}

} // namespace forms
