#pragma once
// What a reader's fuzz target does with a document the reader accepted: it is laid out on the fake
// metrics face (every font record names that face) at the given width, hit tested every few
// pixels, searched for a piece of its own text, scrolled and painted on a small own surface, as
// the control would. Nothing may crash or read outside the document.

#include "hypertext/engine/document_records.h"

#include <cstdint>

namespace fuzz_support {

void ExerciseDocument(hypertext::Document document, int32_t width);

} // namespace fuzz_support
