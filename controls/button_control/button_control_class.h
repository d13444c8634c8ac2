#pragma once
// What the library module needs of the button control: its class description, how to create
// one and its registration script; and the DISPIDs of IKavroButton and its events.

#include "platform/base/result.h"
#include "platform/com/dispatch.h"
#include "platform/com/module.h"
#include "platform/com/registration_script.h"
#include "platform/com/type_info.h"

namespace controls {

enum KavroButtonDispId : com::DispId {
    kButtonFont = -512,
    kButtonEnabled = -514,
    kButtonWindow = -515,
    kButtonCaption = -518,
    kButtonReadyState = -525,
    kButtonZLevel = 1,
    kButtonFrameFile = 2,
    kButtonBackStyle = 3,
    kButtonClickStyle = 4,
    kButtonTextColor = 5,
    kButtonHiLite = 6,
    kButtonHiLiteColor = 7,
    kButtonHiLiteWidth = 8,
    kButtonTransparentColor = 9,
    kButtonLatchButton = 10,
    kButtonShadowText = 11,
    kButtonCurrentFrame = 12,
    kButtonMaxFrames = 13,
    kButtonUpFrame = 14,
    kButtonDownFrame = 15,
    kButtonForceHiLite = 16,
    kButtonAutoSize = 17,
    kButtonAutoStretch = 18,
    kButtonDither = 19,
    kButtonAnimEnabled = 20,
    kButtonAnimRate = 21,
    kButtonAnimLoop = 22,
    kButtonAnimStartFrame = 23,
    kButtonAnimEndFrame = 24,
    kButtonUpdates = 25,
    kButtonStretchMode = 27,
    kButtonUnlatchButton = 100,
    kButtonClear = 101,
    kButtonLoadFrameHandle = 102,
    kButtonLoadBlob = 103,
    kButtonAbort = 104,
    kButtonAbortFrame = 105,
    kButtonPixelColor = 106,
    kButtonAbout = -552,
};

enum KavroButtonEventId : com::DispId {
    kButtonEventClick = -600,
    kButtonEventDblClick = -601,
    kButtonEventMouseDown = -605,
    kButtonEventMouseMove = -606,
    kButtonEventMouseUp = -607,
    kButtonEventKeyDown = -602,
    kButtonEventKeyPress = -603,
    kButtonEventKeyUp = -604,
    kButtonEventReadyStateChange = -609,
    kButtonEventMouseEnter = 1,
    kButtonEventMouseLeave = 2,
    kButtonEventAsyncProgress = 3,
};

constexpr std::string_view kKavroButtonProgId = "KavroButton.KavroButton.1";
constexpr std::string_view kKavroButtonVersionIndependentProgId = "KavroButton.KavroButton";
constexpr std::string_view kKavroButtonDescription = "KavroButton Control V2.0";
// OLEMISC_RECOMPOSEONRESIZE, CANTLINKINSIDE, INSIDEOUT, ACTIVATEWHENVISIBLE, SETCLIENTSITEFIRST.
constexpr uint32_t kKavroButtonMiscStatus = 131473;

const com::InterfaceInfo& KavroButtonInterface();
const com::InterfaceInfo& KavroButtonEventsInterface();
const com::CoclassInfo& KavroButtonClass();

// A new control counted in `module`.
[[nodiscard]] base::Result<com::ComPtr<com::IUnknown>> CreateKavroButton(com::Module& module);
// The keys registration writes for the control (toolbox bitmap 2, verb 1 "&Properties,0,2").
com::RegistrationScript KavroButtonScript();

} // namespace controls
