// The image control's member table (its dispatch interface and its type information at once),
// its event table, its class description and its registration script.

#include "controls/image_control/image_control.h"

#include "controls/child_frame/frame_members.h"
#include "controls/drawing/ole_colour.h"
#include "platform/com/class_ids.h"

#include <new>

namespace controls {
namespace {

using com::Bind;
using com::VariantType;

constexpr com::ArgumentInfo kIndex{"Index", VariantType::I4};

// The index is written into the member's argument store by hand, and the count is set with it so
// that the stored argument is part of the description. HotSpotField later reads it as argument 0.
constexpr com::MemberInfo IndexedGet(std::string_view name, com::DispId dispid, com::Invoker invoke) {
    com::MemberInfo member = com::PropertyGet(name, dispid, VariantType::I4, invoke);
    member.argumentStore[0] = kIndex;
    member.argumentCount = 1;
    return member;
}

// The index comes first and the value last, the order COM uses for indexed properties: for
// HotSpotLeft(2) = 10 the index 2 belongs to slot 0 and the value 10 to slot 1. Slot 0 is
// overwritten whatever PropertyPut stored there.
constexpr com::MemberInfo IndexedPut(std::string_view name, com::DispId dispid, com::Invoker invoke) {
    com::MemberInfo member = com::PropertyPut(name, dispid, VariantType::I4, invoke);
    member.argumentStore[0] = kIndex;
    member.argumentStore[1] = com::ArgumentInfo{"value", VariantType::I4};
    member.argumentCount = 2;
    return member;
}

// The types match the Variants FireOwnActions builds: button and shift as I2, the coordinates as
// I4.
constexpr com::ArgumentInfo kButton{"Button", VariantType::I2};
constexpr com::ArgumentInfo kShift{"Shift", VariantType::I2};
constexpr com::ArgumentInfo kX{"x", VariantType::I4};
constexpr com::ArgumentInfo kY{"y", VariantType::I4};
constexpr com::ArgumentInfo kRegion{"RegionIndex", VariantType::I2};

// Describes the events for type information; nothing is fired from here. The argument order of a
// region event has to agree with the array built in FireOwnActions: RegionDown lists region,
// button, shift, x and y, while RegionClick lists the region alone. The dispids are the constants
// used when firing, which is what links a fired event to its row.
constexpr com::MemberInfo kEvents[] = {
    com::Event("Click", kImageEventClick, {}),
    com::Event("DblClick", kImageEventDblClick, {}),
    com::Event("MouseDown", kImageEventMouseDown, {kButton, kShift, kX, kY}),
    com::Event("MouseMove", kImageEventMouseMove, {kButton, kShift, kX, kY}),
    com::Event("MouseUp", kImageEventMouseUp, {kButton, kShift, kX, kY}),
    com::Event("ReadyStateChange", kImageEventReadyStateChange, {}),
    com::Event("MouseEnter", kImageEventMouseEnter, {}),
    com::Event("MouseLeave", kImageEventMouseLeave, {}),
    com::Event("RegionClick", kImageEventRegionClick, {kRegion}),
    com::Event("RegionDblClick", kImageEventRegionDblClick, {kRegion}),
    com::Event("RegionEnter", kImageEventRegionEnter, {kRegion}),
    com::Event("RegionLeave", kImageEventRegionLeave, {kRegion}),
    com::Event("RegionDown", kImageEventRegionDown, {kRegion, kButton, kShift, kX, kY}),
    com::Event("RegionMove", kImageEventRegionMove, {kRegion, kButton, kShift, kX, kY}),
    com::Event("RegionUp", kImageEventRegionUp, {kRegion, kButton, kShift, kX, kY}),
    com::Event("AsyncProgress", kImageEventAsyncProgress,
               {{"Done", VariantType::Bool},
                {"Total", VariantType::I4},
                {"Error", VariantType::I4},
                {"Frame", VariantType::I2}}),
};

constexpr com::InterfaceInfo kEventsInterface{com::kIidKavroImageEvents, "IKavroImageEvents",
                                              com::InterfaceKind::Events, kEvents,
                                              "Event interface for KavroImage Control"};
} // namespace

// The table is built inside a member function so that the descriptors can name private fields such
// as m_clickStyle. Descriptors and table are static constexpr, so the returned reference stays
// good for the whole run and each call gives the same object. A Field descriptor pairs the stored
// value with an optional OnChange hook, which passes the value on to the face.
const com::InterfaceInfo& KavroImage::DispatchTable() {
    using K = KavroImage;
    // The field keeps the colour in the form the client gave, and only the face gets the
    // translated one. An OLE colour may be a system colour index, for instance 0x80000005, which
    // is not an RGB value to compare pixels with.
    static constexpr auto kTransparentColor =
        com::Field(&K::m_transparentColor)
            .OnChange([](K& self) {
                // The key is set before the backdrop is told, so the repaint already uses it.
                self.m_face.SetKeyColor(TranslateOleColour(self.m_transparentColor));
                self.NotifyBackdrop(TalkRepaint);
            })
            .Effects(com::kPutNotifiesChanged);
    static constexpr auto kClickStyle =
        com::Field(&K::m_clickStyle).OnChange([](K& self) { self.m_face.SetClickStyle(self.m_clickStyle); });
    static constexpr auto kBackStyle = com::Field(&K::m_backStyle)
                                           .OnChange([](K& self) {
                                               // As with the key colour, the face has the new style
                                               // before the repaint is requested.
                                               self.m_face.SetBackStyle(self.m_backStyle);
                                               self.NotifyBackdrop(TalkRepaint);
                                           })
                                           .Effects(com::kPutNotifiesChanged);
    // An automation Boolean carries True as -1, so the test is for any non-zero value and not for
    // 1.
    static constexpr auto kHiLite =
        com::Field(&K::m_hiLite).OnChange([](K& self) { self.m_face.SetHiLite(self.m_hiLite != 0); });
    static constexpr auto kHiLiteColor =
        com::Field(&K::m_hiLiteColor)
            .OnChange([](K& self) { self.m_face.SetHiLiteColor(TranslateOleColour(self.m_hiLiteColor)); })
            .Effects(com::kPutNotifiesChanged);
    // Stored as given; the face bounds the pen it draws with.
    static constexpr auto kHiLiteWidth = com::Field(&K::m_hiLiteWidth).OnChange([](K& self) {
        self.m_face.SetHiLiteWidth(self.m_hiLiteWidth);
    });
    // The count is kept here as the property value and also given to the face. HotSpotField checks
    // an index against both this count and the face's table, because Clear can empty the table
    // without changing the count.
    static constexpr auto kNumHotSpots = com::Field(&K::m_numHotSpots).OnChange([](K& self) {
        self.m_face.SetHotSpotCount(self.m_numHotSpots);
    });
    // There is no hook and no range check: LoaderThumbnail interprets the field when it is asked.
    // With 7 stored, the field stays 7 while the loader gets None.
    static constexpr auto kThumbnail = com::Field(&K::m_thumbnail);

    // The get and the put of one property share a name and a dispid, so the kind of call tells
    // them apart. Window, ReadyState, FrameWidth and FrameHeight have a get entry alone and are
    // read-only. Saved properties appear in kPersisted under the same names and dispids, so a
    // change here has to be made there too.
    static constexpr auto kMembers = com::MemberTable(
        com::Property<K, &K::GetEnabled, &K::PutEnabled>("Enabled", kImageEnabled, VariantType::Bool),
        com::PropertyGet("Window", kImageWindow, VariantType::I4, Bind<K, &K::GetWindowHandle>()),
        com::PlainGet<K>("ReadyState", kImageReadyState, VariantType::I4, FramedChild::kReadyState),
        com::PlainProperty<K>("ZLevel", kImageZLevel, VariantType::I4, ChildFrame::kZLevel),
        com::Property<K, &K::GetFrameFile, &K::PutFrameFile>("FrameFile", kImageFrameFile,
                                                             VariantType::String),
        com::Property<K, &K::GetCurrentFrame, &K::PutCurrentFrame>("CurrentFrame", kImageCurrentFrame,
                                                                   VariantType::I2),
        com::PlainProperty<K>("AutoStretch", kImageAutoStretch, VariantType::Bool, FramedChild::kAutoStretch),
        com::Property<K, &K::GetMaxFrames, &K::PutMaxFrames>("MaxFrames", kImageMaxFrames, VariantType::I2),
        com::OleColorProperty(com::PlainProperty<K>("TransparentColor", kImageTransparentColor,
                                                    VariantType::I4, kTransparentColor)),
        com::PlainProperty<K>("ClickStyle", kImageClickStyle, VariantType::I4, kClickStyle),
        com::PlainProperty<K>("BackStyle", kImageBackStyle, VariantType::I4, kBackStyle),
        com::PlainProperty<K>("HiLite", kImageHiLite, VariantType::Bool, kHiLite),
        com::OleColorProperty(
            com::PlainProperty<K>("HiLiteColor", kImageHiLiteColor, VariantType::I4, kHiLiteColor)),
        com::PlainProperty<K>("HiLiteWidth", kImageHiLiteWidth, VariantType::I2, kHiLiteWidth),
        com::PlainProperty<K>("NumHotSpots", kImageNumHotSpots, VariantType::I2, kNumHotSpots),
        IndexedGet("HotSpotLeft", kImageHotSpotLeft, Bind<K, &K::GetHotSpotLeft>()),
        IndexedPut("HotSpotLeft", kImageHotSpotLeft, Bind<K, &K::PutHotSpotLeft>()),
        IndexedGet("HotSpotTop", kImageHotSpotTop, Bind<K, &K::GetHotSpotTop>()),
        IndexedPut("HotSpotTop", kImageHotSpotTop, Bind<K, &K::PutHotSpotTop>()),
        IndexedGet("HotSpotWidth", kImageHotSpotWidth, Bind<K, &K::GetHotSpotWidth>()),
        IndexedPut("HotSpotWidth", kImageHotSpotWidth, Bind<K, &K::PutHotSpotWidth>()),
        IndexedGet("HotSpotHeight", kImageHotSpotHeight, Bind<K, &K::GetHotSpotHeight>()),
        IndexedPut("HotSpotHeight", kImageHotSpotHeight, Bind<K, &K::PutHotSpotHeight>()),
        com::Property<K, &K::GetAutoSize, &K::PutAutoSize>("AutoSize", kImageAutoSize, VariantType::Bool),
        com::PlainProperty<K>("Dither", kImageDither, VariantType::Bool, FramedChild::kDither),
        AnimationMembers<K>({.enabled = kImageAnimEnabled,
                             .rate = kImageAnimRate,
                             .loop = kImageAnimLoop,
                             .startFrame = kImageAnimStartFrame,
                             .endFrame = kImageAnimEndFrame}),
        com::Property<K, &K::GetUpdates, &K::PutUpdates>("Updates", kImageUpdates, VariantType::Bool),
        com::PlainProperty<K>("Thumbnail", kImageThumbnail, VariantType::I4, kThumbnail),
        com::PropertyGet("FrameWidth", kImageFrameWidth, VariantType::I4, Bind<K, &K::GetFrameWidth>()),
        com::PropertyGet("FrameHeight", kImageFrameHeight, VariantType::I4, Bind<K, &K::GetFrameHeight>()),
        com::PlainProperty<K>("StretchMode", kImageStretchMode, VariantType::I2, FramedChild::kStretchMode),
        FrameLoadMembers<K>({.clear = kImageClear,
                             .loadFrameHandle = kImageLoadFrameHandle,
                             .loadBlob = kImageLoadBlob,
                             .abort = kImageAbort,
                             .abortFrame = kImageAbortFrame}),
        com::Method("MoveFrame", kImageMoveFrame,
                    {{"Destination", VariantType::I2},
                     {"Left", VariantType::I2},
                     {"Top", VariantType::I2},
                     {"Width", VariantType::I2},
                     {"Height", VariantType::I2}},
                    VariantType::Empty, Bind<K, &K::MoveFrame>()),
        PixelColorMethod<K>(kImagePixelColor),
        com::Method("About", kImageAbout, {}, VariantType::Empty, Bind<K, &K::About>()));

    static constexpr com::InterfaceInfo kInterface{
        com::kIidKavroImage, "IKavroImage", com::InterfaceKind::Dual, kMembers, "IKavroImage Interface"};
    return kInterface;
}

const com::InterfaceInfo& KavroImageInterface() {
    return KavroImage::DispatchTable();
}

// Gives access to a table that the unnamed namespace otherwise keeps inside this file.
const com::InterfaceInfo& KavroImageEventsInterface() {
    return kEventsInterface;
}

// Built on the first call, since DispatchTable() is not a constant expression. ControlClassInfo
// takes this object's address during its own initialisation, so this function must not call back
// into it: two function-local statics that initialise each other would recurse.
const com::CoclassInfo& KavroImageClass() {
    static const com::CoclassInfo kClass{com::kClsidKavroImage,  "KavroImage",
                                         kKavroImageProgId,      kKavroImageVersionIndependentProgId,
                                         kKavroImageDescription, &KavroImage::DispatchTable(),
                                         &kEventsInterface,      true};
    return kClass;
}

// Memory exhaustion becomes E_OUTOFMEMORY in the result; another kind of exception passes through
// to the caller. The constructor keeps a ModuleObject for the given module as long as the control
// lives.
base::Result<com::ComPtr<com::IUnknown>> CreateKavroImage(com::Module& module) {
    try {
        com::ComPtr<KavroImage> control = com::MakeObject<KavroImage>(&module);
        // The returned pointer is built before the local control gives up its own reference at the
        // end of the block.
        return com::ComPtr<com::IUnknown>(control->Unknown());
    } catch (const std::bad_alloc&) {
        return base::Failure{base::E_OUTOFMEMORY};
    }
}

// Fills the registration from the same constants that KavroImageClass and ControlClassInfo use, so
// the registered ids and status agree with what a running control reports.
com::RegistrationScript KavroImageScript() {
    com::ControlRegistration registration;
    registration.clsid = com::kClsidKavroImage.ToString();
    registration.progId = std::string(kKavroImageProgId);
    registration.versionIndependentProgId = std::string(kKavroImageVersionIndependentProgId);
    registration.description = std::string(kKavroImageDescription);
    registration.typeLibrary = com::kLibidKavro200.ToString();
    registration.version = "1.0";
    registration.toolboxBitmap = 3;
    registration.miscStatus = std::to_string(kKavroImageMiscStatus);
    registration.insertable = true;
    // The key 1 is the verb number that ControlClassInfo gives as propertiesVerb. After the menu
    // text come the menu flags and the verb attributes, in the order OLE verb registration uses.
    registration.verbs = {{"1", "&Properties,0,2"}};
    return com::ControlScript(registration);
}

} // namespace controls
