// The backdrop control on the test container: requests and their device contexts, the load
// hold-back of UpdateScreen and UpdateChanges, WipeType resets, range errors, input events,
// persistence, AutoSize and AutoStretch, and the frame and palette methods.

#include "control_fixture.h"
#include "controls/backdrop/mouse_leave_hook.h"
#include "platform/com/persist.h"
#include "platform/com/property_bag.h"
#include "platform/com/stream.h"
#include "platform/gdi/gdi.h"
#include "platform/user/constants.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/paint.h"
#include "tests/support/codec/picture_writers.h"

#include <gmock/gmock.h>

namespace backdrop_test {
namespace {

using ::testing::ElementsAre;

// A one-shot transition serves as the probe: WipeType falls back to 0 once a request has presented
// through a device context, so an unchanged value proves that nothing was presented.
TEST_F(ControlTest, RequestsPresentAtOnceWithUpdatesOnAndOnlyMarkWithUpdatesOff) {
    ASSERT_TRUE(control->Engine().Ready());
    ASSERT_EQ(Put("WipeType", com::Variant::FromI2(3)), base::S_OK);
    auto child = TalkChild::Create(kRed);
    ASSERT_EQ(child->SendAttach(backdrop.Get(), {0, 0, 10, 10}, 0), base::S_OK);
    EXPECT_EQ(Shown(5, 5), kRed);
    // The request used a device context: the transition is back to a plain copy.
    EXPECT_EQ(Get("WipeType").AsI2(), 0);

    ASSERT_EQ(Put("Updates", com::Variant::FromBool(false)), base::S_OK);
    ASSERT_EQ(Put("WipeType", com::Variant::FromI2(9)), base::S_OK);
    ASSERT_EQ(child->SendMove(backdrop.Get(), {30, 20, 10, 10}), base::S_OK);
    // The move is recorded but not shown, so the child's new place still has the button-face
    // background. The mask keeps the three colour bytes for the comparison.
    EXPECT_EQ(Shown(35, 25), gdi::GetSysColor(base::COLOR_BTNFACE) & 0xFFFFFF);
    EXPECT_EQ(Get("WipeType").AsI2(), 9); // no context, no reset
    // The areas touched by the move wait here until an update method presents them.
    EXPECT_FALSE(control->Engine().DirtyRects().empty());

    // UpdateScreen presents everything (with Iris Out) and resets WipeType.
    ASSERT_EQ(Call("UpdateScreen"), base::S_OK);
    EXPECT_EQ(Shown(35, 25), kRed);
    // The place the child left must be repainted too, or its red would stay behind at (5, 5).
    EXPECT_EQ(Shown(5, 5), gdi::GetSysColor(base::COLOR_BTNFACE) & 0xFFFFFF);
    EXPECT_EQ(Get("WipeType").AsI2(), 0);
    // Updates was put to False above, so UpdateScreen itself has switched it on again.
    EXPECT_TRUE(Get("Updates").AsBool());
    EXPECT_EQ(child->Updates(), 1);
}

TEST_F(ControlTest, AFrameLoadedWithUpdatesOffWaitsForUpdateScreen) {
    ASSERT_EQ(Put("Updates", com::Variant::FromBool(false)), base::S_OK);
    ASSERT_EQ(
        Call("LoadFrameHandle", {com::Variant::FromI4(static_cast<int32_t>(FrameHandle(64, 48, kBlue)))}),
        base::S_OK);
    // Handling the waiting messages first makes sure that an ordinary paint does not bring the
    // frame out early.
    Pump();
    EXPECT_NE(Shown(32, 24), kBlue);
    ASSERT_EQ(Put("WipeType", com::Variant::FromI2(9)), base::S_OK); // Iris Out
    // Earlier events are dropped so that the list checked at the end holds only what UpdateScreen
    // caused.
    host->Recorder().Clear();
    ASSERT_EQ(Call("UpdateScreen"), base::S_OK);
    EXPECT_EQ(Shown(32, 24), kBlue);
    // (0, 0) and (63, 47) are opposite corners of the 64 by 48 frame. With the centre they show
    // that the transition ran to its end and left no part of the old picture.
    EXPECT_EQ(Shown(0, 0), kBlue);
    EXPECT_EQ(Shown(63, 47), kBlue);
    EXPECT_EQ(Get("WipeType").AsI2(), 0);
    // The presentation ran once, in the window's paint.
    EXPECT_THAT(host->Recorder().EventNames("Backdrop"), ElementsAre("Paint"));
}

TEST_F(ControlTest, DesignModePaintShowsTheEdgeAndTheName) {
    host->SetUserMode(false);
    hosted->SetDisplayName("Screen");
    ASSERT_EQ(Put("BackColor", com::Variant::FromI4(static_cast<int32_t>(kGreen))), base::S_OK);
    // The whole window is marked for repainting, as the edge and the name are drawn by the
    // design-mode paint that the pump then delivers.
    user::InvalidateRect(hosted->Window(), nullptr, true);
    Pump();
    // Column 0 belongs to the edge, so it has the dark shadow colour and not BackColor.
    EXPECT_EQ(Shown(0, 20), gdi::GetSysColor(base::COLOR_3DDKSHADOW) & 0xFFFFFF);
    EXPECT_EQ(Shown(40, 40), kGreen);
    // The display name is drawn in the text colour somewhere right of (5, 5).
    bool text = false;
    // Glyph shapes depend on the font, so no exact pixel is expected. The scan covers x from 5 to
    // 39 and y from 5 to 19 and stops at the first pixel that is not background.
    for (int32_t y = 5; y < 20 && !text; ++y)
        for (int32_t x = 5; x < 40 && !text; ++x)
            text = Shown(x, y) != kGreen;
    EXPECT_TRUE(text);
}

TEST_F(ControlTest, UpdateChangesPresentsOnlyTheOldAndNewPlaces) {
    auto child = TalkChild::Create(kRed);
    ASSERT_EQ(child->SendAttach(backdrop.Get(), {0, 0, 10, 10}, 0), base::S_OK);
    ASSERT_EQ(Put("Updates", com::Variant::FromBool(false)), base::S_OK);
    ASSERT_EQ(child->SendMove(backdrop.Get(), {40, 30, 10, 10}), base::S_OK);
    // Calls from the attach and the move are dropped, so the painted areas below come from
    // UpdateChanges alone.
    child->ClearCalls();
    ASSERT_EQ(Call("UpdateChanges"), base::S_OK);
    // The child is asked to paint only its new place. The old one needs just the background, which
    // the next checks read from the screen.
    EXPECT_THAT(child->PaintedAreas(), ElementsAre(RectXYWH{40, 30, 10, 10}));
    EXPECT_EQ(Shown(45, 35), kRed);
    EXPECT_EQ(Shown(5, 5), gdi::GetSysColor(base::COLOR_BTNFACE) & 0xFFFFFF);
}

// Loads are counted while Updates is off. An update method called with a count above 0 only leaves
// a note of itself, and the load end that brings the count back to 0 carries it out.
TEST_F(ControlTest, PendingLoadsHoldBackUpdateScreenUntilTheLastEnds) {
    ASSERT_EQ(Put("Updates", com::Variant::FromBool(false)), base::S_OK);
    ASSERT_EQ(backdrop->CallControl(controls::TalkLoadBegin, 0), base::S_OK);
    EXPECT_EQ(control->LoadBatch(), 1);
    auto child = TalkChild::Create(kRed);
    ASSERT_EQ(child->SendAttach(backdrop.Get(), {0, 0, 10, 10}, 0), base::S_OK);
    ASSERT_EQ(Put("WipeType", com::Variant::FromI2(11)), base::S_OK);
    ASSERT_EQ(Call("UpdateScreen"), base::S_OK);
    // 1 stands for a waiting UpdateScreen; a waiting UpdateChanges is noted as 2, and 0 means that
    // nothing waits.
    EXPECT_EQ(control->DeferredUpdate(), 1);
    EXPECT_NE(Shown(5, 5), kRed);
    // While the load is pending, requests take no context even with Updates on.
    ASSERT_EQ(Put("WipeType", com::Variant::FromI2(2)), base::S_OK);
    // The count goes from 1 to 0, so the noted update runs inside this call. The child is on
    // screen when it returns, and WipeType has gone from 2 to 0.
    ASSERT_EQ(backdrop->CallControl(controls::TalkLoadEnd, 0), base::S_OK);
    EXPECT_EQ(Shown(5, 5), kRed);
    EXPECT_EQ(control->LoadBatch(), 0);
    EXPECT_EQ(Get("WipeType").AsI2(), 0);
    // The deferred update ran once and is forgotten: a later 770 replays nothing.
    EXPECT_EQ(control->DeferredUpdate(), 0);
    // WipeType 4 is the probe for the second load end: a replayed update would present and reset
    // it to 0.
    ASSERT_EQ(Put("WipeType", com::Variant::FromI2(4)), base::S_OK);
    ASSERT_EQ(backdrop->CallControl(controls::TalkLoadEnd, 0), base::S_OK);
    EXPECT_EQ(Get("WipeType").AsI2(), 4);
    EXPECT_EQ(control->LoadBatch(), 0);
}

TEST_F(ControlTest, LoadCountNeverGoesBelowZero) {
    // 769 with Updates on is not counted; its 770 must not leave a negative count behind.
    ASSERT_EQ(backdrop->CallControl(controls::TalkLoadBegin, 0), base::S_OK);
    EXPECT_EQ(control->LoadBatch(), 0);
    ASSERT_EQ(Put("Updates", com::Variant::FromBool(false)), base::S_OK);
    // The count is already 0 and must stay there. At -1, the next load begin would only bring it
    // to 0, and UpdateChanges would run at once instead of waiting.
    ASSERT_EQ(backdrop->CallControl(controls::TalkLoadEnd, 0), base::S_OK);
    EXPECT_EQ(control->LoadBatch(), 0);
    ASSERT_EQ(backdrop->CallControl(controls::TalkLoadBegin, 0), base::S_OK);
    EXPECT_EQ(control->LoadBatch(), 1);
    // So UpdateChanges waits for that one load.
    ASSERT_EQ(Call("UpdateChanges"), base::S_OK);
    EXPECT_EQ(control->DeferredUpdate(), 2);
    ASSERT_EQ(backdrop->CallControl(controls::TalkLoadEnd, 0), base::S_OK);
    EXPECT_EQ(control->DeferredUpdate(), 0);
}

// A value to put and whether the property accepts it. A refused value must leave the property as
// it was in both modes; only the returned code differs.
struct RangeCase {
    const char* property;
    int16_t value;
    bool inRange;
};

// The rows run in order on one control, so an accepted value is what later rows must preserve:
// WipeType 12 is stored, then 13 and -1 are refused and the property still reads 12.
TEST_F(ControlTest, RangeErrorsInRunModeAndIgnoredInDesignMode) {
    const RangeCase cases[] = {
        {"WipeType", 12, true}, {"WipeType", 13, false},   {"WipeType", -1, false},
        {"WipeSpeed", 0, true}, {"WipeSpeed", 101, false}, {"WipeSpeed", -1, false},
    };
    for (bool runMode : {true, false}) {
        host->SetUserMode(runMode);
        for (const RangeCase& row : cases) {
            SCOPED_TRACE(std::string(row.property) + " " + std::to_string(row.value) +
                         (runMode ? " run" : " design"));
            // Read before the put, because a refused value is checked against whatever the
            // property held at that moment.
            int16_t before = Get(row.property).AsI2();
            base::HRESULT result = Put(row.property, com::Variant::FromI2(row.value));
            if (row.inRange) {
                EXPECT_EQ(result, base::S_OK);
                EXPECT_EQ(Get(row.property).AsI2(), row.value);
            } else if (runMode) {
                EXPECT_EQ(result, base::InterfaceError(1005));
                // The failure also leaves rich error information on the thread, with the same 1005
                // as its help context.
                const auto& info = base::PeekThreadErrorInfo();
                ASSERT_TRUE(info.has_value());
                EXPECT_EQ(info->source, "KavroBackdrop.KavroBackdrop.1");
                EXPECT_EQ(info->helpContext, 1005u);
                EXPECT_EQ(Get(row.property).AsI2(), before);
            } else {
                // Design mode reports success and drops the value, so the caller learns of the
                // refusal only by reading the property back.
                EXPECT_EQ(result, base::S_OK);
                EXPECT_EQ(Get(row.property).AsI2(), before);
            }
        }
    }
}

TEST_F(ControlTest, MouseEventsAndTheirOrderWithDoubleClicks) {
    // Injected input takes screen coordinates, while the events report positions within the
    // control: the offsets 20 and 10 added here come back as the last two arguments of MouseUp.
    user::POINT inside{kContainerScreen.left + 20, kContainerScreen.top + 10};
    host->Recorder().Clear();
    user::InjectClick(user::MouseButton::Left, inside);
    Pump();
    // Click is fired before MouseUp, and handlers may depend on that order.
    EXPECT_THAT(Events(), ElementsAre("MouseDown", "Click", "MouseUp"));
    host->Recorder().Clear();
    // The clock moves by only 50, so the second press falls within the double-click time.
    clock.Advance(50);
    user::InjectClick(user::MouseButton::Left, inside);
    Pump();
    // The second press gives DblClick in place of both MouseDown and Click; the release still
    // gives MouseUp.
    EXPECT_THAT(Events(), ElementsAre("DblClick", "MouseUp"));
    const auto& up = host->Recorder().Events().back();
    ASSERT_EQ(up.arguments.size(), 4u);
    EXPECT_EQ(up.arguments[0].AsI2(), 1); // left
    EXPECT_EQ(up.arguments[2].AsI4(), 20);
    EXPECT_EQ(up.arguments[3].AsI4(), 10);

    // Keys go to the focused backdrop with the shift state.
    host->Recorder().Clear();
    // Shift goes down before the letter and up after it, so the first KeyDown is that of Shift
    // itself and the one for 'A' must carry shift state 1.
    user::InjectKey(user::VK_SHIFT, true);
    user::InjectKey('A', true);
    user::InjectKey('A', false);
    user::InjectKey(user::VK_SHIFT, false);
    Pump();
    std::vector<std::string> names = Events();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names.front(), "KeyDown");
    for (const auto& event : host->Recorder().Events()) {
        if (event.name == "KeyDown" && event.arguments[0].AsI2() == 'A') {
            EXPECT_EQ(event.arguments[1].AsI2(), 1);
        }
    }
}

TEST_F(ControlTest, DesignModeFiresNoButtonEvents) {
    host->SetUserMode(false);
    host->Recorder().Clear();
    user::InjectClick(user::MouseButton::Left,
                      user::POINT{kContainerScreen.left + 20, kContainerScreen.top + 10});
    Pump();
    // Injecting a click may also move the pointer, so MouseMove is tolerated in any number, but a
    // button event fails the test.
    for (const std::string& name : Events())
        EXPECT_EQ(name, "MouseMove");
}

TEST_F(ControlTest, PersistsInThePropertyOrder) {
    auto bag = com::MakeObject<com::MemoryPropertyBag>();
    auto persist = hosted->As<com::IPersistPropertyBag>();
    ASSERT_TRUE(persist);
    ASSERT_EQ(Put("WipeSpeed", com::Variant::FromI2(40)), base::S_OK);
    // The last argument asks for all properties, so those still at their defaults are written too
    // and the full order can be compared.
    ASSERT_EQ(persist->Save(bag.Get(), true, true), base::S_OK);
    std::vector<std::string> names;
    for (const auto& entry : bag->Entries())
        names.push_back(entry.name);
    EXPECT_THAT(names, ElementsAre("Enabled", "BackColor", "Updates", "AutoSize", "AutoStretch", "WipeSpeed",
                                   "Dither", "Thumbnail", "StretchMode"));
    EXPECT_EQ(bag->Find("WipeSpeed")->value.AsI2(), 40);
    // The high bit is set, which makes the stored I4 negative; the cast allows a comparison with
    // the unsigned constant.
    EXPECT_EQ(static_cast<uint32_t>(bag->Find("BackColor")->value.AsI4()), 0x8000000Fu);

    // The stream round trip brings the values back into a fresh control.
    auto stream = com::CreateMemoryStream();
    auto persistStream = hosted->As<com::IPersistStreamInit>();
    ASSERT_TRUE(persistStream);
    ASSERT_EQ(Put("StretchMode", com::Variant::FromI2(0)), base::S_OK);
    ASSERT_EQ(persistStream->Save(stream.Get(), true), base::S_OK);
    // The bytes are taken out and put into a second stream, so loading starts at the beginning and
    // not where saving left off.
    auto bytes = com::StreamBytes(*stream);
    ASSERT_TRUE(bytes);
    // The old control has to go before HostBackdrop sets up a new one, so the values read below
    // can only come from the stream.
    ASSERT_TRUE(host->Remove("Backdrop"));
    auto reread = com::CreateMemoryStream(*bytes);
    container::AddOptions options;
    options.stream = reread.Get();
    HostBackdrop(options);
    EXPECT_EQ(hosted->LoadResult(), base::S_OK);
    EXPECT_EQ(Get("WipeSpeed").AsI2(), 40);
    EXPECT_EQ(Get("StretchMode").AsI2(), 0);
}

// The first load runs with AutoSize in effect and shrinks the control to 40 by 30. The second runs
// with AutoSize off and AutoStretch on, so the control keeps that size and the 10 by 10 frame is
// enlarged to it.
TEST_F(ControlTest, AutoSizeTakesTheFrameSizeAndAutoStretchTheControlSize) {
    ASSERT_EQ(
        Call("LoadFrameHandle", {com::Variant::FromI4(static_cast<int32_t>(FrameHandle(40, 30, kBlue)))}),
        base::S_OK);
    EXPECT_EQ(control->PositionRect().Width(), 40);
    EXPECT_EQ(control->PositionRect().Height(), 30);
    EXPECT_EQ(Shown(20, 15), kBlue);

    ASSERT_EQ(Put("AutoSize", com::Variant::FromBool(false)), base::S_OK);
    ASSERT_EQ(Put("AutoStretch", com::Variant::FromBool(true)), base::S_OK);
    ASSERT_EQ(
        Call("LoadFrameHandle", {com::Variant::FromI4(static_cast<int32_t>(FrameHandle(10, 10, kGreen)))}),
        base::S_OK);
    int32_t width = 0;
    int32_t height = 0;
    (void)control->Engine().Surfaces().SelectSurface(controls::kFrameEntry);
    // The size is that of the currently selected entry, which is why the frame is selected before
    // this call and the composite is selected again after it.
    control->Engine().Surfaces().GetSurfaceSize(&width, &height);
    (void)control->Engine().Surfaces().SelectSurface(controls::kCompositeEntry);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 30);
    // (35, 25) lies outside an unstretched 10 by 10 frame, so green here proves that the enlarged
    // picture reached the screen.
    EXPECT_EQ(Shown(35, 25), kGreen);
}

