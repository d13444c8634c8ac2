#pragma once
// Measuring and placing text with the selected font: the advances of a byte string and one
// TextOut of a run at a baseline, shared by TextOut, ExtTextOut and DrawText.

#include <string_view>
#include <vector>

#include "platform/gdi/device_context.h"

namespace gdi {

std::vector<int32_t> AdvancesOf(FontInstance& font, std::string_view text);
int64_t SumOf(const std::vector<int32_t>& advances);

// Draws text with its left end at baseline point (logical x, y) in the context's text colour
// and background mode; clip is in device pixels.
void DrawRun(DeviceContext& context, FontInstance& font, int32_t x, int32_t baseline, std::string_view text,
             const std::vector<int32_t>& advances, const Region& clip);

} // namespace gdi
