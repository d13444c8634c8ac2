#pragma once
// The shape every document a reader hands to the engine must have, whatever its input: runs and
// paragraph formats cover the text in order without gaps or overlaps, runs name existing font
// records (when there are any), links lie within the text with a type of 0..255, faces are NUL-terminated,
// the text has a NUL after its last byte, and every array is a locked block of at least its records' size.

#include "hypertext/engine/document_records.h"

#include <string>

namespace bundle_support {

// The first rule the document breaks, or an empty string.
std::string DocumentShapeFault(const hypertext::Document& document);

} // namespace bundle_support
