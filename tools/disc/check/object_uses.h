#pragma once
// One object that a screen or the lesson fetches: the group it is fetched from, its code, what
// the fetch expects it to be, and why it is fetched (for the message). Require checks it against
// the library plan and names what is wrong.

#include "tools/disc/check/problems.h"
#include "tools/disc/content/library_plan.h"

#include "platform/gdi/gdi_types.h"

#include <optional>
#include <string>
#include <string_view>

namespace disc {

enum class Expected { Picture, Text };

enum class SizeRule { Any, Exactly, AtMost, AtLeast };

struct SizeLimit {
    SizeRule rule = SizeRule::Any;
    gdi::Size size;
};

// The object, when it is there and of the expected kind and size; otherwise a problem is added
// and nothing is answered.
const PlannedObject* Require(const LibraryPlan& plan, std::string_view group, std::string_view code,
                             Expected expected, const std::string& why, Problems& problems,
                             SizeLimit limit = {});

// The size a picture object is drawn at.
gdi::Size PictureSize(const PlannedObject& object);

// A picture whose background is drawn in one of the two transparent colours of the art (the
// button key and magenta) must be shown by a control keyed on that same colour; drawn in the
// other one, its background shows. Adds a problem when it is not.
void CheckBackgroundKey(const PlannedObject& object, gdi::ColorRef controlKey, const std::string& why,
                        Problems& problems);

// A picture shown by an opaque control has no transparent colour at all: a background drawn in
// either key shows as that colour. Adds a problem when it is drawn on one.
void CheckOpaqueBackground(const PlannedObject& object, const std::string& why, Problems& problems);

} // namespace disc
