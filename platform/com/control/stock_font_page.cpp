// The stock font page: every font property of the object (an object property whose value is a
// font object), with its face among those fontconfig offers, its size, its style and a sample.
// Apply puts a new font object, the font as it was with the user's changes, into each property the
// user changed, so the control copies it in and repaints; untouched properties are not put.

#include "platform/com/control/stock_pages.h"

#include "platform/com/control/page_base.h"
#include "platform/com/control/page_panel.h"
#include "platform/com/control/page_values.h"
#include "platform/com/stock_font.h"
#include "platform/gdi/font_library.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/user/controls/standard_controls.h"
#include "platform/user/window.h"

#include <algorithm>

namespace com {
namespace {

using namespace user;

// Fill reads each font property of the object into a FontState, and the page then works on those
// copies alone. ShowProperty writes the selected copy to the controls, Change takes one control's
// new value back into it and marks it, and the sample is drawn from it. ApplyFields builds a fresh
// font object from each marked copy and puts it. As the rows of the properties list are indexes
// into m_properties, both have to be filled together and in the same order.
enum FontPageItem : int {
    kPropertiesList = 301,
    kFaceList = 302,
    kSizeList = 303,
    kBold = 304,
    kItalic = 305,
    kUnderline = 306,
    kStrikeout = 307,
    kSample = 308,
};

// Must stay in ascending order, because ListSizes finds the place for an extra size with a binary
// search.
constexpr int32_t kSizes[] = {6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr std::string_view kSampleText = "AaBbYyZz";

// A plain copy of a font object's properties, with the size in whole points. The defaults are what
// the controls show when no property is selected, and what ReadFont leaves for a charset it cannot
// read.
struct FontState {
    std::string name;
    int32_t size = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int16_t charset = 0;
};

// One row of the properties list. `font` runs ahead of the object's own font while `changed` is
// set, and ApplyFields clears the mark only after a successful put.
struct FontProperty {
    DispId dispid;
    std::string name;
    FontState font;
    bool changed = false;
};

// Name and size are required, and without either of them the property is not listed. The style
// flags and the charset are optional and fall back to false and 0.
std::optional<FontState> ReadFont(IDispatch& font) {
    auto name = GetProperty(font, "Name");
    auto size = GetProperty(font, "Size");
    if (!name || !size)
        return std::nullopt;
    auto text = name->ToString();
    auto points = size->ToI4();
    if (!text || !points)
        return std::nullopt;
    FontState state;
    state.name = *text;
    state.size = *points;
    // Both a failed read and a value that does not convert to a boolean count as off.
    auto flag = [&font](std::string_view property) {
        auto value = GetProperty(font, property);
        auto on = value ? value->ToBool() : base::Result<bool>(false);
        return on && *on;
    };
    state.bold = flag("Bold");
    state.italic = flag("Italic");
    state.underline = flag("Underline");
    state.strikethrough = flag("Strikethrough");
    if (auto charset = GetProperty(font, "Charset"))
        if (auto number = charset->ToI2())
            state.charset = *number;
    return state;
}

// The object properties whose value is a font object, in table order.
std::vector<FontProperty> FontPropertiesOf(IDispatch& object) {
    std::vector<FontProperty> properties;
    const InterfaceInfo* info = object.DispatchInfo();
    if (!info)
        return properties;
    for (const MemberInfo& member : info->members) {
        // The declared type is tested first, so the getter is called only for properties that can
        // hold an object. Either kind of put entry, by value or by reference, makes the property
        // writable.
        if (member.kind != InvokeKind::PropertyGet || member.result != VariantType::Object ||
            !FindMember(*info, member.dispid, InvokeKind::PropertyPut | InvokeKind::PropertyPutRef))
            continue;
        auto value = GetProperty(object, member.dispid);
        if (!value || value->Type() != VariantType::Object)
            continue;
        // Object properties that are no fonts, such as pictures, drop out here because they do not
        // offer IFontDisp.
        ComPtr<IFontDisp> font = QueryAs<IFontDisp>(value->AsObject());
        if (!font)
            continue;
        if (auto state = ReadFont(*font))
            properties.push_back(FontProperty{member.dispid, std::string(member.name), *state});
    }
    return properties;
}

// A new font object holding `state`.
base::Result<ComPtr<IUnknown>> MakeFont(const FontState& state) {
    // The changes go into a new object, so the font the control is using is not altered field by
    // field before the put.
    auto made = CreateStockFont(kClsidStockFont);
    if (!made)
        return made;
    ComPtr<IFontDisp> font = made->As<IFontDisp>();
    if (!font)
        return base::Failure{base::E_NOINTERFACE};
    // All seven puts run, in the order written, before the loop looks at the first result. The
    // error returned is that of the earliest one that failed, and the half-filled font is then
    // dropped.
    for (auto put : {PutProperty(*font, "Name", Variant::FromString(state.name)),
                     PutProperty(*font, "Size", Variant::FromI4(state.size)),
                     PutProperty(*font, "Bold", Variant::FromBool(state.bold)),
                     PutProperty(*font, "Italic", Variant::FromBool(state.italic)),
                     PutProperty(*font, "Underline", Variant::FromBool(state.underline)),
                     PutProperty(*font, "Strikethrough", Variant::FromBool(state.strikethrough)),
                     PutProperty(*font, "Charset", Variant::FromI2(state.charset))})
        if (!put)
            return base::Failure{put.Error()};
    return made;
}

class StockFontPage final : public PageBase {
public:
    StockFontPage() : PageBase(nullptr, PageText()) {}

private:
    static PageDescription PageText() {
        PageDescription description;
        description.title = "Font";
        description.docString = "Fonts of the object";
        return description;
    }

    DialogTemplate DialogContent() override {
        // The sample item names the panel class, so the class must be registered before a dialog
        // is made from this template.
        RegisterPagePanel();
        DialogTemplate content;
        content.items = {
            MakeDialogItem(DialogItemKind::Static, -1, "Properties:", RECT{5, 4, 80, 12}),
            MakeDialogItem(DialogItemKind::ListBox, kPropertiesList, "", RECT{5, 14, 80, 124}),
            MakeDialogItem(DialogItemKind::Static, -1, "Font:", RECT{85, 4, 185, 12}),
            MakeDialogItem(DialogItemKind::ListBox, kFaceList, "", RECT{85, 14, 185, 124}),
            MakeDialogItem(DialogItemKind::Static, -1, "Size:", RECT{190, 4, 266, 12}),
            MakeDialogItem(DialogItemKind::DropDownList, kSizeList, "", RECT{190, 14, 230, 26}),
            MakeDialogItem(DialogItemKind::CheckBox, kBold, "Bold", RECT{190, 30, 266, 40}),
            MakeDialogItem(DialogItemKind::CheckBox, kItalic, "Italic", RECT{190, 41, 266, 51}),
            MakeDialogItem(DialogItemKind::CheckBox, kUnderline, "Underline", RECT{190, 52, 266, 62}),
            MakeDialogItem(DialogItemKind::CheckBox, kStrikeout, "Strikeout", RECT{190, 63, 266, 73}),
            MakeDialogItem(DialogItemKind::Custom, kSample, "", RECT{190, 78, 266, 124}, SS_SUNKEN),
        };
        // Relies on the sample being the last item of the list above; an item added after it would
        // get the panel class instead.
        content.items.back().className = kPagePanelClass;
        return content;
    }

    // Drops the earlier entries together with any edits not yet applied. If the object has no
    // IDispatch or no font property, the list is empty and the editing controls are disabled.
    void Fill(IUnknown* object) override {
        m_dispatch = QueryAs<IDispatch>(object);
        m_properties = m_dispatch ? FontPropertiesOf(*m_dispatch) : std::vector<FontProperty>{};
        SendDlgItemMessage(Window(), kPropertiesList, LB_RESETCONTENT, 0, 0);
        for (const FontProperty& property : m_properties)
            SendDlgItemMessage(Window(), kPropertiesList, LB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(property.name.c_str()));
        for (int id : {kFaceList, kSizeList, kBold, kItalic, kUnderline, kStrikeout})
            EnableWindow(Item(id), !m_properties.empty());
        // ShowProperty is called directly after this. With an empty list no row can be selected,
        // and it then shows the defaults of FontState.
        SendDlgItemMessage(Window(), kPropertiesList, LB_SETCURSEL, 0, 0);
        ShowProperty();
    }

    // Null when the list has no selection or no rows. The pointer is into m_properties, so it must
    // not be kept across a Fill.
    FontProperty* Selected() {
        auto index = SendDlgItemMessage(Window(), kPropertiesList, LB_GETCURSEL, 0, 0);
        if (index < 0 || static_cast<size_t>(index) >= m_properties.size())
            return nullptr;
        return &m_properties[static_cast<size_t>(index)];
    }

    // The faces fontconfig offers, with the property's own face among them when it names another.
    void ListFaces(const FontState& font) {
        std::vector<std::string> faces = gdi::AvailableFaceNames();
        // A font the system does not have keeps its name in the list, so the user sees what the
        // property really holds. The insertion by upper_bound counts on AvailableFaceNames being
        // sorted and keeps it so.
        if (!font.name.empty() && std::find(faces.begin(), faces.end(), font.name) == faces.end())
            faces.insert(std::upper_bound(faces.begin(), faces.end(), font.name), font.name);
        SendDlgItemMessage(Window(), kFaceList, LB_RESETCONTENT, 0, 0);
        for (size_t row = 0; row < faces.size(); ++row) {
            SendDlgItemMessage(Window(), kFaceList, LB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(faces[row].c_str()));
            // The row is selected as it is added. With no property selected the name is empty and
            // is not inserted above.
            if (faces[row] == font.name)
                SendDlgItemMessage(Window(), kFaceList, LB_SETCURSEL, row, 0);
        }
    }

    // Lists the fixed sizes and, if needed, the font's own. A size of 13 goes in before 14, at row
    // 6, and is selected there; without this the drop-down would have no row for it.
    void ListSizes(int32_t size) {
        std::vector<int32_t> sizes(std::begin(kSizes), std::end(kSizes));
        if (std::find(sizes.begin(), sizes.end(), size) == sizes.end())
            sizes.insert(std::upper_bound(sizes.begin(), sizes.end(), size), size);
        SendDlgItemMessage(Window(), kSizeList, CB_RESETCONTENT, 0, 0);
        for (size_t row = 0; row < sizes.size(); ++row) {
            std::string text = std::to_string(sizes[row]);
            SendDlgItemMessage(Window(), kSizeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            if (sizes[row] == size)
                SendDlgItemMessage(Window(), kSizeList, CB_SETCURSEL, row, 0);
        }
    }

    // Works on a copy of the font, so writing the controls cannot change the property. With no
    // property the copy is a default FontState, which selects size 8 and clears the check boxes.
    void ShowProperty() {
        const FontProperty* property = Selected();
        FontState font = property ? property->font : FontState{};
        ListFaces(font);
        ListSizes(font.size);
        CheckDlgButton(Window(), kBold, font.bold ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(Window(), kItalic, font.italic ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(Window(), kUnderline, font.underline ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(Window(), kStrikeout, font.strikethrough ? BST_CHECKED : BST_UNCHECKED);
        RedrawPagePanel(Item(kSample));
    }

    // Takes the user's change into the selected property; answers whether there was one.
    bool Change(int id, int code) {
        FontProperty* property = Selected();
        // Notifications that come while the page is being filled are not the user's changes and
        // must not set the mark.
        if (!property || Filling())
            return false;
        FontState& font = property->font;
        switch (id) {
        case kFaceList: {
            if (code != LBN_SELCHANGE)
                return false;
            auto row = SendDlgItemMessage(Window(), kFaceList, LB_GETCURSEL, 0, 0);
            if (row < 0)
                return false;
            // The name is read back from the list box, as the vector that ListFaces built,
            // possibly with an extra face in it, is gone by now.
            font.name = GetListBoxText(Item(kFaceList), static_cast<int>(row));
            break;
        }
        case kSizeList: {
            if (code != CBN_SELCHANGE)
                return false;
            auto row = SendDlgItemMessage(Window(), kSizeList, CB_GETCURSEL, 0, 0);
            if (row < 0)
                return false;
            // The rows are numbers written by ListSizes, so stoi has digits to read.
            font.size = std::stoi(GetComboBoxText(Item(kSizeList), static_cast<int>(row)));
            break;
        }
        case kBold:
        case kItalic:
        case kUnderline:
        case kStrikeout: {
            if (code != BN_CLICKED)
                return false;
            // The state is read from the box, not toggled in the copy, so the two cannot drift
            // apart. The conditional below picks the member to assign; its last branch is
            // kStrikeout, the only id left under these case labels.
            bool on = IsDlgButtonChecked(Window(), id) == BST_CHECKED;
            (id == kBold        ? font.bold
             : id == kItalic    ? font.italic
             : id == kUnderline ? font.underline
                                : font.strikethrough) = on;
            break;
        }
        default:
            return false;
        }
        // Reached only when a case above took a value; every other way out returns false and
        // leaves the mark alone.
        property->changed = true;
        RedrawPagePanel(Item(kSample));
        return true;
    }

    bool OnCommand(int id, int code) override {
        if (id == kPropertiesList) {
            if (code == LBN_SELCHANGE)
                ShowProperty();
            // Moving to another property is no change. Edits to the previous one stay in its entry
            // and are put with the rest at Apply.
            return false;
        }
        return Change(id, code);
    }

    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != kPagePanelDraw || static_cast<int>(wParam) != kSample)
            return false;
        const auto* draw = reinterpret_cast<const PagePanelDraw*>(lParam);
        gdi::Rect area{draw->area.left, draw->area.top, draw->area.right, draw->area.bottom};
        // The background is painted before the property is looked up, so with no property the
        // sample is an empty field and not leftover pixels.
        gdi::HBRUSH window = gdi::CreateSolidBrush(gdi::GetSysColor(base::COLOR_WINDOW));
        gdi::FillRect(draw->dc, area, window);
        gdi::DeleteObject(window);
        const FontProperty* property = Selected();
        if (!property)
            return true;
        const FontState& font = property->font;
        gdi::LogFont description;
        description.SetFaceName(font.name);
        // Turns points into pixels at 96 per inch, with 36, half of 72, added to round to the
        // nearest. For size 8 that is (768 + 36) / 72 = 11, so the height is -11; the minus sign
        // asks for the character height and not the cell height.
        description.lfHeight = -(font.size * 96 + 36) / 72;
        description.lfWeight = font.bold ? 700 : 400;
        description.lfItalic = font.italic;
        description.lfUnderline = font.underline;
        description.lfStrikeOut = font.strikethrough;
        description.lfCharSet = static_cast<uint8_t>(font.charset);
        gdi::HFONT sample = gdi::CreateFontIndirect(description);
        gdi::HGDIOBJ old = gdi::SelectObject(draw->dc, gdi::HGDIOBJ(sample));
        // Without this the text would be drawn on a box of the current background colour.
        gdi::SetBkMode(draw->dc, gdi::TRANSPARENT);
        gdi::SetTextColor(draw->dc, gdi::GetSysColor(base::COLOR_WINDOWTEXT));
        gdi::DrawText(draw->dc, kSampleText, &area, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
        // The old font goes back first, because a GDI font must not be deleted while it is
        // selected into a device context.
        gdi::SelectObject(draw->dc, old);
        gdi::DeleteObject(sample);
        return true;
    }

    HRESULT ApplyFields(IUnknown& object) override {
        (void)object;
        if (!m_dispatch)
            return base::S_OK;
        std::vector<PutFailure> failures;
        for (FontProperty& property : m_properties) {
            if (!property.changed)
                continue;
            auto font = MakeFont(property.font);
            std::optional<PutFailure> failure;
            // A font that could not be made is reported like a refused put, and the loop goes on
            // to the next property.
            if (!font)
                failure =
                    PutFailure{property.dispid, property.name, font.Error(), "The font could not be made."};
            else
                failure = PutValue(*m_dispatch, property.dispid, Variant::FromObject(*font));
            // A failed property keeps its mark, so the next Apply tries it again, while those
            // already put are not written twice.
            if (failure)
                failures.push_back(std::move(*failure));
            else
                property.changed = false;
        }
        return AnswerPuts(failures);
    }

    // The object that m_properties was read from. ApplyFields puts through it and ignores its
    // parameter, so Fill must set both members together.
    ComPtr<IDispatch> m_dispatch;
    std::vector<FontProperty> m_properties;
};

} // namespace

// The class id plays no part in what is made; the argument is there for the signature.
base::Result<ComPtr<IUnknown>> CreateStockFontPage(const Clsid& clsid) {
    (void)clsid;
    return MakePageObject<StockFontPage>();
}

} // namespace com
