// The label control's member table (its dispatch interface and its type information at once),
// its event table, its class description and its registration script.

#include "controls/label_control/label_control.h"

#include "controls/drawing/ole_colour.h"
#include "imaging/kavro_error.h"
#include "platform/com/class_ids.h"

#include <new>

namespace controls {
namespace {

using com::Bind;
using com::VariantType;

// Shared by the three mouse events that carry arguments, so their order and types stay the same in
// each.
constexpr com::ArgumentInfo kButton{"Button", VariantType::I2};
constexpr com::ArgumentInfo kShift{"Shift", VariantType::I2};
constexpr com::ArgumentInfo kX{"x", VariantType::I4};
constexpr com::ArgumentInfo kY{"y", VariantType::I4};

// The negative ids are the stock OLE event ids. Enter and leave use 1 and 2, which do not clash
// with ZLevel and TextColor because events live in an interface of their own.
constexpr com::MemberInfo kEvents[] = {
    com::Event("Click", kLabelEventClick, {}),
    com::Event("DblClick", kLabelEventDblClick, {}),
    com::Event("MouseDown", kLabelEventMouseDown, {kButton, kShift, kX, kY}),
    com::Event("MouseMove", kLabelEventMouseMove, {kButton, kShift, kX, kY}),
    com::Event("MouseUp", kLabelEventMouseUp, {kButton, kShift, kX, kY}),
    com::Event("MouseEnter", kLabelEventMouseEnter, {}),
    com::Event("MouseLeave", kLabelEventMouseLeave, {}),
};

// Has static storage because KavroLabelClass keeps a pointer to it.
constexpr com::InterfaceInfo kEventsInterface{com::kIidKavroLabelEvents, "IKavroLabelEvents",
                                              com::InterfaceKind::Events, kEvents,
                                              "Event interface for KavroLabel Control"};

} // namespace

// The descriptors sit inside a member function so that they and their lambdas can reach the
// private fields. Each OnChange reads the field itself, so the new value must be stored before it
// runs. The tables are static because the returned interface refers to them after the call.
const com::InterfaceInfo& KavroLabel::DispatchTable() {
    using K = KavroLabel;
    // The field keeps the colour as the container gave it, possibly a system colour index, so
    // reading the property returns the same value. Only the face gets the translated colour.
    static constexpr auto kTextColor = com::Field(&K::m_textColor)
                                           .OnChange([](K& self) {
                                               self.m_face.SetTextColor(TranslateOleColour(self.m_textColor));
                                               self.Repaint();
                                           })
                                           .Effects(com::kPutNotifiesChanged);
    // Turning the highlight on changes the margin TextExtent adds from 1 to the highlight width,
    // so an auto-sized label has to be fitted again. With width 2 it grows by 2 pixels each way,
    // for example from 82 to 84.
    static constexpr auto kHiLite = com::Field(&K::m_hiLite).OnChange([](K& self) {
        self.m_face.SetHiLite(self.m_hiLite != 0);
        self.SetAutoSizeValue(self.m_autoSize);
    });
    // The face only stores this colour and uses it the next time it draws the lit outline.
    static constexpr auto kHiLiteColor =
        com::Field(&K::m_hiLiteColor)
            .OnChange([](K& self) { self.m_face.SetHiLiteColor(TranslateOleColour(self.m_hiLiteColor)); })
            .Effects(com::kPutNotifiesChanged);
    // Zero is accepted and leaves no margin for the outline; a negative width is refused with
    // ErrIndexOutOfRange.
    static constexpr auto kHiLiteWidth =
        com::Field(&K::m_hiLiteWidth)
            .Range([](const K&, int16_t width) { return width >= 0; }, imaging::ErrIndexOutOfRange)
            .OnChange([](K& self) {
                self.m_face.SetHiLiteWidth(self.m_hiLiteWidth);
                // While the highlight is off the margin stays 1 whatever the width, so a label
                // that already fits keeps its size.
                self.SetAutoSizeValue(self.m_autoSize);
            });
    // Stored without a check: out-of-range values act as left, top and transparent.
    static constexpr auto kHAlign = com::Field(&K::m_hAlign).OnChange([](K& self) {
        self.m_face.SetHAlign(self.m_hAlign);
        self.Repaint();
    });
    // In the face, 1 means bottom and 2 means centre.
    static constexpr auto kVAlign = com::Field(&K::m_vAlign).OnChange([](K& self) {
        self.m_face.SetVAlign(self.m_vAlign);
        self.Repaint();
    });
    // Only the value 2 draws the raised box on the composite. The control's own window draws it
    // for any value.
    static constexpr auto kBackStyle = com::Field(&K::m_backStyle).OnChange([](K& self) {
        self.m_face.SetBackStyle(self.m_backStyle);
        self.Repaint();
    });
    static constexpr auto kShadowText = com::Field(&K::m_shadowText).OnChange([](K& self) {
        self.m_face.SetShadowText(self.m_shadowText != 0);
        self.Repaint();
    });
    // Wrapping is held twice: TextExtent reads m_wordWrap, while the face draws from its own
    // format flags. Both must agree before the fit is measured, or the label would be sized for
    // one layout and drawn in the other.
    static constexpr auto kWordWrap = com::Field(&K::m_wordWrap).OnChange([](K& self) {
        self.m_face.SetWordWrap(self.m_wordWrap != 0);
        self.SetAutoSizeValue(self.m_autoSize);
    });
    // The colour fills the raised box and its two edges are shaded from it, so it stays out of
    // sight while the label is transparent on a backdrop.
    static constexpr auto kBackColor = com::Field(&K::m_backColor).OnChange([](K& self) {
        self.m_face.SetBackColor(TranslateOleColour(self.m_backColor));
        self.Repaint();
    });

    // Members with a getter and setter of their own are bound to them; the plain ones go through
    // the descriptors above. Window has no setter. The DISPIDs here must cover those in the
    // persisted list, and changing one would break containers that were built against it.
    static constexpr auto kMembers = com::MemberTable(
        com::ObjectProperty<K, &K::GetFont, &K::PutFont>("Font", kLabelFont),
        com::Property<K, &K::GetEnabled, &K::PutEnabled>("Enabled", kLabelEnabled, VariantType::Bool),
        com::PropertyGet("Window", kLabelWindow, VariantType::I4, Bind<K, &K::GetWindowHandle>()),
        com::Property<K, &K::GetCaption, &K::PutCaption>("Caption", kLabelCaption, VariantType::String),
        com::PlainProperty<K>("ZLevel", kLabelZLevel, VariantType::I4, ChildFrame::kZLevel),
        com::OleColorProperty(
            com::PlainProperty<K>("TextColor", kLabelTextColor, VariantType::I4, kTextColor)),
        com::PlainProperty<K>("HiLite", kLabelHiLite, VariantType::Bool, kHiLite),
        com::OleColorProperty(
            com::PlainProperty<K>("HiLiteColor", kLabelHiLiteColor, VariantType::I4, kHiLiteColor)),
        com::PlainProperty<K>("HiLiteWidth", kLabelHiLiteWidth, VariantType::I2, kHiLiteWidth),
        com::PlainProperty<K>("HAlign", kLabelHAlign, VariantType::I4, kHAlign),
        com::PlainProperty<K>("VAlign", kLabelVAlign, VariantType::I4, kVAlign),
        com::PlainProperty<K>("ShadowText", kLabelShadowText, VariantType::Bool, kShadowText),
        com::PlainProperty<K>("BackStyle", kLabelBackStyle, VariantType::I4, kBackStyle),
        com::Property<K, &K::GetLabelAutoSize, &K::PutLabelAutoSize>("AutoSize", kLabelAutoSize,
                                                                     VariantType::Bool),
        com::PlainProperty<K>("WordWrap", kLabelWordWrap, VariantType::Bool, kWordWrap),
        com::OleColorProperty(
            com::PlainProperty<K>("BackColor", kLabelBackColor, VariantType::I4, kBackColor)),
        com::Property<K, &K::GetUpdates, &K::PutUpdates>("Updates", kLabelUpdates, VariantType::Bool),
        com::Method("Clear", kLabelClear, {}, VariantType::Empty, Bind<K, &K::Clear>()),
        com::Method("About", kLabelAbout, {}, VariantType::Empty, Bind<K, &K::About>()));

    // A constexpr object may only refer to static storage, which is why kMembers is static as
    // well.
    static constexpr com::InterfaceInfo kInterface{
        com::kIidKavroLabel, "IKavroLabel", com::InterfaceKind::Dual, kMembers, "IKavroLabel Interface"};
    return kInterface;
}

// Gives code outside the class the same table object, so there is one description of the
// interface.
const com::InterfaceInfo& KavroLabelInterface() {
    return KavroLabel::DispatchTable();
}

const com::InterfaceInfo& KavroLabelEventsInterface() {
    return kEventsInterface;
}

// Built on first use, when DispatchTable supplies the default interface. It holds pointers to both
// interface tables, which live as long as the program. ControlClassInfo in turn points here.
const com::CoclassInfo& KavroLabelClass() {
    static const com::CoclassInfo kClass{com::kClsidKavroLabel,  "KavroLabel",
                                         kKavroLabelProgId,      kKavroLabelVersionIndependentProgId,
                                         kKavroLabelDescription, &KavroLabel::DispatchTable(),
                                         &kEventsInterface,      true};
    return kClass;
}

// Running out of memory becomes a failure result, so a COM caller never sees that exception. The
// try block also covers what the constructor allocates, such as the font object and the module
// count. Other exceptions pass through.
base::Result<com::ComPtr<com::IUnknown>> CreateKavroLabel(com::Module& module) {
    try {
        // Passing the module makes the control count in it for as long as the control lives. A
        // control built without one is not counted.
        com::ComPtr<KavroLabel> control = com::MakeObject<KavroLabel>(&module);
        return com::ComPtr<com::IUnknown>(control->Unknown());
    } catch (const std::bad_alloc&) {
        return base::Failure{base::E_OUTOFMEMORY};
    }
}

// Only describes the keys; ControlScript turns the description into the script that is returned.
com::RegistrationScript KavroLabelScript() {
    com::ControlRegistration registration;
    registration.clsid = com::kClsidKavroLabel.ToString();
    registration.progId = std::string(kKavroLabelProgId);
    registration.versionIndependentProgId = std::string(kKavroLabelVersionIndependentProgId);
    registration.description = std::string(kKavroLabelDescription);
    registration.typeLibrary = com::kLibidKavro200.ToString();
    registration.version = "1.0";
    registration.toolboxBitmap = 4;
    // Written as decimal text from the constant ControlClassInfo also uses, so the registry and a
    // running control report the same flags.
    registration.miscStatus = std::to_string(kKavroLabelMiscStatus);
    registration.insertable = true;
    // Verb 1 must stay equal to propertiesVerb. After the menu text, 0 is the menu flags and 2
    // puts the verb on the container's menu.
    registration.verbs = {{"1", "&Properties,0,2"}};
    return com::ControlScript(registration);
}

} // namespace controls
