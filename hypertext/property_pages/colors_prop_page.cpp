// KavroColorsPropPage: the text control's colours page (dialog 113). It edits the four plain
// colours and, per LinkType 0..255, the link fill, light and shadow colours; the track bar picks
// the LinkType whose link colours the list shows. Every colour is kept as the control answered
// it (a system colour stays a system colour) and is translated only to draw the sample and to
// seed the colour chooser.

#include "controls/drawing/shade_colour.h"
#include "hypertext/control/kavro_text_ids.h"
#include "hypertext/property_pages/colors_sample.h"
#include "hypertext/property_pages/text_property_pages.h"
#include "platform/com/class_ids.h"
#include "platform/com/control/colour_choices.h"
#include "platform/com/control/page_base.h"
#include "platform/com/control/page_class.h"
#include "platform/com/control/page_panel.h"
#include "platform/com/control/page_values.h"
#include "platform/com/control/table_page.h"
#include "platform/user/controls/colour_chooser.h"
#include "platform/user/controls/standard_controls.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

#include <array>
#include <cstdio>

namespace hypertext {
namespace {

using namespace user;

enum ColorsPageItem : int {
    kColourList = 225,
    kChooseColour = 227,
    kLinkTypeBar = 229,
    kLinkTypeLabel = 232,
    kSample = 239,
};

constexpr int kLinkTypes = 256;
constexpr int32_t kLightShade = 40;
constexpr int32_t kShadowShade = -60;

// The list's items, in list order, with their help topics.
struct ColourItem {
    const char* name;
    com::DispId dispid;
    uint32_t helpContext;
};
// The order carries meaning: the plain colours come first, because their values also index
// m_plain, and the three link colours stay adjacent for IsLinkColour and the loop in ShowLinkType.
// kColourCount must stay last.
enum ColourIndex : int {
    kBack,
    kText,
    kShadow,
    kTransparent,
    kLinkFill,
    kLinkLight,
    kLinkShadow,
    kColourCount
};
constexpr ColourItem kColourItems[kColourCount] = {
    {"BackColor", kTextBackColor, 1},
    {"TextColor", kTextTextColor, 59},
    {"ShadowColor", kTextShadowColor, 21},
    {"TransparentColor", kTextTransparentColor, 63},
    {"LinkFillColor", kTextLinkFillColor, 13},
    {"LinkLightColor", kTextLinkLightColor, 27},
    {"LinkShadowColor", kTextLinkShadowColor, 28},
};
// The plain colours in the order Apply puts them.
constexpr ColourIndex kPlainApplyOrder[] = {kBack, kText, kTransparent, kShadow};

bool IsLinkColour(int index) {
    return index >= kLinkFill && index <= kLinkShadow;
}

// The list item EditProperty selects for a DISPID.
int ItemForProperty(com::DispId dispid) {
    // BackColor and any DISPID without a case of its own both select the first item.
    switch (dispid) {
    case kTextLinkFillColor:
        return kLinkFill;
    case kTextShadowColor:
        return kShadow;
    case kTextLinkLightColor:
        return kLinkLight;
    case kTextLinkShadowColor:
        return kLinkShadow;
    case kTextTransparentColor:
        return kTransparent;
    case kTextTextColor:
        return kText;
    default:
        return kBack;
    }
}

// Gives nothing when the property cannot be read or does not convert to a 32-bit integer. The cast
// keeps the bits, so a system colour such as 0x80000005, which arrives as the negative number
// -2147483643, is held unchanged.
std::optional<uint32_t> ReadColour(com::IDispatch& object, com::DispId dispid) {
    auto value = com::GetProperty(object, dispid);
    if (!value)
        return std::nullopt;
    auto number = value->ToI4();
    return number ? std::optional<uint32_t>(static_cast<uint32_t>(*number)) : std::nullopt;
}

// The reverse of the cast in ReadColour: 0x80000005 goes back as -2147483643, so a colour nobody
// edited returns to the control with the same bits.
com::Variant ColourValue(uint32_t colour) {
    return com::Variant::FromI4(static_cast<int32_t>(colour));
}

// Works on a copy of the control's colours. Fill loads the arrays, Choose changes them through
// SetColour, and ApplyFields writes them all back. The list position, the ColourIndex and the
// index into kColourItems are one and the same number, while m_linkType picks the entry of the
// three link arrays that the list and the sample show.
class ColorsPropPage final : public com::PageBase {
public:
    ColorsPropPage(com::Module* module, std::string helpPath)
        : PageBase(module, Describe(std::move(helpPath))) {}

