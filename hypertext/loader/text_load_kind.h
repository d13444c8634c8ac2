#pragma once
// What a load of a text control brings, and the control's load slots: -2 the document, -1 the
// backdrop picture, 0 and up the frame slots.

#include <cstdint>

namespace hypertext {

enum class TextLoadKind : int32_t { Image = 0, Rtf = 1, PlainText = 3, Bundle = 4 };

constexpr int32_t kDocumentSlot = -2;
constexpr int32_t kBackdropSlot = -1;

} // namespace hypertext
