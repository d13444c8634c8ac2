#pragma once
// The items several pages of the graphics controls share: the same ids, labels and help topics on
// every page, each bound to the DISPID of the control the page edits.

#include "platform/com/control/page_table.h"

#include <array>

namespace controls {

using com::Inset;
using com::PageCell;
using com::PageItem;

// Help topics of the shared items (0: the item has no topic of its own).
enum PageHelp : uint32_t {
    kHelpNone = 0,
    kHelpBackStyleRadio = 1,
    kHelpAutoSize = 4,
    kHelpAutoStretch = 5,
    kHelpUpdates = 6,
    kHelpWipeSpeed = 8,
    kHelpDownFrame = 9,
    kHelpForceHiLite = 10,
    kHelpHiLite = 12,
    kHelpHiLiteWidth = 14,
    kHelpLatchButton = 15,
    kHelpMaxFrames = 16,
    kHelpShadowText = 18,
    kHelpUpFrame = 20,
    kHelpZLevel = 21,
    kHelpNumHotSpots = 22,
    kHelpLineInc = 36,
    kHelpMaxValue = 37,
    kHelpMinValue = 38,
    kHelpPageInc = 39,
    kHelpThumbFrame = 44,
    kHelpAnimEnabled = 46,
    kHelpAnimRate = 47,
    kHelpAnimLoop = 48,
    kHelpAnimStartFrame = 49,
    kHelpAnimEndFrame = 50,
    kHelpDither = 53,
    kHelpWordWrap = 55,
};

constexpr PageItem AutoSizeItem(com::DispId dispid, user::RECT rect) {
    return com::CheckItem(206, "AutoSize", dispid, kHelpAutoSize, rect);
}
constexpr PageItem AutoStretchItem(com::DispId dispid, user::RECT rect) {
    return com::CheckItem(207, "AutoStretch", dispid, kHelpAutoStretch, rect);
}
constexpr PageItem DitherItem(com::DispId dispid, user::RECT rect) {
    return com::CheckItem(260, "Dither", dispid, kHelpDither, rect);
}
constexpr PageItem EnabledItem(com::DispId dispid, user::RECT rect) {
    return com::CheckItem(242, "Enabled", dispid, kHelpNone, rect);
}
constexpr PageItem HiLiteItem(com::DispId dispid, user::RECT rect) {
    return com::CheckItem(263, "HiLite", dispid, kHelpHiLite, rect);
}
constexpr PageItem UpdatesItem(com::DispId dispid, user::RECT rect) {
    return com::CheckItem(219, "Updates", dispid, kHelpUpdates, rect);
}
constexpr PageItem ShadowTextItem(com::DispId dispid, user::RECT rect) {
    return com::CheckItem(261, "ShadowText", dispid, kHelpShadowText, rect);
}
constexpr PageItem HiLiteWidthItem(com::DispId dispid, user::RECT rect) {
    return com::NumberItem(236, "HiLiteWidth", dispid, kHelpHiLiteWidth, rect);
}
constexpr PageItem ZLevelItem(std::string_view label, com::DispId dispid, user::RECT rect) {
    return com::NumberItem(234, label, dispid, kHelpZLevel, rect);
}
constexpr PageItem MaxFramesItem(std::string_view label, com::DispId dispid, user::RECT rect) {
    return com::NumberItem(262, label, dispid, kHelpMaxFrames, rect);
}

// A "Transparent" / "Opaque" pair in a group box named after its property, over two rows from
// (column, row): the first button writes 1, the second 2.
constexpr std::array<PageItem, 2> StylePair(std::string_view property, int id, int partnerId,
                                            com::DispId dispid, int column, int row,
                                            uint32_t help = kHelpNone) {
    return {com::GroupItem(property, PageCell(column, row, 2)),
            com::RadioPairItem(id, "Transparent", partnerId, "Opaque", dispid, help, 1, 2,
                               Inset(PageCell(column, row + 1)))};
}
constexpr std::array<PageItem, 2> BackStylePair(com::DispId dispid, int column, int row,
                                                uint32_t help = kHelpNone) {
    return StylePair("BackStyle", 211, 213, dispid, column, row, help);
}
constexpr std::array<PageItem, 2> ClickStylePair(com::DispId dispid, int column, int row) {
    return StylePair("ClickStyle", 214, 216, dispid, column, row);
}
// StretchMode: "AntiAlias" writes 1, "Standard" 0.
constexpr std::array<PageItem, 2> StretchModePair(com::DispId dispid, int column, int row) {
    return {com::GroupItem("StretchMode", PageCell(column, row, 2)),
            com::RadioPairItem(218, "AntiAlias", 224, "Standard", dispid, kHelpNone, 1, 0,
                               Inset(PageCell(column, row + 1)))};
}

struct AnimationDispIds {
    com::DispId loop;
    com::DispId enabled;
    com::DispId rate;
    com::DispId startFrame;
    com::DispId endFrame;
};

// The "Animation" group over six rows from (column, row).
constexpr std::array<PageItem, 6> AnimationGroup(const AnimationDispIds& ids, int column, int row) {
    return {
        com::GroupItem("Animation", PageCell(column, row, 6)),
        com::CheckItem(202, "Loop", ids.loop, kHelpAnimLoop, Inset(PageCell(column, row + 1))),
        com::CheckItem(201, "Enabled", ids.enabled, kHelpAnimEnabled, Inset(PageCell(column, row + 2))),
        com::NumberItem(203, "Anim Rate", ids.rate, kHelpAnimRate, Inset(PageCell(column, row + 3))),
        com::NumberItem(204, "Start Frame", ids.startFrame, kHelpAnimStartFrame,
                        Inset(PageCell(column, row + 4))),
        com::NumberItem(205, "End Frame", ids.endFrame, kHelpAnimEndFrame, Inset(PageCell(column, row + 5)))};
}

// The multi-line caption in a "Caption" group over `rows` rows from (column, row).
constexpr std::array<PageItem, 2> CaptionGroup(com::DispId dispid, int column, int row, int rows) {
    user::RECT box = PageCell(column, row, rows);
    user::RECT edit = Inset(PageCell(column, row + 1, rows - 1));
    edit.bottom -= 3;
    return {com::GroupItem("Caption", box), com::TextItem(255, dispid, kHelpNone, edit)};
}

} // namespace controls
