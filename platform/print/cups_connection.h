#pragma once
// Connections to the print server that CUPS's settings name (CUPS_SERVER, the client
// configuration, else the local scheduler), bounded in time: a server that refuses answers at
// once, and one that does not answer is given up after kConnectMilliseconds to connect and
// kRequestSeconds of silence in a request, so printing never hangs the interface thread.

#include <memory>

#include <cups/cups.h>

namespace print {

constexpr int kConnectMilliseconds = 5000;
constexpr double kRequestSeconds = 10.0;

struct CupsConnectionClose {
    void operator()(http_t* http) const { httpClose(http); }
};
using CupsConnection = std::unique_ptr<http_t, CupsConnectionClose>;

// Null when the server cannot be reached.
CupsConnection ConnectToPrintServer();

} // namespace print
