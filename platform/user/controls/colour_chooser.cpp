/*
 * Runs the modal colour dialog and reports whether a colour was chosen. ChooseColor keeps a
 * Chooser for the length of the dialog and hands it the messages: WM_INITDIALOG fills the grids
 * and fields, and WM_COMMAND brings the user's picks and typing. A new colour goes through TakeRgb
 * or TakeHsl, which set both forms of it and call Show to refresh the items. The colour is
 * returned at OK, but custom colours go into the caller's array at once and stay there after
 * Cancel.
 */
#include "platform/user/controls/colour_chooser.h"

#include <algorithm>
#include <optional>

#include "platform/user/controls/colour_chooser_layout.h"
#include "platform/user/controls/colour_chooser_parts.h"
#include "platform/user/controls/colour_space.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/window.h"

namespace user {
namespace {

using controls::BasicColours;
using controls::kColourPicked;

constexpr base::ColorRef kWhite = base::Rgb(255, 255, 255);
// Three digits are enough for the scales but still let 999 be typed, so FieldChanged has to limit
// the value as well.
constexpr int kFieldDigits = 3;

enum class Channel : uint8_t { Hue, Saturation, Luminance, Red, Green, Blue };

// Ties a number field of the dialog to one part of the colour and its highest value. A new channel
// also needs a case in ValueOf and in FieldChanged.
struct FieldSpec {
    int id;
    Channel channel;
    int maximum;
};

// Hue counts kHueSteps values from 0, so its top is one less; the other scales include their
// maximum.
constexpr FieldSpec kFields[] = {
    {kChooserHue, Channel::Hue, kHueSteps - 1},
    {kChooserSaturation, Channel::Saturation, kHslMaximum},
    {kChooserLuminanceField, Channel::Luminance, kHslMaximum},
    {kChooserRed, Channel::Red, 255},
    {kChooserGreen, Channel::Green, 255},
    {kChooserBlue, Channel::Blue, 255},
};

// Null for an item that is not a number field, which is how Command tells the fields' changes from
// others.
const FieldSpec* FieldOf(int id) {
    for (const FieldSpec& field : kFields) {
        if (field.id == id)
            return &field;
    }
    return nullptr;
}

// One run of the chooser: the colour shown, kept both as RGB and as HSL. Whichever the user
// changed is the truth and the other follows, so moving through greys or the ends of the
// luminance does not lose the hue the user picked.
class Chooser {
public:
    // CC_PREVENTFULLOPEN wins over CC_FULLOPEN, and without CC_RGBINIT the colour starts as black.
    // The mask drops the top byte, which would spoil the comparison with the grid cells. m_hsl is
    // worked out from m_rgb, so m_rgb must stay declared before it.
    explicit Chooser(CHOOSECOLOR& choose)
        : m_choose(choose), m_custom(choose.lpCustColors ? choose.lpCustColors : &m_ownCustom),
          m_full((choose.Flags & CC_FULLOPEN) && !(choose.Flags & CC_PREVENTFULLOPEN)),
          m_rgb((choose.Flags & CC_RGBINIT) ? choose.rgbResult & 0xFFFFFF : base::Rgb(0, 0, 0)),
          m_hsl(HslFromRgb(m_rgb)) {
        m_ownCustom.fill(kWhite);
    }

    bool Full() const { return m_full; }
    bool Chosen() const { return m_chosen; }