    base::HRESULT EditProperty(com::DispId dispid) override {
        // The list exists only while the page has its window, so there is nothing to select before
        // that.
        if (!Window())
            return base::E_UNEXPECTED;
        SelectItem(ItemForProperty(dispid));
        SetFocus(Item(kColourList));
        return base::S_OK;
    }

private:
    static com::PageDescription Describe(std::string helpPath) {
        com::PageDescription description;
        description.title = "Colors";
        description.docString = "Color Dialog";
        description.helpFile = std::string(kTextPagesHelpFile);
        description.helpPath = std::move(helpPath);
        return description;
    }

    DialogTemplate DialogContent() override {
        // The sample's window class has to be registered before a dialog using it can be created.
        com::RegisterPagePanel();
        DialogTemplate content;
        content.items = {
            MakeDialogItem(DialogItemKind::Static, -1, "Color Properties:", RECT{6, 6, 110, 14}),
            MakeDialogItem(DialogItemKind::ListBox, kColourList, "", RECT{6, 16, 110, 100}),
            MakeDialogItem(DialogItemKind::PushButton, kChooseColour, "Choose color...",
                           RECT{6, 106, 110, 122}),
            MakeDialogItem(DialogItemKind::Custom, kSample, "", RECT{120, 6, 265, 70}, SS_SUNKEN),
            MakeDialogItem(DialogItemKind::TrackBar, kLinkTypeBar, "", RECT{120, 80, 265, 98}),
            MakeDialogItem(DialogItemKind::Static, kLinkTypeLabel, "", RECT{120, 104, 265, 114}),
        };
        // Index 3 is the kSample entry above, the only Custom item. Inserting an item before it
        // means changing this index as well.
        content.items[3].className = com::kPagePanelClass;
        return content;
    }

    // Without the control's interface the list stays empty, the button is disabled and the label
    // shows type 0. Selected then answers -1, which keeps Choose from running on colours that were
    // not read.
    void Fill(IUnknown* object) override {
        m_dispatch = com::DispatchInterfaceOf(object, com::kIidKavroText);
        // Emptying the list first keeps a second Fill from adding the seven names again.
        SendDlgItemMessage(Window(), kColourList, LB_RESETCONTENT, 0, 0);
        SendDlgItemMessage(Window(), kLinkTypeBar, TBM_SETRANGE, 0, MAKELPARAM(0, kLinkTypes - 1));
        EnableWindow(Item(kChooseColour), m_dispatch.Get() != nullptr);
        if (!m_dispatch) {
            ShowLinkType(0);
            return;
        }
        // The colours must be read before the list is filled, since Colour takes the item data
        // from the arrays.
        ReadColours(*m_dispatch);
        for (int index = 0; index < kColourCount; ++index) {
            SendDlgItemMessage(Window(), kColourList, LB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(kColourItems[index].name));
            // The index is used as the list position of the string just added, which holds only
            // while the list keeps the order of insertion. A sorted list would pair names with the
            // wrong colours.
            SendDlgItemMessage(Window(), kColourList, LB_SETITEMDATA, static_cast<WPARAM>(index),
                               static_cast<LPARAM>(Colour(index)));
        }
        // Setting the position by message sends no WM_HSCROLL, so ShowLinkType is called directly
        // afterwards to bring the label and the item data in line.
        SendDlgItemMessage(Window(), kLinkTypeBar, TBM_SETPOS, 1, static_cast<LPARAM>(m_linkType));
        ShowLinkType(m_linkType);
        SelectItem(kBack);
    }

