#pragma once
// MouseActions: the mask a face engine's pointer step returns and FireActions turns into talk
// requests and events. The low byte means the same for every child control; the second byte is
// the image's region events or the scroll control's line, page and thumb events.

#include <cstdint>

namespace controls {

using MouseActions = uint32_t;

constexpr MouseActions kActionRepaint = 0x01;
constexpr MouseActions kActionClick = 0x02;
constexpr MouseActions kActionDblClick = 0x04;
constexpr MouseActions kActionMouseEnter = 0x08;
constexpr MouseActions kActionMouseLeave = 0x10;
constexpr MouseActions kActionMouseUp = 0x20;
constexpr MouseActions kActionMouseMove = 0x40;
constexpr MouseActions kActionMouseDown = 0x80;

// The image's region events.
constexpr MouseActions kActionRegionClick = 0x100;
constexpr MouseActions kActionRegionEnter = 0x200;
constexpr MouseActions kActionRegionLeave = 0x400;
constexpr MouseActions kActionRegionUp = 0x800;
constexpr MouseActions kActionRegionMove = 0x1000;
constexpr MouseActions kActionRegionDown = 0x2000;
constexpr MouseActions kActionRegionDblClick = 0x4000;

// FaceState bits.
constexpr uint32_t kFaceCompositeAttached = 0x01;
constexpr uint32_t kFaceHasFrame = 0x02;
constexpr uint32_t kFaceReady = 0x100;

} // namespace controls
