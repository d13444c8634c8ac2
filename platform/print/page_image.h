#pragma once
// Pictures for vector pages: a block of a drawing-layer surface copied into a cairo image, its
// pixels of the key colour made transparent so the paper shows through them.

#include <memory>
#include <optional>

#include <cairo.h>

#include "platform/gdi/surface.h"

namespace print {

struct CairoSurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceRelease>;

// block lies inside the surface. Null when cairo has no memory for the image.
CairoSurfacePtr ImageOfSurface(const gdi::Surface& surface, const gdi::Rect& block,
                               std::optional<gdi::ColorRef> key);

} // namespace print
