// The backdrop's member table (its dispatch interface and type information at once), its event
// table, its class description and its registration script.

#include "controls/backdrop/backdrop_control.h"

#include <new>

namespace controls {
namespace {

using com::Bind;
using com::VariantType;
using K = KavroBackdrop;

constexpr com::MemberInfo kKavroBackdropMembers[] = {
    com::PropertyGet("Enabled", kDispIdBackdropEnabled, VariantType::Bool, Bind<K, &K::GetEnabled>()),
    com::PropertyPut("Enabled", kDispIdBackdropEnabled, VariantType::Bool, Bind<K, &K::PutEnabled>()),
    com::PropertyGet("ReadyState", kDispIdBackdropReadyState, VariantType::I4, Bind<K, &K::GetReadyState>()),
    com::PropertyGet("BackColor", kDispIdBackdropBackColor, VariantType::I4, Bind<K, &K::GetBackColor>()),
    com::PropertyPut("BackColor", kDispIdBackdropBackColor, VariantType::I4, Bind<K, &K::PutBackColor>()),
    com::PropertyGet("FrameFile", kDispIdFrameFile, VariantType::String, Bind<K, &K::GetFrameFile>()),
    com::PropertyPut("FrameFile", kDispIdFrameFile, VariantType::String, Bind<K, &K::PutFrameFile>()),
    com::PropertyGet("Updates", kDispIdUpdates, VariantType::Bool, Bind<K, &K::GetUpdates>()),
    com::PropertyPut("Updates", kDispIdUpdates, VariantType::Bool, Bind<K, &K::PutUpdates>()),
    com::PropertyGet("AutoSize", kDispIdAutoSize, VariantType::Bool, Bind<K, &K::GetAutoSize>()),
    com::PropertyPut("AutoSize", kDispIdAutoSize, VariantType::Bool, Bind<K, &K::PutAutoSize>()),
    com::PropertyGet("AutoStretch", kDispIdAutoStretch, VariantType::Bool, Bind<K, &K::GetAutoStretch>()),
    com::PropertyPut("AutoStretch", kDispIdAutoStretch, VariantType::Bool, Bind<K, &K::PutAutoStretch>()),
    com::PropertyGet("WipeType", kDispIdWipeType, VariantType::I2, Bind<K, &K::GetWipeType>()),
    com::PropertyPut("WipeType", kDispIdWipeType, VariantType::I2, Bind<K, &K::PutWipeType>()),
    com::PropertyGet("WipeSpeed", kDispIdWipeSpeed, VariantType::I2, Bind<K, &K::GetWipeSpeed>()),
    com::PropertyPut("WipeSpeed", kDispIdWipeSpeed, VariantType::I2, Bind<K, &K::PutWipeSpeed>()),
    com::PropertyGet("Dither", kDispIdDither, VariantType::Bool, Bind<K, &K::GetDither>()),
    com::PropertyPut("Dither", kDispIdDither, VariantType::Bool, Bind<K, &K::PutDither>()),
    com::PropertyGet("PaletteFile", kDispIdPaletteFile, VariantType::String, Bind<K, &K::GetPaletteFile>()),
    com::PropertyPut("PaletteFile", kDispIdPaletteFile, VariantType::String, Bind<K, &K::PutPaletteFile>()),
    com::PropertyGet("hWnd", kDispIdBackdropHwnd, VariantType::I4, Bind<K, &K::GetHwnd>()),
    com::PropertyGet("Thumbnail", kDispIdThumbnail, VariantType::I4, Bind<K, &K::GetThumbnail>()),
    com::PropertyPut("Thumbnail", kDispIdThumbnail, VariantType::I4, Bind<K, &K::PutThumbnail>()),
    com::PropertyGet("StretchMode", kDispIdStretchMode, VariantType::I2, Bind<K, &K::GetStretchMode>()),
    com::PropertyPut("StretchMode", kDispIdStretchMode, VariantType::I2, Bind<K, &K::PutStretchMode>()),
    com::Method("Clear", kDispIdClear, {}, VariantType::Empty, Bind<K, &K::Clear>()),
    com::Method("UpdateScreen", kDispIdUpdateScreen, {}, VariantType::Empty, Bind<K, &K::UpdateScreen>()),
    com::Method("UpdateChanges", kDispIdUpdateChanges, {}, VariantType::Empty, Bind<K, &K::UpdateChanges>()),
    com::Method("LoadFrameHandle", kDispIdLoadFrameHandle, {{"hDibInfo", VariantType::I4}},
                VariantType::Empty, Bind<K, &K::LoadFrameHandle>()),
    com::Method("LoadBlob", kDispIdLoadBlob,
                {{"pBlobData", VariantType::String}, {"BlobSize", VariantType::I4}}, VariantType::Empty,
                Bind<K, &K::LoadBlob>()),
    com::Method("Abort", kDispIdAbort, {}, VariantType::Empty, Bind<K, &K::Abort>()),
    com::Method("LoadPaletteHandle", kDispIdLoadPaletteHandle, {{"hPal", VariantType::I4}},
                VariantType::Empty, Bind<K, &K::LoadPaletteHandle>()),
    com::Method("About", kDispIdBackdropAbout, {}, VariantType::Empty, Bind<K, &K::About>()),
    com::Method("PixelColor", kDispIdPixelColor,
                {{"x", VariantType::I2}, {"y", VariantType::I2}, {"Color", VariantType::I4, true}},
                VariantType::Empty, Bind<K, &K::PixelColor>()),
};

constexpr com::MemberInfo kKavroBackdropEvents[] = {
    com::Event("Click", -600, {}),
    com::Event("DblClick", -601, {}),
    com::Event("KeyDown", -602, {{"KeyCode", VariantType::I2, true}, {"Shift", VariantType::I2}}),
    com::Event("KeyPress", -603, {{"KeyAscii", VariantType::I2, true}}),
    com::Event("KeyUp", -604, {{"KeyCode", VariantType::I2, true}, {"Shift", VariantType::I2}}),
    com::Event("MouseDown", -605,
               {{"Button", VariantType::I2},
                {"Shift", VariantType::I2},
                {"x", VariantType::I4},
                {"y", VariantType::I4}}),
    com::Event("MouseMove", -606,
               {{"Button", VariantType::I2},
                {"Shift", VariantType::I2},
                {"x", VariantType::I4},
                {"y", VariantType::I4}}),
    com::Event("MouseUp", -607,
               {{"Button", VariantType::I2},
                {"Shift", VariantType::I2},
                {"x", VariantType::I4},
                {"y", VariantType::I4}}),
    com::Event("ReadyStateChange", -609, {}),
    com::Event("Paint", kDispIdBackdropPaint, {{"hdc", VariantType::I4}}),
    com::Event("AsyncProgress", kDispIdAsyncProgress,
               {{"Done", VariantType::I4}, {"Total", VariantType::I4}, {"Error", VariantType::I4}}),
};

constexpr com::InterfaceInfo kKavroBackdropInterface{com::kIidKavroBackdrop, "IKavroBackdrop",
                                                     com::InterfaceKind::Dual, kKavroBackdropMembers,
                                                     "KavroBackdrop Control V2.0 interface"};
constexpr com::InterfaceInfo kKavroBackdropEventsInterface{kIidKavroBackdropEvents, "IKavroBackdropEvents",
                                                           com::InterfaceKind::Events, kKavroBackdropEvents,
                                                           "Event interface for KavroBackdrop Control"};

constexpr com::CoclassInfo kKavroBackdropClass{
    com::kClsidKavroBackdrop,       "KavroBackdrop",
    kKavroBackdropProgId,           kKavroBackdropVersionIndependentProgId,
    kKavroBackdropDescription,      &kKavroBackdropInterface,
    &kKavroBackdropEventsInterface, true};

// Persisted, in this order.
constexpr com::PersistEntry kKavroBackdropPersisted[] = {
    {"Enabled", kDispIdBackdropEnabled}, {"BackColor", kDispIdBackdropBackColor},
    {"Updates", kDispIdUpdates},         {"AutoSize", kDispIdAutoSize},
    {"AutoStretch", kDispIdAutoStretch}, {"WipeSpeed", kDispIdWipeSpeed},
    {"Dither", kDispIdDither},           {"Thumbnail", kDispIdThumbnail},
    {"StretchMode", kDispIdStretchMode},
};

constexpr com::Clsid kKavroBackdropPages[] = {com::kClsidKavroBackdropProps, com::kStockColorPageClsid};

} // namespace

const com::InterfaceInfo& KavroBackdropInterface() {
    return kKavroBackdropInterface;
}

const com::InterfaceInfo& KavroBackdropEventsInterface() {
    return kKavroBackdropEventsInterface;
}

const com::CoclassInfo& KavroBackdropClass() {
    return kKavroBackdropClass;
}

const com::ControlClass& KavroBackdrop::ControlClassInfo() {
    static const com::ControlClass kClass{
        .coclass = &kKavroBackdropClass,
        .miscStatus = kKavroBackdropMiscStatus,
        .persisted = kKavroBackdropPersisted,
        .propertyPages = kKavroBackdropPages,
        .windowClassName = "KavroBackdropWindow",
        .propertiesVerb = 1,
        .answersPersistStream = false,
    };
    return kClass;
}

base::Result<com::ComPtr<com::IUnknown>> CreateKavroBackdrop(com::Module& module) {
    try {
        com::ComPtr<KavroBackdrop> control = com::MakeObject<KavroBackdrop>(&module);
        return com::ComPtr<com::IUnknown>(control->Unknown());
    } catch (const std::bad_alloc&) {
        return base::Failure{base::E_OUTOFMEMORY};
    }
}

com::RegistrationScript KavroBackdropScript() {
    com::ControlRegistration registration;
    registration.clsid = com::kClsidKavroBackdrop.ToString();
    registration.progId = std::string(kKavroBackdropProgId);
    registration.versionIndependentProgId = std::string(kKavroBackdropVersionIndependentProgId);
    registration.description = std::string(kKavroBackdropDescription);
    registration.typeLibrary = com::kLibidKavro200.ToString();
    registration.version = "1.0";
    registration.toolboxBitmap = 1;
    registration.miscStatus = std::to_string(kKavroBackdropMiscStatus);
    registration.insertable = true;
    registration.verbs = {{"1", "&Properties,0,2"}};
    return com::ControlScript(registration);
}

} // namespace controls
