#pragma once
// Result codes of URL bindings. A binding that fails reports one of these to OnStopBinding (or
// answers it from Bind when it cannot start); an aborted binding reports E_ABORT.

#include "platform/base/hresult.h"

namespace net {

using base::HRESULT;

constexpr HRESULT INET_E_INVALID_URL = base::Hr(0x800C0002);
constexpr HRESULT INET_E_NO_SESSION = base::Hr(0x800C0003);
constexpr HRESULT INET_E_CANNOT_CONNECT = base::Hr(0x800C0004);
constexpr HRESULT INET_E_RESOURCE_NOT_FOUND = base::Hr(0x800C0005);
constexpr HRESULT INET_E_OBJECT_NOT_FOUND = base::Hr(0x800C0006);
constexpr HRESULT INET_E_DATA_NOT_AVAILABLE = base::Hr(0x800C0007);
constexpr HRESULT INET_E_DOWNLOAD_FAILURE = base::INET_E_DOWNLOAD_FAILURE;
constexpr HRESULT INET_E_CONNECTION_TIMEOUT = base::Hr(0x800C000B);
constexpr HRESULT INET_E_UNKNOWN_PROTOCOL = base::Hr(0x800C000D);

} // namespace net
