#pragma once
// The window a graph's video is drawn in. It starts as a hidden top-level window of the video's
// native size; given an owner it becomes a borderless child of the owner's window, placed in the
// owner's client pixels and left out of the owner's own drawing, so the owner's repaints never
// cover the picture. It keeps the last frame and draws it on every paint, scaled to its size when
// that differs from the frame's. Interface thread only.

#include "platform/base/result.h"
#include "platform/media/video_frame.h"
#include "platform/user/types.h"

#include <cstdint>
#include <memory>

namespace media {

class VideoWindow {
public:
    [[nodiscard]] static base::Result<std::unique_ptr<VideoWindow>> Create(int width, int height);
    ~VideoWindow();
    VideoWindow(const VideoWindow&) = delete;
    VideoWindow& operator=(const VideoWindow&) = delete;

    // The window; 0 once the window went away with its owner.
    user::HWND Handle() const { return m_hwnd; }

    // Keeps the frame and draws it now.
    void ShowFrame(VideoFrame frame);
    const VideoFrame& LastFrame() const { return m_frame; }

    [[nodiscard]] base::Result<void> PutVisible(bool visible);
    bool Visible() const { return m_visible; }
    [[nodiscard]] base::Result<void> PutOwner(user::HWND owner);
    user::HWND Owner() const { return m_owner; }
    [[nodiscard]] base::Result<void> PutStyle(uint32_t style);
    uint32_t Style() const { return m_style; }
    // Left, top, width and height, in the owner's client pixels (screen pixels without owner).
    [[nodiscard]] base::Result<void> PutPlace(int32_t left, int32_t top, int32_t width, int32_t height);
    int32_t Left() const { return m_left; }
    int32_t Top() const { return m_top; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }

private:
    VideoWindow(int width, int height) : m_width(width), m_height(height) {}
    static user::LRESULT Procedure(user::HWND hwnd, user::UINT message, user::WPARAM wParam,
                                   user::LPARAM lParam);
    [[nodiscard]] base::Result<void> Alive() const;
    uint32_t FullStyle() const;
    void Draw(bool painting);

    user::HWND m_hwnd = 0;
    user::HWND m_owner = 0;
    bool m_visible = false;
    uint32_t m_style = 0;
    int32_t m_left = 0;
    int32_t m_top = 0;
    int32_t m_width;
    int32_t m_height;
    VideoFrame m_frame;
};

} // namespace media