    // Every colour of the control, the link colours of each type through LinkType, which is put
    // back as it was; it becomes the selected type.
    void ReadColours(com::IDispatch& object) {
        auto linkType = com::GetProperty(object, kTextLinkType);
        auto original = linkType ? linkType->ToI4() : base::Result<int32_t>(base::Failure{base::E_FAIL});
        // A type that cannot be read or lies outside 0..255 becomes 0. The value later indexes the
        // link arrays and is written back to the control, so it has to stay in range.
        m_originalLinkType = original && *original >= 0 && *original < kLinkTypes ? *original : 0;
        // The link colour properties answer for the control's current LinkType, so the type is put
        // before its three colours are read. The control's LinkType therefore moves through 0..255
        // during this loop.
        for (int type = 0; type < kLinkTypes; ++type) {
            (void)com::PutValue(object, kTextLinkType, com::Variant::FromI2(static_cast<int16_t>(type)));
            // A colour that cannot be read is held as 0.
            m_fill[type] = ReadColour(object, kTextLinkFillColor).value_or(0);
            m_light[type] = ReadColour(object, kTextLinkLightColor).value_or(0);
            m_shadow[type] = ReadColour(object, kTextLinkShadowColor).value_or(0);
        }
        (void)com::PutValue(object, kTextLinkType,
                            com::Variant::FromI2(static_cast<int16_t>(m_originalLinkType)));
        m_linkType = m_originalLinkType;
        // Runs over indexes 0 to 3, exactly the slots of m_plain. The link colours were read per
        // type above.
        for (int index = kBack; index <= kTransparent; ++index)
            m_plain[index] = ReadColour(object, kColourItems[index].dispid).value_or(0);
        auto autoShade = com::GetProperty(object, kTextAutoShadeLinkBevels);
        // Read once per Fill. It decides both whether Choose shades the bevel and whether
        // ApplyFields writes light and shadow, so the two agree for as long as the page is not
        // filled again.
        m_autoShade = autoShade && autoShade->AsBoolValue() != 0;
    }

    // For a link item the answer depends on m_linkType, for a plain item on the index alone. The
    // default case indexes m_plain directly, so callers must rule out the -1 of Selected first, as
    // Choose does.
    uint32_t Colour(int index) const {
        switch (index) {
        case kLinkFill:
            return m_fill[m_linkType];
        case kLinkLight:
            return m_light[m_linkType];
        case kLinkShadow:
            return m_shadow[m_linkType];
        default:
            return m_plain[index];
        }
    }

    // Changes the page's copy and the list's item data only. The control sees the colour when
    // ApplyFields runs. A link colour is stored for the current m_linkType, and the other 255
    // types keep theirs.
    void SetColour(int index, uint32_t colour) {
        switch (index) {
        case kLinkFill:
            m_fill[m_linkType] = colour;
            break;
        case kLinkLight:
            m_light[m_linkType] = colour;
            break;
        case kLinkShadow:
            m_shadow[m_linkType] = colour;
            break;
        default:
            m_plain[index] = colour;
            break;
        }
        SendDlgItemMessage(Window(), kColourList, LB_SETITEMDATA, static_cast<WPARAM>(index),
                           static_cast<LPARAM>(colour));
    }

    // The list box answers LB_ERR, which is -1, when nothing is selected. That case, an index past
    // the table and a page without the control's interface all come out as -1.
    int Selected() const {
        auto index = SendDlgItemMessage(Window(), kColourList, LB_GETCURSEL, 0, 0);
        return index >= 0 && index < kColourCount && m_dispatch ? static_cast<int>(index) : -1;
    }

