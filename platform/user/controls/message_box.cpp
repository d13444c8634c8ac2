/*
 * Turns a style word, a text and a caption into a pixel-sized dialog template, runs it modally and
 * hands back the id of the button that ended it. ButtonsOf picks the buttons first, because the
 * default button, the row width and the box width all follow from their number; the measured text
 * and the icon then settle the height. The dialog procedure shares these locals by reference, so
 * they must outlive the modal run. It paints the icon itself and decides which commands may close
 * the box, while help requests go to ReportHelp and leave it open.
 */
#include "platform/user/controls/message_box.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace user {
namespace {

struct ButtonSpec {
    int id;
    const char* label;
};

// The order here is the order on screen from left to right, and MessageBoxIndirect uses the
// default-button number as an index into it. The list is never empty, which lets the caller read
// buttons[defaultIndex] once that index is checked.
std::vector<ButtonSpec> ButtonsOf(UINT style) {
    std::vector<ButtonSpec> buttons;
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        buttons = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        break;
    case MB_ABORTRETRYIGNORE:
        buttons = {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
        break;
    case MB_YESNO:
        buttons = {{IDYES, "Yes"}, {IDNO, "No"}};
        break;
    case MB_RETRYCANCEL:
        buttons = {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}};
        break;
    default: // MB_OK and the values no box has
        buttons = {{IDOK, "OK"}};
        break;
    }
    // Help goes last, so it does not shift the default-button numbers of the others: with MB_YESNO
    // and MB_HELP, index 1 is still No and index 2 is Help.
    if (style & MB_HELP)
        buttons.push_back({IDHELP, "Help"});
    return buttons;
}

constexpr int kMargin = 10;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kMostTextWidth = 400;

// The text's size when wrapped to the widest line a box allows.
SIZE MeasureText(const std::string& text) {
    // A memory DC is enough for measuring and needs no window, since the box does not exist yet.
    // If none can be made, the fixed size lets the box be laid out all the same.
    gdi::HDC dc = gdi::CreateCompatibleDC(gdi::HDC{});
    if (!dc)
        return SIZE{kMostTextWidth, 13};
    gdi::SelectObject(dc, controls::DialogFont());
    gdi::Rect area{0, 0, kMostTextWidth, 0};
    // DT_CALCRECT draws nothing and fits the rectangle to the wrapped text, so short text gives a
    // narrow box and long text grows downward from the height of 0 set above.
    gdi::DrawText(dc, text, &area,
                  gdi::DT_CALCRECT | gdi::DT_WORDBREAK | gdi::DT_NOPREFIX | gdi::DT_EXPANDTABS);
    gdi::DeleteDC(dc);
    return SIZE{std::max(area.Width(), 1),
                std::max(area.Height(), controls::FontLineHeight(controls::DialogFont()))};
}

