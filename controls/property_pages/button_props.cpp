// KavroButtonProps: the button control's page (dialog 134).

#include "controls/button_control/button_control_class.h"
#include "controls/property_pages/page_items.h"
#include "controls/property_pages/page_strings.h"
#include "controls/property_pages/property_pages.h"
#include "controls/property_pages/props_entry.h"
#include "platform/com/class_ids.h"

namespace controls {
namespace {

// The helpers place items by position, and the numbers have to leave room for the groups.
// AnimationGroup starts at 1, 0 and the next item there is at 1, 6, so positions 0 to 5 are left
// to it; the three pairs start at 2, 0, 2, 2 and 2, 4, two positions each, and the caption follows
// at 2, 6. AnimationGroup takes its DISPIDs as loop, enabled, rate, start frame, end frame, and a
// swapped pair would still compile.
constexpr auto kItems = com::PageItems(
    AutoSizeItem(kButtonAutoSize, PageCell(0, 0)), AutoStretchItem(kButtonAutoStretch, PageCell(0, 1)),
    DitherItem(kButtonDither, PageCell(0, 2)), EnabledItem(kButtonEnabled, PageCell(0, 3)),
    HiLiteItem(kButtonHiLite, PageCell(0, 4)), UpdatesItem(kButtonUpdates, PageCell(0, 5)),
    com::CheckItem(221, "ForceHiLite", kButtonForceHiLite, kHelpForceHiLite, PageCell(0, 6)),
    com::CheckItem(208, "LatchButton", kButtonLatchButton, kHelpLatchButton, PageCell(0, 7)),
    ShadowTextItem(kButtonShadowText, PageCell(0, 8)),
    AnimationGroup(
        {kButtonAnimLoop, kButtonAnimEnabled, kButtonAnimRate, kButtonAnimStartFrame, kButtonAnimEndFrame}, 1,
        0),
    HiLiteWidthItem(kButtonHiLiteWidth, PageCell(1, 6)), ZLevelItem("ZLevel", kButtonZLevel, PageCell(1, 7)),
    MaxFramesItem("MaxFrames", kButtonMaxFrames, PageCell(1, 8)),
    com::NumberItem(257, "UpFrame", kButtonUpFrame, kHelpUpFrame, PageCell(1, 9)),
    com::NumberItem(256, "DownFrame", kButtonDownFrame, kHelpDownFrame, PageCell(1, 10)),
    BackStylePair(kButtonBackStyle, 2, 0), ClickStylePair(kButtonClickStyle, 2, 2),
    StretchModePair(kButtonStretchMode, 2, 4), CaptionGroup(kButtonCaption, 2, 6, 5));

// Holds the 23 properties shown by kItems, with the group's five counted singly. MaxFrames comes
// before UpFrame, DownFrame and the animation's start and end frames, so the frame count is
// applied ahead of the frame numbers.
constexpr com::DispId kOrder[] = {
    kButtonAnimEnabled,  kButtonAnimLoop,  kButtonAutoSize,    kButtonAutoStretch, kButtonEnabled,
    kButtonDither,       kButtonUpdates,   kButtonLatchButton, kButtonShadowText,  kButtonForceHiLite,
    kButtonHiLite,       kButtonZLevel,    kButtonHiLiteWidth, kButtonMaxFrames,   kButtonUpFrame,
    kButtonDownFrame,    kButtonBackStyle, kButtonClickStyle,  kButtonStretchMode, kButtonAnimStartFrame,
    kButtonAnimEndFrame, kButtonAnimRate,  kButtonCaption,
};

// With checks empty, this page declares no range to test before the values are applied, unlike the
// backdrop page.
constexpr com::PageTable kPageTable{
    .dispatchIid = com::kIidKavroButton,
    .titleId = kStringButtonPropsTitle,
    .helpFileId = kStringButtonPropsHelpFile,
    .docStringId = kStringButtonPropsDoc,
    .strings = &PageString,
    .items = kItems,
    .applyOrder = kOrder,
    .checks = {},
};

// Built on first use and shared afterwards, so the module tables can refer to it by address.
const com::CoclassInfo& KavroButtonPropsClass() {
    static const com::CoclassInfo kClass{com::kClsidKavroButtonProps, "KavroButtonProps",
                                         "KavroButtonProps.KavroButtonProps.1",
                                         "KavroButtonProps.KavroButtonProps", "KavroButtonProps Class"};
    return kClass;
}

} // namespace

// Joins the class description and the page table into the row that the module puts in kClasses.
com::ClassEntry KavroButtonPropsEntry() {
    return PropsEntry<&KavroButtonPropsClass, kPageTable>();
}

} // namespace controls
