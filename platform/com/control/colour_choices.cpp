/*
 * Keeps two named colour tables in static storage and hands them out as spans, so a caller may
 * hold a span, or a name taken from it, for the life of the process. The entries are OLE colours,
 * and ColourForDrawing turns either kind into a plain colour at the moment of drawing. The custom
 * colours are separate: one mutable set, built on first use and returned by reference, so what one
 * caller changes the next one sees.
 */
#include "platform/com/control/colour_choices.h"

#include "platform/gdi/colours.h"

namespace com {
namespace {

// Being constexpr, it lets kSystem be built at compile time, so the table does not depend on
// start-up order.
constexpr uint32_t System(int index) {
    return gdi::OleSystemColour(index);
}

// Blue is in the high byte and red in the low one: Dark Red is 0x000080 and Dark Blue 0x800000.
constexpr NamedColour kStandard[] = {
    {"Black", 0x000000},     {"Dark Red", 0x000080}, {"Dark Green", 0x008000}, {"Olive", 0x008080},
    {"Dark Blue", 0x800000}, {"Purple", 0x800080},   {"Teal", 0x808000},       {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},    {"Red", 0x0000FF},      {"Green", 0x00FF00},      {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},      {"Magenta", 0xFF00FF},  {"Cyan", 0xFFFF00},       {"White", 0xFFFFFF},
};

// The entries name scheme indexes, not RGB values. Translate them when drawing; a stored
// translation goes stale when the scheme changes.
constexpr NamedColour kSystem[] = {
    {"Scroll Bars", System(base::COLOR_SCROLLBAR)},
    {"Desktop", System(base::COLOR_BACKGROUND)},
    {"Active Title Bar", System(base::COLOR_ACTIVECAPTION)},
    {"Inactive Title Bar", System(base::COLOR_INACTIVECAPTION)},
    {"Menu Bar", System(base::COLOR_MENU)},
    {"Window Background", System(base::COLOR_WINDOW)},
    {"Window Frame", System(base::COLOR_WINDOWFRAME)},
    {"Menu Text", System(base::COLOR_MENUTEXT)},
    {"Window Text", System(base::COLOR_WINDOWTEXT)},
    {"Active Title Bar Text", System(base::COLOR_CAPTIONTEXT)},
    {"Active Border", System(base::COLOR_ACTIVEBORDER)},
    {"Inactive Border", System(base::COLOR_INACTIVEBORDER)},
    {"Application Workspace", System(base::COLOR_APPWORKSPACE)},
    {"Highlight", System(base::COLOR_HIGHLIGHT)},
    {"Highlighted Text", System(base::COLOR_HIGHLIGHTTEXT)},
    {"Button Face", System(base::COLOR_BTNFACE)},
    {"Button Shadow", System(base::COLOR_BTNSHADOW)},
    {"Disabled Text", System(base::COLOR_GRAYTEXT)},
    {"Button Text", System(base::COLOR_BTNTEXT)},
    {"Inactive Title Bar Text", System(base::COLOR_INACTIVECAPTIONTEXT)},
    {"Button Highlight", System(base::COLOR_BTNHIGHLIGHT)},
    {"Button Dark Shadow", System(base::COLOR_3DDKSHADOW)},
    {"Button Light Shadow", System(base::COLOR_3DLIGHT)},
    {"ToolTip Text", System(base::COLOR_INFOTEXT)},
    {"ToolTip", System(base::COLOR_INFOBK)},
};

} // namespace

std::span<const NamedColour> StandardColours() {
    return kStandard;
}

std::span<const NamedColour> SystemColours() {
    return kSystem;
}

user::CustomColours& SharedCustomColours() {
    // The process's one set, as the chooser's custom colours are shared by all its callers.
    static user::CustomColours colours = [] {
        // This runs on the first call only. Later calls return the set with whatever callers have
        // put in it.
        user::CustomColours white;
        white.fill(base::Rgb(255, 255, 255));
        return white;
    }();
    return colours;
}

base::ColorRef ColourForDrawing(uint32_t oleColour) {
    base::ColorRef colour = 0;
    // No palette is given. On failure the result is dropped and 0, black, is answered.
    if (base::Failed(gdi::OleTranslateColor(oleColour, gdi::HPALETTE(), &colour)))
        return 0;
    return colour;
}

} // namespace com
