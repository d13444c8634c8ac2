// The backdrop's composition against a direct blit of the same pixels: UpdateScreen's work on a
// 640 x 480 backdrop with 20 keyed children of 64 x 64 to 200 x 150 (recompose everything, present
// with a plain copy), and UpdateChanges' work after one child moved (recompose and present its
// old and new places). The anchors blit the finished composite's same areas to the same target.
// Runs interleaved with repetitions and prints the ratios of the medians. UpdateChanges is also run
// the way the control runs it, through a window DC of a 640 x 480 window on the headless backend,
// which counts the bytes each update copies to the screen.

#include "controls/backdrop/backdrop_engine.h"
#include "imaging/blits/copy_dib_rect.h"
#include "platform/base/clock.h"
#include "platform/gdi/gdi.h"
#include "platform/user/headless_backend.h"
#include "platform/user/window.h"
#include "platform/user/window_dc.h"
#include "platform/user/window_system.h"

#include "bench/support/median_ratios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using controls::RectXYWH;

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr base::ColorRef kKey = 0xFF00FF;

// A child that paints a 24-bit picture with a transparent key into the composite's rows.
class KeyedChild final : public com::Object<controls::IKavroTalk> {
public:
    KeyedChild(int32_t width, int32_t height, uint32_t seed) {
        auto made = imaging::CreateBlankDib(width, height, 24);
        if (made)
            m_frame = std::move(made).Value();
        if (!m_frame)
            return;
        std::mt19937 random(seed);
        uint8_t* bits = imaging::DibBits(m_frame.get());
        uint64_t stride = imaging::DibStride(width, 24);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                uint8_t* pixel = bits + y * stride + x * 3;
                // A ring of key colour around an opaque body, so the key test does real work.
                bool key = x < 4 || y < 4 || x >= width - 4 || y >= height - 4 || (x + y) % 11 == 0;
                uint32_t colour = key ? kKey : (random() & 0xFFFFFF);
                pixel[0] = static_cast<uint8_t>(colour >> 16);
                pixel[1] = static_cast<uint8_t>(colour >> 8);
                pixel[2] = static_cast<uint8_t>(colour);
            }
    }
    void Place(RectXYWH rect) { m_rect = rect; }

    base::HRESULT CallControl(uint32_t request, uintptr_t data) override {
        if (request == controls::TalkSetSurface) {
            m_surface = data ? *controls::TalkRecord<controls::SurfaceInfo>(data) : controls::SurfaceInfo{};
        } else if (request == controls::TalkPaint && data && m_surface.bits && m_frame) {
            const RectXYWH& part = *controls::TalkRecord<RectXYWH>(data);
            auto* header = static_cast<imaging::PackedDib*>(const_cast<void*>(m_surface.header));
            (void)imaging::CopyDibRectKeyed(
                header, m_surface.bits, m_frame.get(), imaging::DibBits(m_frame.get()), part.left, part.top,
                part.width, part.height, part.left - m_rect.left, part.top - m_rect.top, kKey);
        }
        return base::S_OK;
    }

private:
    imaging::GlobalPtr<imaging::PackedDib> m_frame;
    controls::SurfaceInfo m_surface;
    RectXYWH m_rect;
};

// A screen-sized target: a 24-bit section in a memory context.
struct Screen {
    Screen() {
        dc = gdi::CreateCompatibleDC(gdi::HDC());
        gdi::BitmapInfoHeader header;
        header.biWidth = kWidth;
        header.biHeight = kHeight;
        header.biBitCount = 24;
        void* bits = nullptr;
        bitmap = gdi::CreateDIBSection(dc, &header, 0, &bits);
        old = gdi::SelectObject(dc, bitmap);
    }
    ~Screen() {
        gdi::SelectObject(dc, old);
        gdi::DeleteObject(bitmap);
        gdi::DeleteDC(dc);
    }
    gdi::HDC dc;
    gdi::HBITMAP bitmap;
    gdi::HBITMAP old;
};

struct Scene {
    Scene() {
        engine.SetUpdates(1);
        engine.SetBackColor(0x406080);
        (void)engine.CreateComposite(kWidth, kHeight);
        std::mt19937 random(7);
        for (int index = 0; index < 20; ++index) {
            int32_t width = 64 + static_cast<int32_t>(random() % 137);
            int32_t height = 64 + static_cast<int32_t>(random() % 87);
            RectXYWH rect{static_cast<int32_t>(random() % (kWidth - width)),
                          static_cast<int32_t>(random() % (kHeight - height)), width, height};
            auto child = com::ComPtr<KeyedChild>(new KeyedChild(width, height, static_cast<uint32_t>(index)));
            child->Place(rect);
            controls::ChildState state{child.Get(), &rect, index % 5, 1, 0, 0};
            engine.AttachChild(gdi::HDC(), state);
            children.push_back(child);
            rects.push_back(rect);
        }
        RectXYWH whole{0, 0, kWidth, kHeight};
        engine.RepaintBackdrop(screen.dc, &whole);
    }
    // The composite to the screen, a plain block transfer of the area.
    void DirectBlit(const RectXYWH& area) {
        gdi::BitBlt(screen.dc, area.left, area.top, area.width, area.height, engine.CompositeInfo().dc,
                    area.left, area.top, gdi::SRCCOPY);
    }

    base::FakeClock clock{1000};
    base::ScopedClock scopedClock{clock};
    Screen screen;
    controls::BackdropEngine engine;
    std::vector<com::ComPtr<KeyedChild>> children;
    std::vector<RectXYWH> rects;
};

