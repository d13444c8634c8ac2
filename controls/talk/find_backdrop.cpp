/*
 * Finds the backdrop object for a child window and, when the match is not already the window's
 * parent, moves the window under it. The search runs from strongest evidence to weakest: a
 * reference already held, then the container's objects, then windows asked by message. AskWindow
 * and AnswerFindBackdrop are the two ends of that message and pass one counted reference between
 * them. A success through overlap calls SetParent, so a search can change the window tree as well
 * as return a pointer.
 */
#include "controls/talk/find_backdrop.h"

#include "platform/user/message_loop.h"
#include "platform/user/rect_region.h"
#include "platform/user/window.h"
#include "platform/user/window_dc.h"

#include <vector>

namespace controls {

namespace {

// Window rectangles are in screen coordinates, so windows with different parents compare directly.
// A window whose rectangle cannot be read counts as not intersecting.
bool WindowsIntersect(user::HWND a, user::HWND b) {
    user::RECT first;
    user::RECT second;
    user::RECT common;
    if (!user::GetWindowRect(a, &first) || !user::GetWindowRect(b, &second))
        return false;
    return user::IntersectRect(&common, first, second);
}

// The backdrops among the container's objects, in enumeration order.
std::vector<com::ComPtr<IBackTalk>> ContainerBackdrops(com::IOleClientSite* site, uint32_t objectFlags) {
    std::vector<com::ComPtr<IBackTalk>> backdrops;
    com::ComPtr<com::IOleContainer> container;
    if (site->GetContainer(reinterpret_cast<com::IOleContainer**>(container.ReleaseAndGetAddress())) !=
            base::S_OK ||
        !container)
        return backdrops;
    com::ComPtr<com::IEnumUnknown> objects;
    if (container->EnumObjects(objectFlags, reinterpret_cast<com::IEnumUnknown**>(
                                                objects.ReleaseAndGetAddress())) != base::S_OK ||
        !objects)
        return backdrops;
    // A container lists a bounded number of objects; the guard stops a broken enumerator.
    for (int guard = 0; guard < 100000; ++guard) {
        com::IUnknown* object = nullptr;
        uint32_t fetched = 0;
        if (objects->Next(1, &object, &fetched) != base::S_OK || fetched != 1 || !object)
            break;
        // Next hands over a counted reference; adopting it releases the object on every path out
        // of this pass, including the continue.
        com::ComPtr<com::IUnknown> held = com::ComPtr<com::IUnknown>::Adopt(object);
        if (!held.As<com::IOleObject>())
            continue;
        if (com::ComPtr<IBackTalk> backdrop = held.As<IBackTalk>())
            backdrops.push_back(std::move(backdrop));
    }
    return backdrops;
}

user::HWND BackdropWindow(IBackTalk* backdrop) {
    WindowQuery query;
    if (backdrop->CallControl(TalkGetWindow, TalkData(&query)) != base::S_OK)
        return 0;
    if (query.dc)
        user::ReleaseDC(query.window, query.dc);
    return query.window;
}

// The answer starts as null, so a window that does not handle the message yields an empty pointer.
// Adopt takes over the reference the answering side added, without adding another.
com::ComPtr<IBackTalk> AskWindow(user::HWND target) {
    IBackTalk* answer = nullptr;
    user::SendMessage(target, WM_FINDBACKDROP, TalkFindBackdrop, reinterpret_cast<user::LPARAM>(&answer));
    return com::ComPtr<IBackTalk>::Adopt(answer);
}

} // namespace

base::HRESULT FindBackdrop(user::HWND window, com::IOleClientSite* site, uint32_t objectFlags,
                           com::ComPtr<IBackTalk>& backdrop) {
    if (backdrop)
        return base::S_OK;
    if (!window || !site)
        return base::E_FAIL;
    user::HWND parent = user::GetParent(window);

    com::ComPtr<IBackTalk> fallback;
    user::HWND fallbackWindow = 0;
    for (com::ComPtr<IBackTalk>& candidate : ContainerBackdrops(site, objectFlags)) {
        user::HWND candidateWindow = BackdropWindow(candidate.Get());
        // Both handles can be 0, when the query fails and when the window has no parent; the first
        // test keeps two zeros from matching.
        if (candidateWindow && candidateWindow == parent) {
            backdrop = std::move(candidate);
            return base::S_OK;
        }
        // The loop goes on after storing a fallback, because a later candidate may still own the
        // parent window and that match wins.
        if (!fallback && candidateWindow && WindowsIntersect(candidateWindow, window)) {
            fallback = std::move(candidate);
            fallbackWindow = candidateWindow;
        }
    }
    if (fallback) {
        user::SetParent(window, fallbackWindow);
        backdrop = std::move(fallback);
        return base::S_OK;
    }

    if (parent) {
        if (com::ComPtr<IBackTalk> answer = AskWindow(parent)) {
            backdrop = std::move(answer);
            return base::S_OK;
        }
        for (user::HWND sibling : user::GetChildWindows(parent)) {
            // The window itself is skipped because it overlaps itself and could otherwise become
            // its own parent; the GetParent test leaves only direct children.
            if (sibling == window || user::GetParent(sibling) != parent || !WindowsIntersect(sibling, window))
                continue;
            if (com::ComPtr<IBackTalk> answer = AskWindow(sibling)) {
                user::SetParent(window, sibling);
                backdrop = std::move(answer);
                return base::S_OK;
            }
        }
    }
    return base::E_FAIL;
}

void AnswerFindBackdrop(IBackTalk* self, user::WPARAM wParam, user::LPARAM lParam) {
    if (wParam != TalkFindBackdrop || !lParam || !self)
        return;
    auto** out = reinterpret_cast<IBackTalk**>(lParam);
    // This reference belongs to the sender, whose AskWindow adopts it.
    self->AddRef();
    *out = self;
}

} // namespace controls
