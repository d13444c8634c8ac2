// KavroLabelProps: the label control's page (dialog 129).

#include "controls/label_control/label_control_class.h"
#include "controls/property_pages/page_items.h"
#include "controls/property_pages/page_strings.h"
#include "controls/property_pages/property_pages.h"
#include "controls/property_pages/props_entry.h"
#include "platform/com/class_ids.h"

namespace controls {
namespace {

// The order of the ids is the order of the choices: left, right, center here, and top, bottom,
// center in the vertical list, so the centered choice is third in both.
constexpr int kHorizontalEntries[] = {kStringLeftJustify, kStringRightJustify, kStringCenter};
constexpr int kVerticalEntries[] = {kStringTopJustify, kStringBottomJustify, kStringVerticalCenter};

// Item 208 is WordWrap here but LatchButton on the button page, so an item number identifies an
// item only within its own page. Each alignment list spans two positions: the first starts at 1,
// 0, the second at 1, 2 and the back style pair at 1, 4. That pair is given its own help topic,
// where the button and image pages leave the argument out.
constexpr auto kItems = com::PageItems(
    AutoSizeItem(kLabelAutoSize, PageCell(0, 0)), EnabledItem(kLabelEnabled, PageCell(0, 1)),
    UpdatesItem(kLabelUpdates, PageCell(0, 2)), HiLiteItem(kLabelHiLite, PageCell(0, 3)),
    ShadowTextItem(kLabelShadowText, PageCell(0, 4)),
    com::CheckItem(208, "WordWrap", kLabelWordWrap, kHelpWordWrap, PageCell(0, 5)),
    ZLevelItem("ZLevel:", kLabelZLevel, PageCell(0, 6)), HiLiteWidthItem(kLabelHiLiteWidth, PageCell(0, 7)),
    com::ListItem(253, "Horizontal Alignment", kLabelHAlign, kHelpNone, kHorizontalEntries,
                  PageCell(1, 0, 2)),
    com::ListItem(254, "Vertical Alignment", kLabelVAlign, kHelpNone, kVerticalEntries, PageCell(1, 2, 2)),
    BackStylePair(kLabelBackStyle, 1, 4, kHelpBackStyleRadio), CaptionGroup(kLabelCaption, 2, 0, 8));

// The same 12 properties as in kItems, in the order they are applied; WordWrap and both alignments
// come before the caption text.
constexpr com::DispId kOrder[] = {
    kLabelAutoSize,  kLabelEnabled, kLabelWordWrap,    kLabelHiLite, kLabelShadowText, kLabelUpdates,
    kLabelBackStyle, kLabelZLevel,  kLabelHiLiteWidth, kLabelHAlign, kLabelVAlign,     kLabelCaption,
};

constexpr com::PageTable kPageTable{
    .dispatchIid = com::kIidKavroLabel,
    .titleId = kStringLabelPropsTitle,
    .helpFileId = kStringLabelPropsHelpFile,
    .docStringId = kStringLabelPropsDoc,
    .strings = &PageString,
    .items = kItems,
    .applyOrder = kOrder,
    .checks = {},
};

// The static gives the description one fixed address for the module's tables.
const com::CoclassInfo& KavroLabelPropsClass() {
    static const com::CoclassInfo kClass{com::kClsidKavroLabelProps, "KavroLabelProps",
                                         "KavroLabelProps.KavroLabelProps.1",
                                         "KavroLabelProps.KavroLabelProps", "KavroLabelProps Class"};
    return kClass;
}

} // namespace

// Binds this page's description and table at compile time, so the entry needs no set-up by the
// caller.
com::ClassEntry KavroLabelPropsEntry() {
    return PropsEntry<&KavroLabelPropsClass, kPageTable>();
}

} // namespace controls
