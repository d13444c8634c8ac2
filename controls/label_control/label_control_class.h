#pragma once
// What the library module needs of the label control: its class description, how to create one
// and its registration script; and the DISPIDs of IKavroLabel and its events.

#include "platform/base/result.h"
#include "platform/com/dispatch.h"
#include "platform/com/module.h"
#include "platform/com/registration_script.h"
#include "platform/com/type_info.h"

namespace controls {

enum KavroLabelDispId : com::DispId {
    kLabelFont = -512,
    kLabelEnabled = -514,
    kLabelWindow = -515,
    kLabelCaption = -518,
    kLabelZLevel = 1,
    kLabelTextColor = 2,
    kLabelHiLite = 3,
    kLabelHiLiteColor = 4,
    kLabelHiLiteWidth = 5,
    kLabelHAlign = 6,
    kLabelVAlign = 7,
    kLabelShadowText = 8,
    kLabelBackStyle = 9,
    kLabelAutoSize = 10,
    kLabelWordWrap = 11,
    kLabelBackColor = 12,
    kLabelUpdates = 13,
    kLabelClear = 100,
    kLabelAbout = -552,
};

enum KavroLabelEventId : com::DispId {
    kLabelEventClick = -600,
    kLabelEventDblClick = -601,
    kLabelEventMouseDown = -605,
    kLabelEventMouseMove = -606,
    kLabelEventMouseUp = -607,
    kLabelEventMouseEnter = 1,
    kLabelEventMouseLeave = 2,
};

constexpr std::string_view kKavroLabelProgId = "KavroLabel.KavroLabel.1";
constexpr std::string_view kKavroLabelVersionIndependentProgId = "KavroLabel.KavroLabel";
constexpr std::string_view kKavroLabelDescription = "KavroLabel Control V2.0";
// OLEMISC_RECOMPOSEONRESIZE, CANTLINKINSIDE, INSIDEOUT, ACTIVATEWHENVISIBLE, SETCLIENTSITEFIRST.
constexpr uint32_t kKavroLabelMiscStatus = 131473;

const com::InterfaceInfo& KavroLabelInterface();
const com::InterfaceInfo& KavroLabelEventsInterface();
const com::CoclassInfo& KavroLabelClass();

// A new control counted in `module`.
[[nodiscard]] base::Result<com::ComPtr<com::IUnknown>> CreateKavroLabel(com::Module& module);
// The keys registration writes for the control (toolbox bitmap 4, verb 1 "&Properties,0,2").
com::RegistrationScript KavroLabelScript();

} // namespace controls
