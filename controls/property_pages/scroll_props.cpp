// KavroScrollProps: the scroll control's page (dialog 118).

#include "controls/property_pages/page_items.h"
#include "controls/property_pages/page_strings.h"
#include "controls/property_pages/property_pages.h"
#include "controls/property_pages/props_entry.h"
#include "controls/scroll_control/scroll_control_class.h"
#include "platform/com/class_ids.h"

namespace controls {
namespace {

// Column 0 holds the five checks in rows 0 to 4 and the Animation group in rows 5 to 10, column 1
// the numbers in rows 0 to 6, column 2 five pairs of two rows each. The ids for AnimationGroup are
// positional, loop before enabled, so swapping two would bind a box to the wrong property without
// a compile error.
constexpr auto kItems = com::PageItems(
    AutoSizeItem(kScrollAutoSize, PageCell(0, 0)), AutoStretchItem(kScrollAutoStretch, PageCell(0, 1)),
    DitherItem(kScrollDither, PageCell(0, 2)), EnabledItem(kScrollEnabled, PageCell(0, 3)),
    UpdatesItem(kScrollUpdates, PageCell(0, 4)),
    AnimationGroup(
        {kScrollAnimLoop, kScrollAnimEnabled, kScrollAnimRate, kScrollAnimStartFrame, kScrollAnimEndFrame}, 0,
        5),
    ZLevelItem("ZLevel", kScrollZLevel, PageCell(1, 0)),
    MaxFramesItem("MaxFrames", kScrollMaxFrames, PageCell(1, 1)),
    com::NumberItem(217, "MinValue", kScrollMinValue, kHelpMinValue, PageCell(1, 2)),
    com::NumberItem(215, "MaxValue", kScrollMaxValue, kHelpMaxValue, PageCell(1, 3)),
    com::NumberItem(210, "LineInc", kScrollLineInc, kHelpLineInc, PageCell(1, 4)),
    com::NumberItem(212, "PageInc", kScrollPageInc, kHelpPageInc, PageCell(1, 5)),
    com::NumberItem(227, "ThumbFrame", kScrollThumbFrame, kHelpThumbFrame, PageCell(1, 6)),
    StretchModePair(kScrollStretchMode, 2, 0), StylePair("RulerStyle", 235, 237, kScrollRulerStyle, 2, 2),
    StylePair("RulerClickStyle", 220, 223, kScrollRulerClickStyle, 2, 4),
    StylePair("ThumbStyle", 228, 230, kScrollThumbStyle, 2, 6),
    StylePair("ThumbClickStyle", 225, 226, kScrollThumbClickStyle, 2, 8));

// Names each property bound in kItems once, 22 in all; a new item needs its id here too. MaxFrames
// stands before ThumbFrame because ThumbFrame is tested against the current MaxFrames: raising
// them to 10 and 7 from 4 and 3 in the other order would have 7 refused.
constexpr com::DispId kOrder[] = {
    kScrollAutoSize,        kScrollAutoStretch, kScrollAnimEnabled,     kScrollAnimLoop,
    kScrollDither,          kScrollUpdates,     kScrollEnabled,         kScrollZLevel,
    kScrollMaxFrames,       kScrollThumbFrame,  kScrollAnimStartFrame,  kScrollAnimEndFrame,
    kScrollAnimRate,        kScrollMinValue,    kScrollMaxValue,        kScrollLineInc,
    kScrollPageInc,         kScrollRulerStyle,  kScrollRulerClickStyle, kScrollThumbStyle,
    kScrollThumbClickStyle, kScrollStretchMode,
};

// The spans and the function pointer refer to objects of static storage, so the table can be a
// template argument of PropsEntry.
constexpr com::PageTable kPageTable{
    .dispatchIid = com::kIidKavroScroll,
    .titleId = kStringScrollPropsTitle,
    .helpFileId = kStringScrollPropsHelpFile,
    .docStringId = kStringScrollPropsDoc,
    .strings = &PageString,
    .items = kItems,
    .applyOrder = kOrder,
    .checks = {},
};

// A function rather than a constant, because PropsEntry takes its address as a template argument
// and calls it for the class description.
const com::CoclassInfo& KavroScrollPropsClass() {
    static const com::CoclassInfo kClass{com::kClsidKavroScrollProps, "KavroScrollProps",
                                         "KavroScrollProps.KavroScrollProps.1",
                                         "KavroScrollProps.KavroScrollProps", "KavroScrollProps Class"};
    return kClass;
}

} // namespace

com::ClassEntry KavroScrollPropsEntry() {
    return PropsEntry<&KavroScrollPropsClass, kPageTable>();
}

} // namespace controls
