#pragma once
// PageDevice: what a printer job draws one page on, in printer pixels relative to the printable
// area. Besides the drawing of every device it takes keyed transfers: frames whose pixels of one
// colour are left as paper. Interface thread only.

#include "platform/gdi/device.h"

namespace print {

class PageDevice : public gdi::Device {
public:
    // A transfer whose source pixels of colour key are not drawn. Only copies (SRCCOPY) are keyed.
    virtual void TransferKeyed(const gdi::ImageTransfer& transfer, gdi::ColorRef key,
                               const gdi::Region& clip) = 0;
};

} // namespace print