// An icon value without a case of its own, such as MB_ICONASTERISK, keeps the blue disc and the
// "i" set before the switch; the question mark changes only the glyph.
void PaintIcon(gdi::HDC dc, UINT icon, RECT box) {
    base::ColorRef fill = base::Rgb(0, 0, 192);
    const char* glyph = "i";
    switch (icon) {
    case MB_ICONHAND:
        fill = base::Rgb(208, 0, 0);
        glyph = "X";
        break;
    case MB_ICONQUESTION:
        glyph = "?";
        break;
    case MB_ICONEXCLAMATION:
        fill = base::Rgb(255, 208, 0);
        glyph = "!";
        break;
    default:
        break;
    }
    gdi::HBRUSH brush = gdi::CreateSolidBrush(fill);
    if (icon == MB_ICONEXCLAMATION) {
        gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, base::Rgb(0, 0, 0));
        gdi::HGDIOBJ oldBrush = gdi::SelectObject(dc, gdi::HGDIOBJ(brush));
        gdi::HGDIOBJ oldPen = gdi::SelectObject(dc, gdi::HGDIOBJ(pen));
        std::array<gdi::Point, 3> triangle{gdi::Point{box.left + kIconSize / 2, box.top + 1},
                                           gdi::Point{box.right - 1, box.bottom - 2},
                                           gdi::Point{box.left, box.bottom - 2}};
        gdi::Polygon(dc, triangle);
        // The old brush and pen go back before the new ones are deleted, because a GDI object must
        // not be deleted while a DC still has it selected. The disc branch needs no such step, as
        // FillRgn is handed its brush directly.
        gdi::SelectObject(dc, oldBrush);
        gdi::SelectObject(dc, oldPen);
        gdi::DeleteObject(pen);
    } else {
        gdi::HRGN circle = gdi::CreateEllipticRgn(box.left, box.top, box.right, box.bottom);
        gdi::FillRgn(dc, circle, brush);
        gdi::DeleteObject(circle);
    }
    gdi::DeleteObject(brush);
    gdi::LogFont description;
    description.lfHeight = -20;
    description.lfWeight = 700;
    description.SetFaceName("Arial");
    gdi::HFONT font = gdi::CreateFontIndirect(description);
    gdi::HGDIOBJ oldFont = gdi::SelectObject(dc, gdi::HGDIOBJ(font));
    RECT text = box;
    // A triangle is widest at its base, so the mark is set lower: with a box 32 high, cutting 6
    // from the top moves the centre from 16 to 19.
    if (icon == MB_ICONEXCLAMATION)
        text.top += 6;
    controls::DrawLabel(dc, glyph, text,
                        gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX,
                        icon == MB_ICONEXCLAMATION ? base::Rgb(0, 0, 0) : base::Rgb(255, 255, 255));
    gdi::SelectObject(dc, oldFont);
    gdi::DeleteObject(font);
}

// The callback wins over the owner, and with neither the request is dropped. `info` lives on this
// stack frame, so whoever receives it may use the pointer only until the call returns.
void ReportHelp(HWND box, const MSGBOXPARAMS& params) {
    HELPINFO info;
    info.iCtrlId = IDHELP;
    info.hItemHandle = box;
    info.dwContextId = params.dwContextHelpId;
    GetCursorPos(&info.MousePos);
    if (params.lpfnMsgBoxCallback) {
        MessageBoxHelpCallback callback = params.lpfnMsgBoxCallback;
        callback(info);
    } else if (params.hwndOwner && IsWindow(params.hwndOwner)) {
        SendMessage(params.hwndOwner, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    }
}

} // namespace