TEST_F(ControlTest, FrameAndPaletteMethodErrors) {
    EXPECT_EQ(Call("LoadFrameHandle", {com::Variant::FromI4(0)}), base::InterfaceError(1002));
    ASSERT_TRUE(base::PeekThreadErrorInfo().has_value());
    // A size beyond the bytes given is refused before anything is decoded.
    EXPECT_EQ(Call("LoadBlob", {com::Variant::FromString("BM"), com::Variant::FromI4(100)}),
              base::InterfaceError(1017));
    // A negative size is refused with the same error; it must not be taken as a huge unsigned
    // length.
    EXPECT_EQ(Call("LoadBlob", {com::Variant::FromString("BM"), com::Variant::FromI4(-1)}),
              base::InterfaceError(1017));
    // LoadPaletteHandle reads and deletes palettes only; anything else is left alone.
    gdi::HBRUSH brush = gdi::CreateSolidBrush(kRed);
    EXPECT_EQ(Call("LoadPaletteHandle", {com::Variant::FromI4(static_cast<int32_t>(brush.value))}),
              base::S_OK);
    // The brush is still a live object after the call, so the test deletes it itself.
    EXPECT_EQ(gdi::GetObjectType(brush), gdi::OBJ_BRUSH);
    gdi::DeleteObject(brush);
    // A zero handle is accepted here, unlike in LoadFrameHandle, where it gives error 1002.
    EXPECT_EQ(Call("LoadPaletteHandle", {com::Variant::FromI4(0)}), base::S_OK);
    gdi::LogPalette entries;
    entries.palPalEntry.assign(256, base::PaletteEntry{77, 0, 0, 0});
    gdi::HPALETTE palette = gdi::CreatePalette(entries);
    ASSERT_TRUE(palette);
    EXPECT_EQ(Call("LoadPaletteHandle", {com::Variant::FromI4(static_cast<int32_t>(palette.value))}),
              base::S_OK);
    // The control has taken over the palette and deleted it once its colours were copied, so the
    // caller must neither use nor delete the handle afterwards.
    EXPECT_NE(gdi::GetObjectType(palette), gdi::OBJ_PAL);
    ASSERT_TRUE(control->Engine().HasCustomTable());
    EXPECT_EQ(control->Engine().CustomTable()[128].rgbRed, 77);
}