    bool Handle(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_INITDIALOG) {
            Initialise(dialog);
            return true;
        }
        // Runs before the default handling ends the dialog, so at OK the colour is already stored.
        if (message == WM_COMMAND)
            Command(dialog, LOWORD(wParam), HIWORD(wParam));
        return false; // OK and Cancel end the dialog by default
    }

private:
    void Initialise(HWND dialog) {
        SendDlgItemMessage(dialog, kChooserBasicColours, controls::kSwatchesSetLayout,
                           controls::kBasicColourCount, controls::kSwatchColumns);
        for (size_t cell = 0; cell < BasicColours().size(); ++cell)
            SendDlgItemMessage(dialog, kChooserBasicColours, controls::kSwatchesSetColour, cell,
                               static_cast<LPARAM>(BasicColours()[cell]));
        SendDlgItemMessage(dialog, kChooserCustomColours, controls::kSwatchesSetLayout, m_custom->size(),
                           controls::kSwatchColumns);
        for (size_t cell = 0; cell < m_custom->size(); ++cell)
            SendDlgItemMessage(dialog, kChooserCustomColours, controls::kSwatchesSetColour, cell,
                               static_cast<LPARAM>((*m_custom)[cell]));
        for (const FieldSpec& field : kFields)
            SendDlgItemMessage(dialog, field.id, EM_LIMITTEXT, kFieldDigits, 0);
        // The items of the full form exist in the narrow dialog too, hidden, so Expand can show
        // them without building the dialog again.
        if (!m_full)
            ShowFullForm(dialog, false);
        // The button has nothing to do when the form is already full, and must not work when the
        // caller forbids opening it.
        if (m_full || (m_choose.Flags & CC_PREVENTFULLOPEN))
            EnableWindow(GetDlgItem(dialog, kChooserDefineCustom), false);
        SelectMatchingCells(dialog);
        // Source 0 stands for no item, so every field gets its value.
        Show(dialog, 0);
    }

    // The starting colour's cell, if it has one; the custom grid marks where a colour added goes.
    void SelectMatchingCells(HWND dialog) {
        const auto& basic = BasicColours();
        // The custom colours are searched just when no basic cell matches. With no match in
        // either, the mark stays on the first custom cell.
        auto found = std::find(basic.begin(), basic.end(), m_rgb);
        if (found != basic.end()) {
            SendDlgItemMessage(dialog, kChooserBasicColours, controls::kSwatchesSetSelection,
                               static_cast<WPARAM>(found - basic.begin()), 0);
        } else {
            auto custom = std::find(m_custom->begin(), m_custom->end(), m_rgb);
            if (custom != m_custom->end())
                m_customTarget = static_cast<size_t>(custom - m_custom->begin());
        }
        SendDlgItemMessage(dialog, kChooserCustomColours, controls::kSwatchesSetSelection, m_customTarget, 0);
    }

    void ShowFullForm(HWND dialog, bool show) {
        for (int id : controls::FullFormItems())
            ShowWindow(GetDlgItem(dialog, id), show ? SW_SHOW : SW_HIDE);
    }

    void Command(HWND dialog, int id, int code) {
        switch (id) {
        case kChooserBasicColours:
            if (code == kColourPicked)
                PickCell(dialog, id);
            return;
        case kChooserCustomColours:
            if (code == kColourPicked)
                PickCell(dialog, id);
            return;
        case kChooserSpectrum:
        case kChooserLuminance:
            if (code == kColourPicked) {
                // The picker holds the colour shown with the part the user picked changed.
                Hsl picked = m_hsl;
                // The picker writes through the pointer while the message is being sent, so a
                // local variable lives long enough.
                SendDlgItemMessage(dialog, id, controls::kPickerGetColour, 0,
                                   reinterpret_cast<LPARAM>(&picked));
                TakeHsl(dialog, picked, id);
            }
            return;
        case kChooserDefineCustom:
            if (code == BN_CLICKED)
                Expand(dialog);
            return;
        case kChooserAddCustom:
            if (code == BN_CLICKED)
                AddCustom(dialog);
            return;
        case IDOK:
            if (code == BN_CLICKED) {
                // The caller's colour is changed here alone; Cancel leaves it as it was.
                m_choose.rgbResult = m_rgb;
                m_chosen = true;
            }
            return;
        default:
            if (code == EN_CHANGE && FieldOf(id))
                FieldChanged(dialog, *FieldOf(id));
            return;
        }
    }

    void PickCell(HWND dialog, int grid) {
        LRESULT cell = SendDlgItemMessage(dialog, grid, controls::kSwatchesGetSelection, 0, 0);
        // A negative answer means that no cell is selected.
        if (cell < 0)
            return;
        // A click in the custom grid also chooses where the next added colour goes. The remainder
        // keeps the index inside the array.
        if (grid == kChooserCustomColours)
            m_customTarget = static_cast<size_t>(cell) % m_custom->size();
        TakeRgb(dialog,
                static_cast<base::ColorRef>(SendDlgItemMessage(dialog, grid, controls::kSwatchesGetColour,
                                                               static_cast<WPARAM>(cell), 0)),
                grid);
    }

