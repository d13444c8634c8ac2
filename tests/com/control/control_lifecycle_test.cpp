// The control framework from the container's side: siting before loading, activation into a
// child window, range checks by mode, notifications, object rectangles and extents,
// persistence, ambient properties, object enumeration and the properties verb.
#include "platform/com/control/property_frame.h"
#include "platform/com/error_object.h"
#include "platform/com/property_bag.h"
#include "platform/com/stream.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "tests/com/control/control_test_fixture.h"

namespace com::testing {
namespace {

using container::NoticeKind;
using ::testing::ElementsAre;

// Text that does not parse records a failure but does not stop the test; the caller then gets a
// null pointer and goes on without a bag.
ComPtr<MemoryPropertyBag> BagFromText(const char* text) {
    auto bag = MemoryPropertyBag::FromText(text);
    EXPECT_TRUE(bag);
    return bag ? *bag : ComPtr<MemoryPropertyBag>();
}

TEST_F(ControlTest, SitedBeforeLoadThenActivatedAsAChildWindowAtItsRectangle) {
    // Loading and activation both happen inside AddSample, so the mode has to be chosen before
    // that call.
    host->SetUserMode(false);
    auto bag = BagFromText("Caption = String \"Hello\"\nLevel = I2 7\n");
    auto* hosted = AddSample(Rect{20, 30, 120, 80}, {.bag = bag.Get()});
    ASSERT_NE(hosted, nullptr);
    EXPECT_EQ(hosted->LoadResult(), base::S_OK);

    // The site came first, so the load's put already knew the design mode; the window was
    // created with the rectangle in place.
    EXPECT_THAT(sample->Log(), ElementsAre("site", "put Level (design)", "rects (0,0,0,0) -> (20,30,120,80)",
                                           "create (20,30,120,80)"));
    EXPECT_EQ(GetProperty(Dispatch(), "Caption")->AsString(), "Hello");
    EXPECT_EQ(GetProperty(Dispatch(), "Level")->AsI2(), 7);

    user::HWND window = hosted->Window();
    ASSERT_NE(window, 0u);
    EXPECT_EQ(user::GetParent(window), host->Window());
    EXPECT_EQ(user::GetClassName(window), kSampleWindowClass);
    EXPECT_TRUE(user::IsWindowVisible(window));
    // WindowPlace converts from the screen to the container's client area, so the result compares
    // directly with the rectangle given to AddSample.
    EXPECT_EQ(WindowPlace(window), (Rect{20, 30, 120, 80}));
    EXPECT_EQ(GetProperty(Dispatch(), "Window")->AsI4(), static_cast<int32_t>(window));
    EXPECT_THAT(host->Recorder().SiteCallNames("sample"), ElementsAre("OnInPlaceActivate"));

    // Paint messages reach the control's drawing.
    int draws = sample->DrawCount();
    // UpdateWindow paints before it returns, so the count can be compared at once, without
    // dispatching messages.
    user::InvalidateRect(window, nullptr, true);
    user::UpdateWindow(window);
    EXPECT_EQ(sample->DrawCount(), draws + 1);

    // Leaving: the window goes, the site hears of the deactivation, the control loses its site.
    EXPECT_TRUE(host->Remove("sample"));
    EXPECT_FALSE(user::IsWindow(window));
    // The fixture still holds its own reference to the sample, so the log can be read after the
    // container has let the control go.
    EXPECT_EQ(sample->Log().back(), "site removed");
    EXPECT_THAT(host->Recorder().SiteCallNames("sample"),
                ElementsAre("OnInPlaceActivate", "OnInPlaceDeactivate"));
}

// The rows run in order against one control, so an expected value can come from an earlier row.
// Level becomes 10 in the first row and stays 10 through three refused puts until the design-mode
// put of 3. Step stays at 1 until the last row stores 5.
TEST_F(ControlTest, RangeChecksCountInRunModeOnlyUnlessTheyHoldInBoth) {
    ASSERT_NE(AddSample(Rect{0, 0, 50, 50}), nullptr);
    struct Case {
        const char* name;
        bool userMode;
        const char* property;
        int16_t value;
        bool fails;
        int16_t expected;
    };
    const Case cases[] = {
        {"run mode, in range", true, "Level", 10, false, 10},
        {"run mode, above", true, "Level", 11, true, 10},
        {"run mode, below", true, "Level", -1, true, 10},
        {"design mode, out of range: success, value kept", false, "Level", 11, false, 10},
        {"design mode, in range", false, "Level", 3, false, 3},
        {"both modes rule in design mode", false, "Step", 6, true, 1},
        {"both modes rule in run mode", true, "Step", 0, true, 1},
        {"both modes rule, in range", true, "Step", 5, false, 5},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The mode is set anew for each row, and any error object left by an earlier row is taken
        // off the thread, so the checks below see only what this put reported.
        host->SetUserMode(row.userMode);
        (void)GetErrorInfo();
        auto put = PutProperty(Dispatch(), row.property, Variant::FromI2(row.value));
        if (row.fails) {
            ASSERT_FALSE(put);
            EXPECT_EQ(put.Error(), base::InterfaceError(kSampleErrorOutOfRange));
            auto error = GetErrorInfo();
            ASSERT_TRUE(error);
            EXPECT_EQ(error->Description(), "Invalid property value");
            EXPECT_EQ(error->Source(), "SampleControl.SampleControl.1");
            EXPECT_EQ(error->HelpContext(), static_cast<uint32_t>(kSampleErrorOutOfRange));
        } else {
            EXPECT_TRUE(put);
        }
        // Read back after failures as well: a refused put must leave the earlier value in place,
        // whether it was reported as an error or as success.
        EXPECT_EQ(GetProperty(Dispatch(), row.property)->AsI2(), row.expected);
    }
}

// Level stands between two good values in the bag. Its put of 12 fails in run mode and gives the
// load its result, yet Step, which comes after it, is still read. Level keeps its initial 0, and
// the control is hosted all the same.
TEST_F(ControlTest, RunModeLoadReportsAnOutOfRangeValueAndLoadsTheRest) {
    auto bag = BagFromText("Caption = String \"Next\"\nLevel = I2 12\nStep = I2 4\n");
    auto* hosted = AddSample(Rect{0, 0, 50, 50}, {.bag = bag.Get()});
    ASSERT_NE(hosted, nullptr);
    EXPECT_EQ(hosted->LoadResult(), base::InterfaceError(kSampleErrorOutOfRange));
    EXPECT_EQ(GetProperty(Dispatch(), "Caption")->AsString(), "Next");
    EXPECT_EQ(GetProperty(Dispatch(), "Level")->AsI2(), 0);
    EXPECT_EQ(GetProperty(Dispatch(), "Step")->AsI2(), 4);
}

TEST_F(ControlTest, PutsAskBeforeTheyChangeAndReportTheChange) {
    auto* hosted = AddSample(Rect{0, 0, 50, 50});
    ASSERT_NE(hosted, nullptr);
    auto persist = hosted->As<IPersistStreamInit>();
    // Hosting alone must not count as a change; otherwise the dirty check after the put below
    // would prove nothing.
    EXPECT_EQ(persist->IsDirty(), base::S_FALSE);
    host->Recorder().Clear();

    ASSERT_TRUE(PutProperty(Dispatch(), "Caption", Variant::FromString("One")));
    EXPECT_THAT(host->Recorder().NoticeIds("sample", NoticeKind::RequestEdit), ElementsAre(kDispIdCaption));
    EXPECT_THAT(host->Recorder().NoticeIds("sample", NoticeKind::Changed), ElementsAre(kDispIdCaption));
    EXPECT_EQ(persist->IsDirty(), base::S_OK);

    // A refused edit answers S_FALSE, keeps the value and reports no change.
    host->Recorder().Clear();
    hosted->SetRefuseEdits(true);
    // Invoke is called directly here because S_FALSE is a success code, and only the raw result
    // tells a refused edit from a completed one.
    Variant value = Variant::FromString("Two");
    EXPECT_EQ(Dispatch().Invoke(kDispIdCaption, InvokeKind::PropertyPut, std::span<Variant>(&value, 1),
                                nullptr, nullptr, nullptr),
              base::S_FALSE);
    EXPECT_EQ(GetProperty(Dispatch(), "Caption")->AsString(), "One");
    EXPECT_THAT(host->Recorder().NoticeIds("sample", NoticeKind::RequestEdit), ElementsAre(kDispIdCaption));
    EXPECT_TRUE(host->Recorder().NoticeIds("sample", NoticeKind::Changed).empty());
}

// One control goes through the verbs in turn, so each step starts from the state the last one
// left. The recorder is cleared after hosting, which keeps the first in-place activation out of
// the list checked at the end.
TEST_F(ControlTest, VerbsActivateTheUserInterfaceHideAndClose) {
    auto* hosted = AddSample(Rect{0, 0, 50, 50});
    ASSERT_NE(hosted, nullptr);
    auto object = hosted->As<IOleObject>();
    ComPtr<IOleClientSite> site;
    ASSERT_EQ(object->GetClientSite(reinterpret_cast<IOleClientSite**>(site.ReleaseAndGetAddress())),
              base::S_OK);
    user::HWND window = hosted->Window();
    host->Recorder().Clear();

    ASSERT_EQ(object->DoVerb(kVerbUiActivate, site.Get(), host->Window(), sample->PositionRect()),
              base::S_OK);
    EXPECT_EQ(user::GetFocus(), window);
    EXPECT_TRUE(sample->UiActive());
    ASSERT_EQ(object->DoVerb(kVerbHide, site.Get(), host->Window(), sample->PositionRect()), base::S_OK);
    EXPECT_FALSE(user::IsWindowVisible(window));
    // Hiding also ends the user-interface activation, which is why the site hears OnUIDeactivate
    // before any later call.
    EXPECT_FALSE(sample->UiActive());
    ASSERT_EQ(object->DoVerb(kVerbShow, site.Get(), host->Window(), sample->PositionRect()), base::S_OK);
    EXPECT_TRUE(user::IsWindowVisible(window));
    EXPECT_EQ(hosted->Window(), window); // the same window, shown again

    // Closing a changed control asks the site to save it, after the window went.
    ASSERT_TRUE(PutProperty(Dispatch(), "Caption", Variant::FromString("Changed")));
    ASSERT_EQ(object->Close(CloseOption::SaveIfDirty), base::S_OK);
    EXPECT_FALSE(user::IsWindow(window));
    // The calls pair with the steps above: activating and hiding give the first two, showing gives
    // ShowObject, and closing gives the last two. SaveObject comes only because the Caption put
    // made the control dirty.
    EXPECT_THAT(
        host->Recorder().SiteCallNames("sample"),
        ElementsAre("OnUIActivate", "OnUIDeactivate", "ShowObject", "OnInPlaceDeactivate", "SaveObject"));
}

// Positions are pixels in the container, extents are HIMETRIC units, 2540 to the inch. At 96 dots
// per inch 100 pixels are 100 * 2540 / 96 = 2645.8, rounded to 2646, and 50 pixels come to 1323.
TEST_F(ControlTest, ObjectRectanglesMoveTheWindowAndExtentsFollowInHimetric) {
    auto* hosted = AddSample(Rect{10, 10, 60, 60});
    ASSERT_NE(hosted, nullptr);
    auto inPlace = hosted->As<IOleInPlaceObject>();
    auto object = hosted->As<IOleObject>();
    user::HWND window = hosted->Window();

    ASSERT_EQ(inPlace->SetObjectRects(Rect{30, 40, 130, 90}, Rect{30, 40, 130, 90}), base::S_OK);
    EXPECT_EQ(WindowPlace(window), (Rect{30, 40, 130, 90}));
    SizeHimetric extent;
    ASSERT_EQ(object->GetExtent(kAspectContent, &extent), base::S_OK);
    EXPECT_EQ(extent, (SizeHimetric{2646, 1323})); // 100 by 50 pixels at 96 dots per inch
    EXPECT_EQ(sample->Log().back(), "rects (10,10,60,60) -> (30,40,130,90)");
    // The same rectangle again changes nothing.
    size_t logged = sample->Log().size();
    // Only the clip rectangle differs from the call before. The position is the same, so
    // OnObjectRectsChanged is not called and the log does not grow.
    ASSERT_EQ(inPlace->SetObjectRects(Rect{30, 40, 130, 90}, Rect{0, 0, 400, 300}), base::S_OK);
    EXPECT_EQ(sample->Log().size(), logged);

    // The container's new extent goes back to the site as a position rectangle, left and top kept.
    host->Recorder().Clear();
    // 2540 by 1270 HIMETRIC is 96 by 48 pixels, so with the corner at (30,40) the right edge
    // becomes 126 and the bottom 88. The window has already moved when the call returns, because
    // the site answers by setting the new rectangle.
    ASSERT_EQ(object->SetExtent(kAspectContent, SizeHimetric{2540, 1270}), base::S_OK);
    ASSERT_EQ(host->Recorder().SiteCalls().size(), 1u);
    EXPECT_EQ(host->Recorder().SiteCalls()[0].call, "OnPosRectChange");
    EXPECT_EQ(host->Recorder().SiteCalls()[0].rect, (Rect{30, 40, 126, 88}));
    EXPECT_EQ(WindowPlace(window), (Rect{30, 40, 126, 88}));
    // Only the content aspect has an extent that can be set; another aspect gets its own error
    // code, and the size stays as it is.
    EXPECT_EQ(object->SetExtent(2, SizeHimetric{10, 10}), DV_E_DVASPECT);

    // The control sizes itself through its site.
    Variant size[] = {Variant::FromI4(64), Variant::FromI4(32)};
    // Width and height are pixels here: 30 + 64 = 94 and 40 + 32 = 72. Back in HIMETRIC the size
    // is 1693.3 by 846.7, rounded to 1693 by 847.
    ASSERT_TRUE(CallMethod(Dispatch(), "Resize", size));
    EXPECT_EQ(host->Recorder().SiteCalls().back().rect, (Rect{30, 40, 94, 72}));
    EXPECT_EQ(WindowPlace(window), (Rect{30, 40, 94, 72}));
    ASSERT_EQ(object->GetExtent(kAspectContent, &extent), base::S_OK);
    EXPECT_EQ(extent, (SizeHimetric{1693, 847}));

    // An auto-sized control refuses any other extent than its own.
    ASSERT_TRUE(PutProperty(Dispatch(), "AutoSize", Variant::FromBool(true)));
    // Turning AutoSize on made the present extent, 1693 by 847, the natural one. A different
    // extent fails and leaves the window alone, while the same extent is accepted.
    EXPECT_EQ(object->SetExtent(kAspectContent, SizeHimetric{2540, 2540}), base::E_FAIL);
    EXPECT_EQ(object->SetExtent(kAspectContent, SizeHimetric{1693, 847}), base::S_OK);
    EXPECT_EQ(WindowPlace(window), (Rect{30, 40, 94, 72}));

    // Moving the window itself moves the position rectangle with it (size kept).
    user::MoveWindow(window, 5, 6, 64, 32, true);
    // The move message reaches OnMove, which has the framework take over the window's place: 5 +
    // 64 = 69 and 6 + 32 = 38.
    EXPECT_EQ(sample->PositionRect(), (Rect{5, 6, 69, 38}));
}

// The stream holds no names, only a two-byte type and a value for each entry, low byte first, in
// the order of kSamplePersisted. A string is a four-byte length and its characters without a
// terminator. A changed order or type in that table therefore changes these 20 bytes.
TEST_F(ControlTest, StreamAndBagPersistenceFollowTheMap) {
    ASSERT_NE(AddSample(Rect{0, 0, 50, 50}), nullptr);
    ASSERT_TRUE(PutProperty(Dispatch(), "Caption", Variant::FromString("Hi")));
    ASSERT_TRUE(PutProperty(Dispatch(), "Level", Variant::FromI2(3)));
    auto persist = host->Find("sample")->As<IPersistStreamInit>();
    auto stream = CreateMemoryStream();
    // The second argument asks Save to clear the dirty state, which the IsDirty check below relies
    // on after two puts.
    ASSERT_EQ(persist->Save(stream.Get(), true), base::S_OK);
    const std::vector<uint8_t> expected = {
        0x0B, 0x00, 0xFF, 0xFF,                         // Enabled: Bool -1
        0x08, 0x00, 0x02, 0x00, 0x00, 0x00, 0x48, 0x69, // Caption: "Hi"
        0x02, 0x00, 0x03, 0x00,                         // Level: I2 3
        0x02, 0x00, 0x01, 0x00,                         // Step: I2 1
    };
    EXPECT_EQ(*StreamBytes(*stream), expected);
    EXPECT_EQ(persist->IsDirty(), base::S_FALSE);
    uint64_t sizeMax = 0;
    ASSERT_EQ(persist->GetSizeMax(&sizeMax), base::S_OK);
    EXPECT_EQ(sizeMax, expected.size());

    // A fresh control loads the same state from the stream.
    auto copy = SampleControl::Create();
    auto loaded = CreateMemoryStream(expected);
    // The control is hosted under another name beside the first one, so both exist at once and the
    // loaded values cannot come from the original.
    auto* hosted = *host->Add("copy", copy->Unknown(), Rect{60, 0, 110, 50}, {.stream = loaded.Get()});
    EXPECT_EQ(hosted->LoadResult(), base::S_OK);
    EXPECT_EQ(GetProperty(*hosted->Dispatch(), "Caption")->AsString(), "Hi");
    EXPECT_EQ(GetProperty(*hosted->Dispatch(), "Level")->AsI2(), 3);

    // A truncated stream fails the load.
    std::vector<uint8_t> cut(expected.begin(), expected.begin() + 10);
    auto short_ = CreateMemoryStream(cut);
    EXPECT_EQ(copy->Load(short_.Get()), base::STG_E_READFAULT);

    // The bag holds the map's names in its order.
    auto bag = MakeObject<MemoryPropertyBag>();
    // This saves the copy after its failed load. Caption and Level still have the values of the
    // first load, since the cut stream ended before it could replace either.
    ASSERT_EQ(hosted->As<IPersistPropertyBag>()->Save(bag.Get(), true, true), base::S_OK);
    EXPECT_EQ(bag->ToText(), "Enabled = Bool True\nCaption = String \"Hi\"\nLevel = I2 3\nStep = I2 1\n");
}

TEST_F(ControlTest, AmbientPropertiesAreReadThroughTheSite) {
    auto* hosted = AddSample(Rect{0, 0, 50, 50});
    ASSERT_NE(hosted, nullptr);
    EXPECT_TRUE(sample->UserMode());
    // The name given to the container's Add is what the site offers as the ambient display name.
    EXPECT_EQ(sample->AmbientDisplayName(), "sample");
    host->SetUserMode(false);
    EXPECT_FALSE(sample->UserMode());

    host->Recorder().Clear();
    hosted->SetDisplayName("kimNext");
    EXPECT_EQ(sample->AmbientDisplayName(), "kimNext");
    // The new name changes only what the site answers. The recorder still files the notice under
    // "sample", the name the control was added with.
    EXPECT_THAT(host->Recorder().NoticeIds("sample", NoticeKind::Changed),
                ElementsAre(kDispIdAmbientDisplayName));
    // The change asks for a redraw.
    user::RECT update;
    EXPECT_TRUE(user::GetUpdateRect(hosted->Window(), &update, false));

    // Without a site the control is in run mode and has no display name.
    auto alone = SampleControl::Create();
    EXPECT_TRUE(alone->UserMode());
    EXPECT_EQ(alone->AmbientDisplayName(), "");
}

// Objects come back in the order they were added, and both count as embeddings, so asking for
// links finds nothing.
TEST_F(ControlTest, TheContainerEnumeratesEverythingItHosts) {
    auto second = SampleControl::Create();
    ASSERT_NE(AddSample(Rect{0, 0, 50, 50}), nullptr);
    ASSERT_TRUE(host->Add("second", second->Unknown(), Rect{60, 0, 110, 50}));
    ComPtr<IOleClientSite> site;
    ASSERT_EQ(sample->GetClientSite(reinterpret_cast<IOleClientSite**>(site.ReleaseAndGetAddress())),
              base::S_OK);

    auto found = ContainerObjects(site.Get(), kContainerEmbeddings, IOleObject::kIid);
    ASSERT_EQ(found.size(), 2u);
    // The control inherits IUnknown along several paths, so the cast goes through IOleObject to
    // name one of them. That path yields the pointer the control gives out as its identity, and so
    // the comparison holds.
    EXPECT_EQ(found[0].Get(), static_cast<IUnknown*>(static_cast<IOleObject*>(sample.Get())));
    EXPECT_EQ(found[1].Get(), static_cast<IUnknown*>(static_cast<IOleObject*>(second.Get())));
    EXPECT_TRUE(ContainerObjects(site.Get(), kContainerLinks, IOleObject::kIid).empty());
    host->Remove("second");
    EXPECT_EQ(ContainerObjects(site.Get(), kContainerEmbeddings, IUnknown::kIid).size(), 1u);
}

// The presenter replaces the real frame and stores each request. Three of the five verbs below
// reach it: the properties verb, verb 1, and the primary verb once design mode is on. The primary
// verb in run mode succeeds without a request, and verb 7 is unknown.
TEST_F(ControlTest, ThePropertiesVerbShowsThePageList) {
    auto* hosted = AddSample(Rect{0, 0, 50, 50});
    ASSERT_NE(hosted, nullptr);
    std::vector<PropertyFrameRequest> shown;
    // The presenter writes to a local vector by reference, so the previous one has to be put back
    // before this test returns.
    auto previous = SetPropertyFramePresenter([&shown](const PropertyFrameRequest& request) {
        shown.push_back(request);
        return base::S_OK;
    });
    auto object = hosted->As<IOleObject>();
    ComPtr<IOleClientSite> site;
    ASSERT_EQ(object->GetClientSite(reinterpret_cast<IOleClientSite**>(site.ReleaseAndGetAddress())),
              base::S_OK);

    EXPECT_EQ(object->DoVerb(kVerbProperties, site.Get(), host->Window(), sample->PositionRect()),
              base::S_OK);
    EXPECT_EQ(object->DoVerb(1, site.Get(), host->Window(), sample->PositionRect()), base::S_OK);
    // The primary verb opens the pages in design mode only.
    EXPECT_EQ(object->DoVerb(kVerbPrimary, site.Get(), host->Window(), sample->PositionRect()), base::S_OK);
    host->SetUserMode(false);
    EXPECT_EQ(object->DoVerb(kVerbPrimary, site.Get(), host->Window(), sample->PositionRect()), base::S_OK);
    EXPECT_EQ(object->DoVerb(7, site.Get(), host->Window(), sample->PositionRect()), OLEOBJ_S_INVALIDVERB);
    ASSERT_EQ(shown.size(), 3u);
    for (const PropertyFrameRequest& request : shown) {
        EXPECT_EQ(request.caption, "SampleControl");
        EXPECT_EQ(request.owner, host->Window());
        EXPECT_THAT(request.pages, ElementsAre(kSamplePageClsid, kStockColorPageClsid));
        ASSERT_EQ(request.objects.size(), 1u);
        // The object in the request may be held through another interface, so both sides are
        // compared as IOleObject.
        EXPECT_EQ(QueryAs<IOleObject>(request.objects[0].Get()).Get(), object.Get());
    }
    std::vector<Clsid> pages;
    ASSERT_EQ(hosted->As<ISpecifyPropertyPages>()->GetPages(&pages), base::S_OK);
    EXPECT_THAT(pages, ElementsAre(kSamplePageClsid, kStockColorPageClsid));

    // Without a presenter of its own the runtime's frame shows the pages (the frame's own tests).
    SetPropertyFramePresenter(previous);
}

// The identity checks go out through one interface and come back by asking for IUnknown. COM
// requires the same pointer each time, because callers compare these pointers to tell whether two
// interfaces belong to one object.
TEST_F(ControlTest, AnswersTheFrameworkInterfacesAndItsClass) {
    IUnknown* unknown = sample->Unknown();
    EXPECT_TRUE(QueryAs<IOleInPlaceObject>(unknown));
    EXPECT_TRUE(QueryAs<IOleWindow>(unknown));
    EXPECT_TRUE(QueryAs<IOleControl>(unknown));
    EXPECT_TRUE(QueryAs<IPersistPropertyBag>(unknown));
    EXPECT_TRUE(QueryAs<IConnectionPointContainer>(unknown));
    EXPECT_TRUE(QueryAs<IDispatch>(unknown));
    EXPECT_FALSE(QueryAs<IPersistStream>(unknown)); // the class does not ask for it
    // Every interface leads back to the one identity.
    EXPECT_EQ(QueryAs<IUnknown>(QueryAs<IOleObject>(unknown).Get()).Get(), unknown);
    EXPECT_EQ(QueryAs<IUnknown>(QueryAs<IPersist>(unknown).Get()).Get(), unknown);

    Clsid clsid;
    ASSERT_EQ(QueryAs<IPersist>(unknown)->GetClassID(&clsid), base::S_OK);
    EXPECT_EQ(clsid, kSampleClsid);
    uint32_t misc = 0;
    ASSERT_EQ(QueryAs<IOleObject>(unknown)->GetMiscStatus(kAspectContent, &misc), base::S_OK);
    // This is the combination of the five flags given in SampleControl::ClassDescription, so a
    // flag added or dropped there must be matched here.
    EXPECT_EQ(misc, 0x20191u);
    auto errors = QueryAs<ISupportErrorInfo>(unknown);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(ISampleControl::kIid), base::S_OK);
    // Error objects are promised for the control's own interface only. For a framework interface
    // the answer is S_FALSE, so callers rely on the plain result code there.
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IOleObject::kIid), base::S_FALSE);
}

} // namespace
} // namespace com::testing
