// The backdrop's member table (its dispatch interface and type information at once), its event
// table, its class description and its registration script.

#include "controls/backdrop/backdrop_control.h"

#include "imaging/kavro_error.h"
#include "imaging/transitions/wipe_type.h"
#include "platform/com/control/plain_property.h"

#include <new>

namespace controls {
namespace {

using com::Bind;
using com::VariantType;
using K = KavroBackdrop;

// Paint and AsyncProgress carry DISPIDs 1 and 2, the same numbers as FrameFile and Updates. They
// do not clash because events have their own interface and are looked up apart from the members.
// The third field set on KeyCode and KeyAscii is the one PixelColor's Color has, an argument that
// the called side can write back.
constexpr com::MemberInfo kKavroBackdropEvents[] = {
    com::Event("Click", com::kDispIdClick, {}),
    com::Event("DblClick", com::kDispIdDblClick, {}),
    com::Event("KeyDown", com::kDispIdKeyDown,
               {{"KeyCode", VariantType::I2, true}, {"Shift", VariantType::I2}}),
    com::Event("KeyPress", com::kDispIdKeyPress, {{"KeyAscii", VariantType::I2, true}}),
    com::Event("KeyUp", com::kDispIdKeyUp, {{"KeyCode", VariantType::I2, true}, {"Shift", VariantType::I2}}),
    com::Event("MouseDown", com::kDispIdMouseDown,
               {{"Button", VariantType::I2},
                {"Shift", VariantType::I2},
                {"x", VariantType::I4},
                {"y", VariantType::I4}}),
    com::Event("MouseMove", com::kDispIdMouseMove,
               {{"Button", VariantType::I2},
                {"Shift", VariantType::I2},
                {"x", VariantType::I4},
                {"y", VariantType::I4}}),
    com::Event("MouseUp", com::kDispIdMouseUp,
               {{"Button", VariantType::I2},
                {"Shift", VariantType::I2},
                {"x", VariantType::I4},
                {"y", VariantType::I4}}),
    com::Event("ReadyStateChange", com::kDispIdReadyStateChange, {}),
    com::Event("Paint", kDispIdBackdropPaint, {{"hdc", VariantType::I4}}),
    com::Event("AsyncProgress", kDispIdAsyncProgress,
               {{"Done", VariantType::I4}, {"Total", VariantType::I4}, {"Error", VariantType::I4}}),
};

// Namespace scope gives this object static storage, which KavroBackdropClass needs because it
// stores the address in the class description.
constexpr com::InterfaceInfo kKavroBackdropEventsInterface{kIidKavroBackdropEvents, "IKavroBackdropEvents",
                                                           com::InterfaceKind::Events, kKavroBackdropEvents,
                                                           "Event interface for KavroBackdrop Control"};

// Persisted, in this order.
constexpr com::PersistEntry kKavroBackdropPersisted[] = {
    {"Enabled", kDispIdBackdropEnabled}, {"BackColor", kDispIdBackdropBackColor},
    {"Updates", kDispIdUpdates},         {"AutoSize", kDispIdAutoSize},
    {"AutoStretch", kDispIdAutoStretch}, {"WipeSpeed", kDispIdWipeSpeed},
    {"Dither", kDispIdDither},           {"Thumbnail", kDispIdThumbnail},
    {"StretchMode", kDispIdStretchMode},
};

// The control's own page comes first. The stock colour page serves BackColor, the one member
// wrapped in OleColorProperty.
constexpr com::Clsid kKavroBackdropPages[] = {com::kClsidKavroBackdropProps, com::kStockColorPageClsid};

} // namespace

// The field descriptors sit inside this member function because they name private members of the
// control, which a table at namespace scope could not reach. Everything is static constexpr, so
// the returned reference stays valid for the whole run and no control needs to exist.
const com::InterfaceInfo& KavroBackdrop::DispatchTable() {
    // No change step and no effects are given, since the table offers this field for reading only.
    // Inside the control, SetReadyState changes it and queues the event.
    static constexpr auto kReadyState = com::Field(&K::m_readyState);
    static constexpr auto kAutoStretch =
        com::Field(&K::m_autoStretch).Effects(com::kPutMarksDirty | com::kPutNotifiesChanged);
    // Accepts 0 to kLastWipeType, so -1 is refused with ErrIndexOutOfRange. The change step reads
    // the member back and passes it to SetWipeType, which also sets the transition of the
    // composite entry. There is no dirty mark, in keeping with WipeType's absence from the
    // persisted list.
    static constexpr auto kWipeType =
        com::Field(&K::m_wipeType)
            .Range([](const K&, int16_t type) { return type >= 0 && type <= imaging::kLastWipeType; },
                   imaging::ErrIndexOutOfRange)
            .OnChange([](K& self) { self.SetWipeType(self.m_wipeType); });
    // Both ends count: 0 and 100 are accepted, 101 is refused. The engine keeps its own copy of
    // the speed, so a change to the member alone would not reach it; the constructor makes the
    // same copy for the default.
    static constexpr auto kWipeSpeed =
        com::Field(&K::m_wipeSpeed)
            .Range([](const K&, int16_t speed) { return speed >= 0 && speed <= 100; },
                   imaging::ErrIndexOutOfRange)
            .OnChange([](K& self) { self.m_engine.Surfaces().wipeSpeed = self.m_wipeSpeed; })
            .Effects(com::kPutMarksDirty);
    // The member keeps the number the caller gave, for example -1 for True, while the engine gets
    // a plain bool. Both -1 and 1 therefore switch dithering on, and reading the property returns
    // what was written.
    static constexpr auto kDither =
        com::Field(&K::m_dither)
            .OnChange([](K& self) { self.m_engine.Surfaces().dither = self.m_dither != 0; })
            .Effects(com::kPutMarksDirty | com::kPutNotifiesChanged);
    // Nothing is passed on to the engine here; a put stores the number and marks the control dirty
    // so that it is saved.
    static constexpr auto kThumbnail = com::Field(&K::m_thumbnail).Effects(com::kPutMarksDirty);
    // Like the speed and the dither flag, the mode is copied into the engine's surfaces on every
    // change, so the two values stay equal.
    static constexpr auto kStretchMode =
        com::Field(&K::m_stretchMode)
            .OnChange([](K& self) { self.m_engine.Surfaces().stretchMode = self.m_stretchMode; })
            .Effects(com::kPutMarksDirty | com::kPutNotifiesChanged);

    // The argument lists fix the positions the handlers read: LoadBlob takes String(0) and I4(1),
    // and PixelColor reads I2(0) and I2(1) and writes argument 2. Reordering a list means changing
    // its handler too. Members with a plain descriptor have no handler in the control; the others
    // are bound to its methods.
    static constexpr auto kMembers = com::MemberTable(
        com::Property<K, &K::GetEnabled, &K::PutEnabled>("Enabled", kDispIdBackdropEnabled,
                                                         VariantType::Bool),
        com::PlainGet<K>("ReadyState", kDispIdBackdropReadyState, VariantType::I4, kReadyState),
        com::OleColorProperty(com::Property<K, &K::GetBackColor, &K::PutBackColor>(
            "BackColor", kDispIdBackdropBackColor, VariantType::I4)),
        com::Property<K, &K::GetFrameFile, &K::PutFrameFile>("FrameFile", kDispIdFrameFile,
                                                             VariantType::String),
        com::Property<K, &K::GetUpdates, &K::PutUpdates>("Updates", kDispIdUpdates, VariantType::Bool),
        com::Property<K, &K::GetAutoSize, &K::PutAutoSize>("AutoSize", kDispIdAutoSize, VariantType::Bool),
        com::PlainProperty<K>("AutoStretch", kDispIdAutoStretch, VariantType::Bool, kAutoStretch),
        com::PlainProperty<K>("WipeType", kDispIdWipeType, VariantType::I2, kWipeType),
        com::PlainProperty<K>("WipeSpeed", kDispIdWipeSpeed, VariantType::I2, kWipeSpeed),
        com::PlainProperty<K>("Dither", kDispIdDither, VariantType::Bool, kDither),
        com::Property<K, &K::GetPaletteFile, &K::PutPaletteFile>("PaletteFile", kDispIdPaletteFile,
                                                                 VariantType::String),
        com::PropertyGet("hWnd", kDispIdBackdropHwnd, VariantType::I4, Bind<K, &K::GetHwnd>()),
        com::PlainProperty<K>("Thumbnail", kDispIdThumbnail, VariantType::I4, kThumbnail),
        com::PlainProperty<K>("StretchMode", kDispIdStretchMode, VariantType::I2, kStretchMode),
        com::Method("Clear", kDispIdClear, {}, VariantType::Empty, Bind<K, &K::Clear>()),
        com::Method("UpdateScreen", kDispIdUpdateScreen, {}, VariantType::Empty, Bind<K, &K::UpdateScreen>()),
        com::Method("UpdateChanges", kDispIdUpdateChanges, {}, VariantType::Empty,
                    Bind<K, &K::UpdateChanges>()),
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
                    VariantType::Empty, Bind<K, &K::PixelColor>()));

