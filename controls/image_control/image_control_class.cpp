// The image control's member table (its dispatch interface and its type information at once),
// its event table, its class description and its registration script.

#include "controls/image_control/image_control.h"

#include "platform/com/class_ids.h"

#include <new>

namespace controls {
namespace {

using com::Bind;
using com::VariantType;

constexpr com::ArgumentInfo kIndex{"Index", VariantType::I4};

constexpr com::MemberInfo IndexedGet(std::string_view name, com::DispId dispid, com::Invoker invoke) {
    com::MemberInfo member = com::PropertyGet(name, dispid, VariantType::I4, invoke);
    member.argumentStore[0] = kIndex;
    member.argumentCount = 1;
    return member;
}

constexpr com::MemberInfo IndexedPut(std::string_view name, com::DispId dispid, com::Invoker invoke) {
    com::MemberInfo member = com::PropertyPut(name, dispid, VariantType::I4, invoke);
    member.argumentStore[0] = kIndex;
    member.argumentStore[1] = com::ArgumentInfo{"value", VariantType::I4};
    member.argumentCount = 2;
    return member;
}

#define KAVRO_IMAGE_PROPERTY(Name, Type, Owner)                                                              \
    com::PropertyGet(#Name, kImage##Name, VariantType::Type, Bind<KavroImage, &Owner::Get##Name>()),         \
        com::PropertyPut(#Name, kImage##Name, VariantType::Type, Bind<KavroImage, &Owner::Put##Name>())

constexpr com::MemberInfo kMembers[] = {
    KAVRO_IMAGE_PROPERTY(Enabled, Bool, ChildFrame),
    com::PropertyGet("Window", kImageWindow, VariantType::I4,
                     Bind<KavroImage, &ChildFrame::GetWindowHandle>()),
    com::PropertyGet("ReadyState", kImageReadyState, VariantType::I4,
                     Bind<KavroImage, &FramedChild::GetReadyState>()),
    KAVRO_IMAGE_PROPERTY(ZLevel, I4, ChildFrame),
    KAVRO_IMAGE_PROPERTY(FrameFile, String, FramedChild),
    KAVRO_IMAGE_PROPERTY(CurrentFrame, I2, FramedChild),
    KAVRO_IMAGE_PROPERTY(AutoStretch, Bool, FramedChild),
    KAVRO_IMAGE_PROPERTY(MaxFrames, I2, KavroImage),
    KAVRO_IMAGE_PROPERTY(TransparentColor, I4, KavroImage),
    KAVRO_IMAGE_PROPERTY(ClickStyle, I4, KavroImage),
    KAVRO_IMAGE_PROPERTY(BackStyle, I4, KavroImage),
    KAVRO_IMAGE_PROPERTY(HiLite, Bool, KavroImage),
    KAVRO_IMAGE_PROPERTY(HiLiteColor, I4, KavroImage),
    KAVRO_IMAGE_PROPERTY(HiLiteWidth, I2, KavroImage),
    KAVRO_IMAGE_PROPERTY(NumHotSpots, I2, KavroImage),
    IndexedGet("HotSpotLeft", kImageHotSpotLeft, Bind<KavroImage, &KavroImage::GetHotSpotLeft>()),
    IndexedPut("HotSpotLeft", kImageHotSpotLeft, Bind<KavroImage, &KavroImage::PutHotSpotLeft>()),
    IndexedGet("HotSpotTop", kImageHotSpotTop, Bind<KavroImage, &KavroImage::GetHotSpotTop>()),
    IndexedPut("HotSpotTop", kImageHotSpotTop, Bind<KavroImage, &KavroImage::PutHotSpotTop>()),
    IndexedGet("HotSpotWidth", kImageHotSpotWidth, Bind<KavroImage, &KavroImage::GetHotSpotWidth>()),
    IndexedPut("HotSpotWidth", kImageHotSpotWidth, Bind<KavroImage, &KavroImage::PutHotSpotWidth>()),
    IndexedGet("HotSpotHeight", kImageHotSpotHeight, Bind<KavroImage, &KavroImage::GetHotSpotHeight>()),
    IndexedPut("HotSpotHeight", kImageHotSpotHeight, Bind<KavroImage, &KavroImage::PutHotSpotHeight>()),
    KAVRO_IMAGE_PROPERTY(AutoSize, Bool, ChildFrame),
    KAVRO_IMAGE_PROPERTY(Dither, Bool, FramedChild),
    KAVRO_IMAGE_PROPERTY(AnimEnabled, Bool, FramedChild),
    KAVRO_IMAGE_PROPERTY(AnimRate, I4, FramedChild),
    KAVRO_IMAGE_PROPERTY(AnimLoop, Bool, FramedChild),
    KAVRO_IMAGE_PROPERTY(AnimStartFrame, I2, FramedChild),
    KAVRO_IMAGE_PROPERTY(AnimEndFrame, I2, FramedChild),
    KAVRO_IMAGE_PROPERTY(Updates, Bool, ChildFrame),
    KAVRO_IMAGE_PROPERTY(Thumbnail, I4, KavroImage),
    com::PropertyGet("FrameWidth", kImageFrameWidth, VariantType::I4,
                     Bind<KavroImage, &KavroImage::GetFrameWidth>()),
    com::PropertyGet("FrameHeight", kImageFrameHeight, VariantType::I4,
                     Bind<KavroImage, &KavroImage::GetFrameHeight>()),
    KAVRO_IMAGE_PROPERTY(StretchMode, I2, FramedChild),
    com::Method("Clear", kImageClear, {}, VariantType::Empty, Bind<KavroImage, &KavroImage::Clear>()),
    com::Method("LoadFrameHandle", kImageLoadFrameHandle, {{"hDibInfo", VariantType::I4}}, VariantType::Empty,
                Bind<KavroImage, &FramedChild::LoadFrameHandle>()),
    com::Method("LoadBlob", kImageLoadBlob,
                {{"pBlobData", VariantType::String, true}, {"BlobSize", VariantType::I4}}, VariantType::Empty,
                Bind<KavroImage, &FramedChild::LoadBlob>()),
    com::Method("Abort", kImageAbort, {}, VariantType::Empty, Bind<KavroImage, &FramedChild::Abort>()),
    com::Method("AbortFrame", kImageAbortFrame, {{"Frame", VariantType::I2}}, VariantType::Empty,
                Bind<KavroImage, &FramedChild::AbortFrame>()),
    com::Method("MoveFrame", kImageMoveFrame,
                {{"Destination", VariantType::I2},
                 {"Left", VariantType::I2},
                 {"Top", VariantType::I2},
                 {"Width", VariantType::I2},
                 {"Height", VariantType::I2}},
                VariantType::Empty, Bind<KavroImage, &KavroImage::MoveFrame>()),
    com::Method("PixelColor", kImagePixelColor,
                {{"x", VariantType::I2}, {"y", VariantType::I2}, {"Color", VariantType::I4, true}},
                VariantType::Empty, Bind<KavroImage, &KavroImage::PixelColor>()),
    com::Method("About", kImageAbout, {}, VariantType::Empty, Bind<KavroImage, &ChildFrame::About>()),
};

#undef KAVRO_IMAGE_PROPERTY

constexpr com::ArgumentInfo kButton{"Button", VariantType::I2};
constexpr com::ArgumentInfo kShift{"Shift", VariantType::I2};
constexpr com::ArgumentInfo kX{"x", VariantType::I4};
constexpr com::ArgumentInfo kY{"y", VariantType::I4};
constexpr com::ArgumentInfo kRegion{"RegionIndex", VariantType::I2};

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

constexpr com::InterfaceInfo kInterface{com::kIidKavroImage, "IKavroImage", com::InterfaceKind::Dual,
                                        kMembers, "IKavroImage Interface"};
constexpr com::InterfaceInfo kEventsInterface{com::kIidKavroImageEvents, "IKavroImageEvents",
                                              com::InterfaceKind::Events, kEvents,
                                              "Event interface for KavroImage Control"};
constexpr com::CoclassInfo kClass{
    com::kClsidKavroImage,  "KavroImage", kKavroImageProgId, kKavroImageVersionIndependentProgId,
    kKavroImageDescription, &kInterface,  &kEventsInterface, true};

} // namespace

const com::InterfaceInfo& KavroImageInterface() {
    return kInterface;
}

const com::InterfaceInfo& KavroImageEventsInterface() {
    return kEventsInterface;
}

const com::CoclassInfo& KavroImageClass() {
    return kClass;
}

base::Result<com::ComPtr<com::IUnknown>> CreateKavroImage(com::Module& module) {
    try {
        com::ComPtr<KavroImage> control = com::MakeObject<KavroImage>(&module);
        return com::ComPtr<com::IUnknown>(control->Unknown());
    } catch (const std::bad_alloc&) {
        return base::Failure{base::E_OUTOFMEMORY};
    }
}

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
    registration.verbs = {{"1", "&Properties,0,2"}};
    return com::ControlScript(registration);
}

} // namespace controls