TEST_F(ControlTest, PixelColorReadsTheComposite) {
    ASSERT_EQ(Put("BackColor", com::Variant::FromI4(static_cast<int32_t>(kGreen))), base::S_OK);
    std::vector<com::Variant> arguments{com::Variant::FromI2(3), com::Variant::FromI2(4),
                                        com::Variant::FromI4(0)};
    com::Variant colour = com::Variant::FromI4(0);
    // The third argument is replaced by a reference to the local variable, through which the
    // method returns the colour. The local has to stay alive for both calls.
    arguments[2] = com::Variant::ByRef(colour);
    ASSERT_TRUE(com::CallMethod(*talk, "PixelColor", arguments));
    EXPECT_EQ(static_cast<base::ColorRef>(colour.AsI4()), kGreen);
    // Column 500 is outside the composite, and the call fails instead of returning some default
    // colour.
    arguments[0] = com::Variant::FromI2(500);
    auto outside = com::CallMethod(*talk, "PixelColor", arguments);
    ASSERT_FALSE(outside);
    EXPECT_EQ(outside.Error(), base::InterfaceError(1017));
}

TEST_F(ControlTest, FileLoadsReportProgressAndReadyState) {
    host->Recorder().Clear();
    // An empty path starts nothing.
    EXPECT_EQ(Put("FrameFile", com::Variant::FromString("")), base::S_OK);
    EXPECT_EQ(Get("ReadyState").AsI4(), 0);
    EXPECT_EQ(Put("FrameFile", com::Variant::FromString("/nonexistent/picture.bmp")),
              base::InterfaceError(1001));
    // A load that never starts leaves the control loaded, not loading.
    EXPECT_EQ(Get("ReadyState").AsI4(), 2);
    // Both notices come from the missing file, since the empty path fires none.
    EXPECT_THAT(Events(), ElementsAre("ReadyStateChange", "ReadyStateChange"));
    EXPECT_EQ(control->LoadBatch(), 0);
}

