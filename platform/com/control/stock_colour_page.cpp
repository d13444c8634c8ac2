// The stock colour page: every OLE-colour property of the object (from its dispatch table's type
// information), a colour for it from the standard colours, the system colours or the colour
// chooser, and a sample. A property keeps the colour as the object answered it until the user
// picks another, and Apply puts only the properties the user changed.

#include "platform/com/control/stock_pages.h"

#include "platform/com/control/colour_choices.h"
#include "platform/com/control/page_base.h"
#include "platform/com/control/page_panel.h"
#include "platform/com/control/page_values.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls/colour_chooser.h"
#include "platform/user/controls/standard_controls.h"
#include "platform/user/window.h"

#include <cstdio>

namespace com {
namespace {

using namespace user;

// Fill copies the object's colour properties into m_properties, and the rows of the properties
// list stand in the same order, so a row number is also an index there. The handlers find the
// current entry through Selected; a click in the colour list or a colour from the chooser ends in
// Pick, which changes that copy and marks it. The sample and the description are made from the
// copy, so the object itself sees nothing until ApplyFields puts the marked entries.
enum ColourPageItem : int {
    kPropertiesList = 201,
    kColourSet = 202,
    kColourList = 203,
    kSample = 204,
    kChooseColour = 205,
    kValueText = 206,
};

// The numbers are also the rows of the kColourSet drop-down: ListSet casts them to a selection,
// and Fill must add the two strings in this order.
enum class ColourSet : int { Standard = 0, System = 1 };

// One row of the properties list. `value` holds the raw OLE colour, which may be a system colour
// reference; `changed` is set by Pick and cleared only when ApplyFields has put the value.
struct ColourProperty {
    DispId dispid;
    std::string name;
    uint32_t value = 0;
    bool changed = false;
};

std::span<const NamedColour> ColoursOf(ColourSet set) {
    return set == ColourSet::System ? SystemColours() : StandardColours();
}

// The whole high byte must equal the flag. A value with other bits there, such as 0x01000005,
// counts as not being a system colour.
bool IsSystemColour(uint32_t colour) {
    return (colour & 0xFF000000u) == gdi::kOleSystemColourFlag;
}

// The OLE-colour properties that can be read and written, in table order.
std::vector<ColourProperty> ColourPropertiesOf(IDispatch& object) {
    std::vector<ColourProperty> properties;
    const InterfaceInfo* info = object.DispatchInfo();
    if (!info)
        return properties;
    for (const MemberInfo& member : info->members) {
        // Only the get entry of a property is taken, so one with separate get and put entries is
        // listed once. The alias tells a colour from a plain integer, and a property without a put
        // entry is left out because Apply could not write it.
        if (member.kind != InvokeKind::PropertyGet || member.alias != TypeAlias::OleColor ||
            !FindMember(*info, member.dispid, InvokeKind::PropertyPut))
            continue;
        // A property that cannot be read now, or whose value does not convert to a number, is
        // passed over without failing the whole page.
        auto value = GetProperty(object, member.dispid);
        if (!value)
            continue;
        auto number = value->ToI4();
        if (!number)
            continue;
        // The cast keeps the bits: system colour 0x80000005 arrives as the signed number
        // -2147483643 and becomes 0x80000005 again. ApplyFields casts back the other way.
        properties.push_back(
            ColourProperty{member.dispid, std::string(member.name), static_cast<uint32_t>(*number)});
    }
    return properties;
}

// Compares the raw value, not the colour it draws as, so a system colour is named as such even if
// a standard colour looks the same. A value in neither set is described by its parts.
std::string DescribeColour(uint32_t colour) {
    for (ColourSet set : {ColourSet::Standard, ColourSet::System})
        for (const NamedColour& named : ColoursOf(set))
            if (named.oleColour == colour)
                return std::string(set == ColourSet::System ? "System color: " : "Color: ") +
                       std::string(named.name);
    char text[48];
    base::ColorRef drawn = ColourForDrawing(colour);
    // The longest text, with each part at 255, has 28 characters and fits the buffer with its
    // terminator.
    std::snprintf(text, sizeof text, "Red %u, green %u, blue %u", base::RedOf(drawn), base::GreenOf(drawn),
                  base::BlueOf(drawn));
    return text;
}

class StockColourPage final : public PageBase {
public:
    StockColourPage() : PageBase(nullptr, PageText()) {}

private:
    static PageDescription PageText() {
        PageDescription description;
        description.title = "Color";
        description.docString = "Colors of the object";
        return description;
    }