    // LB_SETCURSEL sends no LBN_SELCHANGE, so the sample is redrawn here and not through
    // OnCommand.
    void SelectItem(int index) {
        SendDlgItemMessage(Window(), kColourList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        com::RedrawPagePanel(Item(kSample));
    }

    // The track bar picked a type: its link colours are the ones the list now holds.
    void ShowLinkType(int type) {
        // Must be set before the loop below, because Colour looks the link colours up under
        // m_linkType.
        m_linkType = type;
        char text[40];
        std::snprintf(text, sizeof text, "Current LinkType = %d", type);
        SetDlgItemText(Window(), kLinkTypeLabel, text);
        if (!m_dispatch)
            return;
        for (int index = kLinkFill; index <= kLinkShadow; ++index)
            SendDlgItemMessage(Window(), kColourList, LB_SETITEMDATA, static_cast<WPARAM>(index),
                               static_cast<LPARAM>(Colour(index)));
        // With a plain colour selected the sample has no bevel and looks the same for each type,
        // so no redraw is needed.
        if (IsLinkColour(Selected()))
            com::RedrawPagePanel(Item(kSample));
    }

    // The colour chooser for the selected item, in its full form from the item's colour; on OK
    // the colour is the item's, and a fill chosen with automatic shading shades its bevel too.
    bool Choose() {
        // Answers true only when a colour was picked. No selection and a cancelled dialog both
        // answer false and change nothing.
        int index = Selected();
        if (index < 0)
            return false;
        CHOOSECOLOR choose;
        choose.hwndOwner = Window();
        // The chooser works with RGB values, so a system colour is translated for it. Its result
        // is an RGB value too: confirming the dialog turns a system colour into a fixed one, even
        // if the user kept the colour offered.
        choose.rgbResult = com::ColourForDrawing(Colour(index));
        // The custom colour slots are shared storage, not a member of this page, so what the user
        // mixes there outlasts this call.
        choose.lpCustColors = &com::SharedCustomColours();
        choose.Flags = CC_RGBINIT | CC_FULLOPEN;
        if (ChooseColor(choose) != ColourChoice::Chosen)
            return false;
        SetColour(index, choose.rgbResult);
        // Only a new fill starts the shading. A light or shadow colour chosen by hand is stored as
        // it is, without touching the fill or the other edge.
        if (index == kLinkFill && m_autoShade) {
            SetColour(kLinkLight, controls::ShadeColor(choose.rgbResult, kLightShade));
            SetColour(kLinkShadow, controls::ShadeColor(choose.rgbResult, kShadowShade));
        }
        com::RedrawPagePanel(Item(kSample));
        return true;
    }

    // A double click on the list does the same as the button, and a change of selection only
    // redraws the sample and answers false. Neither opens the chooser while the page is being
    // filled.
    bool OnCommand(int id, int code) override {
        if (id == kColourList) {
            if (code == LBN_SELCHANGE)
                com::RedrawPagePanel(Item(kSample));
            return code == LBN_DBLCLK && !Filling() && Choose();
        }
        return id == kChooseColour && code == BN_CLICKED && !Filling() && Choose();
    }

    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Scroll messages carry the sending control's window in lParam, so one from another
        // control falls through and is answered false.
        if (message == WM_HSCROLL && static_cast<HWND>(lParam) == Item(kLinkTypeBar)) {
            // The position is asked from the track bar because wParam carries it only for thumb
            // movements, not for arrow keys or clicks in the channel.
            auto position = SendDlgItemMessage(Window(), kLinkTypeBar, TBM_GETPOS, 0, 0);
            if (position >= 0 && position < kLinkTypes)
                ShowLinkType(static_cast<int>(position));
            return true;
        }
        if (message != com::kPagePanelDraw || static_cast<int>(wParam) != kSample)
            return false;
        const auto* draw = reinterpret_cast<const com::PagePanelDraw*>(lParam);
        SampleColours colours;
        colours.back = m_plain[kBack];
        colours.text = m_plain[kText];
        // Leaving link unset is what tells DrawColorsSample to draw no bevel.
        if (IsLinkColour(Selected()))
            colours.link = SampleLink{m_fill[m_linkType], m_light[m_linkType], m_shadow[m_linkType]};
        DrawColorsSample(draw->dc,
                         gdi::Rect{draw->area.left, draw->area.top, draw->area.right, draw->area.bottom},
                         colours);
        return true;
    }

