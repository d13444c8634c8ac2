/*
 * Keeps the sinks connected to an object, calls them when something happens, and gives hosts the
 * calls to connect and disconnect. The free Advise and Unadvise find the point through the
 * source's container and pass on to the point's own method, so a cookie is good only with the
 * source and interface it came from. A link stores the pointer the sink answered for the point's
 * interface, and Fire, NotifyChanged and RequestEdit cast that pointer back without asking again.
 * They walk the copy made by Sinks(), so the list may change while a sink runs.
 */
#include "platform/com/connection_point.h"

namespace com {
namespace {

class EventSink final : public Object<IDispatch> {
public:
    EventSink(const InterfaceInfo& events, EventHandler handler)
        : m_events(events), m_handler(std::move(handler)) {}

    HRESULT GetIDsOfNames(std::span<const std::string_view> names, std::span<DispId> ids) override {
        return TableGetIDsOfNames(m_events, names, ids);
    }
    // Reports S_OK whatever the handler does, and also when there is none. If the table lists a
    // DISPID twice, the later entry is the one handed over.
    HRESULT Invoke(DispId member, InvokeKind, std::span<Variant> arguments, Variant*, ExceptionInfo*,
                   uint32_t*) override {
        const MemberInfo* entry = nullptr;
        for (const MemberInfo& candidate : m_events.members)
            if (candidate.dispid == member)
                entry = &candidate;
        if (m_handler)
            m_handler(member, entry, arguments);
        return base::S_OK;
    }
    const InterfaceInfo* DispatchInfo() override { return &m_events; }

protected:
    // Answering the event interface with the IDispatch pointer is what lets this sink pass
    // ConnectionPoint::Advise and be cast back in Fire.
    void* QueryExtraInterface(const Iid& iid) override {
        return iid == m_events.iid ? static_cast<IDispatch*>(this) : nullptr;
    }

private:
    const InterfaceInfo& m_events;
    EventHandler m_handler;
};

base::Result<ComPtr<IConnectionPoint>> FindPoint(IUnknown* source, const Iid& iid) {
    auto container = QueryAs<IConnectionPointContainer>(source);
    if (!container)
        return base::Failure{base::E_NOINTERFACE};
    ComPtr<IConnectionPoint> point;
    HRESULT hr = container->FindConnectionPoint(
        iid, reinterpret_cast<IConnectionPoint**>(point.ReleaseAndGetAddress()));
    // A success code with a null pointer is turned into a failure too, so callers may use the
    // point without testing it.
    if (base::Failed(hr) || !point)
        return base::Failure{base::Failed(hr) ? hr : base::CONNECT_E_NOCONNECTION};
    return point;
}

} // namespace

base::Result<uint32_t> Advise(IUnknown* source, const Iid& iid, IUnknown* sink) {
    auto point = FindPoint(source, iid);
    if (!point)
        return base::Failure{point.Error()};
    uint32_t cookie = 0;
    HRESULT hr = (*point)->Advise(sink, &cookie);
    if (base::Failed(hr))
        return base::Failure{hr};
    return cookie;
}

base::Result<void> Unadvise(IUnknown* source, const Iid& iid, uint32_t cookie) {
    auto point = FindPoint(source, iid);
    if (!point)
        return base::Failure{point.Error()};
    HRESULT hr = (*point)->Unadvise(cookie);
    if (base::Failed(hr))
        return base::Failure{hr};
    return {};
}

ComPtr<IDispatch> CreateEventSink(const InterfaceInfo& events, EventHandler handler) {
    return MakeObject<EventSink>(events, std::move(handler));
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, uint32_t* cookie) {
    if (!sink || !cookie)
        return base::E_POINTER;
    *cookie = 0;
    void* answered = nullptr;
    // The answer for `m_iid` is stored, not `sink` itself, because the two pointers may differ and
    // the firing methods cast the stored one to the interface.
    if (base::Failed(sink->QueryInterface(m_iid, &answered)) || !answered)
        return base::CONNECT_E_CANNOTCONNECT;
    // QueryInterface added the reference the link keeps.
    ComPtr<IUnknown> kept = ComPtr<IUnknown>::Adopt(static_cast<IUnknown*>(answered));
    // 0 never names a link, and after the counter wraps a cookie still in use is skipped.
    auto inUse = [this](uint32_t cookie) {
        for (const Link& link : m_links)
            if (link.cookie == cookie)
                return true;
        return false;
    };
    // After cookie 0xFFFFFFFF is issued the counter becomes 0, which is skipped for 1; if 1 still
    // names a link, 2 is tried.
    while (m_nextCookie == 0 || inUse(m_nextCookie))
        ++m_nextCookie;
    uint32_t issued = m_nextCookie++;
    m_links.push_back(Link{issued, std::move(kept)});
    *cookie = issued;
    return base::S_OK;
}

HRESULT ConnectionPoint::Unadvise(uint32_t cookie) {
    for (auto it = m_links.begin(); it != m_links.end(); ++it) {
        if (it->cookie == cookie) {
            // Dropping the last reference can run the sink's own code, which may call back into
            // this point. Holding it here until the return keeps that from happening in the middle
            // of the erase.
            ComPtr<IUnknown> released = std::move(it->sink);
            m_links.erase(it);
            return base::S_OK; // `released` goes after the list no longer names it
        }
    }
    return base::CONNECT_E_NOCONNECTION;
}

std::vector<ComPtr<IUnknown>> ConnectionPoint::Sinks() const {
    std::vector<ComPtr<IUnknown>> sinks;
    sinks.reserve(m_links.size());
    for (const Link& link : m_links)
        sinks.push_back(link.sink);
    return sinks;
}

// A sink disconnected during the round is still called from the copy, and one connected during it
// waits for the next event. The count includes sinks whose Invoke failed.
size_t ConnectionPoint::Fire(DispId dispid, std::span<Variant> arguments) {
    if (!m_dispatchEvents)
        return 0;
    size_t called = 0;
    for (const ComPtr<IUnknown>& sink : Sinks()) {
        // The sink answered the event interface, which extends IDispatch.
        auto* dispatch = static_cast<IDispatch*>(static_cast<void*>(sink.Get()));
        (void)dispatch->Invoke(dispid, InvokeKind::Method, arguments, nullptr, nullptr, nullptr);
        ++called;
    }
    return called;
}

void ConnectionPoint::NotifyChanged(DispId dispid) {
    if (m_iid != IPropertyNotifySink::kIid)
        return;
    for (const ComPtr<IUnknown>& sink : Sinks())
        (void)static_cast<IPropertyNotifySink*>(static_cast<void*>(sink.Get()))->OnChanged(dispid);
}

// Stops at the first refusal, so later sinks are not asked. Only S_FALSE refuses; an error code
// from a sink counts as consent.
HRESULT ConnectionPoint::RequestEdit(DispId dispid) {
    if (m_iid != IPropertyNotifySink::kIid)
        return base::S_OK;
    for (const ComPtr<IUnknown>& sink : Sinks())
        if (static_cast<IPropertyNotifySink*>(static_cast<void*>(sink.Get()))->OnRequestEdit(dispid) ==
            base::S_FALSE)
            return base::S_FALSE;
    return base::S_OK;
}

// The caller receives a reference of its own and must release it. If two points share an
// interface, the one added first is found.
HRESULT ConnectionPointList::Find(const Iid& iid, IConnectionPoint** point) const {
    if (!point)
        return base::E_POINTER;
    *point = nullptr;
    for (const auto& candidate : m_points) {
        if (candidate->ConnectionInterface() == iid) {
            *point = candidate.Get();
            (*point)->AddRef();
            return base::S_OK;
        }
    }
    return base::CONNECT_E_NOCONNECTION;
}

std::vector<ComPtr<IConnectionPoint>> ConnectionPointList::All() const {
    std::vector<ComPtr<IConnectionPoint>> all;
    for (const auto& point : m_points)
        all.push_back(ComPtr<IConnectionPoint>(point.Get()));
    return all;
}

// Returns a borrowed pointer without adding a reference, unlike Find; it is good only while the
// list keeps the point.
ConnectionPoint* ConnectionPointList::Get(const Iid& iid) const {
    for (const auto& point : m_points)
        if (point->ConnectionInterface() == iid)
            return point.Get();
    return nullptr;
}

} // namespace com
