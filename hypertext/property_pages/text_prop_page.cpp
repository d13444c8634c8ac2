// KavroTextPropPage: the text control's general page (dialog 108). Each item's id is its
// property's DISPID + 200, except the Marking radio button (300) and UseBundleOptions (238); an
// item's help topic is its property's DISPID.

#include "hypertext/control/kavro_text_ids.h"
#include "hypertext/property_pages/text_property_pages.h"
#include "platform/com/class_ids.h"
#include "platform/com/control/page_class.h"
#include "platform/com/control/table_page.h"

namespace hypertext {
namespace {

using com::PageItem;

enum GeneralPageString : int { kStringTitle = 1, kStringHelpFile, kStringDocString };

// The ids are the ones kPageTable names for its title, help file and description. An unknown id
// gives an empty view. The views returned are of constants, so they stay valid after the call.
std::string_view GeneralPageString(int id) {
    switch (id) {
    case kStringTitle:
        return "General";
    case kStringHelpFile:
        return kTextPagesHelpFile;
    case kStringDocString:
        return "KavroText Properties";
    default:
        return {};
    }
}

// The sum must stay unique on the page. A property with DISPID 100 or 38 could not use it here,
// because 300 and 238 are already taken by the two items below.
constexpr int ItemId(com::DispId dispid) {
    return dispid + 200;
}
constexpr int kMarkingItem = 300;
constexpr int kUseBundleOptionsItem = 238;

// Three columns (check boxes, then two of numbers) of rows 10 units high, wide enough for the
// longest labels in the dialog font.
enum Column { kChecks, kMiddle, kNumbers };
// Turns a column and row into a rectangle 9 units high, leaving 1 unit free before the next row.
// Cell(kChecks, 0, 2) gives left 4, top 3, right 174 and bottom 12, so it reaches to the end of
// the middle column. Column plus columns must not exceed 3, or kRight is read past its end.
constexpr user::RECT Cell(Column column, int row, int columns = 1) {
    constexpr int kLeft[] = {4, 92, 176};
    constexpr int kRight[] = {90, 174, 268};
    int top = 3 + row * 10;
    return user::RECT{kLeft[column], top, kRight[column + columns - 1], top + 9};
}

// One DISPID serves three purposes: it gives the item id, names the property to read and write,
// and is the help topic. StyleCheck and Number do the same.
constexpr PageItem Check(com::DispId dispid, std::string_view label, Column column, int row) {
    return com::CheckItem(ItemId(dispid), label, dispid, static_cast<uint32_t>(dispid), Cell(column, row));
}
// A check box of a style property: checked for 1 (transparent), else 2.
constexpr PageItem StyleCheck(com::DispId dispid, std::string_view label, Column column, int row) {
    return com::StyleCheckItem(ItemId(dispid), label, dispid, static_cast<uint32_t>(dispid), 1, 2,
                               Cell(column, row));
}
constexpr PageItem Number(com::DispId dispid, std::string_view label, Column column, int row) {
    return com::NumberItem(ItemId(dispid), label, dispid, static_cast<uint32_t>(dispid), Cell(column, row));
}

// The radio pair spans the first two columns of row 0, which is why the middle column starts at
// row 1. A new item needs a free cell, since nothing here checks for overlap. UseBundleOptions
// calls com::CheckItem directly because Check would derive its id from the DISPID.
constexpr auto kItems = com::PageItems(
    // InteractiveMode: "Interactive mode" writes 0, "Marking mode" 1; any other value checks
    // neither, and then Apply leaves the property alone unless the user picks one.
    com::RadioPairItem(ItemId(kTextInteractiveMode), "Interactive mode", kMarkingItem, "Marking mode",
                       kTextInteractiveMode, kTextInteractiveMode, 0, 1, Cell(kChecks, 0, 2),
                       com::RadioFill::EachOnItsValue),
    StyleCheck(kTextFramesBackStyle, "Transparent frames", kChecks, 1),
    StyleCheck(kTextBackStyle, "Transparent text", kChecks, 2),
    Check(kTextScrollbar, "Scrollbar", kChecks, 3), Check(kTextShrinkFrames, "Shrink Frames", kChecks, 4),
    Check(kTextStretchBackdrop, "Stretch backdrop", kChecks, 5),
    Check(kTextShadowText, "Shadow text", kChecks, 6),
    Check(kTextUseShadowColor, "Use shadow color", kChecks, 7),
    Check(kTextUseAltColorTable, "Use alt color table", kChecks, 8),
    Check(kTextAutoShadeLinkBevels, "Auto shade link bevels", kChecks, 9),
    Check(kTextShowFrames, "Show frames", kChecks, 10),
    Check(kTextShowHiddenText, "Show hidden text", kMiddle, 1),
    Check(kTextHonorLeadingSpaces, "Honor leading spaces", kMiddle, 2),
    Check(kTextWordSearchOnly, "Word search only", kMiddle, 3),
    com::CheckItem(kUseBundleOptionsItem, "Use bundle options", kTextUseBundleOptions,
                   static_cast<uint32_t>(kTextUseBundleOptions), Cell(kMiddle, 4)),
    Number(kTextShadowDepth, "Shadow depth", kNumbers, 0),
    Number(kTextLinkBevelWidth, "Link bevel width", kNumbers, 1),
    Number(kTextLeftMargin, "Left Margin:", kMiddle, 5),
    Number(kTextRightMargin, "Right Margin:", kMiddle, 6), Number(kTextTopMargin, "Top Margin:", kMiddle, 7),
    Number(kTextBottomMargin, "Bottom Margin:", kMiddle, 8),
    Number(kTextPrintLeftMargin, "Prt Left Margin:", kNumbers, 2),
    Number(kTextPrintRightMargin, "Prt Right Margin:", kNumbers, 3),
    Number(kTextPrintTopMargin, "Prt Top Margin:", kNumbers, 4),
    Number(kTextPrintBottomMargin, "Prt Bottom Margin:", kNumbers, 5),
    Number(kTextMaxFrames, "MaxFrames:", kMiddle, 9), Number(kTextImageInset, "Image inset:", kMiddle, 10),
    Number(kTextFontScale, "Font scale:", kNumbers, 6), Number(kTextZLevel, "ZLevel:", kNumbers, 7));

// Apply writes in the order of the page's table.
constexpr com::DispId kOrder[] = {
    kTextInteractiveMode,     kTextFramesBackStyle,  kTextBackStyle,
    kTextScrollbar,           kTextShrinkFrames,     kTextStretchBackdrop,
    kTextShadowText,          kTextUseShadowColor,   kTextUseAltColorTable,
    kTextAutoShadeLinkBevels, kTextShowFrames,       kTextShowHiddenText,
    kTextHonorLeadingSpaces,  kTextWordSearchOnly,   kTextUseBundleOptions,
    kTextShadowDepth,         kTextLinkBevelWidth,   kTextLeftMargin,
    kTextRightMargin,         kTextTopMargin,        kTextBottomMargin,
    kTextPrintLeftMargin,     kTextPrintRightMargin, kTextPrintTopMargin,
    kTextPrintBottomMargin,   kTextMaxFrames,        kTextImageInset,
    kTextFontScale,           kTextZLevel,
};

// Ties the page's data together for CreateTablePage. kItems and kOrder name the same 29 properties
// in the same order, so a property added to one belongs in the other too. The table is constexpr
// at namespace scope and holds addresses of things that live as long as the program, so it can be
// passed on without a copy being made for each page.
constexpr com::PageTable kPageTable{
    .dispatchIid = com::kIidKavroText,
    .titleId = kStringTitle,
    .helpFileId = kStringHelpFile,
    .docStringId = kStringDocString,
    .strings = &GeneralPageString,
    .items = kItems,
    .applyOrder = kOrder,
    .checks = {},
};

// The local static is built on the first call, and later calls return the same object. Its address
// therefore stays good for the class entry and whatever registers it.
const com::CoclassInfo& KavroTextPropPageClass() {
    static const com::CoclassInfo kClass{com::kClsidKavroTextPropPage, "KavroTextPropPage",
                                         "KavroTextPropPage.KavroTextPropPage.1",
                                         "KavroTextPropPage.KavroTextPropPage", "KavroTextPropPage Class"};
    return kClass;
}

// The help path is worked out for each page created, from the module that creates it. It is empty
// when the module cannot tell its path, and the page is created all the same.
base::Result<com::ComPtr<com::IUnknown>> CreateKavroTextPropPage(com::Module& module) {
    return com::CreateTablePage(module, kPageTable, TextPagesHelpPath(module));
}

} // namespace

// Bundles the three functions a class entry needs: the one describing the class, the one creating
// a page, and the script made from that same description. The function is passed to the script as
// a template argument, so the entry carries plain function pointers and no state.
com::ClassEntry KavroTextPropPageEntry() {
    return com::ClassEntry{&KavroTextPropPageClass(), &CreateKavroTextPropPage,
                           &com::PageClassScript<&KavroTextPropPageClass>};
}

} // namespace hypertext
