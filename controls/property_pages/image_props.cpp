// KavroImageProps: the image control's page (dialog 139).

#include "controls/image_control/image_control_class.h"
#include "controls/property_pages/page_items.h"
#include "controls/property_pages/page_strings.h"
#include "controls/property_pages/property_pages.h"
#include "controls/property_pages/props_entry.h"
#include "platform/com/class_ids.h"

namespace controls {
namespace {

// These are string ids, not texts, and their order is the order of the choices in the ThumbNail
// list. Moving an entry changes which position a choice has.
constexpr int kThumbnailEntries[] = {kStringThumbNone, kStringThumb4, kStringThumb16, kStringThumb64};

// The animation group starts at 1, 0 and ThumbNail sits at 1, 7, which leaves positions 0 to 6 to
// the group. The three pairs at 2, 0, 2, 2 and 2, 4 take two positions each.
constexpr auto kItems = com::PageItems(
    AutoSizeItem(kImageAutoSize, PageCell(0, 0)), AutoStretchItem(kImageAutoStretch, PageCell(0, 1)),
    DitherItem(kImageDither, PageCell(0, 2)), EnabledItem(kImageEnabled, PageCell(0, 3)),
    HiLiteItem(kImageHiLite, PageCell(0, 4)), UpdatesItem(kImageUpdates, PageCell(0, 5)),
    HiLiteWidthItem(kImageHiLiteWidth, PageCell(0, 6)),
    MaxFramesItem("Max Frames", kImageMaxFrames, PageCell(0, 7)),
    com::NumberItem(222, "Num Hotspots", kImageNumHotSpots, kHelpNumHotSpots, PageCell(0, 8)),
    ZLevelItem("ZLevel", kImageZLevel, PageCell(0, 9)),
    AnimationGroup(
        {kImageAnimLoop, kImageAnimEnabled, kImageAnimRate, kImageAnimStartFrame, kImageAnimEndFrame}, 1, 0),
    com::ListItem(259, "ThumbNail", kImageThumbnail, kHelpNone, kThumbnailEntries, PageCell(1, 7, 2, 2)),
    BackStylePair(kImageBackStyle, 2, 0), ClickStylePair(kImageClickStyle, 2, 2),
    StretchModePair(kImageStretchMode, 2, 4));

// Holds the 19 properties shown by kItems, with the animation group's five counted singly.
// MaxFrames is applied before the animation's start and end frames, and Thumbnail comes last.
constexpr com::DispId kOrder[] = {
    kImageAnimEnabled,    kImageAnimLoop,     kImageAutoSize,  kImageAutoStretch, kImageEnabled,
    kImageDither,         kImageUpdates,      kImageHiLite,    kImageZLevel,      kImageHiLiteWidth,
    kImageMaxFrames,      kImageNumHotSpots,  kImageBackStyle, kImageClickStyle,  kImageStretchMode,
    kImageAnimStartFrame, kImageAnimEndFrame, kImageAnimRate,  kImageThumbnail,
};

// The interface id and the DISPIDs in kItems and kOrder belong together: the numbers have meaning
// only within the image control's own interface.
constexpr com::PageTable kPageTable{
    .dispatchIid = com::kIidKavroImage,
    .titleId = kStringImagePropsTitle,
    .helpFileId = kStringImagePropsHelpFile,
    .docStringId = kStringImagePropsDoc,
    .strings = &PageString,
    .items = kItems,
    .applyOrder = kOrder,
    .checks = {},
};

// Built on the first call, so it does not depend on the order in which the files' own statics are
// initialised.
const com::CoclassInfo& KavroImagePropsClass() {
    static const com::CoclassInfo kClass{com::kClsidKavroImageProps, "KavroImageProps",
                                         "KavroImageProps.KavroImageProps.1",
                                         "KavroImageProps.KavroImageProps", "KavroImageProps Class"};
    return kClass;
}

} // namespace

// The module calls this twice, once for the class table and once for the coclass pointer in the
// library description.
com::ClassEntry KavroImagePropsEntry() {
    return PropsEntry<&KavroImagePropsClass, kPageTable>();
}

} // namespace controls