    // A field the user typed in. Text past the field's scale is brought back to its top, and an
    // empty field counts as 0 until something is typed.
    void FieldChanged(HWND dialog, const FieldSpec& field) {
        // Writing a field's text raises EN_CHANGE just as typing does. Without this guard Show
        // would come back here and turn rounded values into a new colour.
        if (m_updating)
            return;
        std::optional<int32_t> typed = GetDlgItemInt(dialog, field.id);
        int value = std::clamp(typed.value_or(0), 0, field.maximum);
        // Typing 300 into Red gives 255 and rewrites the text, under the guard so the rewrite is
        // not taken as typing. An empty field is not rewritten, so the user can go on typing in
        // it.
        if (typed && *typed > field.maximum) {
            m_updating = true;
            SetDlgItemInt(dialog, field.id, value);
            size_t length = GetDlgItemText(dialog, field.id).size();
            // Equal start and end select nothing and put the caret behind the last digit.
            SendDlgItemMessage(dialog, field.id, EM_SETSEL, length, static_cast<LPARAM>(length));
            m_updating = false;
        }
        // Each form is changed from its own stored copy, so typing a hue does not first pass
        // saturation and luminance through RGB rounding.
        Hsl hsl = m_hsl;
        base::ColorRef rgb = m_rgb;
        switch (field.channel) {
        case Channel::Hue:
            hsl.hue = value;
            return TakeHsl(dialog, hsl, field.id);
        case Channel::Saturation:
            hsl.saturation = value;
            return TakeHsl(dialog, hsl, field.id);
        case Channel::Luminance:
            hsl.luminance = value;
            return TakeHsl(dialog, hsl, field.id);
        case Channel::Red:
            rgb = base::Rgb(static_cast<uint8_t>(value), base::GreenOf(rgb), base::BlueOf(rgb));
            break;
        case Channel::Green:
            rgb = base::Rgb(base::RedOf(rgb), static_cast<uint8_t>(value), base::BlueOf(rgb));
            break;
        case Channel::Blue:
            rgb = base::Rgb(base::RedOf(rgb), base::GreenOf(rgb), static_cast<uint8_t>(value));
            break;
        }
        TakeRgb(dialog, rgb, field.id);
    }

    void TakeRgb(HWND dialog, base::ColorRef rgb, int source) {
        m_rgb = rgb;
        Hsl hsl = HslFromRgb(rgb);
        // Picking a grey while the hue is 80 keeps 80, so raising the saturation afterwards
        // returns to that hue.
        if (hsl.saturation == 0)
            hsl.hue = m_hsl.hue; // a grey has no hue of its own
        m_hsl = hsl;
        Show(dialog, source);
    }

    void TakeHsl(HWND dialog, Hsl hsl, int source) {
        // The HSL values are kept as given, not worked out again from the RGB. At luminance 0 the
        // colour is black, yet hue and saturation are still there when the luminance rises.
        m_hsl = hsl;
        m_rgb = RgbFromHsl(hsl);
        Show(dialog, source);
    }

    int ValueOf(Channel channel) const {
        switch (channel) {
        case Channel::Hue:
            return m_hsl.hue;
        case Channel::Saturation:
            return m_hsl.saturation;
        case Channel::Luminance:
            return m_hsl.luminance;
        case Channel::Red:
            return base::RedOf(m_rgb);
        case Channel::Green:
            return base::GreenOf(m_rgb);
        case Channel::Blue:
            return base::BlueOf(m_rgb);
        }
        return 0;
    }

