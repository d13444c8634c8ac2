// A backdrop and a text control made by the names the screens use, in a real window (the SDL
// backend on an X display of the test's own): a bundle with a link is shown in the text colour
// over the backdrop's picture, as a screenshot sees it, and a click on the link fires LinkClick and
// LineClick.

#include "library_fixture.h"
#include "platform/base/global_memory.h"
#include "platform/user/constants.h"
#include "platform/user/message_loop.h"
#include "platform/user/window.h"
#include "platform/user/window_system.h"
#include "support/bundle/bundle_bytes.h"
#include "support/gdi/fake_metrics_font.h"
#include "tests/user/x_display.h"

#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace kavrotxt_test {
namespace {

using user::testing::CaptureRootWindow;
using user::testing::XScreenshot;
using user::testing::XvfbServer;

// Screen pixels are 0xRRGGBB.
constexpr uint32_t kRedPixel = 0xFF0000;
constexpr uint32_t kBluePixel = 0x0000FF;

// Copies the bytes into a new global block and returns it unlocked. The handle is a bare value
// with no owner object, so whoever receives it has to see to its release.
base::HGLOBAL Block(const std::vector<uint8_t>& bytes) {
    base::HGLOBAL block = base::GlobalAlloc(bytes.size(), base::Fill::Zeroed);
    std::memcpy(base::GlobalLock(block), bytes.data(), bytes.size());
    base::GlobalUnlock(block);
    return block;
}

// A blue 120 x 90 frame for the backdrop.
base::HGLOBAL BlueFrame() {
    // A row is 120 * 3 = 360 bytes, already a multiple of four, so no padding is needed: 40 + 360
    // * 90 = 32440 bytes in all.
    std::vector<uint8_t> bytes(40 + 360 * 90);
    // The header is written as ten 32-bit words. The fourth holds two 16-bit fields, planes (1) in
    // the low half and bits per pixel (24) in the high half, which relies on little-endian order.
    uint32_t header[10] = {40, 120, 90, 1 | (24u << 16), 0, 360 * 90, 0, 0, 0, 0};
    std::memcpy(bytes.data(), header, sizeof header);
    for (size_t pixel = 40; pixel + 2 < bytes.size(); pixel += 3)
        bytes[pixel] = 0xFF; // blue byte first
    return Block(bytes);
}

// Packs a mouse position as window messages carry it, x in the low 16 bits and y in the high 16.
// The masks stop a negative x from spilling into y. Point(26, 30) gives 0x001E001A.
user::LPARAM Point(int32_t x, int32_t y) {
    return static_cast<user::LPARAM>((static_cast<uint32_t>(x) & 0xFFFF) |
                                     ((static_cast<uint32_t>(y) & 0xFFFF) << 16));
}

TEST(KavroTextDisplay, ABundleWithALinkShowsOverTheBackdropPictureAndItsLinkClicks) {
    base::Result<std::unique_ptr<XvfbServer>> server = XvfbServer::Start(320, 240);
    ASSERT_TRUE(server.Ok()) << "Xvfb could not be started";
    // The environment must be set before the window system starts, since SDL picks its driver and
    // display from it then. Removing the Wayland variable and naming x11 keep the window on the
    // test's own display.
    setenv("DISPLAY", (*server)->Display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
#if defined(__SANITIZE_ADDRESS__)
    // The session-bus memory SDL's host libraries keep to the end of the process is not ours.
    __lsan::ScopedDisabler outsideLeaks;
#endif
    // Drops any backend that is already active, so the next call chooses anew under the changed
    // environment.
    user::testing::ResetWindowSystem();
    ASSERT_TRUE(user::InitializeWindowSystem(user::BackendChoice::Automatic).Ok());
    // The screenshot needs real X windows, so any other backend ends the test here.
    ASSERT_STREQ(user::ActiveBackend().Name(), "sdl");
    std::string pattern = (std::filesystem::temp_directory_path() / "kavrotxt_x_XXXXXX").string();
    // mkdtemp writes the real name into pattern in place, so the folder's path may be taken only
    // after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    std::filesystem::path folder = pattern;
    std::filesystem::copy_file(KAVROTXT_LIBRARY_PATH, folder / "libKavroTxt.so");
    std::filesystem::copy_file(KAVRO200_LIBRARY_PATH, folder / "libKavro200.so");
    gdi_support::ScopedFakeMetricsFont face;
    {
        // The inner scope destroys the container, the controls and the creator before the folder
        // is deleted and the window system is reset. The registry store is a new path, so both
        // classes must be found through the libraries in the folder.
        com::ObjectCreator creator(com::RegistryStore(folder / "registry"), folder);
        auto made = container::TestContainer::Create(user::RECT{20, 30, 180, 150});
        ASSERT_TRUE(made);
        std::unique_ptr<container::TestContainer> host = std::move(*made);
        // Creates a control by name, puts it into the container and returns its dispatch interface
        // and window. Adopt takes over the reference that Detach gives up, so the count stays
        // right. The checks are EXPECT because ASSERT cannot return from a lambda that yields a
        // value.
        auto add = [&](const char* name, const char* as, com::Rect rect) {
            auto created = creator.CreateInstance(name, com::IDispatch::kIid);
            EXPECT_TRUE(created) << name;
            com::ComPtr<com::IUnknown> object =
                com::ComPtr<com::IUnknown>::Adopt(static_cast<com::IUnknown*>(created->Detach()));
            auto added = host->Add(as, object.Get(), rect);
            EXPECT_TRUE(added);
            return std::make_pair((*added)->Dispatch(), (*added)->Window());
        };
        auto [backdrop, backdropWindow] =
            add("KAVRO200LibCtl.KavroBackdrop", "backdrop", com::Rect{0, 0, 120, 90});
        ASSERT_TRUE(backdrop);
        auto [text, textWindow] = add("KAVROTEXTLibCtl.KavroText", "text", com::Rect{10, 10, 110, 80});
        ASSERT_TRUE(text);
        std::vector<com::Variant> frame = {com::Variant::FromI4(static_cast<int32_t>(BlueFrame()))};
        ASSERT_TRUE(com::CallMethod(*backdrop, "LoadFrameHandle", frame));

        bundle_support::BundleBytes bundle;
        // The text has 7 characters, so the run and the paragraph cover 0 to 6 and the link covers
        // 0 to 3, the word "link". Both ends are inclusive.
        bundle.Text("link ab")
            .Run({0, 6, 0})
            .Paragraph({0, 6})
            .Link({0, 3, 1, 7})
            .Font({gdi_support::kFakeMetricsFace})
            .Options({0x0000FF, 0x00FF00, 0xC0C0C0, 0, 1});
        std::vector<uint8_t> bytes = bundle.Build();
        std::vector<com::Variant> load = {com::Variant::FromI4(static_cast<int32_t>(Block(bytes))),
                                          com::Variant::FromI4(static_cast<int32_t>(bytes.size()))};
        ASSERT_TRUE(com::CallMethod(*text, "LoadBundleHandle", load));

        // The screenshot shows the whole root window, so probe points within the backdrop are
        // offset by its corner on the screen.
        user::POINT origin{0, 0};
        ASSERT_TRUE(user::ClientToScreen(backdropWindow, &origin));
        // The text's margins are 24 pixels: "l" inks x 34..40 and y 36..45 of the backdrop
        // (baseline 10 + 24 + 12).
        XScreenshot shot;
        bool seen = false;
        // The host maps the window asynchronously: present, then look until the pixels are there.
        for (int attempt = 0; attempt < 100 && !seen; ++attempt) {
            ASSERT_TRUE(com::CallMethod(*backdrop, "UpdateScreen", {}));
            user::DispatchPendingMessages();
            user::WaitMessage(20);
            base::Result<XScreenshot> captured = CaptureRootWindow((*server)->Display());
            ASSERT_TRUE(captured.Ok());
            shot = std::move(*captured);
            // Point (36, 42) lies within the ink of the "l", so red there means that the text has
            // been drawn.
            seen = shot.Pixel(origin.x + 36, origin.y + 42) == kRedPixel;
        }
        ASSERT_TRUE(seen) << "the text never showed";
        // Point (15, 15) is inside the text control, which begins at (10, 10), but still in its 24
        // pixel margin, so no letter can cover it.
        EXPECT_EQ(shot.Pixel(origin.x + 15, origin.y + 15), kBluePixel)
            << "the picture through the text's back";
        EXPECT_EQ(shot.Pixel(origin.x + 5, origin.y + 5), kBluePixel) << "the picture outside the text";

        // Forgets the events fired while loading and painting, so those read below come from the
        // click.
        host->Recorder().Clear();
        // The point is relative to the text window: x 26 and y 30 are (36, 40) on the backdrop,
        // again on the "l" and so on the link.
        user::SendMessage(textWindow, user::WM_LBUTTONDOWN, user::MK_LBUTTON, Point(24 + 2, 30));
        user::SendMessage(textWindow, user::WM_LBUTTONUP, 0, Point(24 + 2, 30));
        std::vector<std::string> events = host->Recorder().EventNames("text");
        // Guards the end() - 2 below. Other events may come first, but the last two must be these,
        // in this order.
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
                  (std::vector<std::string>{"LinkClick", "LineClick"}));
        host->Remove("text");
        host->Remove("backdrop");
    }
    std::error_code error;
    // With an error code the removal reports failure without throwing, so the reset below still
    // runs.
    std::filesystem::remove_all(folder, error);
    user::testing::ResetWindowSystem();
    // Puts the headless backend back for tests that run later in the same process.
    ASSERT_TRUE(user::InitializeWindowSystem(user::BackendChoice::Headless).Ok());
}

} // namespace
} // namespace kavrotxt_test