    DialogTemplate DialogContent() override {
        // The panel class has to be registered before a dialog is made from the template, as the
        // sample item names that class.
        RegisterPagePanel();
        DialogTemplate content;
        content.items = {
            MakeDialogItem(DialogItemKind::Static, -1, "Properties:", RECT{5, 4, 90, 12}),
            MakeDialogItem(DialogItemKind::ListBox, kPropertiesList, "", RECT{5, 14, 90, 124}),
            MakeDialogItem(DialogItemKind::Static, -1, "Color set:", RECT{95, 4, 180, 12}),
            MakeDialogItem(DialogItemKind::DropDownList, kColourSet, "", RECT{95, 14, 180, 26}),
            MakeDialogItem(DialogItemKind::ListBox, kColourList, "", RECT{95, 30, 180, 124}),
            MakeDialogItem(DialogItemKind::Custom, kSample, "", RECT{186, 14, 266, 54}, SS_SUNKEN),
            MakeDialogItem(DialogItemKind::Static, kValueText, "", RECT{186, 58, 266, 80}),
            MakeDialogItem(DialogItemKind::PushButton, kChooseColour, "Choose color...",
                           RECT{186, 110, 266, 124}),
        };
        // Index 5 is the kSample item in the list above. An item added or removed before it moves
        // the index.
        content.items[5].className = kPagePanelClass;
        return content;
    }

    // Replaces all entries, so pointers from Selected and any edits not yet applied end here. An
    // object without IDispatch gives an empty page with the chooser button disabled.
    void Fill(IUnknown* object) override {
        m_dispatch = QueryAs<IDispatch>(object);
        m_properties = m_dispatch ? ColourPropertiesOf(*m_dispatch) : std::vector<ColourProperty>{};
        SendDlgItemMessage(Window(), kPropertiesList, LB_RESETCONTENT, 0, 0);
        // The rows must stay in m_properties order, without sorting, because Selected uses the row
        // as the index.
        for (const ColourProperty& property : m_properties)
            SendDlgItemMessage(Window(), kPropertiesList, LB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(property.name.c_str()));
        // The two sets do not depend on the object, so they are added only while the drop-down is
        // empty; a second Fill on the same window would otherwise double them.
        if (SendDlgItemMessage(Window(), kColourSet, CB_GETCOUNT, 0, 0) == 0) {
            for (const char* set : {"Standard colors", "System colors"})
                SendDlgItemMessage(Window(), kColourSet, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(set));
        }
        EnableWindow(Item(kChooseColour), !m_properties.empty());
        SendDlgItemMessage(Window(), kPropertiesList, LB_SETCURSEL, 0, 0);
        ShowProperty();
    }

    // Null when no row is selected, which LB_GETCURSEL reports as a negative number, or when the
    // page has no properties. The pointer is into m_properties and holds until the next Fill.
    ColourProperty* Selected() {
        auto index = SendDlgItemMessage(Window(), kPropertiesList, LB_GETCURSEL, 0, 0);
        if (index < 0 || static_cast<size_t>(index) >= m_properties.size())
            return nullptr;
        return &m_properties[static_cast<size_t>(index)];
    }

    // Fills the colour list with one set and selects the row whose raw value equals the
    // property's. `property` may be null, and then no row is selected.
    void ListSet(ColourSet set, const ColourProperty* property) {
        SendDlgItemMessage(Window(), kColourSet, CB_SETCURSEL, static_cast<WPARAM>(set), 0);
        SendDlgItemMessage(Window(), kColourList, LB_RESETCONTENT, 0, 0);
        // Stays -1 when the set does not hold the colour, and LB_SETCURSEL with -1 clears the
        // selection.
        int match = -1;
        int row = 0;
        for (const NamedColour& named : ColoursOf(set)) {
            std::string name(named.name);
            SendDlgItemMessage(Window(), kColourList, LB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(name.c_str()));
            if (property && named.oleColour == property->value)
                match = row;
            ++row;
        }
        SendDlgItemMessage(Window(), kColourList, LB_SETCURSEL, static_cast<WPARAM>(match), 0);
    }

    // Shows the selected property's colour: its set and entry, the sample and its description.
    void ShowProperty() {
        const ColourProperty* property = Selected();
        // A colour found in neither set, such as one mixed in the chooser, comes up under the
        // standard colours with no row selected.
        ListSet(property && IsSystemColour(property->value) ? ColourSet::System : ColourSet::Standard,
                property);
        SetDlgItemText(Window(), kValueText, property ? DescribeColour(property->value) : std::string());
        RedrawPagePanel(Item(kSample));
    }

