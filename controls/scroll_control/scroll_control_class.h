#pragma once
// What the library module needs of the scroll control: its class description, how to create one
// and its registration script; and the DISPIDs of IKavroScroll and its events.

#include "platform/base/result.h"
#include "platform/com/dispatch.h"
#include "platform/com/module.h"
#include "platform/com/registration_script.h"
#include "platform/com/type_info.h"

namespace controls {

enum KavroScrollDispId : com::DispId {
    kScrollEnabled = -514,
    kScrollWindow = -515,
    kScrollReadyState = -525,
    kScrollThumbPosition = 1,
    kScrollMinValue = 2,
    kScrollMaxValue = 3,
    kScrollLineInc = 4,
    kScrollPageInc = 5,
    kScrollRulerStyle = 6,
    kScrollThumbStyle = 7,
    kScrollRulerClickStyle = 8,
    kScrollThumbClickStyle = 9,
    kScrollZLevel = 10,
    kScrollCurrentFrame = 11,
    kScrollFrameFile = 12,
    kScrollTransparentColor = 13,
    kScrollMaxFrames = 14,
    kScrollThumbFrame = 15,
    kScrollDither = 16,
    kScrollAutoSize = 17,
    kScrollAutoStretch = 18,
    kScrollAnimEnabled = 19,
    kScrollAnimRate = 20,
    kScrollAnimLoop = 21,
    kScrollAnimStartFrame = 22,
    kScrollAnimEndFrame = 23,
    kScrollUpdates = 24,
    kScrollStretchMode = 26,
    kScrollClear = 100,
    kScrollLoadFrameHandle = 101,
    kScrollLoadBlob = 102,
    kScrollAbort = 103,
    kScrollAbortFrame = 104,
    kScrollAbout = -552,
};

enum KavroScrollEventId : com::DispId {
    kScrollEventThumbChange = 1,
    kScrollEventThumbTrack = 2,
    kScrollEventThumbGrab = 3,
    kScrollEventThumbRelease = 4,
    kScrollEventMouseEnter = 5,
    kScrollEventMouseLeave = 6,
    kScrollEventLineUp = 7,
    kScrollEventLineDown = 8,
    kScrollEventPageUp = 9,
    kScrollEventPageDown = 10,
    kScrollEventAsyncProgress = 11,
    kScrollEventMouseDown = -605,
    kScrollEventMouseMove = -606,
    kScrollEventMouseUp = -607,
    kScrollEventReadyStateChange = -609,
};

constexpr std::string_view kKavroScrollProgId = "KavroScroll.KavroScroll.1";
constexpr std::string_view kKavroScrollVersionIndependentProgId = "KavroScroll.KavroScroll";
constexpr std::string_view kKavroScrollDescription = "KavroScroll Control V2.0";
// OLEMISC_RECOMPOSEONRESIZE, CANTLINKINSIDE, INSIDEOUT, ACTIVATEWHENVISIBLE, SETCLIENTSITEFIRST.
constexpr uint32_t kKavroScrollMiscStatus = 131473;

const com::InterfaceInfo& KavroScrollInterface();
const com::InterfaceInfo& KavroScrollEventsInterface();
const com::CoclassInfo& KavroScrollClass();

// A new control counted in `module`.
[[nodiscard]] base::Result<com::ComPtr<com::IUnknown>> CreateKavroScroll(com::Module& module);
// The keys registration writes for the control (toolbox bitmap 5, verb 1 "&Properties,0,2").
com::RegistrationScript KavroScrollScript();

} // namespace controls
