/*
 * Draws a graph's video frames into a window and keeps that window's place, style, owner and
 * visibility. Create registers the window class if needed, makes the window and stores the object
 * in its user data, from which Procedure gets it back. New frames and paint messages both end in
 * Draw, which scales the kept frame into the visible region. The window can be destroyed before
 * the object; its handle then becomes 0, and the Put calls answer E_HANDLE.
 */
#include "platform/media/video_window.h"

#include "platform/base/hresult.h"
#include "platform/user/constants.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_surface.h"

#include <algorithm>

namespace media {

namespace {

constexpr const char* kVideoWindowClass = "TavelinVideoWindow";
// FullStyle derives these bits from the owner and the visibility, so a caller's values for them
// are stripped and cannot contradict m_owner or m_visible.
constexpr uint32_t kManagedStyles = user::WS_CHILD | user::WS_POPUP | user::WS_VISIBLE;

bool RegisterVideoWindowClass(user::WNDPROC procedure) {
    user::WNDCLASS existing;
    // A class that is already there counts as success, so later windows share the first
    // registration.
    if (user::GetClassInfo(kVideoWindowClass, &existing))
        return true;
    user::WNDCLASS windowClass;
    windowClass.lpszClassName = kVideoWindowClass;
    windowClass.lpfnWndProc = procedure;
    return user::RegisterClass(windowClass) != 0;
}

} // namespace

base::Result<std::unique_ptr<VideoWindow>> VideoWindow::Create(int width, int height) {
    if (width <= 0 || height <= 0)
        return base::Failure{base::E_INVALIDARG};
    if (!RegisterVideoWindowClass(&Procedure))
        return base::Failure{base::E_FAIL};
    std::unique_ptr<VideoWindow> window(new VideoWindow(width, height));
    window->m_hwnd = user::CreateWindowEx(user::WS_EX_NOACTIVATE, kVideoWindowClass, "", window->FullStyle(),
                                          0, 0, width, height, 0);
    if (!window->m_hwnd)
        return base::Failure{base::E_FAIL};
    // Messages that arrive before this find no object and go to DefWindowProc.
    user::SetWindowLongPtr(window->m_hwnd, user::GWLP_USERDATA, reinterpret_cast<uintptr_t>(window.get()));
    return window;
}

VideoWindow::~VideoWindow() {
    if (m_hwnd && user::IsWindow(m_hwnd)) {
        // Cleared first, so the messages that DestroyWindow causes no longer reach an object that
        // is going away.
        user::SetWindowLongPtr(m_hwnd, user::GWLP_USERDATA, 0);
        user::DestroyWindow(m_hwnd);
    }
}

user::LRESULT VideoWindow::Procedure(user::HWND hwnd, user::UINT message, user::WPARAM wParam,
                                     user::LPARAM lParam) {
    auto* window = reinterpret_cast<VideoWindow*>(user::GetWindowLongPtr(hwnd, user::GWLP_USERDATA));
    if (window) {
        switch (message) {
        case user::WM_ERASEBKGND:
            return 1; // the paint covers every pixel
        case user::WM_PAINT: {
            user::PAINTSTRUCT paint;
            user::BeginPaint(hwnd, &paint);
            window->Draw(true);
            user::EndPaint(hwnd, paint);
            return 0;
        }
        case user::WM_NCDESTROY:
            // The owner's window took this one with it.
            window->m_hwnd = 0;
            break;
        default:
            break;
        }
    }
    return user::DefWindowProc(hwnd, message, wParam, lParam);
}

base::Result<void> VideoWindow::Alive() const {
    if (!m_hwnd || !user::IsWindow(m_hwnd))
        return base::Failure{base::E_HANDLE};
    return {};
}

uint32_t VideoWindow::FullStyle() const {
    // Without owner and hidden, a zero m_style gives WS_POPUP; with an owner and visible it gives
    // WS_CHILD | WS_VISIBLE.
    uint32_t style = (m_style & ~kManagedStyles) | (m_owner ? user::WS_CHILD : user::WS_POPUP);
    return m_visible ? style | user::WS_VISIBLE : style;
}

void VideoWindow::ShowFrame(VideoFrame frame) {
    m_frame = std::move(frame);
    // Drawn at once instead of waiting for a paint message. Without a window the frame is still
    // kept, and LastFrame answers it.
    Draw(false);
}

void VideoWindow::Draw(bool painting) {
    if (!m_hwnd)
        return;
    base::Result<user::WindowSurface> surface =
        user::GetWindowSurface(m_hwnd, painting ? user::SurfaceClip::Paint : user::SurfaceClip::Visible);
    if (!surface.Ok() || surface->visibleRegion.empty())
        return;
    user::Framebuffer& pixels = *surface->framebuffer;
    const user::RECT client = surface->clientArea;
    // At least 1, since the scaling below divides by both sizes.
    const int64_t clientWidth = std::max(client.Width(), 1);
    const int64_t clientHeight = std::max(client.Height(), 1);
    user::RECT touched{};
    for (const user::RECT& rect : surface->visibleRegion) {
        for (int y = rect.top; y < rect.bottom; ++y) {
            uint32_t* row = pixels.Row(y);
            // Until a first frame arrives the window is filled with black.
            if (m_frame.Empty()) {
                std::fill(row + rect.left, row + rect.right, 0u);
                continue;
            }
            // Picks the nearest source row by integer division: with a 240-row frame in a 480-row
            // client area, the row 101 below the client's top shows frame row 101 * 240 / 480 =
            // 50. The 64-bit product cannot overflow, and any row inside the client area stays
            // below the frame's height.
            const int64_t frameY = (y - client.top) * int64_t{m_frame.height} / clientHeight;
            for (int x = rect.left; x < rect.right; ++x) {
                const int64_t frameX = (x - client.left) * int64_t{m_frame.width} / clientWidth;
                row[x] = m_frame.Pixel(static_cast<int>(frameX), static_cast<int>(frameY));
            }
        }
        // Grows one box around the drawn rectangles so that a single present covers them. The
        // first is taken as it is, because joining it with the zero rectangle would stretch the
        // box to the origin.
        touched =
            touched.Empty()
                ? rect
                : user::RECT{std::min(touched.left, rect.left), std::min(touched.top, rect.top),
                             std::max(touched.right, rect.right), std::max(touched.bottom, rect.bottom)};
    }
    user::PresentWindowArea(m_hwnd, touched);
}

base::Result<void> VideoWindow::PutVisible(bool visible) {
    if (base::Result<void> alive = Alive(); !alive.Ok())
        return alive;
    m_visible = visible;
    // SW_SHOWNA shows the window without activating it, so the video does not take the focus from
    // the program's window.
    user::ShowWindow(m_hwnd, visible ? user::SW_SHOWNA : user::SW_HIDE);
    return {};
}

base::Result<void> VideoWindow::PutOwner(user::HWND owner) {
    if (base::Result<void> alive = Alive(); !alive.Ok())
        return alive;
    if (owner && !user::IsWindow(owner))
        return base::Failure{base::E_INVALIDARG};
    const bool visible = m_visible;
    // Hidden while style and parent change. m_visible goes to false as well, because FullStyle
    // would otherwise put WS_VISIBLE into the new style; PutVisible restores both at the end.
    if (visible)
        user::ShowWindow(m_hwnd, user::SW_HIDE);
    m_owner = owner;
    m_visible = false;
    user::SetWindowLongPtr(m_hwnd, user::GWL_STYLE, FullStyle());
    user::SetWindowLongPtr(m_hwnd, user::GWL_EXSTYLE,
                           owner ? user::WS_EX_NOACTIVATE | user::WS_EX_CLIPPEDFROMPARENT
                                 : user::WS_EX_NOACTIVATE);
    user::SetParent(m_hwnd, owner);
    // A new child goes on top of its siblings, above the owner's control windows.
    user::SetWindowPos(m_hwnd, user::HWND_TOP, m_left, m_top, m_width, m_height, user::SWP_NOACTIVATE);
    if (visible)
        return PutVisible(true);
    return {};
}

base::Result<void> VideoWindow::PutStyle(uint32_t style) {
    if (base::Result<void> alive = Alive(); !alive.Ok())
        return alive;
    // Style therefore reads back without the managed bits, whatever the caller passed.
    m_style = style & ~kManagedStyles;
    user::SetWindowLongPtr(m_hwnd, user::GWL_STYLE, FullStyle());
    return {};
}

base::Result<void> VideoWindow::PutPlace(int32_t left, int32_t top, int32_t width, int32_t height) {
    if (base::Result<void> alive = Alive(); !alive.Ok())
        return alive;
    // A zero size is allowed here, unlike in Create.
    if (width < 0 || height < 0)
        return base::Failure{base::E_INVALIDARG};
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    // SWP_NOZORDER keeps the place among the siblings that PutOwner gave the window.
    user::SetWindowPos(m_hwnd, 0, left, top, width, height, user::SWP_NOZORDER | user::SWP_NOACTIVATE);
    return {};
}

} // namespace media
