// The button control's member table (its dispatch interface and its type information at once),
// its event table, its class description and its registration script.

#include "controls/button_control/button_control.h"

#include "controls/child_frame/frame_members.h"
#include "controls/drawing/ole_colour.h"
#include "imaging/kavro_error.h"
#include "platform/com/class_ids.h"

#include <new>

namespace controls {
namespace {

using com::Bind;
using com::VariantType;

// The mouse events below share these descriptions, so MouseDown, MouseMove and MouseUp cannot
// drift apart in argument order or type.
constexpr com::ArgumentInfo kButton{"Button", VariantType::I2};
constexpr com::ArgumentInfo kShift{"Shift", VariantType::I2};
constexpr com::ArgumentInfo kX{"x", VariantType::I4};
constexpr com::ArgumentInfo kY{"y", VariantType::I4};
constexpr com::ArgumentInfo kKeyCode{"KeyCode", VariantType::I2, true};

// Handlers in a host are matched by id and read their arguments by position, so a renumbered or
// reordered row breaks existing clients. Negative ids are the standard OLE ones (Click is -600);
// MouseEnter, MouseLeave and AsyncProgress use the control's own 1 to 3. ZLevel is also 1, which
// does not clash because it belongs to the other interface.
constexpr com::MemberInfo kEvents[] = {
    com::Event("Click", kButtonEventClick, {}),
    com::Event("DblClick", kButtonEventDblClick, {}),
    com::Event("MouseDown", kButtonEventMouseDown, {kButton, kShift, kX, kY}),
    com::Event("MouseMove", kButtonEventMouseMove, {kButton, kShift, kX, kY}),
    com::Event("MouseUp", kButtonEventMouseUp, {kButton, kShift, kX, kY}),
    com::Event("KeyDown", kButtonEventKeyDown, {kKeyCode, kShift}),
    com::Event("KeyPress", kButtonEventKeyPress, {{"KeyAscii", VariantType::I2, true}}),
    com::Event("KeyUp", kButtonEventKeyUp, {kKeyCode, kShift}),
    com::Event("ReadyStateChange", kButtonEventReadyStateChange, {}),
    com::Event("MouseEnter", kButtonEventMouseEnter, {}),
    com::Event("MouseLeave", kButtonEventMouseLeave, {}),
    com::Event("AsyncProgress", kButtonEventAsyncProgress,
               {{"Done", VariantType::Bool},
                {"Total", VariantType::I4},
                {"Error", VariantType::I4},
                {"Frame", VariantType::I2}}),
};

constexpr com::InterfaceInfo kEventsInterface{com::kIidKavroButtonEvents, "IKavroButtonEvents",
                                              com::InterfaceKind::Events, kEvents,
                                              "Event interface for KavroButton Control"};
} // namespace

// The descriptors sit inside this member function because they take the addresses of private
// fields and their lambdas call private members such as Repaint; at namespace scope they would not
// compile. Each OnChange reads its field back and hands the value to the face, so it relies on the
// new value being stored before it runs.
const com::InterfaceInfo& KavroButton::DispatchTable() {
    using K = KavroButton;
    // There is no range here: the face filters the value itself and keeps its previous style for
    // one it does not know. A known style is applied to the pictures already loaded, so the
    // backdrop has to compose the button again.
    static constexpr auto kBackStyle = com::Field(&K::m_backStyle).OnChange([](K& self) {
        self.m_face.SetBackStyle(self.m_backStyle);
        self.NotifyBackdrop(TalkRepaint);
    });
    // Needs no repaint, because the face reads the click style in its hit test and not while
    // painting.
    static constexpr auto kClickStyle =
        com::Field(&K::m_clickStyle).OnChange([](K& self) { self.m_face.SetClickStyle(self.m_clickStyle); });
    // The field keeps the colour as the host wrote it, while the face gets the translated one. An
    // OLE colour may name a system colour by index, such as 0x80000012 for button text, and
    // reading the property back must still give that index.
    static constexpr auto kTextColor = com::Field(&K::m_textColor)
                                           .OnChange([](K& self) {
                                               self.m_face.SetTextColor(TranslateOleColour(self.m_textColor));
                                               // Repaint also reaches the container when no
                                               // backdrop answers, which matters here because the
                                               // design-time caption is drawn in this colour
                                               // without a backdrop.
                                               self.Repaint();
                                           })
                                           .Effects(com::kPutNotifiesChanged);
    // Switching this on lights nothing by itself: the face lights the outline when the pointer
    // next enters the button. Switching it off drops the lit state, which shows at the next paint.
    static constexpr auto kHiLite =
        com::Field(&K::m_hiLite).OnChange([](K& self) { self.m_face.SetHiLite(self.m_hiLite != 0); });
    static constexpr auto kHiLiteColor =
        com::Field(&K::m_hiLiteColor)
            .OnChange([](K& self) { self.m_face.SetHiLiteColor(TranslateOleColour(self.m_hiLiteColor)); })
            .Effects(com::kPutNotifiesChanged);
    // Zero is accepted and negative widths are refused. The face also insets the caption's
    // measuring rectangle by this width on both sides, so a negative one would measure the text
    // wider than the picture.
    static constexpr auto kHiLiteWidth =
        com::Field(&K::m_hiLiteWidth)
            .Range([](const K&, int16_t width) { return width >= 0; }, imaging::ErrIndexOutOfRange)
            .OnChange([](K& self) { self.m_face.SetHiLiteWidth(self.m_hiLiteWidth); });
    static constexpr auto kTransparentColor =
        com::Field(&K::m_transparentColor)
            .OnChange([](K& self) {
                // The new key colour has to reach the loaded pictures before the backdrop is asked
                // to repaint, or the button would be composed with the old one.
                self.m_face.SetKeyColor(TranslateOleColour(self.m_transparentColor));
                self.NotifyBackdrop(TalkRepaint);
            })
            .Effects(com::kPutNotifiesChanged);
    static constexpr auto kLatchButton = com::Field(&K::m_latchButton).OnChange([](K& self) {
        self.m_face.SetLatch(self.m_latchButton != 0);
    });
    static constexpr auto kShadowText = com::Field(&K::m_shadowText).OnChange([](K& self) {
        self.m_face.SetShadowText(self.m_shadowText != 0);
        self.Repaint();
    });
    // A frame is valid from 0 to MaxFrames - 1, so a host that wants UpFrame 4 must first raise
    // MaxFrames to at least 5. The face keeps frame n in entry n + 1.
    static constexpr auto kUpFrame =
        com::Field(&K::m_upFrame)
            .Range([](const K& self, int16_t frame) { return self.InFrameTable(frame); },
                   imaging::ErrInvalidFrame)
            .OnChange([](K& self) { self.ShowUpFrame(); });
    // Checked against the frame table alone, not against UpFrame, so both properties may name the
    // same frame.
    static constexpr auto kDownFrame =
        com::Field(&K::m_downFrame)
            .Range([](const K& self, int16_t frame) { return self.InFrameTable(frame); },
                   imaging::ErrInvalidFrame)
            .OnChange([](K& self) { self.ShowDownFrame(); });
    // The forced outline does not depend on the pointer, so no mouse move would bring it up or
    // take it away; the put has to ask for the repaint itself.
    static constexpr auto kForceHiLite = com::Field(&K::m_forceHiLite).OnChange([](K& self) {
        self.m_face.SetForceHiLite(self.m_forceHiLite != 0);
        self.NotifyBackdrop(TalkRepaint);
    });

    // Each row ties a name and type to an id from KavroButtonDispId, and clients may hold on to
    // those ids, so a new member needs a fresh number. Rows with a field descriptor get their
    // behaviour from it, and the others name the methods to call. Descriptors taken from
    // FramedChild and ChildFrame keep one definition for the members the frames share.
    static constexpr auto kMembers = com::MemberTable(
        com::ObjectProperty<K, &K::GetFont, &K::PutFont>("Font", kButtonFont),
        com::Property<K, &K::GetEnabled, &K::PutEnabled>("Enabled", kButtonEnabled, VariantType::Bool),
        com::PropertyGet("Window", kButtonWindow, VariantType::I4, Bind<K, &K::GetWindowHandle>()),
        com::Property<K, &K::GetCaption, &K::PutCaption>("Caption", kButtonCaption, VariantType::String),
        com::PlainGet<K>("ReadyState", kButtonReadyState, VariantType::I4, FramedChild::kReadyState),
        com::PlainProperty<K>("ZLevel", kButtonZLevel, VariantType::I4, ChildFrame::kZLevel),
        com::Property<K, &K::GetFrameFile, &K::PutFrameFile>("FrameFile", kButtonFrameFile,
                                                             VariantType::String),
        com::PlainProperty<K>("BackStyle", kButtonBackStyle, VariantType::I4, kBackStyle),
        com::PlainProperty<K>("ClickStyle", kButtonClickStyle, VariantType::I4, kClickStyle),
        com::OleColorProperty(
            com::PlainProperty<K>("TextColor", kButtonTextColor, VariantType::I4, kTextColor)),
        com::PlainProperty<K>("HiLite", kButtonHiLite, VariantType::Bool, kHiLite),
        com::OleColorProperty(
            com::PlainProperty<K>("HiLiteColor", kButtonHiLiteColor, VariantType::I4, kHiLiteColor)),
        com::PlainProperty<K>("HiLiteWidth", kButtonHiLiteWidth, VariantType::I2, kHiLiteWidth),
        com::OleColorProperty(com::PlainProperty<K>("TransparentColor", kButtonTransparentColor,
                                                    VariantType::I4, kTransparentColor)),
        com::PlainProperty<K>("LatchButton", kButtonLatchButton, VariantType::Bool, kLatchButton),
        com::PlainProperty<K>("ShadowText", kButtonShadowText, VariantType::Bool, kShadowText),
        com::Property<K, &K::GetCurrentFrame, &K::PutCurrentFrame>("CurrentFrame", kButtonCurrentFrame,
                                                                   VariantType::I2),
        com::Property<K, &K::GetMaxFrames, &K::PutMaxFrames>("MaxFrames", kButtonMaxFrames, VariantType::I2),
        com::PlainProperty<K>("UpFrame", kButtonUpFrame, VariantType::I2, kUpFrame),
        com::PlainProperty<K>("DownFrame", kButtonDownFrame, VariantType::I2, kDownFrame),
        com::PlainProperty<K>("ForceHiLite", kButtonForceHiLite, VariantType::Bool, kForceHiLite),
        com::Property<K, &K::GetAutoSize, &K::PutAutoSize>("AutoSize", kButtonAutoSize, VariantType::Bool),
        com::PlainProperty<K>("AutoStretch", kButtonAutoStretch, VariantType::Bool,
                              FramedChild::kAutoStretch),
        com::PlainProperty<K>("Dither", kButtonDither, VariantType::Bool, FramedChild::kDither),
        AnimationMembers<K>({.enabled = kButtonAnimEnabled,
                             .rate = kButtonAnimRate,
                             .loop = kButtonAnimLoop,
                             .startFrame = kButtonAnimStartFrame,
                             .endFrame = kButtonAnimEndFrame}),
        com::Property<K, &K::GetUpdates, &K::PutUpdates>("Updates", kButtonUpdates, VariantType::Bool),
        com::PlainProperty<K>("StretchMode", kButtonStretchMode, VariantType::I2, FramedChild::kStretchMode),
        com::Method("UnlatchButton", kButtonUnlatchButton, {}, VariantType::Empty,
                    Bind<K, &K::UnlatchButton>()),
        FrameLoadMembers<K>({.clear = kButtonClear,
                             .loadFrameHandle = kButtonLoadFrameHandle,
                             .loadBlob = kButtonLoadBlob,
                             .abort = kButtonAbort,
                             .abortFrame = kButtonAbortFrame}),
        PixelColorMethod<K>(kButtonPixelColor),
        com::Method("About", kButtonAbout, {}, VariantType::Empty, Bind<K, &K::About>()));

    // Static, because callers receive a reference and CoclassInfo stores this object's address.
    static constexpr com::InterfaceInfo kInterface{
        com::kIidKavroButton, "IKavroButton", com::InterfaceKind::Dual, kMembers, "IKavroButton Interface"};
    return kInterface;
}

// Lets a caller reach the table through button_control_class.h without including the KavroButton
// class itself.
const com::InterfaceInfo& KavroButtonInterface() {
    return KavroButton::DispatchTable();
}

// The events interface has internal linkage, so this function is the way to it from outside.
const com::InterfaceInfo& KavroButtonEventsInterface() {
    return kEventsInterface;
}

const com::CoclassInfo& KavroButtonClass() {
    // DispatchTable is an ordinary function, so this description is built on the first call
    // instead of at compile time; later calls return the same object.
    static const com::CoclassInfo kClass{com::kClsidKavroButton,  "KavroButton",
                                         kKavroButtonProgId,      kKavroButtonVersionIndependentProgId,
                                         kKavroButtonDescription, &KavroButton::DispatchTable(),
                                         &kEventsInterface,       true};
    return kClass;
}

// Building the control allocates several parts, its StockFont among them, and running out of
// memory in one of them surfaces here as an exception. It is turned into a failure result because
// COM callers expect an error code; other exceptions are not caught.
base::Result<com::ComPtr<com::IUnknown>> CreateKavroButton(com::Module& module) {
    try {
        com::ComPtr<KavroButton> control = com::MakeObject<KavroButton>(&module);
        return com::ComPtr<com::IUnknown>(control->Unknown());
    } catch (const std::bad_alloc&) {
        return base::Failure{base::E_OUTOFMEMORY};
    }
}

com::RegistrationScript KavroButtonScript() {
    com::ControlRegistration registration;
    registration.clsid = com::kClsidKavroButton.ToString();
    registration.progId = std::string(kKavroButtonProgId);
    registration.versionIndependentProgId = std::string(kKavroButtonVersionIndependentProgId);
    registration.description = std::string(kKavroButtonDescription);
    // Registered by library id, so that hosts can find the type information describing the members
    // and events above.
    registration.typeLibrary = com::kLibidKavro200.ToString();
    registration.version = "1.0";
    registration.toolboxBitmap = 2;
    // The registry holds the flags as decimal text: 131473 is 1 + 16 + 128 + 256 + 131072, one
    // term for each flag named beside the constant. The last asks the container to set the client
    // site before it loads the control's state.
    registration.miscStatus = std::to_string(kKavroButtonMiscStatus);
    registration.insertable = true;
    // The text after the verb number is the menu name, the menu flags and the verb attributes;
    // attribute 2 puts the verb on the container's menu.
    registration.verbs = {{"1", "&Properties,0,2"}};
    return com::ControlScript(registration);
}

} // namespace controls