    static constexpr com::InterfaceInfo kInterface{com::kIidKavroBackdrop, "IKavroBackdrop",
                                                   com::InterfaceKind::Dual, kMembers,
                                                   "KavroBackdrop Control V2.0 interface"};
    return kInterface;
}

// Lets the library module reach the table through backdrop_class.h alone, without the control's
// full header.
const com::InterfaceInfo& KavroBackdropInterface() {
    return KavroBackdrop::DispatchTable();
}

const com::InterfaceInfo& KavroBackdropEventsInterface() {
    return kKavroBackdropEventsInterface;
}

const com::CoclassInfo& KavroBackdropClass() {
    // Built on the first call and kept for the run, so the addresses handed out stay valid.
    static const com::CoclassInfo kClass{
        com::kClsidKavroBackdrop,       "KavroBackdrop",
        kKavroBackdropProgId,           kKavroBackdropVersionIndependentProgId,
        kKavroBackdropDescription,      &KavroBackdrop::DispatchTable(),
        &kKavroBackdropEventsInterface, true};
    return kClass;
}

// The constructor passes this to its base class before any member of the control exists, so it
// must stay static and must not depend on an instance.
const com::ControlClass& KavroBackdrop::ControlClassInfo() {
    // The persisted list, the pages and the status bits are shared by every backdrop. Properties
    // verb 1 has to match the verb that KavroBackdropScript registers.
    static const com::ControlClass kClass{
        .coclass = &KavroBackdropClass(),
        .miscStatus = kKavroBackdropMiscStatus,
        .persisted = kKavroBackdropPersisted,
        .propertyPages = kKavroBackdropPages,
        .windowClassName = "KavroBackdropWindow",
        .propertiesVerb = 1,
        .answersPersistStream = false,
    };
    return kClass;
}

