// The scroll control's member table (its dispatch interface and its type information at once),
// its event table, its class description and its registration script.

#include "controls/scroll_control/scroll_control.h"

#include "platform/com/class_ids.h"

#include <new>

namespace controls {
namespace {

using com::Bind;
using com::VariantType;

#define KAVRO_SCROLL_PROPERTY(Name, Type, Owner)                                                             \
    com::PropertyGet(#Name, kScroll##Name, VariantType::Type, Bind<KavroScroll, &Owner::Get##Name>()),       \
        com::PropertyPut(#Name, kScroll##Name, VariantType::Type, Bind<KavroScroll, &Owner::Put##Name>())

constexpr com::MemberInfo kMembers[] = {
    KAVRO_SCROLL_PROPERTY(Enabled, Bool, ChildFrame),
    com::PropertyGet("Window", kScrollWindow, VariantType::I4,
                     Bind<KavroScroll, &ChildFrame::GetWindowHandle>()),
    com::PropertyGet("ReadyState", kScrollReadyState, VariantType::I4,
                     Bind<KavroScroll, &FramedChild::GetReadyState>()),
    KAVRO_SCROLL_PROPERTY(ThumbPosition, I4, KavroScroll),
    KAVRO_SCROLL_PROPERTY(MinValue, I4, KavroScroll),
    KAVRO_SCROLL_PROPERTY(MaxValue, I4, KavroScroll),
    KAVRO_SCROLL_PROPERTY(LineInc, I4, KavroScroll),
    KAVRO_SCROLL_PROPERTY(PageInc, I4, KavroScroll),
    KAVRO_SCROLL_PROPERTY(RulerStyle, I4, KavroScroll),
    KAVRO_SCROLL_PROPERTY(ThumbStyle, I4, KavroScroll),
    KAVRO_SCROLL_PROPERTY(RulerClickStyle, I4, KavroScroll),
    KAVRO_SCROLL_PROPERTY(ThumbClickStyle, I4, KavroScroll),
    KAVRO_SCROLL_PROPERTY(ZLevel, I4, ChildFrame),
    KAVRO_SCROLL_PROPERTY(CurrentFrame, I2, FramedChild),
    KAVRO_SCROLL_PROPERTY(FrameFile, String, FramedChild),
    KAVRO_SCROLL_PROPERTY(TransparentColor, I4, KavroScroll),
    KAVRO_SCROLL_PROPERTY(MaxFrames, I2, KavroScroll),
    KAVRO_SCROLL_PROPERTY(ThumbFrame, I2, KavroScroll),
    KAVRO_SCROLL_PROPERTY(Dither, Bool, FramedChild),
    KAVRO_SCROLL_PROPERTY(AutoSize, Bool, ChildFrame),
    KAVRO_SCROLL_PROPERTY(AutoStretch, Bool, FramedChild),
    KAVRO_SCROLL_PROPERTY(AnimEnabled, Bool, FramedChild),
    KAVRO_SCROLL_PROPERTY(AnimRate, I4, FramedChild),
    KAVRO_SCROLL_PROPERTY(AnimLoop, Bool, FramedChild),
    KAVRO_SCROLL_PROPERTY(AnimStartFrame, I2, FramedChild),
    KAVRO_SCROLL_PROPERTY(AnimEndFrame, I2, FramedChild),
    KAVRO_SCROLL_PROPERTY(Updates, Bool, ChildFrame),
    KAVRO_SCROLL_PROPERTY(StretchMode, I2, FramedChild),
    com::Method("Clear", kScrollClear, {}, VariantType::Empty, Bind<KavroScroll, &KavroScroll::Clear>()),
    com::Method("LoadFrameHandle", kScrollLoadFrameHandle, {{"hDibInfo", VariantType::I4}},
                VariantType::Empty, Bind<KavroScroll, &FramedChild::LoadFrameHandle>()),
    com::Method("LoadBlob", kScrollLoadBlob,
                {{"pBlobData", VariantType::String, true}, {"BlobSize", VariantType::I4}}, VariantType::Empty,
                Bind<KavroScroll, &FramedChild::LoadBlob>()),
    com::Method("Abort", kScrollAbort, {}, VariantType::Empty, Bind<KavroScroll, &FramedChild::Abort>()),
    com::Method("AbortFrame", kScrollAbortFrame, {{"Frame", VariantType::I2}}, VariantType::Empty,
                Bind<KavroScroll, &FramedChild::AbortFrame>()),
    com::Method("About", kScrollAbout, {}, VariantType::Empty, Bind<KavroScroll, &ChildFrame::About>()),
};

#undef KAVRO_SCROLL_PROPERTY

constexpr com::ArgumentInfo kButton{"Button", VariantType::I2};
constexpr com::ArgumentInfo kShift{"Shift", VariantType::I2};
constexpr com::ArgumentInfo kX{"x", VariantType::I4};
constexpr com::ArgumentInfo kY{"y", VariantType::I4};
constexpr com::ArgumentInfo kValue{"Value", VariantType::I4};
constexpr com::ArgumentInfo kIncrement{"Increment", VariantType::I4};

constexpr com::MemberInfo kEvents[] = {
    com::Event("ThumbChange", kScrollEventThumbChange, {kValue, kIncrement}),
    com::Event("ThumbTrack", kScrollEventThumbTrack, {kValue}),
    com::Event("ThumbGrab", kScrollEventThumbGrab, {kValue}),
    com::Event("ThumbRelease", kScrollEventThumbRelease, {kValue}),
    com::Event("MouseEnter", kScrollEventMouseEnter, {}),
    com::Event("MouseLeave", kScrollEventMouseLeave, {}),
    com::Event("LineUp", kScrollEventLineUp, {kValue, kIncrement}),
    com::Event("LineDown", kScrollEventLineDown, {kValue, kIncrement}),
    com::Event("PageUp", kScrollEventPageUp, {kValue, kIncrement}),
    com::Event("PageDown", kScrollEventPageDown, {kValue, kIncrement}),
    com::Event("AsyncProgress", kScrollEventAsyncProgress,
               {{"Done", VariantType::Bool},
                {"Total", VariantType::I4},
                {"Error", VariantType::I4},
                {"Frame", VariantType::I2}}),
    com::Event("MouseDown", kScrollEventMouseDown, {kButton, kShift, kX, kY}),
    com::Event("MouseMove", kScrollEventMouseMove, {kButton, kShift, kX, kY}),
    com::Event("MouseUp", kScrollEventMouseUp, {kButton, kShift, kX, kY}),
    com::Event("ReadyStateChange", kScrollEventReadyStateChange, {}),
};

constexpr com::InterfaceInfo kInterface{com::kIidKavroScroll, "IKavroScroll", com::InterfaceKind::Dual,
                                        kMembers, "IKavroScroll Interface"};
constexpr com::InterfaceInfo kEventsInterface{com::kIidKavroScrollEvents, "IKavroScrollEvents",
                                              com::InterfaceKind::Events, kEvents,
                                              "Event interface for KavroScroll Control"};
constexpr com::CoclassInfo kClass{
    com::kClsidKavroScroll,  "KavroScroll", kKavroScrollProgId, kKavroScrollVersionIndependentProgId,
    kKavroScrollDescription, &kInterface,   &kEventsInterface,  true};

} // namespace

const com::InterfaceInfo& KavroScrollInterface() {
    return kInterface;
}

const com::InterfaceInfo& KavroScrollEventsInterface() {
    return kEventsInterface;
}

const com::CoclassInfo& KavroScrollClass() {
    return kClass;
}

base::Result<com::ComPtr<com::IUnknown>> CreateKavroScroll(com::Module& module) {
    try {
        com::ComPtr<KavroScroll> control = com::MakeObject<KavroScroll>(&module);
        return com::ComPtr<com::IUnknown>(control->Unknown());
    } catch (const std::bad_alloc&) {
        return base::Failure{base::E_OUTOFMEMORY};
    }
}

com::RegistrationScript KavroScrollScript() {
    com::ControlRegistration registration;
    registration.clsid = com::kClsidKavroScroll.ToString();
    registration.progId = std::string(kKavroScrollProgId);
    registration.versionIndependentProgId = std::string(kKavroScrollVersionIndependentProgId);
    registration.description = std::string(kKavroScrollDescription);
    registration.typeLibrary = com::kLibidKavro200.ToString();
    registration.version = "1.0";
    registration.toolboxBitmap = 5;
    registration.miscStatus = std::to_string(kKavroScrollMiscStatus);
    registration.insertable = true;
    registration.verbs = {{"1", "&Properties,0,2"}};
    return com::ControlScript(registration);
}

} // namespace controls
