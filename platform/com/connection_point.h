#pragma once
// Connection points: how an object reports to the sinks its host connects. A container
// answers FindConnectionPoint by interface identifier; a point hands out a cookie for each
// Advise and forgets the sink on Unadvise. Dispatch event points fire an event to every sink
// as a dispatch call by DISPID; by-reference arguments come back to the firer (a handler that
// changes KeyCode changes it for the control). The property-notification sink (OnChanged,
// OnRequestEdit) is a point of its own.
//
// A sink answers the point's interface identifier (the event interface) with its IDispatch
// pointer; the event interface extends IDispatch and adds nothing a sink must implement.
//
// Interface thread only. No lock is held while a sink runs: the sinks are copied (with a
// reference each) before firing, so a sink may Unadvise itself during the call.

#include "platform/com/dispatch.h"
#include "platform/com/unknown.h"

#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace com {

class IConnectionPoint : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    virtual Iid ConnectionInterface() = 0;
    // Connects `sink` (which must answer ConnectionInterface()); *cookie names the link.
    // CONNECT_E_CANNOTCONNECT when the sink does not answer the interface.
    virtual HRESULT Advise(IUnknown* sink, uint32_t* cookie) = 0;
    // CONNECT_E_NOCONNECTION for a cookie that names no link.
    virtual HRESULT Unadvise(uint32_t cookie) = 0;

protected:
    ~IConnectionPoint() = default;
};

class IConnectionPointContainer : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    // CONNECT_E_NOCONNECTION when the object has no point for `iid`.
    virtual HRESULT FindConnectionPoint(const Iid& iid, IConnectionPoint** point) = 0;
    // Every point, in the order the object declares them.
    virtual std::vector<ComPtr<IConnectionPoint>> ConnectionPoints() = 0;

protected:
    ~IConnectionPointContainer() = default;
};

class IPropertyNotifySink : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0x9BFBBC02, 0xEFF1, 0x101A, {0x84, 0xED, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
    virtual HRESULT OnChanged(DispId dispid) = 0;
    // S_FALSE refuses the change.
    virtual HRESULT OnRequestEdit(DispId dispid) = 0;

protected:
    ~IPropertyNotifySink() = default;
};

// One connection point, owned by the object that fires through it. It is itself a
// reference-counted object so hosts may keep it; it keeps no reference to its owner.
class ConnectionPoint final : public Object<IConnectionPoint> {
public:
    // `dispatchEvents`: sinks are dispatch interfaces (an event interface extending
    // IDispatch); otherwise they are custom interfaces such as IPropertyNotifySink.
    ConnectionPoint(const Iid& iid, bool dispatchEvents) : m_iid(iid), m_dispatchEvents(dispatchEvents) {}

    Iid ConnectionInterface() override { return m_iid; }
    HRESULT Advise(IUnknown* sink, uint32_t* cookie) override;
    HRESULT Unadvise(uint32_t cookie) override;

    size_t SinkCount() const { return m_links.size(); }
    // The connected sinks, each holding a reference; sinks answered as ConnectionInterface().
    std::vector<ComPtr<IUnknown>> Sinks() const;

    // Fires event `dispid` to every sink of a dispatch event point. Arguments may be by
    // reference; what the sinks write comes back through them. Sink failures are ignored, as
    // events have no result. Returns the number of sinks called.
    size_t Fire(DispId dispid, std::span<Variant> arguments);

    // Property-notification point only: OnChanged to every sink.
    void NotifyChanged(DispId dispid);
    // Property-notification point only: S_FALSE when some sink refuses the edit.
    HRESULT RequestEdit(DispId dispid);

private:
    struct Link {
        uint32_t cookie;
        ComPtr<IUnknown> sink; // the pointer answered for m_iid
    };
    Iid m_iid;
    bool m_dispatchEvents;
    uint32_t m_nextCookie = 1;
    std::vector<Link> m_links;
};

// The container half for objects with a fixed list of points (in declaration order).
class ConnectionPointList {
public:
    void Add(ComPtr<ConnectionPoint> point) { m_points.push_back(std::move(point)); }
    HRESULT Find(const Iid& iid, IConnectionPoint** point) const;
    std::vector<ComPtr<IConnectionPoint>> All() const;
    ConnectionPoint* Get(const Iid& iid) const;

private:
    std::vector<ComPtr<ConnectionPoint>> m_points;
};

// Host side: connects `sink` to the point of `source` for `iid`; the cookie for Unadvise.
base::Result<uint32_t> Advise(IUnknown* source, const Iid& iid, IUnknown* sink);
[[nodiscard]] base::Result<void> Unadvise(IUnknown* source, const Iid& iid, uint32_t cookie);

// Host side: a sink for a dispatch event interface that hands every event to `handler` with
// the event's member entry (found by DISPID in `events`; null for a DISPID the table does not
// list) and its arguments, by-reference ones writable. `events` must outlive the sink.
using EventHandler =
    std::function<void(DispId dispid, const MemberInfo* member, std::span<Variant> arguments)>;
ComPtr<IDispatch> CreateEventSink(const InterfaceInfo& events, EventHandler handler);

} // namespace com
