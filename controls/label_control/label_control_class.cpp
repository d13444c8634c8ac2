// The label control's member table (its dispatch interface and its type information at once),
// its event table, its class description and its registration script.

#include "controls/label_control/label_control.h"

#include "platform/com/class_ids.h"

#include <new>

namespace controls {
namespace {

using com::Bind;
using com::VariantType;

#define KAVRO_LABEL_PROPERTY(Name, Type, Owner)                                                              \
    com::PropertyGet(#Name, kLabel##Name, VariantType::Type, Bind<KavroLabel, &Owner::Get##Name>()),         \
        com::PropertyPut(#Name, kLabel##Name, VariantType::Type, Bind<KavroLabel, &Owner::Put##Name>())

constexpr com::MemberInfo kMembers[] = {
    com::PropertyGet("Font", kLabelFont, VariantType::Object, Bind<KavroLabel, &KavroLabel::GetFont>()),
    com::PropertyPut("Font", kLabelFont, VariantType::Object, Bind<KavroLabel, &KavroLabel::PutFont>()),
    com::PropertyPutRef("Font", kLabelFont, Bind<KavroLabel, &KavroLabel::PutFont>()),
    KAVRO_LABEL_PROPERTY(Enabled, Bool, ChildFrame),
    com::PropertyGet("Window", kLabelWindow, VariantType::I4,
                     Bind<KavroLabel, &ChildFrame::GetWindowHandle>()),
    KAVRO_LABEL_PROPERTY(Caption, String, KavroLabel),
    KAVRO_LABEL_PROPERTY(ZLevel, I4, ChildFrame),
    KAVRO_LABEL_PROPERTY(TextColor, I4, KavroLabel),
    KAVRO_LABEL_PROPERTY(HiLite, Bool, KavroLabel),
    KAVRO_LABEL_PROPERTY(HiLiteColor, I4, KavroLabel),
    KAVRO_LABEL_PROPERTY(HiLiteWidth, I2, KavroLabel),
    KAVRO_LABEL_PROPERTY(HAlign, I4, KavroLabel),
    KAVRO_LABEL_PROPERTY(VAlign, I4, KavroLabel),
    KAVRO_LABEL_PROPERTY(ShadowText, Bool, KavroLabel),
    KAVRO_LABEL_PROPERTY(BackStyle, I4, KavroLabel),
    com::PropertyGet("AutoSize", kLabelAutoSize, VariantType::Bool,
                     Bind<KavroLabel, &KavroLabel::GetLabelAutoSize>()),
    com::PropertyPut("AutoSize", kLabelAutoSize, VariantType::Bool,
                     Bind<KavroLabel, &KavroLabel::PutLabelAutoSize>()),
    KAVRO_LABEL_PROPERTY(WordWrap, Bool, KavroLabel),
    KAVRO_LABEL_PROPERTY(BackColor, I4, KavroLabel),
    KAVRO_LABEL_PROPERTY(Updates, Bool, ChildFrame),
    com::Method("Clear", kLabelClear, {}, VariantType::Empty, Bind<KavroLabel, &KavroLabel::Clear>()),
    com::Method("About", kLabelAbout, {}, VariantType::Empty, Bind<KavroLabel, &ChildFrame::About>()),
};

#undef KAVRO_LABEL_PROPERTY

constexpr com::ArgumentInfo kButton{"Button", VariantType::I2};
constexpr com::ArgumentInfo kShift{"Shift", VariantType::I2};
constexpr com::ArgumentInfo kX{"x", VariantType::I4};
constexpr com::ArgumentInfo kY{"y", VariantType::I4};

constexpr com::MemberInfo kEvents[] = {
    com::Event("Click", kLabelEventClick, {}),
    com::Event("DblClick", kLabelEventDblClick, {}),
    com::Event("MouseDown", kLabelEventMouseDown, {kButton, kShift, kX, kY}),
    com::Event("MouseMove", kLabelEventMouseMove, {kButton, kShift, kX, kY}),
    com::Event("MouseUp", kLabelEventMouseUp, {kButton, kShift, kX, kY}),
    com::Event("MouseEnter", kLabelEventMouseEnter, {}),
    com::Event("MouseLeave", kLabelEventMouseLeave, {}),
};

constexpr com::InterfaceInfo kInterface{com::kIidKavroLabel, "IKavroLabel", com::InterfaceKind::Dual,
                                        kMembers, "IKavroLabel Interface"};
constexpr com::InterfaceInfo kEventsInterface{com::kIidKavroLabelEvents, "IKavroLabelEvents",
                                              com::InterfaceKind::Events, kEvents,
                                              "Event interface for KavroLabel Control"};
constexpr com::CoclassInfo kClass{
    com::kClsidKavroLabel,  "KavroLabel", kKavroLabelProgId, kKavroLabelVersionIndependentProgId,
    kKavroLabelDescription, &kInterface,  &kEventsInterface, true};

} // namespace

const com::InterfaceInfo& KavroLabelInterface() {
    return kInterface;
}

const com::InterfaceInfo& KavroLabelEventsInterface() {
    return kEventsInterface;
}

const com::CoclassInfo& KavroLabelClass() {
    return kClass;
}

base::Result<com::ComPtr<com::IUnknown>> CreateKavroLabel(com::Module& module) {
    try {
        com::ComPtr<KavroLabel> control = com::MakeObject<KavroLabel>(&module);
        return com::ComPtr<com::IUnknown>(control->Unknown());
    } catch (const std::bad_alloc&) {
        return base::Failure{base::E_OUTOFMEMORY};
    }
}

com::RegistrationScript KavroLabelScript() {
    com::ControlRegistration registration;
    registration.clsid = com::kClsidKavroLabel.ToString();
    registration.progId = std::string(kKavroLabelProgId);
    registration.versionIndependentProgId = std::string(kKavroLabelVersionIndependentProgId);
    registration.description = std::string(kKavroLabelDescription);
    registration.typeLibrary = com::kLibidKavro200.ToString();
    registration.version = "1.0";
    registration.toolboxBitmap = 4;
    registration.miscStatus = std::to_string(kKavroLabelMiscStatus);
    registration.insertable = true;
    registration.verbs = {{"1", "&Properties,0,2"}};
    return com::ControlScript(registration);
}

} // namespace controls
