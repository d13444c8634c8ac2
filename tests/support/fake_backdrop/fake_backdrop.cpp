/*
 * Plays the backdrop's side of the talk with child controls. The window procedure answers a
 * child's search with the object stored in the window's user data; the child then sends its
 * requests to CallControl, which copies their records into a log, keeps the list of registered
 * children, runs the hook and returns the preset answer. The Send... helpers go the other way and
 * call the child. MakeComposite has to succeed before Composite has a surface to describe.
 */
#include "tests/support/fake_backdrop/fake_backdrop.h"

#include "controls/talk/find_backdrop.h"
#include "imaging/blits/rect_xywh.h"
#include "imaging/blits/surface_ops.h"
#include "imaging/frames/global_ptr.h"
#include "imaging/frames/packed_dib.h"
#include "platform/user/constants.h"
#include "platform/user/window.h"

#include <algorithm>

namespace fake_backdrop {
namespace {

constexpr const char* kWindowClass = "FakeBackdropWindow";

user::LRESULT FakeBackdropProc(user::HWND hwnd, user::UINT message, user::WPARAM wParam,
                               user::LPARAM lParam) {
    if (message == controls::WM_FINDBACKDROP) {
        // Null while the window is being created and again once the destructor has cleared it; the
        // search then goes unanswered.
        auto* backdrop = reinterpret_cast<FakeBackdrop*>(user::GetWindowLongPtr(hwnd, user::GWLP_USERDATA));
        if (backdrop)
            controls::AnswerFindBackdrop(backdrop, wParam, lParam);
        return 0;
    }
    return user::DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

base::Result<com::ComPtr<FakeBackdrop>> FakeBackdrop::Create(user::HWND parent, int32_t width,
                                                             int32_t height) {
    user::WNDCLASS existing;
    if (!user::GetClassInfo(kWindowClass, &existing)) {
        user::WNDCLASS windowClass;
        windowClass.lpfnWndProc = FakeBackdropProc;
        windowClass.lpszClassName = kWindowClass;
        if (!user::RegisterClass(windowClass))
            return base::Failure{base::E_FAIL};
    }
    com::ComPtr<FakeBackdrop> backdrop(new FakeBackdrop());
    backdrop->m_window = user::CreateWindowEx(0, kWindowClass, "", user::WS_CHILD | user::WS_VISIBLE, 0, 0,
                                              width, height, parent);
    if (!backdrop->m_window)
        return base::Failure{base::E_FAIL};
    // The window holds an uncounted pointer, so it does not keep the backdrop alive; the
    // destructor has to clear it.
    user::SetWindowLongPtr(backdrop->m_window, user::GWLP_USERDATA,
                           reinterpret_cast<uintptr_t>(backdrop.Get()));
    backdrop->m_width = width;
    backdrop->m_height = height;
    return backdrop;
}

FakeBackdrop::~FakeBackdrop() {
    // The window may already be gone, since destroying the parent destroys its children. Clearing
    // the pointer before DestroyWindow keeps messages sent during the destruction from reaching a
    // dying object.
    if (m_window && user::IsWindow(m_window)) {
        user::SetWindowLongPtr(m_window, user::GWLP_USERDATA, 0);
        user::DestroyWindow(m_window);
    }
}

// What `data` means depends on the request: the address of a record, the child itself, or nothing.
// Records are copied out, so a logged call can be read after the sender's record is gone.
base::HRESULT FakeBackdrop::CallControl(uint32_t request, uintptr_t data) {
    BackdropCall call;
    call.request = request;
    call.data = data;
    switch (request) {
    case controls::TalkHoverBegin:
        if (data) {
            call.hover = *controls::TalkRecord<controls::HoverRecord>(data);
            call.child = call.hover.child;
        }
        break;
    case controls::TalkDetach:
    case controls::TalkHoverEnd:
        // Here `data` is the child's own pointer, not the address of a record that names it.
        call.child = controls::TalkRecord<controls::IKavroTalk>(data);
        break;
    case controls::TalkRepaint:
        if (data) {
            call.rect = *controls::TalkRecord<RectXYWH>(data);
            call.hasRect = true;
        }
        break;
    case controls::TalkAttach:
    case controls::TalkSetVisible:
    case controls::TalkMove:
    case controls::TalkSetZLevel:
    case controls::TalkUpdate:
        if (data) {
            const auto& state = *controls::TalkRecord<controls::ChildState>(data);
            call.child = state.child;
            // The rectangle is optional within the record; hasRect tells a missing one from one
            // that is all zeros.
            if (state.rect) {
                call.rect = *state.rect;
                call.hasRect = true;
            }
            call.zLevel = state.zLevel;
            call.visible = state.visible;
            call.paintNow = state.paintNow;
            call.revealOld = state.revealOld;
        }
        break;
    // Other requests are still logged, with just their number and raw data.
    default:
        break;
    }
    // The real backdrop's registration: a child is kept, uncounted, from its attach to its detach.
    if (request == controls::TalkAttach && call.child &&
        std::find(m_registered.begin(), m_registered.end(), call.child) == m_registered.end())
        m_registered.push_back(call.child);
    // Runs after the attach check and before the hook, so onCall sees Registered() already up to
    // date. Attaching a listed child adds no second entry, and detaching an unlisted one changes
    // nothing. The list ignores `answer`: a child whose attach is answered with a failure is
    // registered all the same.
    if (request == controls::TalkDetach)
        std::erase(m_registered, call.child);
    m_calls.push_back(call);
    if (onCall)
        onCall(m_calls.back());
    // Read after the hook, so onCall can choose the answer to the very request it is looking at.
    return answer;
}

bool FakeBackdrop::MakeComposite(base::ColorRef colour) {
    base::Result<imaging::GlobalPtr<imaging::PackedDib>> blank =
        imaging::CreateBlankDib(m_width, m_height, 24);
    if (!blank)
        return false;
    bool made = m_composite.InitSurfaceSet(1) &&
                m_composite.CreateSurfaceFromDib(blank->get(), imaging::DibBits(blank->get()), nullptr);
    // Composite hands out the pixel pointer, so a surface without one counts as a failure.
    if (!made || !m_composite.Entry(0) || !m_composite.Entry(0)->bits)
        return false;
    return m_composite.SelectSurface(0) &&
           imaging::FillSurfaceRect(m_composite, 0, RectXYWH{0, 0, m_width, m_height}, colour);
}

controls::SurfaceInfo FakeBackdrop::Composite() const {
    controls::SurfaceInfo info;
    const imaging::Surface* entry = m_composite.Entry(0);
    // Without a composite the caller gets a default SurfaceInfo. Otherwise the handles and
    // pointers are copied but not the pixels, so the result depends on m_composite staying as it
    // is.
    if (!entry)
        return info;
    info.dc = entry->dc;
    info.palette = entry->palette;
    info.header = entry->header;
    info.bits = entry->bits;
    info.bitmap = entry->bitmap;
    return info;
}

base::ColorRef FakeBackdrop::CompositePixel(int32_t x, int32_t y) const {
    base::Result<base::ColorRef> colour = imaging::PixelColor(m_composite, x, y);
    // The failure value cannot be mistaken for a pixel: colours are 0x00BBGGRR, so even white is
    // 0x00FFFFFF.
    return colour ? *colour : 0xFFFFFFFF;
}

std::vector<uint32_t> FakeBackdrop::Requests() const {
    std::vector<uint32_t> requests;
    for (const BackdropCall& call : m_calls)
        requests.push_back(call.request);
    return requests;
}

base::HRESULT FakeBackdrop::SendSurface(controls::IKavroTalk* child, const controls::SurfaceInfo& surface) {
    // The child gets the address of this local copy, which is valid only during the call.
    controls::SurfaceInfo copy = surface;
    return child->CallControl(controls::TalkSetSurface, controls::TalkData(&copy));
}

base::HRESULT FakeBackdrop::SendNoSurface(controls::IKavroTalk* child) {
    // Zero in place of a record's address stands for no surface.
    return child->CallControl(controls::TalkSetSurface, 0);
}

base::HRESULT FakeBackdrop::SendPointerLeft(controls::IKavroTalk* child, uintptr_t data) {
    return child->CallControl(controls::TalkMouseLeft, data);
}

base::HRESULT FakeBackdrop::SendPaint(controls::IKavroTalk* child, RectXYWH area) {
    return child->CallControl(controls::TalkPaint, controls::TalkData(&area));
}

base::HRESULT FakeBackdrop::SendUpdates(controls::IKavroTalk* child, uint32_t updates) {
    // The value itself travels as the data, not an address as in SendPaint.
    return child->CallControl(controls::TalkUpdates, updates);
}

} // namespace fake_backdrop