    // Does not touch the colour list: after a click there the right row is already selected, while
    // Choose calls ShowProperty afterwards to bring the list into line.
    void Pick(uint32_t colour) {
        ColourProperty* property = Selected();
        if (!property)
            return;
        property->value = colour;
        property->changed = true;
        SetDlgItemText(Window(), kValueText, DescribeColour(colour));
        RedrawPagePanel(Item(kSample));
    }

    bool Choose() {
        ColourProperty* property = Selected();
        if (!property)
            return false;
        CHOOSECOLOR choose;
        choose.hwndOwner = Window();
        // The chooser works on plain RGB, so a system colour is resolved first. Accepting the
        // dialog then replaces the reference to the system colour with a fixed colour.
        choose.rgbResult = ColourForDrawing(property->value);
        choose.lpCustColors = &SharedCustomColours();
        choose.Flags = CC_RGBINIT | CC_FULLOPEN;
        // On any other outcome the property keeps its value and its mark.
        if (ChooseColor(choose) != ColourChoice::Chosen)
            return false;
        Pick(choose.rgbResult);
        ShowProperty();
        return true;
    }

    // Answers true only when a property took a new colour. Selecting another property or another
    // set is just browsing and answers false.
    bool OnCommand(int id, int code) override {
        switch (id) {
        case kPropertiesList:
            if (code == LBN_SELCHANGE)
                ShowProperty();
            return false;
        case kColourSet:
            if (code == CBN_SELCHANGE) {
                auto set = SendDlgItemMessage(Window(), kColourSet, CB_GETCURSEL, 0, 0);
                ListSet(set == 1 ? ColourSet::System : ColourSet::Standard, Selected());
            }
            return false;
        case kColourList: {
            // Selections made while the page is being filled are not the user's and must not mark
            // a property as changed.
            if (code != LBN_SELCHANGE || Filling())
                return false;
            auto set = SendDlgItemMessage(Window(), kColourSet, CB_GETCURSEL, 0, 0);
            auto row = SendDlgItemMessage(Window(), kColourList, LB_GETCURSEL, 0, 0);
            std::span<const NamedColour> colours =
                ColoursOf(set == 1 ? ColourSet::System : ColourSet::Standard);
            // Selected is checked here as well as in Pick, since otherwise this would answer true
            // with no property to change.
            if (row < 0 || static_cast<size_t>(row) >= colours.size() || !Selected())
                return false;
            Pick(colours[static_cast<size_t>(row)].oleColour);
            return true;
        }
        case kChooseColour:
            return code == BN_CLICKED && Choose();
        default:
            return false;
        }
    }

    // The panel sends its item id in wParam and a PagePanelDraw in lParam. With no property
    // selected the sample takes the button face colour and so looks empty.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != kPagePanelDraw || static_cast<int>(wParam) != kSample)
            return false;
        const auto* draw = reinterpret_cast<const PagePanelDraw*>(lParam);
        const ColourProperty* property = Selected();
        base::ColorRef colour =
            property ? ColourForDrawing(property->value) : gdi::GetSysColor(base::COLOR_BTNFACE);
        gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
        gdi::FillRect(draw->dc,
                      gdi::Rect{draw->area.left, draw->area.top, draw->area.right, draw->area.bottom}, brush);
        gdi::DeleteObject(brush);
        return true;
    }

    HRESULT ApplyFields(IUnknown& object) override {
        (void)object;
        // The puts go through the interface that Fill took from the object, not through the
        // parameter.
        if (!m_dispatch)
            return base::S_OK;
        std::vector<PutFailure> failures;
        for (ColourProperty& property : m_properties) {
            if (!property.changed)
                continue;
            // A refused put does not stop the loop, so the other properties are still written. The
            // refused one keeps its mark and is tried again at the next Apply.
            if (auto failure = PutValue(*m_dispatch, property.dispid,
                                        Variant::FromI4(static_cast<int32_t>(property.value))))
                failures.push_back(std::move(*failure));
            else
                property.changed = false;
        }
        return AnswerPuts(failures);
    }

    // Taken in Fill together with m_properties, whose dispids are valid only for this object; the
    // two must be replaced together.
    ComPtr<IDispatch> m_dispatch;
    std::vector<ColourProperty> m_properties;
};

} // namespace

base::Result<ComPtr<IUnknown>> CreateStockColourPage(const Clsid& clsid) {
    (void)clsid;
    return MakePageObject<StockColourPage>();
}

} // namespace com