    // Shows the colour everywhere but in the item it came from, whose text the user is typing.
    void Show(HWND dialog, int source) {
        m_updating = true;
        for (const FieldSpec& field : kFields) {
            // Rewriting the field being typed in would move its caret and turn an empty field into
            // 0.
            if (field.id != source)
                SetDlgItemInt(dialog, field.id, ValueOf(field.channel));
        }
        // The pickers are updated even when one of them is the source, since a pick in one changes
        // what the other has to show.
        for (int picker : {kChooserSpectrum, kChooserLuminance})
            SendDlgItemMessage(dialog, picker, controls::kPickerSetColour, 0,
                               reinterpret_cast<LPARAM>(&m_hsl));
        SendDlgItemMessage(dialog, kChooserSample, controls::kSwatchesSetColour, 0,
                           static_cast<LPARAM>(m_rgb));
        m_updating = false;
    }

    // "Define Custom Colors >>": the dialog widens to the full form, kept on the screen.
    void Expand(HWND dialog) {
        if (m_full)
            return;
        m_full = true;
        RECT size{0, 0, controls::kChooserFullWidth, controls::kChooserHeight};
        // The layout is in dialog units, which depend on the dialog's font; this turns them into
        // pixels.
        MapDialogRect(&size);
        RECT window;
        GetWindowRect(dialog, &window);
        int screenWidth = base::CurrentDisplay()->width;
        // On an 800-pixel screen a 450-pixel form whose left edge is at 500 moves to 350. The
        // inner max keeps the upper limit from falling below 0, which std::clamp does not allow,
        // when the form is wider than the screen.
        int left = std::clamp(window.left, 0, std::max(0, screenWidth - size.right));
        SetWindowPos(dialog, 0, left, window.top, size.right, size.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
        ShowFullForm(dialog, true);
        HWND hue = GetDlgItem(dialog, kChooserHue);
        SetFocus(hue);
        // Selects the whole text, so the first digit typed replaces it.
        SendMessage(hue, EM_SETSEL, 0, -1);
        // Disabled after the focus has moved to the hue field; otherwise the focus would be left
        // on a disabled button.
        EnableWindow(GetDlgItem(dialog, kChooserDefineCustom), false);
    }

    // "Add to Custom Colors": into the marked custom cell, at once into the caller's array too,
    // and the mark moves on to the next cell.
    void AddCustom(HWND dialog) {
        (*m_custom)[m_customTarget] = m_rgb;
        SendDlgItemMessage(dialog, kChooserCustomColours, controls::kSwatchesSetColour, m_customTarget,
                           static_cast<LPARAM>(m_rgb));
        // After the last cell the mark returns to the first, so further additions overwrite
        // earlier ones.
        m_customTarget = (m_customTarget + 1) % m_custom->size();
        SendDlgItemMessage(dialog, kChooserCustomColours, controls::kSwatchesSetSelection, m_customTarget, 0);
    }

    CHOOSECOLOR& m_choose;
    CustomColours m_ownCustom{};
    // Points to the caller's array or to m_ownCustom and is never null. A copied Chooser would
    // still point into the first one, so it must not be copied.
    CustomColours* m_custom;
    bool m_full;
    base::ColorRef m_rgb;
    Hsl m_hsl;
    size_t m_customTarget = 0;
    bool m_updating = false; // the chooser is setting its own fields: their changes are not the user's
    bool m_chosen = false;
};

} // namespace

ColourChoice ChooseColor(CHOOSECOLOR& choose) {
    // The dialog's items are made from these window classes, so they have to be registered before
    // it is created.
    if (!RegisterStandardControls() || !controls::RegisterColourChooserParts())
        return ColourChoice::Failed;
    Chooser chooser(choose);
    // The call returns when the dialog has ended, so the callback may refer to the local chooser.
    int result = DialogBoxIndirect(controls::ColourChooserTemplate(chooser.Full()), choose.hwndOwner,
                                   [&chooser](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
                                       return chooser.Handle(dialog, message, wParam, lParam);
                                   });
    // -1 means the dialog could not be run, which is different from the user cancelling it.
    if (result == -1)
        return ColourChoice::Failed;
    // IDOK alone is not enough: the colour is stored just when OK arrives as a button click, and
    // Chosen confirms that it was.
    return result == IDOK && chooser.Chosen() ? ColourChoice::Chosen : ColourChoice::Cancelled;
}

} // namespace user