    uint32_t FocusedHelpContext() const override {
        int index = Selected();
        return index < 0 ? 0 : kColourItems[index].helpContext;
    }

    // Writes through the interface Fill obtained. A failed put is collected and the rest still go
    // out, and AnswerPuts turns the collected failures into the page's answer. Without automatic
    // shading this makes 4 + 256 * 4 + 1 = 1029 puts; with it, 4 + 256 * 2 + 1 = 517.
    base::HRESULT ApplyFields(IUnknown& object) override {
        (void)object;
        if (!m_dispatch)
            return base::S_OK;
        std::vector<com::PutFailure> failures;
        auto put = [&](com::DispId dispid, const com::Variant& value) {
            if (auto failure = com::PutValue(*m_dispatch, dispid, value))
                failures.push_back(std::move(*failure));
        };
        for (ColourIndex index : kPlainApplyOrder)
            put(kColourItems[index].dispid, ColourValue(m_plain[index]));
        for (int type = 0; type < kLinkTypes; ++type) {
            // The type goes first because the colours put after it belong to the control's current
            // LinkType.
            put(kTextLinkType, com::Variant::FromI2(static_cast<int16_t>(type)));
            // With automatic shading the control derives light and shadow from the fill.
            if (!m_autoShade) {
                put(kTextLinkLightColor, ColourValue(m_light[type]));
                put(kTextLinkShadowColor, ColourValue(m_shadow[type]));
            }
            put(kTextLinkFillColor, ColourValue(m_fill[type]));
        }
        // The loop leaves the control at type 255. This puts back the type found by ReadColours,
        // not the one picked on the track bar, which only chooses what the page shows.
        put(kTextLinkType, com::Variant::FromI2(static_cast<int16_t>(m_originalLinkType)));
        return AnswerPuts(failures);
    }

    com::ComPtr<com::IDispatch> m_dispatch;
    // Four slots, one for each ColourIndex from kBack to kTransparent.
    std::array<uint32_t, kTransparent + 1> m_plain{};
    std::array<uint32_t, kLinkTypes> m_fill{};
    std::array<uint32_t, kLinkTypes> m_light{};
    std::array<uint32_t, kLinkTypes> m_shadow{};
    int m_originalLinkType = 0;
    int m_linkType = 0;
    bool m_autoShade = false;
};

// The record is built on the first call and stays at one address, so the reference remains valid
// for callers that keep it.
const com::CoclassInfo& KavroColorsPropPageClass() {
    static const com::CoclassInfo kClass{
        com::kClsidKavroColorsPropPage, "KavroColorsPropPage", "KavroColorsPropPage.KavroColorsPropPage.1",
        "KavroColorsPropPage.KavroColorsPropPage", "KavroColorsPropPage Class"};
    return kClass;
}

base::Result<com::ComPtr<com::IUnknown>> CreateKavroColorsPropPage(com::Module& module) {
    return com::MakePageObject<ColorsPropPage>(&module, TextPagesHelpPath(module));
}

} // namespace

com::ClassEntry KavroColorsPropPageEntry() {
    return com::ClassEntry{&KavroColorsPropPageClass(), &CreateKavroColorsPropPage,
                           &com::PageClassScript<&KavroColorsPropPageClass>};
}

} // namespace hypertext
