#pragma once
// What the library module needs of the image control: its class description, how to create one
// and its registration script; and the DISPIDs of IKavroImage and its events.

#include "platform/base/result.h"
#include "platform/com/dispatch.h"
#include "platform/com/module.h"
#include "platform/com/registration_script.h"
#include "platform/com/type_info.h"

namespace controls {

enum KavroImageDispId : com::DispId {
    kImageEnabled = -514,
    kImageWindow = -515,
    kImageReadyState = -525,
    kImageZLevel = 1,
    kImageFrameFile = 2,
    kImageCurrentFrame = 3,
    kImageAutoStretch = 4,
    kImageMaxFrames = 5,
    kImageTransparentColor = 6,
    kImageClickStyle = 7,
    kImageBackStyle = 8,
    kImageHiLite = 9,
    kImageHiLiteColor = 10,
    kImageHiLiteWidth = 11,
    kImageNumHotSpots = 12,
    kImageHotSpotLeft = 13,
    kImageHotSpotTop = 14,
    kImageHotSpotWidth = 15,
    kImageHotSpotHeight = 16,
    kImageAutoSize = 17,
    kImageDither = 18,
    kImageAnimEnabled = 19,
    kImageAnimRate = 20,
    kImageAnimLoop = 21,
    kImageAnimStartFrame = 22,
    kImageAnimEndFrame = 23,
    kImageUpdates = 24,
    kImageThumbnail = 25,
    kImageFrameWidth = 26,
    kImageFrameHeight = 27,
    kImageStretchMode = 29,
    kImageClear = 100,
    kImageLoadFrameHandle = 101,
    kImageLoadBlob = 102,
    kImageAbort = 103,
    kImageAbortFrame = 104,
    kImageMoveFrame = 105,
    kImagePixelColor = 106,
    kImageAbout = -552,
};

enum KavroImageEventId : com::DispId {
    kImageEventClick = -600,
    kImageEventDblClick = -601,
    kImageEventMouseDown = -605,
    kImageEventMouseMove = -606,
    kImageEventMouseUp = -607,
    kImageEventReadyStateChange = -609,
    kImageEventMouseEnter = 1,
    kImageEventMouseLeave = 2,
    kImageEventRegionClick = 3,
    kImageEventRegionDblClick = 4,
    kImageEventRegionEnter = 5,
    kImageEventRegionLeave = 6,
    kImageEventRegionDown = 7,
    kImageEventRegionMove = 8,
    kImageEventRegionUp = 9,
    kImageEventAsyncProgress = 10,
};

constexpr std::string_view kKavroImageProgId = "KavroImage.KavroImage.1";
constexpr std::string_view kKavroImageVersionIndependentProgId = "KavroImage.KavroImage";
constexpr std::string_view kKavroImageDescription = "KavroImage Control V2.0";
// OLEMISC_RECOMPOSEONRESIZE, CANTLINKINSIDE, INSIDEOUT, ACTIVATEWHENVISIBLE, SETCLIENTSITEFIRST.
constexpr uint32_t kKavroImageMiscStatus = 131473;

const com::InterfaceInfo& KavroImageInterface();
const com::InterfaceInfo& KavroImageEventsInterface();
const com::CoclassInfo& KavroImageClass();

// A new control counted in `module`.
[[nodiscard]] base::Result<com::ComPtr<com::IUnknown>> CreateKavroImage(com::Module& module);
// The keys registration writes for the control (toolbox bitmap 3, verb 1 "&Properties,0,2").
com::RegistrationScript KavroImageScript();

} // namespace controls
