#pragma once
// The process-wide hover record and the mouse hook that tells the hovered child when the pointer
// has left its window. A child announces the hover (TalkHoverBegin) with its window rectangle in screen
// coordinates; the hook watches every mouse message of the thread and, once the pointer lies
// outside that rectangle (edges count as inside), sends the child TalkMouseLeft with the point, clears the
// record and removes itself. The record holds a counted reference to the child and remembers
// which backdrop took it, so a backdrop that goes away ends its own hover.
//
// Used only on the thread that installed the hook (the interface thread).

#include "controls/talk/talk_interfaces.h"

namespace controls {

class BackdropEngine;

// TalkHoverBegin on behalf of `owner`: a different child holding the hover gets TalkMouseLeft
// with kHoverTakenOver;
// the record is copied and the hook installed.
void BeginHoverOf(const BackdropEngine* owner, const HoverRecord& record);
// TalkHoverEnd: when `child` holds the hover, the record is cleared and the hook removed.
void EndHoverIfHeldBy(IKavroTalk* child);
// Ends a hover that `owner` started (no request is sent).
void EndHoverOf(const BackdropEngine* owner);
// TrackMouseLeave: installs (on) or removes (off) the thread's mouse hook.
void TrackMouseLeave(bool on);

// What a test may look at.
IKavroTalk* HoveredChild();
bool MouseLeaveHookInstalled();

} // namespace controls