// A local file is read to its end inside the put, yet the load's first notice goes out before
// it starts: each handler reads the ReadyState of its own moment.
TEST_F(ControlTest, LocalLoadsFireReadyStateOneBeforeTheyStart) {
    // Zeros are enough for the palette row: the test needs only a file of the accepted size, whose
    // table is then installed.
    std::vector<uint8_t> palette(imaging::kRiffPaletteSize, 0);
    struct Case {
        const char* name;
        const char* property;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"frame file", "FrameFile", codec::fixtures::WriteBmp(codec::fixtures::Gradient24(8, 6))},
        {"palette file", "PaletteFile", palette},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::string path = ::testing::TempDir() + "backdrop_first_notice.bin";
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(row.bytes.data(), 1, row.bytes.size(), file);
        std::fclose(file);
        std::vector<std::string> seen;
        // ReadyState is read inside the handler, so each entry records the state at the time of
        // its event. Paint is left out because it is not part of the load's sequence.
        host->Recorder().onEvent = [&](const container::RecordedEvent& event, std::span<com::Variant>) {
            if (event.control == "Backdrop" && event.name != "Paint")
                seen.push_back(event.name + " " + std::to_string(Get("ReadyState").AsI4()));
        };
        EXPECT_EQ(Put(row.property, com::Variant::FromString(path)), base::S_OK);
        // The handler refers to the list declared in this pass of the loop, so it must be removed
        // before that list is destroyed.
        host->Recorder().onEvent = nullptr;
        EXPECT_THAT(seen, ElementsAre("ReadyStateChange 1", "AsyncProgress 1", "ReadyStateChange 2"));
        std::remove(path.c_str());
    }
    EXPECT_TRUE(control->Engine().HasCustomTable());
    EXPECT_EQ(control->LoadBatch(), 0);
}

