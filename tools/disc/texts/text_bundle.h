#pragma once
// Where the hypertext engine joins the disc builder: a text of the disc is an RTF source with
// its link list, and the library holds it as a bundle, made by the engine itself (its RTF
// reader reads the source, the listed links are inserted, its bundle writer writes the
// document). MakeTextBundle is that one step; everything else in the builder treats its result
// as bytes.
//
// Two implementations stand behind it, and the build takes one: text_bundle_engine.cpp when the
// engine's RTF reader and bundle writer are built (the hypertext_bundle target), else
// text_bundle_pending.cpp, where TextBundlesAvailable() is false and MakeTextBundle refuses with
// E_NOTIMPL, so a disc is never built with texts missing unless the caller asked for that (the
// builder's --leave-out-texts).

#include "tools/disc/texts/link_list.h"

#include "platform/base/result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace disc {

struct TextSource {
    // The content path of the RTF file, for messages.
    std::string path;
    std::vector<uint8_t> rtf;
    std::vector<LinkSpec> links;
};

bool TextBundlesAvailable();

// The bytes of a bundle file holding the document of source.rtf with source.links inserted (every
// occurrence of each link text), in dark ink on paper where a control takes the bundle's colours:
// a link text that does not occur in the document, or RTF the reader refuses, fails with a
// diagnostic that names the source.
[[nodiscard]] base::Result<std::vector<uint8_t>> MakeTextBundle(const TextSource& source,
                                                                std::string& diagnostic);

// The characters of the document of source.rtf as the text control indexes them (a paragraph
// ends in CR LF); RTF the reader refuses fails with a diagnostic that names the source.
[[nodiscard]] base::Result<std::string> DocumentText(const TextSource& source, std::string& diagnostic);

} // namespace disc
