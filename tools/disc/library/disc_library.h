#pragma once
// The disc's library file: every object of the plan made (pictures drawn, texts made into
// bundles through the hypertext engine, palettes packed, other files read) and written by the
// library writer. The same content gives the same bytes.

#include "tools/disc/content/content_folder.h"
#include "tools/disc/content/library_plan.h"

#include "platform/base/result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace disc {

// Whether the texts go into the library. Leaving them out is for tests of the rest of the
// builder while the hypertext engine cannot make bundles yet; the program cannot show a text
// of such a disc.
enum class Texts { Included, LeftOut };

[[nodiscard]] base::Result<std::vector<uint8_t>>
MakeDiscLibrary(const LibraryPlan& plan, ContentFolder& folder, Texts texts, std::string& diagnostic);

} // namespace disc