TEST_F(ControlTest, AbortEndsARunningDownload) {
    // Only loads begun with Updates off are counted, and the count is what makes the later
    // UpdateScreen wait.
    ASSERT_EQ(Put("Updates", com::Variant::FromBool(false)), base::S_OK);
    ASSERT_EQ(Put("PaletteFile", com::Variant::FromString("http://127.0.0.1:9/p.pal")), base::S_OK);
    // Unlike a local file, a URL leaves the load running when the put returns, so there is
    // something to abort.
    EXPECT_EQ(Get("ReadyState").AsI4(), 1);
    // The backdrop counted its own load while Updates was off: UpdateScreen waits for it.
    EXPECT_EQ(control->LoadBatch(), 1);
    ASSERT_EQ(Call("UpdateScreen"), base::S_OK);
    EXPECT_EQ(control->DeferredUpdate(), 1);
    host->Recorder().Clear();
    // Abort ends the load as any other end does: the count goes from 1 to 0 and the waiting
    // UpdateScreen is no longer pending.
    ASSERT_EQ(Call("Abort"), base::S_OK);
    EXPECT_EQ(Get("ReadyState").AsI4(), 2);
    EXPECT_EQ(control->LoadBatch(), 0);
    EXPECT_EQ(control->DeferredUpdate(), 0);
    std::vector<int32_t> errors;
    for (const auto& event : host->Recorder().Events())
        if (event.name == "AsyncProgress")
            errors.push_back(event.arguments[2].AsI4());
    ASSERT_FALSE(errors.empty());
    // The third argument of AsyncProgress carries the error code, and the last notice reports the
    // abort.
    EXPECT_EQ(errors.back(), 0x3F5);
}

