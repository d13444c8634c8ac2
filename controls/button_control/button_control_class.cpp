// The button control's member table (its dispatch interface and its type information at once),
// its event table, its class description and its registration script.

#include "controls/button_control/button_control.h"

#include "platform/com/class_ids.h"

#include <new>

namespace controls {
namespace {

using com::Bind;
using com::VariantType;

#define KAVRO_BUTTON_PROPERTY(Name, Type, Owner)                                                             \
    com::PropertyGet(#Name, kButton##Name, VariantType::Type, Bind<KavroButton, &Owner::Get##Name>()),       \
        com::PropertyPut(#Name, kButton##Name, VariantType::Type, Bind<KavroButton, &Owner::Put##Name>())

constexpr com::MemberInfo kMembers[] = {
    com::PropertyGet("Font", kButtonFont, VariantType::Object, Bind<KavroButton, &KavroButton::GetFont>()),
    com::PropertyPut("Font", kButtonFont, VariantType::Object, Bind<KavroButton, &KavroButton::PutFont>()),
    com::PropertyPutRef("Font", kButtonFont, Bind<KavroButton, &KavroButton::PutFont>()),
    KAVRO_BUTTON_PROPERTY(Enabled, Bool, ChildFrame),
    com::PropertyGet("Window", kButtonWindow, VariantType::I4,
                     Bind<KavroButton, &ChildFrame::GetWindowHandle>()),
    KAVRO_BUTTON_PROPERTY(Caption, String, KavroButton),
    com::PropertyGet("ReadyState", kButtonReadyState, VariantType::I4,
                     Bind<KavroButton, &FramedChild::GetReadyState>()),
    KAVRO_BUTTON_PROPERTY(ZLevel, I4, ChildFrame),
    KAVRO_BUTTON_PROPERTY(FrameFile, String, FramedChild),
    KAVRO_BUTTON_PROPERTY(BackStyle, I4, KavroButton),
    KAVRO_BUTTON_PROPERTY(ClickStyle, I4, KavroButton),
    KAVRO_BUTTON_PROPERTY(TextColor, I4, KavroButton),
    KAVRO_BUTTON_PROPERTY(HiLite, Bool, KavroButton),
    KAVRO_BUTTON_PROPERTY(HiLiteColor, I4, KavroButton),
    KAVRO_BUTTON_PROPERTY(HiLiteWidth, I2, KavroButton),
    KAVRO_BUTTON_PROPERTY(TransparentColor, I4, KavroButton),
    KAVRO_BUTTON_PROPERTY(LatchButton, Bool, KavroButton),
    KAVRO_BUTTON_PROPERTY(ShadowText, Bool, KavroButton),
    KAVRO_BUTTON_PROPERTY(CurrentFrame, I2, FramedChild),
    KAVRO_BUTTON_PROPERTY(MaxFrames, I2, KavroButton),
    KAVRO_BUTTON_PROPERTY(UpFrame, I2, KavroButton),
    KAVRO_BUTTON_PROPERTY(DownFrame, I2, KavroButton),
    KAVRO_BUTTON_PROPERTY(ForceHiLite, Bool, KavroButton),
    KAVRO_BUTTON_PROPERTY(AutoSize, Bool, ChildFrame),
    KAVRO_BUTTON_PROPERTY(AutoStretch, Bool, FramedChild),
    KAVRO_BUTTON_PROPERTY(Dither, Bool, FramedChild),
    KAVRO_BUTTON_PROPERTY(AnimEnabled, Bool, FramedChild),
    KAVRO_BUTTON_PROPERTY(AnimRate, I4, FramedChild),
    KAVRO_BUTTON_PROPERTY(AnimLoop, Bool, FramedChild),
    KAVRO_BUTTON_PROPERTY(AnimStartFrame, I2, FramedChild),
    KAVRO_BUTTON_PROPERTY(AnimEndFrame, I2, FramedChild),
    KAVRO_BUTTON_PROPERTY(Updates, Bool, ChildFrame),
    KAVRO_BUTTON_PROPERTY(StretchMode, I2, FramedChild),
    com::Method("UnlatchButton", kButtonUnlatchButton, {}, VariantType::Empty,
                Bind<KavroButton, &KavroButton::UnlatchButton>()),
    com::Method("Clear", kButtonClear, {}, VariantType::Empty, Bind<KavroButton, &KavroButton::Clear>()),
    com::Method("LoadFrameHandle", kButtonLoadFrameHandle, {{"hDibInfo", VariantType::I4}},
                VariantType::Empty, Bind<KavroButton, &FramedChild::LoadFrameHandle>()),
    com::Method("LoadBlob", kButtonLoadBlob,
                {{"pBlobData", VariantType::String, true}, {"BlobSize", VariantType::I4}}, VariantType::Empty,
                Bind<KavroButton, &FramedChild::LoadBlob>()),
    com::Method("Abort", kButtonAbort, {}, VariantType::Empty, Bind<KavroButton, &FramedChild::Abort>()),
    com::Method("AbortFrame", kButtonAbortFrame, {{"Frame", VariantType::I2}}, VariantType::Empty,
                Bind<KavroButton, &FramedChild::AbortFrame>()),
    com::Method("PixelColor", kButtonPixelColor,
                {{"x", VariantType::I2}, {"y", VariantType::I2}, {"Color", VariantType::I4, true}},
                VariantType::Empty, Bind<KavroButton, &KavroButton::PixelColor>()),
    com::Method("About", kButtonAbout, {}, VariantType::Empty, Bind<KavroButton, &ChildFrame::About>()),
};

#undef KAVRO_BUTTON_PROPERTY

constexpr com::ArgumentInfo kButton{"Button", VariantType::I2};
constexpr com::ArgumentInfo kShift{"Shift", VariantType::I2};
constexpr com::ArgumentInfo kX{"x", VariantType::I4};
constexpr com::ArgumentInfo kY{"y", VariantType::I4};
constexpr com::ArgumentInfo kKeyCode{"KeyCode", VariantType::I2, true};

constexpr com::MemberInfo kEvents[] = {
    com::Event("Click", kButtonEventClick, {}),
    com::Event("DblClick", kButtonEventDblClick, {}),
    com::Event("MouseDown", kButtonEventMouseDown, {kButton, kShift, kX, kY}),
    com::Event("MouseMove", kButtonEventMouseMove, {kButton, kShift, kX, kY}),
    com::Event("MouseUp", kButtonEventMouseUp, {kButton, kShift, kX, kY}),
    com::Event("KeyDown", kButtonEventKeyDown, {kKeyCode, kShift}),
    com::Event("KeyPress", kButtonEventKeyPress, {{"KeyAscii", VariantType::I2, true}}),
    com::Event("KeyUp", kButtonEventKeyUp, {kKeyCode, kShift}),
    com::Event("ReadyStateChange", kButtonEventReadyStateChange, {}),
    com::Event("MouseEnter", kButtonEventMouseEnter, {}),
    com::Event("MouseLeave", kButtonEventMouseLeave, {}),
    com::Event("AsyncProgress", kButtonEventAsyncProgress,
               {{"Done", VariantType::Bool},
                {"Total", VariantType::I4},
                {"Error", VariantType::I4},
                {"Frame", VariantType::I2}}),
};

constexpr com::InterfaceInfo kInterface{com::kIidKavroButton, "IKavroButton", com::InterfaceKind::Dual,
                                        kMembers, "IKavroButton Interface"};
constexpr com::InterfaceInfo kEventsInterface{com::kIidKavroButtonEvents, "IKavroButtonEvents",
                                              com::InterfaceKind::Events, kEvents,
                                              "Event interface for KavroButton Control"};
constexpr com::CoclassInfo kClass{
    com::kClsidKavroButton,  "KavroButton", kKavroButtonProgId, kKavroButtonVersionIndependentProgId,
    kKavroButtonDescription, &kInterface,   &kEventsInterface,  true};

} // namespace

const com::InterfaceInfo& KavroButtonInterface() {
    return kInterface;
}

const com::InterfaceInfo& KavroButtonEventsInterface() {
    return kEventsInterface;
}

const com::CoclassInfo& KavroButtonClass() {
    return kClass;
}

base::Result<com::ComPtr<com::IUnknown>> CreateKavroButton(com::Module& module) {
    try {
        com::ComPtr<KavroButton> control = com::MakeObject<KavroButton>(&module);
        return com::ComPtr<com::IUnknown>(control->Unknown());
    } catch (const std::bad_alloc&) {
        return base::Failure{base::E_OUTOFMEMORY};
    }
}

com::RegistrationScript KavroButtonScript() {
    com::ControlRegistration registration;
    registration.clsid = com::kClsidKavroButton.ToString();
    registration.progId = std::string(kKavroButtonProgId);
    registration.versionIndependentProgId = std::string(kKavroButtonVersionIndependentProgId);
    registration.description = std::string(kKavroButtonDescription);
    registration.typeLibrary = com::kLibidKavro200.ToString();
    registration.version = "1.0";
    registration.toolboxBitmap = 2;
    registration.miscStatus = std::to_string(kKavroButtonMiscStatus);
    registration.insertable = true;
    registration.verbs = {{"1", "&Properties,0,2"}};
    return com::ControlScript(registration);
}

} // namespace controls