// A 640 x 480 top-level window on the headless backend, standing for the backdrop's window.
struct Window {
    Window() {
        (void)user::InitializeWindowSystem(user::BackendChoice::Headless);
        user::WNDCLASS windowClass;
        windowClass.lpfnWndProc = user::DefWindowProc;
        windowClass.lpszClassName = "BackdropBench";
        (void)user::RegisterClass(windowClass);
        hwnd = user::CreateWindowEx(0, "BackdropBench", "", user::WS_POPUP | user::WS_VISIBLE, 0, 0, kWidth,
                                    kHeight, 0);
    }
    ~Window() { user::DestroyWindow(hwnd); }
    uint64_t PresentedPixels() const {
        const user::HeadlessBackend* backend = user::ActiveHeadlessBackend();
        const user::HeadlessBackend::TopLevelRecord* record = backend ? backend->Record(hwnd) : nullptr;
        return record ? record->presentedPixels : 0;
    }
    user::HWND hwnd = 0;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

constexpr int64_t kFrameBytes = int64_t{kWidth} * kHeight * 3;

void BM_UpdateScreenRecompose(benchmark::State& state) {
    Scene& scene = TheScene();
    RectXYWH whole{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        scene.engine.RepaintBackdrop(scene.screen.dc, &whole);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kFrameBytes);
}
BENCHMARK(BM_UpdateScreenRecompose)->Unit(benchmark::kMicrosecond);

void BM_UpdateScreenDirectBlit(benchmark::State& state) {
    Scene& scene = TheScene();
    RectXYWH whole{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        scene.DirectBlit(whole);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kFrameBytes);
}
BENCHMARK(BM_UpdateScreenDirectBlit)->Unit(benchmark::kMicrosecond);

// One child moving between two places 200 pixels apart, as a talk request moves it (Updates off);
// UpdateChanges then recomposes and presents its old and new places. Leaves the child at home, so
// that every run starts from the same place.
class OneChildMoving {
public:
    explicit OneChildMoving(Scene& scene)
        : m_scene(scene), m_child(scene.children[3].Get()),
          m_home(scene.rects[3]), m_away{(m_home.left + 200) % (kWidth - m_home.width), m_home.top,
                                         m_home.width, m_home.height} {}
    ~OneChildMoving() {
        if (m_awayNow)
            m_scene.engine.MoveChild(gdi::HDC(), m_child, m_home);
        m_scene.children[3]->Place(m_home);
    }
    void MoveOn() {
        m_awayNow = !m_awayNow;
        m_scene.engine.SetUpdates(0);
        m_scene.engine.MoveChild(gdi::HDC(), m_child, m_awayNow ? m_away : m_home);
        m_scene.engine.SetUpdates(1);
    }
    // The bytes of the old and new places in the composite.
    int64_t BytesPerMove() const { return int64_t{m_home.width} * m_home.height * 3 * 2; }

private:
    Scene& m_scene;
    controls::IKavroTalk* m_child;
    RectXYWH m_home;
    RectXYWH m_away;
    bool m_awayNow = false;
};

void BM_UpdateChangesMoveOne(benchmark::State& state) {
    Scene& scene = TheScene();
    OneChildMoving moving(scene);
    for (auto _ : state) {
        moving.MoveOn();
        scene.engine.RepaintBackdrop(scene.screen.dc, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * moving.BytesPerMove());
}
BENCHMARK(BM_UpdateChangesMoveOne)->Unit(benchmark::kMicrosecond);

// The same move, composed and presented through a window DC as the control's UpdateChanges does;
// the counter is the framebuffer bytes presented per update (four a pixel).
void BM_UpdateChangesIntoWindow(benchmark::State& state) {
    static Window window;
    Scene& scene = TheScene();
    OneChildMoving moving(scene);
    const uint64_t presentedBefore = window.PresentedPixels();
    for (auto _ : state) {
        moving.MoveOn();
        gdi::HDC dc = user::GetDC(window.hwnd);
        scene.engine.RepaintBackdrop(dc, nullptr);
        user::ReleaseDC(window.hwnd, dc);
        benchmark::ClobberMemory();
    }
    state.counters["presented_bytes"] = benchmark::Counter(
        double(window.PresentedPixels() - presentedBefore) * 4, benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * moving.BytesPerMove());
}
BENCHMARK(BM_UpdateChangesIntoWindow)->Unit(benchmark::kMicrosecond);

void BM_UpdateChangesDirectBlit(benchmark::State& state) {
    Scene& scene = TheScene();
    RectXYWH home = scene.rects[3];
    RectXYWH away{(home.left + 200) % (kWidth - home.width), home.top, home.width, home.height};
    int64_t bytes = 0;
    for (auto _ : state) {
        scene.DirectBlit(home);
        scene.DirectBlit(away);
        bytes += int64_t{home.width} * home.height * 3 * 2;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_UpdateChangesDirectBlit)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    bench::MedianReporter reporter;
    if (!bench::RunInterleaved(argc, argv, reporter))
        return 1;
    reporter.PrintRatio("UpdateScreen recomposition / direct blit", "BM_UpdateScreenRecompose",
                        "BM_UpdateScreenDirectBlit");
    reporter.PrintRatio("UpdateChanges after one move / direct blit", "BM_UpdateChangesMoveOne",
                        "BM_UpdateChangesDirectBlit");
    reporter.PrintRatio("UpdateChanges after one move into a window / direct blit",
                        "BM_UpdateChangesIntoWindow", "BM_UpdateChangesDirectBlit");
    reporter.PrintCounter("bytes presented per UpdateChanges after one move", "BM_UpdateChangesIntoWindow",
                          "presented_bytes", "bytes");
    std::printf("bytes of the whole 640 x 480 window: %d\n", kWidth * kHeight * 4);
    reporter.PrintFrameBudget("BM_UpdateScreenRecompose");
    benchmark::Shutdown();
    return 0;
}
