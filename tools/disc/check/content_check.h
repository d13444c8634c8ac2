#pragma once
// The whole check the builder runs before it writes anything: the settings, the rows'
// references, the lessons as the player walks them, every object each screen and the lesson
// fetch (in the group it is fetched from, of its kind and size), the media's times, and the
// places of bubbles and overlays on the lesson screen, and the help pages the program opens. Problems come
// one a line, each naming the row or object.

#include "tools/disc/check/problems.h"
#include "tools/disc/content/content_folder.h"
#include "tools/disc/content/disc_content.h"

namespace disc {

Problems CheckContent(const DiscContent& content, ContentFolder& folder);

} // namespace disc
