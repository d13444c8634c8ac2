#pragma once
// The sink of one URL binding. Every call arrives on the thread that started the binding (the
// interface thread), from its message loop, in this order:
//
//   OnStartBinding
//   { OnProgress(received, expected)  OnDataAvailable(flags, chunk, received) }   zero or more
//   OnDataAvailable(kLastDataNotification, ...)        only when the transfer succeeded
//   OnStopBinding(result, errorText)                   exactly once
//
// A chunk holds the bytes that arrived since the previous call (never empty, except that the last
// notification may carry no bytes); received is the running total including this chunk. The first
// notification that carries data has kFirstDataNotification, the others kIntermediateDataNotification.
// After an abort (Binding::Abort) the only call left is OnStopBinding(E_ABORT), made before Abort
// returns; after the binding is destroyed there are no calls at all.
//
// A callback may abort or destroy its binding, and may run a nested message loop.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/base/hresult.h"

namespace net {

// Flags of OnDataAvailable.
constexpr uint32_t kFirstDataNotification = 0x01;
constexpr uint32_t kIntermediateDataNotification = 0x02;
constexpr uint32_t kLastDataNotification = 0x04;

class BindStatusCallback {
public:
    virtual ~BindStatusCallback() = default;

    virtual void OnStartBinding() = 0;
    // expected is the announced size of the resource, 0 when it is not known.
    virtual void OnProgress(uint64_t received, uint64_t expected) = 0;
    // The bytes are valid for the duration of the call only.
    virtual void OnDataAvailable(uint32_t flags, std::span<const uint8_t> chunk, uint64_t received) = 0;
    // result is S_OK, E_ABORT, E_OUTOFMEMORY or one of the INET_E_ codes; errorText says what failed (empty
    // on success and abort). Both are valid for the duration of the call only.
    virtual void OnStopBinding(base::HRESULT result, std::string_view errorText) = 0;
};

} // namespace net
