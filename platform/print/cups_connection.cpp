#include "platform/print/cups_connection.h"

#include <string>

namespace print {
namespace {

// A request that has waited kRequestSeconds without progress is abandoned.
int GiveUp(http_t*, void*) {
    return 0;
}

} // namespace

CupsConnection ConnectToPrintServer() {
    // CUPS keeps the server it first read; the settings are read afresh for each connection, so
    // the server in force is the one the environment names now. The name is read first: reading
    // it also sets the port CUPS_SERVER may carry.
    cupsSetServer(nullptr);
    std::string server = cupsServer();
    int port = ippPort();
    CupsConnection http(httpConnect2(server.c_str(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                     kConnectMilliseconds, nullptr));
    if (http)
        httpSetTimeout(http.get(), kRequestSeconds, GiveUp, nullptr);
    return http;
}

} // namespace print
