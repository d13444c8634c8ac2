#pragma once
// What the library module needs of the library control: its class description, how to create
// one and its registration script. The dispatch interface IKavroLib and its events interface
// (which has no events) are described here too.

#include "platform/base/result.h"
#include "platform/com/dispatch.h"
#include "platform/com/module.h"
#include "platform/com/registration_script.h"
#include "platform/com/type_info.h"

namespace controls {

// IKavroLib {FE7771F1-1A3A-11D1-9546-00C0D1572A91} and IKavroLibEvents
// {6A765161-E8E8-11D0-94FB-00C0D1572A91}: the library's other controls number their interfaces
// this way (the dispatch interface one below the class, the events in the 6A7651x1 family).
constexpr com::Iid kIidKavroLib{0xFE7771F1, 0x1A3A, 0x11D1, {0x95, 0x46, 0x00, 0xC0, 0xD1, 0x57, 0x2A, 0x91}};
constexpr com::Iid kIidKavroLibEvents{
    0x6A765161, 0xE8E8, 0x11D0, {0x94, 0xFB, 0x00, 0xC0, 0xD1, 0x57, 0x2A, 0x91}};

// DISPIDs of IKavroLib.
enum KavroLibDispId : com::DispId {
    kDispIdGroups = 1,
    kDispIdGroupName = 2,
    kDispIdLibraryFile = 3,
    kDispIdNumGroups = 4,
    kDispIdNumObjects = 5,
    kDispIdObjectHandle = 6,
    kDispIdObjectName = 7,
    kDispIdObjects = 8,
    kDispIdObjectSize = 9,
    kDispIdObjectType = 10,
    kDispIdPreload = 11,
    kDispIdCloseLibrary = 100,
    kDispIdAbout = -552,
};

constexpr std::string_view kKavroLibProgId = "KavroLib.KavroLib.1";
constexpr std::string_view kKavroLibVersionIndependentProgId = "KavroLib.KavroLib";
constexpr std::string_view kKavroLibDescription = "KavroLib Control V2.0";
// OLEMISC_RECOMPOSEONRESIZE, CANTLINKINSIDE, INSIDEOUT, ACTIVATEWHENVISIBLE,
// INVISIBLEATRUNTIME and SETCLIENTSITEFIRST.
constexpr uint32_t kKavroLibMiscStatus = 132497;
// The control's natural size, in pixels.
constexpr int32_t kKavroLibNaturalSize = 36;

const com::InterfaceInfo& KavroLibInterface();
const com::InterfaceInfo& KavroLibEventsInterface();
const com::CoclassInfo& KavroLibClass();

// A new control counted in `module`.
[[nodiscard]] base::Result<com::ComPtr<com::IUnknown>> CreateKavroLib(com::Module& module);
// The keys registration writes for the control (toolbox bitmap 6, no Insertable value, no verbs).
com::RegistrationScript KavroLibScript();

} // namespace controls
