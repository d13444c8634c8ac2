#pragma once
// What the library module needs of the backdrop control: its interfaces, DISPIDs, class
// description, how to create one and its registration script.

#include "platform/base/result.h"
#include "platform/com/class_ids.h"
#include "platform/com/dispatch.h"
#include "platform/com/module.h"
#include "platform/com/registration_script.h"
#include "platform/com/type_info.h"

namespace controls {

// IKavroBackdropEvents: the library numbers its event interfaces 6A7651x1 (button 2, image 3,
// label 4, scroll 5, library 6); the backdrop, first of them, is 1.
constexpr com::Iid kIidKavroBackdropEvents{
    0x6A765111, 0xE8E8, 0x11D0, {0x94, 0xFB, 0x00, 0xC0, 0xD1, 0x57, 0x2A, 0x91}};

enum KavroBackdropDispId : com::DispId {
    kDispIdBackdropEnabled = -514,
    kDispIdBackdropReadyState = -525,
    kDispIdBackdropBackColor = -501,
    kDispIdFrameFile = 1,
    kDispIdUpdates = 2,
    kDispIdAutoSize = 3,
    kDispIdAutoStretch = 4,
    kDispIdWipeType = 5,
    kDispIdWipeSpeed = 6,
    kDispIdDither = 7,
    kDispIdPaletteFile = 8,
    kDispIdBackdropHwnd = 9,
    kDispIdThumbnail = 10,
    kDispIdStretchMode = 12,
    kDispIdClear = 100,
    kDispIdUpdateScreen = 101,
    kDispIdUpdateChanges = 102,
    kDispIdLoadFrameHandle = 103,
    kDispIdLoadBlob = 104,
    kDispIdAbort = 105,
    kDispIdLoadPaletteHandle = 106,
    kDispIdPixelColor = 107,
    kDispIdBackdropAbout = -552,
    // Events.
    kDispIdBackdropPaint = 1,
    kDispIdAsyncProgress = 2,
};

constexpr std::string_view kKavroBackdropProgId = "KavroBackdrop.KavroBackdrop.1";
constexpr std::string_view kKavroBackdropVersionIndependentProgId = "KavroBackdrop.KavroBackdrop";
constexpr std::string_view kKavroBackdropDescription = "KavroBackdrop Control V2.0";
// OLEMISC_RECOMPOSEONRESIZE, CANTLINKINSIDE, INSIDEOUT, ACTIVATEWHENVISIBLE, SIMPLEFRAME and
// SETCLIENTSITEFIRST.
constexpr uint32_t kKavroBackdropMiscStatus = 197009;

const com::InterfaceInfo& KavroBackdropInterface();
const com::InterfaceInfo& KavroBackdropEventsInterface();
const com::CoclassInfo& KavroBackdropClass();

// A new control counted in `module`.
[[nodiscard]] base::Result<com::ComPtr<com::IUnknown>> CreateKavroBackdrop(com::Module& module);
// The keys registration writes for the control (toolbox bitmap 1, the properties verb).
com::RegistrationScript KavroBackdropScript();

} // namespace controls