// The control is held by a smart pointer from its creation, and the returned IUnknown pointer
// keeps it alive when the local one goes.
base::Result<com::ComPtr<com::IUnknown>> CreateKavroBackdrop(com::Module& module) {
    try {
        com::ComPtr<KavroBackdrop> control = com::MakeObject<KavroBackdrop>(&module);
        return com::ComPtr<com::IUnknown>(control->Unknown());
    } catch (const std::bad_alloc&) {
        // Running out of memory, in the constructor too, becomes an error code here; other
        // exceptions pass through to the caller.
        return base::Failure{base::E_OUTOFMEMORY};
    }
}

// Uses the same class id, ProgIDs, description and status bits as the class description, so the
// registry and the running control tell a container the same thing.
com::RegistrationScript KavroBackdropScript() {
    com::ControlRegistration registration;
    registration.clsid = com::kClsidKavroBackdrop.ToString();
    registration.progId = std::string(kKavroBackdropProgId);
    registration.versionIndependentProgId = std::string(kKavroBackdropVersionIndependentProgId);
    registration.description = std::string(kKavroBackdropDescription);
    registration.typeLibrary = com::kLibidKavro200.ToString();
    registration.version = "1.0";
    registration.toolboxBitmap = 1;
    // Written as decimal text: 1 + 16 + 128 + 256 + 65536 + 131072 gives "197009", the same number
    // the control class reports at run time.
    registration.miscStatus = std::to_string(kKavroBackdropMiscStatus);
    registration.insertable = true;
    // Verb 1 is the properties verb of ControlClassInfo. After the menu text come the menu flags,
    // 0, and the verb attributes, 2, which puts the verb on the container's menu.
    registration.verbs = {{"1", "&Properties,0,2"}};
    return com::ControlScript(registration);
}

} // namespace controls
