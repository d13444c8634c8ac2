#pragma once
// A document as text, one line per item, for tests that compare what a reader produced with what
// they expect:
//   text 5 "Hello"                      length and bytes (\r \n \t and \xHH for the others)
//   run 0-4 font 0 colour 0 hidden      "hidden" only when set
//   paragraph 0-4 align 1 tabs 720 1440...   fields other than the range only when not 0;
//                                       tabs always, "..." where the rest step on alike
//   font 0 "Arial" 10pt weight 700 quality 2 family 0x22 underline italic strike
//   link 5-10 type 1 user 7
//   colours 1=0x0000FF 5=0x00FF00       only entries that are not 0; no line when all are

#include "hypertext/engine/document_records.h"

#include <string>

namespace bundle_support {

std::string DumpDocument(const hypertext::Document& document);

} // namespace bundle_support
