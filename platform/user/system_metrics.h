#pragma once
// System metrics and colours, read from the display description so that tests can set them.

#include "platform/base/display.h"

namespace user {

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;

// Width of the standard scroll bars and their thumbs, in pixels (the plain desktop look).
constexpr int kScrollBarSize = 16;

// 0 for an index this layer does not know.
int GetSystemMetrics(int index);
// The colour of a system colour index (COLOR_BTNFACE ...); 0 outside the table.
base::ColorRef GetSysColor(int index);

} // namespace user
