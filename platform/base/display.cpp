/*
 * Keeps the process's one display description and builds the default palette, the default system
 * colours and two preset displays. The description in force sits behind a mutex as a shared
 * pointer to const, so a change swaps the whole object and never edits it in place. Readers get
 * their own reference from CurrentDisplay, and both SetCurrentDisplay and ScopedDisplay write
 * through Install.
 */
#include "platform/base/display.h"

#include <mutex>

namespace base {
namespace {

struct DisplayState {
    std::mutex mutex;
    std::shared_ptr<const DisplayDescription> current = std::make_shared<DisplayDescription>();
};

// Built on the first call, so code that runs during static initialisation can already ask for the
// display and gets the default 24-bit one.
DisplayState& State() {
    static DisplayState state;
    return state;
}

void Install(std::shared_ptr<const DisplayDescription> display) {
    DisplayState& state = State();
    std::lock_guard lock(state.mutex);
    state.current = std::move(display);
}

} // namespace

std::array<PaletteEntry, 256> DisplayDescription::DefaultSystemPalette() {
    // The twenty static colours a palette display reserves, first ten and last ten.
    static constexpr uint32_t kLow[10] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                          0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0};
    static constexpr uint32_t kHigh[10] = {0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                           0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    // The tables hold 0xRRGGBB, the reverse of ColorRef's byte order: 0xA6CAF0 gives red 0xA6,
    // green 0xCA, blue 0xF0.
    auto entry = [](uint32_t rgb) {
        return PaletteEntry{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                            static_cast<uint8_t>(rgb), 0};
    };
    std::array<PaletteEntry, 256> palette{};
    // Fills entries 0-9 and 246-255; the 236 between them stay black with zero flags.
    for (int i = 0; i < 10; ++i) {
        palette[i] = entry(kLow[i]);
        palette[246 + i] = entry(kHigh[i]);
    }
    return palette;
}

std::array<ColorRef, kSystemColourCount> DisplayDescription::DefaultSystemColours() {
    std::array<ColorRef, kSystemColourCount> colours{};
    // Grey is the fallback for indexes not set below: the two border colours (10 and 11) and
    // 25-30.
    colours.fill(Rgb(0xC0, 0xC0, 0xC0));
    colours[COLOR_SCROLLBAR] = Rgb(0xC0, 0xC0, 0xC0);
    colours[COLOR_BACKGROUND] = Rgb(0x00, 0x80, 0x80);
    colours[COLOR_ACTIVECAPTION] = Rgb(0x00, 0x00, 0x80);
    colours[COLOR_INACTIVECAPTION] = Rgb(0x80, 0x80, 0x80);
    colours[COLOR_MENU] = Rgb(0xC0, 0xC0, 0xC0);
    colours[COLOR_WINDOW] = Rgb(0xFF, 0xFF, 0xFF);
    colours[COLOR_WINDOWFRAME] = Rgb(0x00, 0x00, 0x00);
    colours[COLOR_MENUTEXT] = Rgb(0x00, 0x00, 0x00);
    colours[COLOR_WINDOWTEXT] = Rgb(0x00, 0x00, 0x00);
    colours[COLOR_CAPTIONTEXT] = Rgb(0xFF, 0xFF, 0xFF);
    colours[COLOR_APPWORKSPACE] = Rgb(0x80, 0x80, 0x80);
    colours[COLOR_HIGHLIGHT] = Rgb(0x00, 0x00, 0x80);
    colours[COLOR_HIGHLIGHTTEXT] = Rgb(0xFF, 0xFF, 0xFF);
    colours[COLOR_BTNFACE] = Rgb(0xC0, 0xC0, 0xC0);
    colours[COLOR_BTNSHADOW] = Rgb(0x80, 0x80, 0x80);
    colours[COLOR_GRAYTEXT] = Rgb(0x80, 0x80, 0x80);
    colours[COLOR_BTNTEXT] = Rgb(0x00, 0x00, 0x00);
    colours[COLOR_INACTIVECAPTIONTEXT] = Rgb(0xC0, 0xC0, 0xC0);
    colours[COLOR_BTNHIGHLIGHT] = Rgb(0xFF, 0xFF, 0xFF);
    colours[COLOR_3DDKSHADOW] = Rgb(0x00, 0x00, 0x00);
    colours[COLOR_3DLIGHT] = Rgb(0xDF, 0xDF, 0xDF);
    colours[COLOR_INFOTEXT] = Rgb(0x00, 0x00, 0x00);
    colours[COLOR_INFOBK] = Rgb(0xFF, 0xFF, 0xE1);
    return colours;
}

DisplayDescription DisplayDescription::PaletteDisplay() {
    DisplayDescription display;
    display.bitsPerPixel = 8;
    display.paletteDevice = true;
    return display;
}

DisplayDescription DisplayDescription::HighColourDisplay(bool is565) {
    DisplayDescription display;
    display.bitsPerPixel = 16;
    display.is565 = is565;
    return display;
}

// The reference is copied under the lock, so a caller's description stays alive and unchanged even
// if another display is installed meanwhile.
std::shared_ptr<const DisplayDescription> CurrentDisplay() {
    DisplayState& state = State();
    std::lock_guard lock(state.mutex);
    return state.current;
}

void SetCurrentDisplay(const DisplayDescription& display) {
    Install(std::make_shared<const DisplayDescription>(display));
}

ScopedDisplay::ScopedDisplay(const DisplayDescription& display) : m_previous(CurrentDisplay()) {
    SetCurrentDisplay(display);
}

// Puts back the very object that was in force, not a copy. Nested guards must end in reverse
// order, or an older display replaces a newer one.
ScopedDisplay::~ScopedDisplay() {
    Install(std::move(m_previous));
}

} // namespace base
