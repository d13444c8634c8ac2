/*
 * Finds the printer to use and builds a print target for it. OpenDefault connects, chooses a
 * destination, reads its default medium and pairs a PdfTarget with a CupsJobOutput for that
 * destination's name. The connection serves this lookup alone, as the job output connects again
 * for its own requests.
 */
#include "platform/print/cups_backend.h"

#include <string>

#include "platform/print/cups_connection.h"
#include "platform/print/cups_job_output.h"
#include "platform/print/pdf_target.h"
#include "platform/print/print_result.h"

namespace print {
namespace {

// cupsFreeDests needs the length of the array, so the deleter carries it along with the pointer.
struct DestinationsRelease {
    int count = 0;
    void operator()(cups_dest_t* destinations) const { cupsFreeDests(count, destinations); }
};
using Destinations = std::unique_ptr<cups_dest_t, DestinationsRelease>;

// The default destination, else the first the server lists (the array's first entry); null when
// there is none.
Destinations ChooseDestination(http_t* http) {
    if (cups_dest_t* chosen = cupsGetNamedDest(http, nullptr, nullptr))
        return Destinations(chosen, DestinationsRelease{1});
    cups_dest_t* all = nullptr;
    int count = cupsGetDests2(http, &all);
    if (count <= 0 || !all) {
        // A null unique_ptr never runs its deleter, so this path releases the array itself.
        cupsFreeDests(count, all);
        return nullptr;
    }
    return Destinations(all, DestinationsRelease{count});
}

Medium MediumOf(http_t* http, cups_dest_t* destination) {
    cups_dinfo_t* info = cupsCopyDestInfo(http, destination);
    cups_size_t size{};
    bool known =
        info && cupsGetDestMediaDefault(http, destination, info, CUPS_MEDIA_FLAGS_DEFAULT, &size) != 0;
    // The size was filled into a local structure, so the destination information can be released
    // before it is used.
    if (info)
        cupsFreeDestInfo(info);
    if (!known)
        return A4Medium();
    return MediumFromHundredthsOfMm({size.width, size.length, size.left, size.top, size.right, size.bottom});
}

} // namespace

base::Result<std::unique_ptr<PrintTarget>> CupsBackend::OpenDefault() {
    CupsConnection http = ConnectToPrintServer();
    if (!http)
        return base::Failure{kNoPrinter};
    Destinations destination = ChooseDestination(http.get());
    if (!destination)
        return base::Failure{kNoPrinter};
    Medium medium = MediumOf(http.get(), destination.get());
    std::unique_ptr<PrintTarget> target =
        std::make_unique<PdfTarget>(medium, std::make_unique<CupsJobOutput>(destination->name));
    return target;
}

} // namespace print
