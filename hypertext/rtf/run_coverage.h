#pragma once
// Runs must cover the text without gaps, in order. The RTF reader closes its runs one after the
// other; the bundle reader repairs the runs of a file into that shape. Both add runs here.

#include "hypertext/engine/document_records.h"

#include <vector>

namespace hypertext {

// Appends a run to runs that cover characters 0 onwards. The part of it that overlaps the runs
// before it is cut away (nothing is added when nothing is left); a gap before it, or before the
// first run, is filled by a run with font 0 and the new run's colour and hidden flag.
// May throw std::bad_alloc.
void AppendCoveringRun(std::vector<TextRun>& runs, TextRun run);

} // namespace hypertext
