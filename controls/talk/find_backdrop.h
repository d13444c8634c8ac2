#pragma once
// FindBackdrop: how a child control finds the backdrop of its screen before it talks to it.
//   1. A backdrop kept from an earlier search is used again (the child holds it by reference, so
//      it is alive for as long as it is kept).
//   2. Without a window or a client site the search fails (E_FAIL).
//   3. Every object of the site's container (enumerated with `objectFlags`, the container's
//      kContainer... bits) that answers IOleObject and IBackTalk is asked for its window (TalkGetWindow with
//      an empty query; a device context handed back is released). The one whose window is the parent of the
//      child's window is the answer; otherwise the first whose window rectangle intersects the child's is
//      kept as the fallback.
//   4. A fallback becomes the parent of the child's window and the answer.
//   5. Else WM_FINDBACKDROP (wParam TalkFindBackdrop) goes to the parent window, then to each child window of
//      the parent, in window order, whose rectangle intersects the child's; the first that
//      answers becomes the child's new parent and the answer.
// S_OK with `backdrop` set (one reference, the caller's), or E_FAIL with it empty.
//
// Interface thread only.

#include "controls/talk/talk_interfaces.h"
#include "platform/com/hosting.h"

namespace controls {

[[nodiscard]] base::HRESULT FindBackdrop(user::HWND window, com::IOleClientSite* site, uint32_t objectFlags,
                                         com::ComPtr<IBackTalk>& backdrop);

// The objects the graphics controls look through: embeddings, links and the others.
constexpr uint32_t kBackdropSearchObjects =
    com::kContainerEmbeddings | com::kContainerLinks | com::kContainerOthers;

// The backdrop's answer to WM_FINDBACKDROP: with wParam TalkFindBackdrop it stores `self` (one reference
// added) through lParam. Any other wParam is ignored; the message counts as handled either way.
void AnswerFindBackdrop(IBackTalk* self, user::WPARAM wParam, user::LPARAM lParam);

} // namespace controls