TEST_F(ControlTest, ShortPaletteFileIsRefused) {
    std::string path = ::testing::TempDir() + "backdrop_short.pal";
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // 1002 bytes are fewer than the 1048 of the whole file written further down.
        std::vector<uint8_t> bytes(1002, 0);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    host->Recorder().Clear();
    // The put itself succeeds even though the content is refused; the refusal is reported only
    // through AsyncProgress.
    EXPECT_EQ(Put("PaletteFile", com::Variant::FromString(path)), base::S_OK);
    EXPECT_FALSE(control->Engine().HasCustomTable());
    // Progress, then the apply error, then loaded.
    std::vector<int32_t> errors;
    for (const auto& event : host->Recorder().Events())
        if (event.name == "AsyncProgress")
            errors.push_back(event.arguments[2].AsI4());
    EXPECT_THAT(errors, ElementsAre(0, 0x3EA)); // the refusal's code, 0x800403EA, in 16 bits
    EXPECT_EQ(Get("ReadyState").AsI4(), 2);

    // A whole palette file is installed.
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::vector<uint8_t> bytes(1048, 0);
        // Colours begin at byte 24 and take four bytes each with red first, so 24 + 256 * 4 gives
        // the 1048 bytes. Entry 50 has its red at byte 224.
        for (size_t entry = 0; entry < 256; ++entry)
            bytes[24 + entry * 4] = 99; // red
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    EXPECT_EQ(Put("PaletteFile", com::Variant::FromString(path)), base::S_OK);
    ASSERT_TRUE(control->Engine().HasCustomTable());
    EXPECT_EQ(control->Engine().CustomTable()[50].rgbRed, 99);
    std::remove(path.c_str());
}

