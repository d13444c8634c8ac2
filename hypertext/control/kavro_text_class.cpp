// The text control's member table (its dispatch interface and type information at once), its
// event table, persistence map, class description and registration script.

#include "hypertext/control/kavro_text_class.h"

#include "hypertext/control/kavro_text.h"

#include "hypertext/control/kavro_text_errors.h"
#include "platform/com/control/plain_property.h"

#include <new>

namespace hypertext {
namespace {

using com::Bind;
using com::VariantType;
using K = CKavroText;

// These argument descriptions are shared: one constant stands for the same argument in event after
// event, so its name and type agree wherever it is listed. Arguments that belong to a single
// entry, such as TopLine or NumChars, are written inline in that entry instead.
constexpr com::ArgumentInfo kButton{"Button", VariantType::I2};
constexpr com::ArgumentInfo kShift{"Shift", VariantType::I2};
constexpr com::ArgumentInfo kX{"x", VariantType::I4};
constexpr com::ArgumentInfo kY{"y", VariantType::I4};
// This constant and the three after it serve methods as well as events. Changing a type here
// alters the signatures of AddLink, DeleteLinks and FindUserID in kMembers along with LinkClick
// and LinkEnter in kEvents.
constexpr com::ArgumentInfo kUserId{"UserID", VariantType::I4};
constexpr com::ArgumentInfo kLinkType{"LinkType", VariantType::I2};
constexpr com::ArgumentInfo kStartIndex{"StartIndex", VariantType::I4};
constexpr com::ArgumentInfo kEndIndex{"EndIndex", VariantType::I4};

// The argument list of each entry is the signature an event sink sees, so code that fires an event
// has to supply its values in this order and with these types. The order is not that of the
// similar methods: LinkClick passes UserID, LinkType, StartIndex, EndIndex, while AddLink takes
// StartIndex, EndIndex, LinkType, UserID. LinkEnter and LinkLeave carry the LinkClick arguments
// without the button.
constexpr com::MemberInfo kEvents[] = {
    com::Event("MouseDown", kTextEventMouseDown, {kButton, kShift, kX, kY}),
    com::Event("MouseMove", kTextEventMouseMove, {kButton, kShift, kX, kY}),
    com::Event("MouseUp", kTextEventMouseUp, {kButton, kShift, kX, kY}),
    com::Event("Click", kTextEventClick, {}),
    com::Event("DblClick", kTextEventDblClick, {}),
    com::Event("MouseEnter", kTextEventMouseEnter, {}),
    com::Event("MouseLeave", kTextEventMouseLeave, {}),
    com::Event("LinkClick", kTextEventLinkClick, {kUserId, kLinkType, kStartIndex, kEndIndex, kButton}),
    com::Event("FrameClick", kTextEventFrameClick,
               {kUserId,
                kLinkType,
                {"TopLine", VariantType::I4},
                {"BottomLine", VariantType::I4},
                {"FrameX", VariantType::I2},
                {"FrameY", VariantType::I2},
                kButton}),
    com::Event("WordClick", kTextEventWordClick,
               {{"Word", VariantType::String}, kStartIndex, kEndIndex, kButton}),
    com::Event("Selection", kTextEventSelection, {kStartIndex, kEndIndex}),
    com::Event("LinkEnter", kTextEventLinkEnter, {kUserId, kLinkType, kStartIndex, kEndIndex}),
    com::Event("LinkLeave", kTextEventLinkLeave, {kUserId, kLinkType, kStartIndex, kEndIndex}),
    com::Event("Formatted", kTextEventFormatted,
               {{"NumLines", VariantType::I4}, {"NumChars", VariantType::I4}}),
    com::Event("FrameLoaded", kTextEventFrameLoaded, {{"FrameNumber", VariantType::I2}}),
    com::Event("BackdropLoaded", kTextEventBackdropLoaded, {}),
    com::Event("AsyncProgress", kTextEventAsyncProgress,
               {{"Done", VariantType::Bool},
                {"Total", VariantType::I4},
                {"Error", VariantType::I4},
                {"Frame", VariantType::I2}}),
    com::Event("LineClick", kTextEventLineClick, {{"LineNumber", VariantType::I4}}),
    com::Event("ReadyStateChange", kTextEventReadyStateChange, {}),
};

// One object describes the outgoing interface for the whole program: KavroTextEventsInterface
// returns it and the coclass description keeps its address. It has to stay at static storage,
// after kEvents, which it names.
constexpr com::InterfaceInfo kEventsInterface{com::kIidKavroTextEvents, "_KavroText",
                                              com::InterfaceKind::Events, kEvents,
                                              "Event interface for KavroText Control"};

// Persisted, in this order; the link colours of every type follow the map.
constexpr com::PersistEntry kPersisted[] = {
    {"BackColor", kTextBackColor},
    {"TransparentColor", kTextTransparentColor},
    {"Font", kTextFont},
    {"TextColor", kTextTextColor},
    {"ShadowText", kTextShadowText},
    {"ShadowColor", kTextShadowColor},
    {"ShadowDepth", kTextShadowDepth},
    {"InteractiveMode", kTextInteractiveMode},
    {"MaxFrames", kTextMaxFrames},
    {"ImageInset", kTextImageInset},
    {"WordSearchOnly", kTextWordSearchOnly},
    {"Updates", kTextUpdates},
    {"LeftMargin", kTextLeftMargin},
    {"RightMargin", kTextRightMargin},
    {"TopMargin", kTextTopMargin},
    {"BottomMargin", kTextBottomMargin},
    {"BackStyle", kTextBackStyle},
    {"Scrollbar", kTextScrollbar},
    {"UseShadowColor", kTextUseShadowColor},
    {"StretchBackdrop", kTextStretchBackdrop},
    {"ShowHiddenText", kTextShowHiddenText},
    {"ShowFrames", kTextShowFrames},
    {"ZLevel", kTextZLevel},
    {"PrintLeftMargin", kTextPrintLeftMargin},
    {"PrintRightMargin", kTextPrintRightMargin},
    {"PrintTopMargin", kTextPrintTopMargin},
    {"PrintBottomMargin", kTextPrintBottomMargin},
    {"FontScale", kTextFontScale},
    {"LinkBevelWidth", kTextLinkBevelWidth},
    {"UseAltColorTable", kTextUseAltColorTable},
    {"AutoShadeLinkBevels", kTextAutoShadeLinkBevels},
    {"ShrinkFrames", kTextShrinkFrames},
    {"LinkLightColor", kTextLinkLightColor},
    {"LinkShadowColor", kTextLinkShadowColor},
    {"LinkFillColor", kTextLinkFillColor},
};

// ControlClassInfo hands this array on as the control's property pages, with the colour page ahead
// of the control's own page. It lives at namespace scope so that it outlasts the call that first
// builds the class description.
constexpr com::Clsid kPages[] = {com::kClsidKavroColorsPropPage, com::kClsidKavroTextPropPage};

// Accepts exactly two values, and a property that uses it reports kErrInvalidBackStyle for the
// rest. The control parameter is ignored; it is there because a Range test takes the control and
// the candidate value, as the test for CurrentFrame needs. BackStyle and FramesBackStyle share the
// function, so a new style added here is accepted by both.
constexpr bool IsBackStyle(const K&, int16_t style) {
    return style == kBackTransparent || style == kBackOpaque;
}

} // namespace

// The member table reaches the control's private fields and steps.
struct KavroTextTable {
    // The table is built inside a member of this struct, not in a free function or at namespace
    // scope, because the access to private members belongs to the struct. The lambdas in the body
    // share that access, which lets them name fields such as m_backColor and steps such as
    // ApplyBackColor.
    static const com::InterfaceInfo& Interface();
};

// Works from the bottom up: first a descriptor for each plain field, then the two hand-built
// AltTextColor entries, then kMembers, which names them all, and last kInterface. Everything is
// static constexpr, so it is computed at compile time, a call only returns a reference, and that
// reference stays valid for the life of the program. A new descriptor has to stand above kMembers.
const com::InterfaceInfo& KavroTextTable::Interface() {
    // This is the pattern for the descriptors below: Field names the data member, and OnChange
    // gives the code to run once a new value is in it. The lambda captures nothing and receives
    // the control as self, so one descriptor serves every instance.
    static constexpr auto kBackColor = com::Field(&K::m_backColor).OnChange([](K& self) {
        // Stored receives the property's id and, as a pointer to member, the step that puts the
        // new value into effect. Id and step must belong to the field named above; a copied line
        // with the wrong id still compiles.
        self.Stored(kTextBackColor, &K::ApplyBackColor);
    });
    static constexpr auto kTextColor = com::Field(&K::m_textColor).OnChange([](K& self) {
        self.Stored(kTextTextColor, &K::ApplyTextColor);
    });
    // K::Nothing fills the place of the apply step for a value that needs no further work when it
    // changes. The change still goes through Stored with its own id, as it does for every other
    // descriptor that has an OnChange.
    static constexpr auto kEnabled =
        com::Field(&K::m_enabled).OnChange([](K& self) { self.Stored(kTextEnabled, &K::Nothing); });
    static constexpr auto kTabStop =
        com::Field(&K::m_tabStop).OnChange([](K& self) { self.Stored(kTextTabStop, &K::Nothing); });
    // Range supplies the test and the error for values that fail it, so ApplyBackStyle can count
    // on kBackTransparent or kBackOpaque when the style was set through this property.
    static constexpr auto kBackStyle =
        com::Field(&K::m_backStyle).Range(IsBackStyle, kErrInvalidBackStyle).OnChange([](K& self) {
            self.Stored(kTextBackStyle, &K::ApplyBackStyle);
        });
    // Uses the same test and the same error as BackStyle but has its own field, id and apply step,
    // so the two styles are set independently. Unlike BackStyle, it has no entry in kPersisted.
    static constexpr auto kFramesBackStyle =
        com::Field(&K::m_framesBackStyle).Range(IsBackStyle, kErrInvalidBackStyle).OnChange([](K& self) {
            self.Stored(kTextFramesBackStyle, &K::ApplyFramesBackStyle);
        });
    static constexpr auto kTransparentColor = com::Field(&K::m_transparentColor).OnChange([](K& self) {
        self.Stored(kTextTransparentColor, &K::ApplyTransparentColor);
    });
    static constexpr auto kShadowText = com::Field(&K::m_shadowText).OnChange([](K& self) {
        // Read back as -1 or 0.
        self.m_shadowText = self.m_shadowText ? -1 : 0;
        // The value is folded before Stored is called, so ApplyShadow works with the final value.
        // An incoming 5, for example, is already -1 by this point, and 0 stays 0.
        self.Stored(kTextShadowText, &K::ApplyShadow);
    });
    // ShadowText, ShadowColor and ShadowDepth all end in ApplyShadow, so a change to one of them
    // runs the same step as a change to the others. Only the id passed to Stored tells them apart.
    static constexpr auto kShadowColor = com::Field(&K::m_shadowColor).OnChange([](K& self) {
        self.Stored(kTextShadowColor, &K::ApplyShadow);
    });
    static constexpr auto kShadowDepth = com::Field(&K::m_shadowDepth).OnChange([](K& self) {
        self.Stored(kTextShadowDepth, &K::ApplyShadow);
    });
    // Although it concerns the shadow, this switch runs ApplyUseShadowColor and not the
    // ApplyShadow step of the three properties above. Keep the two apart when grouping these
    // descriptors.
    static constexpr auto kUseShadowColor = com::Field(&K::m_useShadowColor).OnChange([](K& self) {
        self.Stored(kTextUseShadowColor, &K::ApplyUseShadowColor);
    });
    // This is only the on/off switch. The colours themselves are read and written one index at a
    // time through the AltTextColor entries built further down.
    static constexpr auto kUseAltColorTable = com::Field(&K::m_useAltColorTable).OnChange([](K& self) {
        self.Stored(kTextUseAltColorTable, &K::ApplyAltColors);
    });
    static constexpr auto kZLevel =
        com::Field(&K::m_zLevel).OnChange([](K& self) { self.Stored(kTextZLevel, &K::ApplyZLevel); });
    static constexpr auto kScrollbar = com::Field(&K::m_scrollbar).OnChange([](K& self) {
        self.Stored(kTextScrollbar, &K::ApplyScrollbar);
    });
    // The left, top and bottom margins share ApplyMargins, so setting three of them in a row
    // passes that step to Stored three times.
    static constexpr auto kLeftMargin = com::Field(&K::m_leftMargin).OnChange([](K& self) {
        self.Stored(kTextLeftMargin, &K::ApplyMargins);
    });
    // The right margin is the exception among the four: it goes through ApplyRightMargin, not the
    // shared ApplyMargins. Folding it in with its neighbours would skip whatever that separate
    // step does.
    static constexpr auto kRightMargin = com::Field(&K::m_rightMargin).OnChange([](K& self) {
        self.Stored(kTextRightMargin, &K::ApplyRightMargin);
    });
    static constexpr auto kTopMargin =
        com::Field(&K::m_topMargin).OnChange([](K& self) { self.Stored(kTextTopMargin, &K::ApplyMargins); });
    static constexpr auto kBottomMargin = com::Field(&K::m_bottomMargin).OnChange([](K& self) {
        self.Stored(kTextBottomMargin, &K::ApplyMargins);
    });
    // The four print margins have fields and a step of their own, ApplyPrintMargins, apart from
    // the on-screen margins. Here the right margin is treated like the other three.
    static constexpr auto kPrintLeftMargin = com::Field(&K::m_printLeftMargin).OnChange([](K& self) {
        self.Stored(kTextPrintLeftMargin, &K::ApplyPrintMargins);
    });
    static constexpr auto kPrintRightMargin = com::Field(&K::m_printRightMargin).OnChange([](K& self) {
        self.Stored(kTextPrintRightMargin, &K::ApplyPrintMargins);
    });
    static constexpr auto kPrintTopMargin = com::Field(&K::m_printTopMargin).OnChange([](K& self) {
        self.Stored(kTextPrintTopMargin, &K::ApplyPrintMargins);
    });
    static constexpr auto kPrintBottomMargin = com::Field(&K::m_printBottomMargin).OnChange([](K& self) {
        self.Stored(kTextPrintBottomMargin, &K::ApplyPrintMargins);
    });
    static constexpr auto kImageInset = com::Field(&K::m_imageInset).OnChange([](K& self) {
        self.Stored(kTextImageInset, &K::ApplyImageInset);
    });
    static constexpr auto kLinkBevelWidth = com::Field(&K::m_linkBevelWidth).OnChange([](K& self) {
        self.Stored(kTextLinkBevelWidth, &K::ApplyLinkBevelWidth);
    });
    // There is no OnChange because this descriptor is used for reading only. In kMembers it feeds
    // PlainGet, while writes to FontScale are bound to PutFontScale; switching the entry to
    // PlainProperty would bypass that method.
    static constexpr auto kFontScale = com::Field(&K::m_fontScale);
    // HonorLeadingSpaces, ShrinkFrames and StretchBackdrop share ApplyLayoutSwitches, so a change
    // to one of these switches runs the same step as a change to the other two.
    static constexpr auto kHonorLeadingSpaces = com::Field(&K::m_honorLeadingSpaces).OnChange([](K& self) {
        self.Stored(kTextHonorLeadingSpaces, &K::ApplyLayoutSwitches);
    });
    // ShowHiddenText, and ShowFrames after it, each have an apply step of their own and do not
    // take part in the shared ApplyLayoutSwitches.
    static constexpr auto kShowHiddenText = com::Field(&K::m_showHiddenText).OnChange([](K& self) {
        self.Stored(kTextShowHiddenText, &K::ApplyShowHiddenText);
    });
    static constexpr auto kShowFrames = com::Field(&K::m_showFrames).OnChange([](K& self) {
        self.Stored(kTextShowFrames, &K::ApplyShowFrames);
    });
    static constexpr auto kShrinkFrames = com::Field(&K::m_shrinkFrames).OnChange([](K& self) {
        // Read back as 1 or 0.
        self.m_shrinkFrames = self.m_shrinkFrames ? 1 : 0;
        // As with ShadowText, the value is folded before the apply step sees it, but here true
        // becomes 1 and not -1: an incoming 7 or -1 both end up as 1. The two properties differ on
        // purpose of the values they return, so a common helper would change what one of them
        // reads back.
        self.Stored(kTextShrinkFrames, &K::ApplyLayoutSwitches);
    });
    static constexpr auto kStretchBackdrop = com::Field(&K::m_stretchBackdrop).OnChange([](K& self) {
        self.Stored(kTextStretchBackdrop, &K::ApplyLayoutSwitches);
    });
    // Read-only, like kFontScale: writes go to PutMaxFrames. The same field is also the upper
    // bound in the CurrentFrame test below, so its value decides which frame numbers that property
    // accepts.
    static constexpr auto kMaxFrames = com::Field(&K::m_maxFrames);
    // Frame numbers count from 0 and the limit is read from the control at the time of the test,
    // which is why this test uses its first parameter. With m_maxFrames at 10, frames 0 to 9 pass
    // and 10 gives kErrInvalidIndex; with m_maxFrames at 0, no frame passes.
    static constexpr auto kCurrentFrame =
        com::Field(&K::m_currentFrame)
            .Range([](const K& self, int16_t frame) { return frame >= 0 && frame < self.m_maxFrames; },
                   kErrInvalidIndex)
            .OnChange([](K& self) { self.Stored(kTextCurrentFrame, &K::Nothing); });
    // The limit here is the constant kTabStopCount, the same for every control, so the control
    // parameter goes unused. Valid values run from 0 to kTabStopCount - 1, and the error is
    // kErrInvalidArrayIndex, not the kErrInvalidIndex of CurrentFrame.
    static constexpr auto kTabsIndex =
        com::Field(&K::m_tabsIndex)
            .Range([](const K&, int16_t index) { return index >= 0 && index < kTabStopCount; },
                   kErrInvalidArrayIndex)
            .OnChange([](K& self) { self.Stored(kTextTabsIndex, &K::Nothing); });
    // Modes 0, 1 and 2 are accepted; -1 and 3 both give kErrInvalidInteractiveMode. A further mode
    // needs this limit raised as well as support in ApplyInteractiveMode.
    static constexpr auto kInteractiveMode =
        com::Field(&K::m_interactiveMode)
            .Range([](const K&, int16_t mode) { return mode >= 0 && mode <= 2; }, kErrInvalidInteractiveMode)
            .OnChange([](K& self) { self.Stored(kTextInteractiveMode, &K::ApplyInteractiveMode); });
    static constexpr auto kWordSearchOnly = com::Field(&K::m_wordSearchOnly).OnChange([](K& self) {
        self.Stored(kTextWordSearchOnly, &K::Nothing);
    });
    // The longer name avoids hiding kLinkType, the shared argument description. A local called
    // kLinkType would be picked up by the methods in kMembers, such as AddLink and DeleteLinks,
    // which need the argument and not a field. It is used for reading only; writes go to
    // PutLinkType.
    static constexpr auto kLinkTypeField = com::Field(&K::m_linkType);
    static constexpr auto kAutoShade = com::Field(&K::m_autoShadeLinkBevels).OnChange([](K& self) {
        self.Stored(kTextAutoShadeLinkBevels, &K::Nothing);
    });
    // Runs a step of its own when it changes. It is listed near the end of kMembers and has no
    // entry in kPersisted, so the persistence map does not cover it.
    static constexpr auto kUseBundleOptions = com::Field(&K::m_useBundleOptions).OnChange([](K& self) {
        self.Stored(kTextUseBundleOptions, &K::ApplyUseBundleOptions);
    });

    // Being static, this can be named inside the two lambdas below without being captured. It
    // describes the index of AltTextColor, the one property here that takes an argument besides
    // its value.
    static constexpr com::ArgumentInfo kIndex{"Index", VariantType::I2};
    // AltTextColor takes an index, so its entry is built by hand: PropertyGet makes the usual
    // entry, then the index is put in the first argument slot and the count is set to match. The
    // lambda is called on the spot, which allows these assignments while the result is still a
    // compile-time constant.
    static constexpr auto kAltTextColorGet = [] {
        com::MemberInfo member = com::PropertyGet("AltTextColor", kTextAltTextColor, VariantType::I4,
                                                  Bind<K, &K::GetAltTextColor>());
        member.argumentStore[0] = kIndex;
        member.argumentCount = 1;
        return member;
    }();
    // The write form lists two arguments, the index and then the new value, since a COM property
    // put carries its value last. Setting index 3 to a colour thus means Index = 3 and value = the
    // colour. The count must equal the number of slots filled, and the type of the value must
    // match that of the property.
    static constexpr auto kAltTextColorPut = [] {
        com::MemberInfo member = com::PropertyPut("AltTextColor", kTextAltTextColor, VariantType::I4,
                                                  Bind<K, &K::PutAltTextColor>());
        member.argumentStore[0] = kIndex;
        member.argumentStore[1] = com::ArgumentInfo{"value", VariantType::I4};
        member.argumentCount = 2;
        return member;
    }();

    // A property's get, put and putref entries share one id and differ in kind. PlainProperty
    // works on a field descriptor from above, Property on a pair of methods, and a lone
    // PropertyGet or PropertyPut makes a property one-way: NumLines can only be read, RichText
    // only written. Font, Picture and BackdropPicture bind put and putref to the same method, so
    // both kinds of assignment act alike. RTFFile and LoadRTFFile likewise share PutRTFFile, and
    // the bundle pair shares PutBundleFile. A property that should also be saved needs an entry in
    // kPersisted too.
    static constexpr auto kMembers = com::MemberTable(
        // Stock and appearance.
        com::PlainProperty<K>("BackColor", kTextBackColor, VariantType::I4, kBackColor),
        com::PlainProperty<K>("TextColor", kTextTextColor, VariantType::I4, kTextColor),
        com::PropertyGet("Font", kTextFont, VariantType::Object, Bind<K, &K::GetFont>()),
        com::PropertyPut("Font", kTextFont, VariantType::Object, Bind<K, &K::PutFont>()),
        com::PropertyPutRef("Font", kTextFont, Bind<K, &K::PutFont>()),
        com::PlainProperty<K>("Enabled", kTextEnabled, VariantType::Bool, kEnabled),
        com::PlainProperty<K>("TabStop", kTextTabStop, VariantType::Bool, kTabStop),
        com::PropertyGet("Window", kTextWindow, VariantType::I4, Bind<K, &K::GetWindowHandle>()),
        com::PropertyGet("ReadyState", kTextReadyState, VariantType::I4, Bind<K, &K::GetReadyState>()),
        com::PlainProperty<K>("BackStyle", kTextBackStyle, VariantType::I2, kBackStyle),
        com::PlainProperty<K>("FramesBackStyle", kTextFramesBackStyle, VariantType::I2, kFramesBackStyle),
        com::PlainProperty<K>("TransparentColor", kTextTransparentColor, VariantType::I4, kTransparentColor),
        com::PlainProperty<K>("ShadowText", kTextShadowText, VariantType::Bool, kShadowText),
        com::PlainProperty<K>("ShadowColor", kTextShadowColor, VariantType::I4, kShadowColor),
        com::PlainProperty<K>("ShadowDepth", kTextShadowDepth, VariantType::I2, kShadowDepth),
        com::PlainProperty<K>("UseShadowColor", kTextUseShadowColor, VariantType::Bool, kUseShadowColor),
        com::PlainProperty<K>("UseAltColorTable", kTextUseAltColorTable, VariantType::Bool,
                              kUseAltColorTable),
        kAltTextColorGet, kAltTextColorPut,
        com::Method("InitAltColorTable", kTextInitAltColorTable, {}, VariantType::Empty,
                    Bind<K, &K::InitAltColorTable>()),
        com::PropertyGet("Updates", kTextUpdates, VariantType::Bool, Bind<K, &K::GetUpdates>()),
        com::PropertyPut("Updates", kTextUpdates, VariantType::Bool, Bind<K, &K::PutUpdates>()),
        com::PlainProperty<K>("ZLevel", kTextZLevel, VariantType::I4, kZLevel),
        com::PlainProperty<K>("Scrollbar", kTextScrollbar, VariantType::Bool, kScrollbar),
        com::PropertyGet("ScrollbarWidth", kTextScrollbarWidth, VariantType::I2,
                         Bind<K, &K::GetScrollbarWidth>()),
        // Layout.
        com::PlainProperty<K>("LeftMargin", kTextLeftMargin, VariantType::I2, kLeftMargin),
        com::PlainProperty<K>("RightMargin", kTextRightMargin, VariantType::I2, kRightMargin),
        com::PlainProperty<K>("TopMargin", kTextTopMargin, VariantType::I2, kTopMargin),
        com::PlainProperty<K>("BottomMargin", kTextBottomMargin, VariantType::I2, kBottomMargin),
        com::PlainProperty<K>("PrintLeftMargin", kTextPrintLeftMargin, VariantType::I2, kPrintLeftMargin),
        com::PlainProperty<K>("PrintRightMargin", kTextPrintRightMargin, VariantType::I2, kPrintRightMargin),
        com::PlainProperty<K>("PrintTopMargin", kTextPrintTopMargin, VariantType::I2, kPrintTopMargin),
        com::PlainProperty<K>("PrintBottomMargin", kTextPrintBottomMargin, VariantType::I2,
                              kPrintBottomMargin),
        com::PlainProperty<K>("ImageInset", kTextImageInset, VariantType::I2, kImageInset),
        com::PlainProperty<K>("LinkBevelWidth", kTextLinkBevelWidth, VariantType::I2, kLinkBevelWidth),
        com::PlainGet<K>("FontScale", kTextFontScale, VariantType::I2, kFontScale),
        com::PropertyPut("FontScale", kTextFontScale, VariantType::I2, Bind<K, &K::PutFontScale>()),
        com::PlainProperty<K>("HonorLeadingSpaces", kTextHonorLeadingSpaces, VariantType::Bool,
                              kHonorLeadingSpaces),
        com::PlainProperty<K>("ShowHiddenText", kTextShowHiddenText, VariantType::Bool, kShowHiddenText),
        com::PlainProperty<K>("ShowFrames", kTextShowFrames, VariantType::Bool, kShowFrames),
        com::PlainProperty<K>("ShrinkFrames", kTextShrinkFrames, VariantType::Bool, kShrinkFrames),
        com::PlainProperty<K>("StretchBackdrop", kTextStretchBackdrop, VariantType::Bool, kStretchBackdrop),
        com::PlainGet<K>("MaxFrames", kTextMaxFrames, VariantType::I2, kMaxFrames),
        com::PropertyPut("MaxFrames", kTextMaxFrames, VariantType::I2, Bind<K, &K::PutMaxFrames>()),
        com::PlainProperty<K>("CurrentFrame", kTextCurrentFrame, VariantType::I2, kCurrentFrame),
        com::PlainProperty<K>("TabsIndex", kTextTabsIndex, VariantType::I2, kTabsIndex),
        com::Property<K, &K::GetTabPosition, &K::PutTabPosition>("TabPosition", kTextTabPosition,
                                                                 VariantType::I2),
        com::PlainProperty<K>("InteractiveMode", kTextInteractiveMode, VariantType::I2, kInteractiveMode),
        com::PlainProperty<K>("WordSearchOnly", kTextWordSearchOnly, VariantType::Bool, kWordSearchOnly),
        // Links.
        com::PlainGet<K>("LinkType", kTextLinkType, VariantType::I2, kLinkTypeField),
        com::PropertyPut("LinkType", kTextLinkType, VariantType::I2, Bind<K, &K::PutLinkType>()),
        com::Property<K, &K::GetLinkLightColor, &K::PutLinkLightColor>("LinkLightColor", kTextLinkLightColor,
                                                                       VariantType::I4),
        com::Property<K, &K::GetLinkShadowColor, &K::PutLinkShadowColor>(
            "LinkShadowColor", kTextLinkShadowColor, VariantType::I4),
        com::Property<K, &K::GetLinkFillColor, &K::PutLinkFillColor>("LinkFillColor", kTextLinkFillColor,
                                                                     VariantType::I4),
        com::Property<K, &K::GetLinkDisplayType, &K::PutLinkDisplayType>(
            "LinkDisplayType", kTextLinkDisplayType, VariantType::I2),
        com::Property<K, &K::GetLinkActive, &K::PutLinkActive>("LinkActive", kTextLinkActive,
                                                               VariantType::Bool),
        com::PlainProperty<K>("AutoShadeLinkBevels", kTextAutoShadeLinkBevels, VariantType::Bool, kAutoShade),
        com::Method("SetLinkActive", kTextSetLinkActive, {kLinkType, {"newState", VariantType::Bool}},
                    VariantType::Empty, Bind<K, &K::SetLinkActive>()),
        com::Method("AddLink", kTextAddLink, {kStartIndex, kEndIndex, kLinkType, kUserId}, VariantType::Empty,
                    Bind<K, &K::AddLink>()),
        com::Method("GetFirstLink", kTextGetFirstLink, {}, VariantType::Bool, Bind<K, &K::GetFirstLink>()),
        com::Method("GetNextLink", kTextGetNextLink, {}, VariantType::Bool, Bind<K, &K::GetNextLink>()),
        com::Method("DeleteLinks", kTextDeleteLinks, {kLinkType, kUserId}, VariantType::Empty,
                    Bind<K, &K::DeleteLinks>()),
        com::Method("DeleteLinkRange", kTextDeleteLinkRange, {kStartIndex, kEndIndex}, VariantType::Empty,
                    Bind<K, &K::DeleteLinkRange>()),
        com::Method("HighlightLine", kTextHighlightLine,
                    {{"LineNumber", VariantType::I4}, {"Exclusive", VariantType::Bool}}, VariantType::Empty,
                    Bind<K, &K::HighlightLine>()),
        // Frames and pictures.
        com::Method("InsertFrame", kTextInsertFrame,
                    {{"Frame", VariantType::I2}, kLinkType, kUserId, {"TextIndex", VariantType::I4}},
                    VariantType::I2, Bind<K, &K::InsertFrame>()),
        com::Method("DeleteFrames", kTextDeleteFrames, {{"bReferencesOnly", VariantType::Bool}},
                    VariantType::Empty, Bind<K, &K::DeleteFrames>()),
        com::Method("LoadFrameHandle", kTextLoadFrameHandle, {{"FrameHandle", VariantType::I4}},
                    VariantType::Empty, Bind<K, &K::LoadFrameHandle>()),
        com::Method("LoadFrameFile", kTextLoadFrameFile,
                    {{"FrameNumber", VariantType::I2}, {"FrameFile", VariantType::String}},
                    VariantType::Empty, Bind<K, &K::LoadFrameFile>()),
        com::PropertyPut("FrameFile", kTextFrameFile, VariantType::String, Bind<K, &K::PutFrameFile>()),
        com::Method("LoadFrameBlob", kTextLoadFrameBlob,
                    {{"FrameNumber", VariantType::I2},
                     {"pBlobData", VariantType::String, true},
                     {"blobSize", VariantType::I4}},
                    VariantType::Empty, Bind<K, &K::LoadFrameBlob>()),
        com::PropertyPut("Picture", kTextPicture, VariantType::Object, Bind<K, &K::PutPicture>()),
        com::PropertyPutRef("Picture", kTextPicture, Bind<K, &K::PutPicture>()),
        com::PropertyPut("BackdropPicture", kTextBackdropPicture, VariantType::Object,
                         Bind<K, &K::PutBackdropPicture>()),
        com::PropertyPutRef("BackdropPicture", kTextBackdropPicture, Bind<K, &K::PutBackdropPicture>()),
        com::PropertyPut("BackdropFile", kTextBackdropFile, VariantType::String,
                         Bind<K, &K::PutBackdropFile>()),
        com::Method("ClearBackdrop", kTextClearBackdrop, {}, VariantType::Empty,
                    Bind<K, &K::ClearBackdrop>()),
        com::Method("AbortFrame", kTextAbortFrame, {{"Frame", VariantType::I2}}, VariantType::Empty,
                    Bind<K, &K::AbortFrame>()),
        com::Method("AbortText", kTextAbortText, {}, VariantType::Empty, Bind<K, &K::AbortText>()),
        com::Method("Abort", kTextAbort, {}, VariantType::Empty, Bind<K, &K::Abort>()),
        // Documents and text.
        com::Method("LoadBundleHandle", kTextLoadBundleHandle,
                    {{"BundleHandle", VariantType::I4}, {"dwLen", VariantType::I4}}, VariantType::Empty,
                    Bind<K, &K::LoadBundleHandle>()),
        com::Method("LoadRTFHandle", kTextLoadRTFHandle,
                    {{"RTFHandle", VariantType::I4}, {"dwLen", VariantType::I4}}, VariantType::Empty,
                    Bind<K, &K::LoadRTFHandle>()),
        com::Method("LoadBundleBlob", kTextLoadBundleBlob,
                    {{"pBlobData", VariantType::String, true}, {"dwLen", VariantType::I4}},
                    VariantType::Empty, Bind<K, &K::LoadBundleBlob>()),
        com::PropertyPut("RichText", kTextRichText, VariantType::String, Bind<K, &K::PutRichText>()),
        com::Property<K, &K::GetTextProperty, &K::PutTextProperty>("Text", kTextText, VariantType::String),
        com::PropertyPut("RTFFile", kTextRTFFile, VariantType::String, Bind<K, &K::PutRTFFile>()),
        com::Method("LoadRTFFile", kTextLoadRTFFile, {{"RTFFile", VariantType::String}}, VariantType::Empty,
                    Bind<K, &K::PutRTFFile>()),
        com::PropertyPut("BundleFile", kTextBundleFile, VariantType::String, Bind<K, &K::PutBundleFile>()),
        com::Method("LoadBundleFile", kTextLoadBundleFile, {{"BundleFile", VariantType::String}},
                    VariantType::Empty, Bind<K, &K::PutBundleFile>()),
        com::PropertyPut("TextFile", kTextTextFile, VariantType::String, Bind<K, &K::PutTextFile>()),
        com::Method("GetText", kTextGetText, {kStartIndex, kEndIndex}, VariantType::String,
                    Bind<K, &K::GetText>()),
        com::Method("Clear", kTextClear, {}, VariantType::Empty, Bind<K, &K::Clear>()),
        com::Method("Reformat", kTextReformat, {}, VariantType::Empty, Bind<K, &K::Reformat>()),
        com::PropertyGet("NumLines", kTextNumLines, VariantType::I4, Bind<K, &K::GetNumLines>()),
        com::PropertyGet("NumChars", kTextNumChars, VariantType::I4, Bind<K, &K::GetNumChars>()),
        // Positions.
        com::Property<K, &K::GetTopLine, &K::PutTopLine>("TopLine", kTextTopLine, VariantType::I4),
        com::Property<K, &K::GetBottomLine, &K::PutBottomLine>("BottomLine", kTextBottomLine,
                                                               VariantType::I4),
        com::Property<K, &K::GetTopIndex, &K::PutTopIndex>("TopIndex", kTextTopIndex, VariantType::I4),
        com::Property<K, &K::GetBottomIndex, &K::PutBottomIndex>("BottomIndex", kTextBottomIndex,
                                                                 VariantType::I4),
        com::Method("Scroll", kTextScroll, {{"LinesToScroll", VariantType::I4}}, VariantType::I4,
                    Bind<K, &K::Scroll>()),
        com::Property<K, &K::GetCurrentLine, &K::PutCurrentLine>("CurrentLine", kTextCurrentLine,
                                                                 VariantType::I4),
        com::PropertyGet("LineStartIndex", kTextLineStartIndex, VariantType::I4,
                         Bind<K, &K::GetLineStartIndex>()),
        com::PropertyGet("LineEndIndex", kTextLineEndIndex, VariantType::I4, Bind<K, &K::GetLineEndIndex>()),
        com::Property<K, &K::GetCurrentIndex, &K::PutCurrentIndex>("CurrentIndex", kTextCurrentIndex,
                                                                   VariantType::I4),
        // Find, print, save.
        com::Method("FindText", kTextFindText,
                    {kStartIndex,
                     kEndIndex,
                     {"CaseSensitive", VariantType::Bool},
                     {"SearchText", VariantType::String}},
                    VariantType::I4, Bind<K, &K::FindText>()),
        com::Method("FindUserID", kTextFindUserID, {kLinkType, kUserId, kStartIndex, kEndIndex},
                    VariantType::Bool, Bind<K, &K::FindUserID>()),
        com::PropertyGet("FoundStart", kTextFoundStart, VariantType::I4, Bind<K, &K::GetFoundStart>()),
        com::PropertyGet("FoundEnd", kTextFoundEnd, VariantType::I4, Bind<K, &K::GetFoundEnd>()),
        com::PropertyGet("FoundUserID", kTextFoundUserID, VariantType::I4, Bind<K, &K::GetFoundUserID>()),
        com::PropertyGet("FoundLinkType", kTextFoundLinkType, VariantType::I2,
                         Bind<K, &K::GetFoundLinkType>()),
        com::Method("PrintDoc", kTextPrintDoc, {}, VariantType::Empty, Bind<K, &K::PrintDoc>()),
        com::Method("PrintPartDoc", kTextPrintPartDoc, {kStartIndex, kEndIndex}, VariantType::Empty,
                    Bind<K, &K::PrintPartDoc>()),
        com::Method("SaveBundleFile", kTextSaveBundleFile, {{"BundleFileName", VariantType::String}},
                    VariantType::Empty, Bind<K, &K::SaveBundleFile>()),
        com::Method("SaveTextFile", kTextSaveTextFile, {{"TextFile", VariantType::String}},
                    VariantType::Empty, Bind<K, &K::SaveTextFile>()),
        com::PlainProperty<K>("UseBundleOptions", kTextUseBundleOptions, VariantType::Bool,
                              kUseBundleOptions),
        com::Method("About", kTextAbout, {}, VariantType::Empty, Bind<K, &K::About>()));

    // Declared as dual, so callers can use it through IDispatch or directly. It is static because
    // callers receive a reference to it and the coclass description keeps its address.
    static constexpr com::InterfaceInfo kInterface{com::kIidKavroText, "IKavroText", com::InterfaceKind::Dual,
                                                   kMembers, "IKavroText Interface"};
    return kInterface;
}

// Gives the rest of the program the table without exposing KavroTextTable, which is defined only
// in this source. Each call returns the same object, so its address can be kept.
const com::InterfaceInfo& CKavroText::DispatchTable() {
    return KavroTextTable::Interface();
}

// Makes the event description, which sits in the unnamed namespace, available to other sources. It
// is the same object that KavroTextClass points to.
const com::InterfaceInfo& KavroTextEventsInterface() {
    return kEventsInterface;
}

// Ties the class id, names and description to the default interface and the event interface. The
// static is set up on the first call, and the language makes that safe when several threads arrive
// at once.
const com::CoclassInfo& KavroTextClass() {
    // The values are matched by position, so their order matters: the ProgID comes before the
    // version-independent one, and the dispatch table before the event interface. Entries of the
    // same type can be swapped without a compile error.
    static const com::CoclassInfo kClass{com::kClsidKavroText,  "KavroText",
                                         kKavroTextProgId,      kKavroTextVersionIndependentProgId,
                                         kKavroTextDescription, &CKavroText::DispatchTable(),
                                         &kEventsInterface,     true};
    return kClass;
}

// Adds to the coclass what the control needs as a control: status bits, persistence map, property
// pages, window class name and verb. The first call also sets up KavroTextClass, and later calls
// return the same object.
const com::ControlClass& CKavroText::ControlClassInfo() {
    // Designated initialisers must follow the order in which ControlClass declares its members.
    // The value of propertiesVerb has to equal the number of the Properties verb registered in
    // KavroTextScript, which is 1 in both places, and miscStatus uses the same constant as the
    // script.
    static const com::ControlClass kClass{
        .coclass = &KavroTextClass(),
        .miscStatus = kKavroTextMiscStatus,
        .persisted = kPersisted,
        .propertyPages = kPages,
        .windowClassName = "KavroTextWindow",
        .propertiesVerb = 1,
        .answersPersistStream = false,
    };
    return kClass;
}

// Creates one control for the given module and returns it as a plain IUnknown, so the caller does
// not need the CKavroText type. Failure to get memory comes back as a result, not as an exception.
base::Result<com::ComPtr<com::IUnknown>> CreateKavroText(com::Module& module) {
    try {
        // The local pointer holds the new object while its IUnknown is fetched and wrapped for the
        // caller.
        com::ComPtr<CKavroText> control = com::MakeObject<CKavroText>(&module);
        return com::ComPtr<com::IUnknown>(control->Unknown());
    } catch (const std::bad_alloc&) {
        // Covers memory that runs out in the constructor as well as in the allocation of the
        // object itself. Only std::bad_alloc is turned into a result; an exception of another type
        // would pass through to the caller.
        return base::Failure{base::E_OUTOFMEMORY};
    }
}

// Fills a registration record from the same constants that KavroTextClass and ControlClassInfo
// use, so what is registered agrees with what the running control reports. ControlScript then
// turns the record into the script.
com::RegistrationScript KavroTextScript() {
    com::ControlRegistration registration;
    // The registry holds class and library ids as text, hence the conversion here and for
    // typeLibrary below.
    registration.clsid = com::kClsidKavroText.ToString();
    registration.progId = std::string(kKavroTextProgId);
    registration.versionIndependentProgId = std::string(kKavroTextVersionIndependentProgId);
    registration.description = std::string(kKavroTextDescription);
    registration.typeLibrary = com::kLibidKavroText.ToString();
    registration.version = "1.0";
    registration.toolboxBitmap = kKavroTextToolboxBitmap;
    // Written as decimal text, the form in which OLE keeps MiscStatus in the registry. Containers
    // can read these bits there before creating a control, so they must match the value in
    // ControlClassInfo.
    registration.miscStatus = std::to_string(kKavroTextMiscStatus);
    registration.insertable = true;
    // The first string is the verb number and matches propertiesVerb in ControlClassInfo. The
    // second follows the OLE verb format of name, menu flags and verb attributes: the ampersand
    // marks the access key, 0 asks for an ordinary menu item, and 2 places the verb on the
    // container's object menu.
    registration.verbs = {{"1", "&Properties,0,2"}};
    return com::ControlScript(registration);
}

} // namespace hypertext