int MessageBoxIndirect(const MSGBOXPARAMS& params) {
    std::vector<ButtonSpec> buttons = ButtonsOf(params.dwStyle);
    UINT icon = params.dwStyle & MB_ICONMASK;
    if (icon != MB_ICONHAND && icon != MB_ICONQUESTION && icon != MB_ICONEXCLAMATION &&
        icon != MB_ICONASTERISK)
        icon = 0;
    // The default button is stored in the second byte: MB_DEFBUTTON2 is 0x100, which gives index
    // 1. A number past the last button, such as the third of an OK and Cancel box, falls back to
    // the first.
    size_t defaultIndex = (params.dwStyle & MB_DEFMASK) >> 8;
    if (defaultIndex >= buttons.size())
        defaultIndex = 0;

    SIZE text = MeasureText(params.lpszText);
    int textLeft = kMargin + (icon ? kIconSize + kMargin : 0);
    int bodyHeight = std::max(text.cy, icon ? kIconSize : 0);
    // There is one gap fewer than there are buttons, hence the subtraction: two buttons take 2 *
    // 81 - 6 = 156 pixels, three take 237.
    int rowWidth = static_cast<int>(buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    // The wider of the text and the button row decides. With an icon and text 100 wide, the text
    // needs 52 + 100 + 10 = 162 but two buttons need 156 + 20 = 176, so the box is 176 wide and
    // the row starts at x = 10.
    int width = std::max(textLeft + text.cx + kMargin, rowWidth + 2 * kMargin);
    int buttonsTop = kMargin + bodyHeight + 12;
    int height = buttonsTop + kButtonHeight + kMargin;

    DialogTemplate box;
    box.title = params.lpszCaption.empty() ? "Error" : params.lpszCaption;
    box.size = SIZE{width, height};
    box.units = TemplateUnits::Pixels;
    if (params.dwStyle & (MB_SYSTEMMODAL | MB_TOPMOST))
        box.exStyle |= WS_EX_TOPMOST;
    // Text lower than the icon is centred against it: 13 pixels beside a 32 pixel icon start at 10
    // + 19 / 2 = 19. When the text is the taller one, iconBox below centres the icon instead.
    int textTop = kMargin + (bodyHeight - text.cy) / 2;
    box.items.push_back(DialogItem{DialogItemKind::Static, kMessageBoxTextId, params.lpszText,
                                   RECT{textLeft, textTop, textLeft + text.cx, textTop + text.cy}, 0, ""});
    int x = (width - rowWidth) / 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
        DialogItemKind kind =
            i == defaultIndex ? DialogItemKind::DefaultPushButton : DialogItemKind::PushButton;
        box.items.push_back(DialogItem{kind, buttons[i].id, buttons[i].label,
                                       RECT{x, buttonsTop, x + kButtonWidth, buttonsTop + kButtonHeight}, 0,
                                       ""});
        x += kButtonWidth + kButtonGap;
    }
    auto has = [&buttons](int id) {
        return std::any_of(buttons.begin(), buttons.end(),
                           [id](const ButtonSpec& button) { return button.id == id; });
    };
    const int defaultId = buttons[defaultIndex].id;
    const RECT iconBox{kMargin, kMargin + (bodyHeight - kIconSize) / 2, kMargin + kIconSize,
                       kMargin + (bodyHeight - kIconSize) / 2 + kIconSize};

    // Answering true means the message is dealt with; false leaves it to the dialog's own
    // handling.
    auto procedure = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> bool {
        switch (message) {
        case WM_INITDIALOG:
            // The focus is set here, so the answer is false: true would ask the dialog manager to
            // choose the focus itself.
            SetFocus(GetDlgItem(dialog, defaultId));
            return false;
        case WM_COMMAND: {
            int id = LOWORD(wParam);
            if (id == IDHELP && has(IDHELP)) {
                ReportHelp(dialog, params); // the box stays up
            } else if (id == IDCANCEL && !has(IDCANCEL)) {
                // Escape or closing: a box with only OK answers OK; boxes without Cancel stay.
                if ((params.dwStyle & MB_TYPEMASK) == MB_OK)
                    EndDialog(dialog, IDOK);
            } else if (has(id)) {
                EndDialog(dialog, id);
            }
            // Commands that close nothing are still claimed, such as Cancel in a Yes and No box,
            // so no default handling can act on them.
            return true;
        }
        case WM_HELP:
            ReportHelp(dialog, params);
            return true;
        case WM_PAINT: {
            if (!icon)
                return false;
            PAINTSTRUCT paint;
            gdi::HDC dc = BeginPaint(dialog, &paint);
            // EndPaint runs even when there is no DC to draw on, which keeps each BeginPaint
            // paired.
            if (dc)
                PaintIcon(dc, icon, iconBox);
            EndPaint(dialog, paint);
            return true;
        }
        default:
            return false;
        }
    };
    int result = DialogBoxIndirect(box, params.hwndOwner, procedure);
    // A negative result means the dialog failed to run, and callers are promised 0 for that.
    return result < 0 ? 0 : result;
}

int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    MSGBOXPARAMS params;
    params.hwndOwner = owner;
    params.lpszText = text;
    params.lpszCaption = caption;
    params.dwStyle = type;
    return MessageBoxIndirect(params);
}

} // namespace user