TEST_F(ControlTest, ClearForgetsChildrenAndEnabledDisablesTheWindow) {
    auto child = TalkChild::Create(kRed);
    ASSERT_EQ(child->SendAttach(backdrop.Get(), {0, 0, 10, 10}, 0), base::S_OK);
    ASSERT_EQ(Call("Clear"), base::S_OK);
    // Clear drops the registrations without waiting for the children to detach, and the engine is
    // no longer ready afterwards.
    EXPECT_TRUE(control->Engine().Children().empty());
    EXPECT_FALSE(control->Engine().Ready());
    ASSERT_EQ(Put("Enabled", com::Variant::FromBool(false)), base::S_OK);
    EXPECT_FALSE(user::IsWindowEnabled(hosted->Window()));
    // -514 is the standard dispatch id of Enabled, so the container is told which property
    // changed.
    EXPECT_THAT(host->Recorder().NoticeIds("Backdrop", container::NoticeKind::Changed),
                ::testing::Contains(-514));
    EXPECT_EQ(Get("hWnd").AsI4(), static_cast<int32_t>(hosted->Window()));
}

TEST_F(ControlTest, LeavingTheContainerLetsTheChildrenGo) {
    auto child = TalkChild::Create(kRed);
    ASSERT_EQ(child->SendAttach(backdrop.Get(), {0, 0, 10, 10}, 0), base::S_OK);
    // The hover makes this child the hovered one, a state kept outside the control that leaving
    // the container must also reset.
    ASSERT_EQ(child->SendHoverBegin(backdrop.Get(), 0, 0, 5, 5), base::S_OK);
    // With the earlier calls dropped, entry 0 below is the first thing the child hears during the
    // removal.
    child->ClearCalls();
    ASSERT_TRUE(host->Remove("Backdrop"));
    // The engine can still be read after the removal because the fixture's own reference keeps the
    // control alive.
    EXPECT_TRUE(control->Engine().Children().empty());
    EXPECT_EQ(controls::HoveredChild(), nullptr);
    ASSERT_FALSE(child->Calls().empty());
    // The child is first told to set surface 0, so it does not go on drawing on a surface of a
    // backdrop that has left.
    EXPECT_EQ(child->Calls()[0].request, controls::TalkSetSurface);
    EXPECT_EQ(child->Calls()[0].data, 0u);
    // AddRef followed by Release leaves the count as it was and returns it.
    child->AddRef();
    EXPECT_EQ(child->Release(), 1u); // only the test holds it now
}

} // namespace
} // namespace backdrop_test

