#pragma once
// FreeTypeFont: a FontInstance drawn by FreeType from one face file at one size. Metrics follow
// the system's rules (ascent and descent from the OS/2 table's Windows values where present,
// external leading from the horizontal header's line gap); bold and italic are synthesised when
// the face lacks them; quality NONANTIALIASED_QUALITY renders one-bit glyphs.

#include <memory>
#include <mutex>
#include <optional>

#include "platform/gdi/font_instance.h"
#include "platform/gdi/font_library.h"
#include "platform/gdi/symbol_map.h"

namespace gdi {

struct FreeTypeRequest {
    FaceChoice face;
    int32_t height = 0; // lfHeight
    int32_t width = 0;  // lfWidth
    int32_t weight = FW_NORMAL;
    bool italic = false;
    bool symbol = false;
    // Which table draws a symbol face from an ordinary face (no symbol character map).
    SymbolEncoding symbolEncoding = SymbolEncoding::Symbol;
    bool monochrome = false;
    uint8_t pitchAndFamily = 0;
    int32_t dpi = 96;
};

// Opens the face; null when the file cannot be loaded.
std::shared_ptr<FontInstance> OpenFreeTypeFont(const FreeTypeRequest& request);

// A font without a face file: fixed advances of half the em, for machines without any face.
std::shared_ptr<FontInstance> MetricsOnlyFont(int32_t em);

} // namespace gdi
