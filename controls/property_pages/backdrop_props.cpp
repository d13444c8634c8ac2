// KavroBackdropProps: the backdrop's page (dialog 123). WipeSpeed is checked before anything is
// written: a speed outside 0 to 100 is refused with a message and nothing changes.

#include "controls/backdrop/backdrop_class.h"
#include "controls/property_pages/page_items.h"
#include "controls/property_pages/page_strings.h"
#include "controls/property_pages/property_pages.h"
#include "controls/property_pages/props_entry.h"
#include "platform/com/class_ids.h"

namespace controls {
namespace {

// Named because two tables need it: the item below and the range check have to carry the same
// number, or the check would not refer to the WipeSpeed field.
constexpr int kWipeSpeedItem = 248;

constexpr auto kItems = com::PageItems(
    AutoSizeItem(kDispIdAutoSize, PageCell(0, 0)), AutoStretchItem(kDispIdAutoStretch, PageCell(0, 1)),
    DitherItem(kDispIdDither, PageCell(0, 2)), EnabledItem(kDispIdBackdropEnabled, PageCell(0, 3)),
    UpdatesItem(kDispIdUpdates, PageCell(0, 4)),
    com::NumberItem(kWipeSpeedItem, "WipeSpeed:", kDispIdWipeSpeed, kHelpWipeSpeed, PageCell(1, 0)));

// The same six properties as in kItems, but in the order they are applied: Enabled goes before
// Dither here, while the page shows Dither first. A new item needs an entry in both lists.
constexpr com::DispId kOrder[] = {kDispIdAutoSize, kDispIdAutoStretch, kDispIdBackdropEnabled,
                                  kDispIdDither,   kDispIdUpdates,     kDispIdWipeSpeed};

// Both limits are allowed values: 0 and 100 are accepted, 101 is refused.
constexpr com::ApplyCheck kChecks[] = {
    {kWipeSpeedItem, 0, 100, "The WipeSpeed must be between 0 and 100", "Property Value Error"},
};

constexpr com::PageTable kPageTable{
    .dispatchIid = com::kIidKavroBackdrop,
    .titleId = kStringBackdropPropsTitle,
    .helpFileId = kStringBackdropPropsHelpFile,
    .docStringId = kStringBackdropPropsDoc,
    .strings = &PageString,
    .items = kItems,
    .applyOrder = kOrder,
    .checks = kChecks,
};

// The static is built on the first call, so the description can be asked for while the module's
// class tables are still being initialised.
const com::CoclassInfo& KavroBackdropPropsClass() {
    static const com::CoclassInfo kClass{com::kClsidKavroBackdropProps, "KavroBackdropProps",
                                         "KavroBackdropProps.KavroBackdropProps.1",
                                         "KavroBackdropProps.KavroBackdropProps", "KavroBackdropProps Class"};
    return kClass;
}

} // namespace

// The class function and the page table are template arguments, which is why kPageTable has to be
// a compile-time constant.
com::ClassEntry KavroBackdropPropsEntry() {
    return PropsEntry<&KavroBackdropPropsClass, kPageTable>();
}

} // namespace controls