namespace backdrop_test {
namespace {

// A site that offers the simple-frame filter: it swallows WM_FINDBACKDROP and counts the rest.
class FilterSite final : public com::Object<com::IOleClientSite, com::ISimpleFrameSite> {
public:
    // The out pointer is cleared even though the call fails, as COM callers expect.
    base::HRESULT GetContainer(com::IOleContainer** container) override {
        if (container)
            *container = nullptr;
        return base::E_NOTIMPL;
    }
    base::HRESULT ShowObject() override { return base::S_OK; }
    base::HRESULT OnShowWindow(bool) override { return base::S_OK; }
    base::HRESULT SaveObject() override { return base::E_NOTIMPL; }
    base::HRESULT RequestNewObjectLayout() override { return base::E_NOTIMPL; }
    // Runs before the window handles a message. S_FALSE stops the message there and makes the
    // stored result the answer of SendMessage; S_OK lets it through. The cookie is handed back to
    // PostMessageFilter.
    base::HRESULT PreMessageFilter(com::WindowHandle, uint32_t message, uintptr_t, intptr_t, intptr_t* result,
                                   uint32_t* cookie) override {
        ++before;
        *cookie = 42;
        if (message == controls::WM_FINDBACKDROP) {
            *result = 7;
            return base::S_FALSE;
        }
        return base::S_OK;
    }
    base::HRESULT PostMessageFilter(com::WindowHandle, uint32_t, uintptr_t, intptr_t, intptr_t*,
                                    uint32_t cookie) override {
        // Counts only calls that bring back the cookie set before the message, so a lost cookie
        // shows up as a missing count.
        if (cookie == 42)
            ++after;
        return base::S_OK;
    }
    int before = 0;
    int after = 0;
};

TEST_F(ControlTest, TheSitesSimpleFrameFilterSeesEveryMessage) {
    // The window carries a pointer to its control under this property name.
    EXPECT_EQ(user::GetProp(hosted->Window(), "ABC"), reinterpret_cast<uintptr_t>(control.Get()));
    auto site = com::MakeObject<FilterSite>();
    ASSERT_EQ(control->SetClientSite(site.Get()), base::S_OK);
    controls::IBackTalk* answer = nullptr;
    // The filter's 7 comes back as the result, and the untouched pointer below shows that the
    // control never handled the request.
    EXPECT_EQ(user::SendMessage(hosted->Window(), controls::WM_FINDBACKDROP, controls::TalkFindBackdrop,
                                reinterpret_cast<user::LPARAM>(&answer)),
              7);
    EXPECT_EQ(answer, nullptr);
    EXPECT_EQ(site->before, 1);
    // A swallowed message gets no call after it, so the two counts differ by one from here on.
    EXPECT_EQ(site->after, 0);
    user::SendMessage(hosted->Window(), user::WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(site->before, 2);
    EXPECT_EQ(site->after, 1);
    // Without a site there is no filter, and the same request now reaches the control, which
    // answers with its own interface.
    ASSERT_EQ(control->SetClientSite(nullptr), base::S_OK);
    user::SendMessage(hosted->Window(), controls::WM_FINDBACKDROP, controls::TalkFindBackdrop,
                      reinterpret_cast<user::LPARAM>(&answer));
    ASSERT_NE(answer, nullptr);
    // The answer comes with a reference that belongs to the asker, who must release it.
    answer->Release();
}

} // namespace
} // namespace backdrop_test
