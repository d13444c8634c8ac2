// The scroll control's member table (its dispatch interface and its type information at once),
// its event table, its class description and its registration script.

#include "controls/scroll_control/scroll_control.h"

#include "controls/child_frame/frame_members.h"
#include "controls/drawing/ole_colour.h"
#include "imaging/kavro_error.h"
#include "platform/com/class_ids.h"

#include <new>

namespace controls {
namespace {

using com::Bind;
using com::VariantType;

// These argument descriptions are shared by several events below. Button and Shift are 16-bit, the
// coordinates and values 32-bit.
constexpr com::ArgumentInfo kButton{"Button", VariantType::I2};
constexpr com::ArgumentInfo kShift{"Shift", VariantType::I2};
constexpr com::ArgumentInfo kX{"x", VariantType::I4};
constexpr com::ArgumentInfo kY{"y", VariantType::I4};
constexpr com::ArgumentInfo kValue{"Value", VariantType::I4};
constexpr com::ArgumentInfo kIncrement{"Increment", VariantType::I4};

// The argument lists must agree in number, order and type with what is fired. FireOwnActions sends
// value and increment for ThumbChange and the line and page events, and the value alone for
// ThumbTrack, ThumbGrab and ThumbRelease.
constexpr com::MemberInfo kEvents[] = {
    com::Event("ThumbChange", kScrollEventThumbChange, {kValue, kIncrement}),
    com::Event("ThumbTrack", kScrollEventThumbTrack, {kValue}),
    com::Event("ThumbGrab", kScrollEventThumbGrab, {kValue}),
    com::Event("ThumbRelease", kScrollEventThumbRelease, {kValue}),
    com::Event("MouseEnter", kScrollEventMouseEnter, {}),
    com::Event("MouseLeave", kScrollEventMouseLeave, {}),
    com::Event("LineUp", kScrollEventLineUp, {kValue, kIncrement}),
    com::Event("LineDown", kScrollEventLineDown, {kValue, kIncrement}),
    com::Event("PageUp", kScrollEventPageUp, {kValue, kIncrement}),
    com::Event("PageDown", kScrollEventPageDown, {kValue, kIncrement}),
    com::Event("AsyncProgress", kScrollEventAsyncProgress,
               {{"Done", VariantType::Bool},
                {"Total", VariantType::I4},
                {"Error", VariantType::I4},
                {"Frame", VariantType::I2}}),
    com::Event("MouseDown", kScrollEventMouseDown, {kButton, kShift, kX, kY}),
    com::Event("MouseMove", kScrollEventMouseMove, {kButton, kShift, kX, kY}),
    com::Event("MouseUp", kScrollEventMouseUp, {kButton, kShift, kX, kY}),
    com::Event("ReadyStateChange", kScrollEventReadyStateChange, {}),
};

// The class description keeps this object's address, so it needs static storage.
constexpr com::InterfaceInfo kEventsInterface{com::kIidKavroScrollEvents, "IKavroScrollEvents",
                                              com::InterfaceKind::Events, kEvents,
                                              "Event interface for KavroScroll Control"};
} // namespace

// Builds the table through which scripts, containers and the property page reach the scroll. The
// plain properties are descriptors: a put stores the field first and then runs OnChange, which is
// why each lambda reads the new value from self. As a static member, the function can name the
// private fields.
const com::InterfaceInfo& KavroScroll::DispatchTable() {
    using K = KavroScroll;
    // Neither bound is checked against the other. Moving the range from 0..100 to 200..300 passes
    // through MinValue 200 with MaxValue 100, a reversed range, and ApplyRange runs after each of
    // the two puts, so the value may be pushed twice.
    static constexpr auto kMinValue = com::Field(&K::m_minValue).OnChange([](K& self) { self.ApplyRange(); });
    static constexpr auto kMaxValue = com::Field(&K::m_maxValue).OnChange([](K& self) { self.ApplyRange(); });
    // The engine works with its own increments, so storing the field alone would leave the arrows
    // moving by the old step.
    static constexpr auto kLineInc =
        com::Field(&K::m_lineInc).OnChange([](K& self) { self.m_engine.SetLineInc(self.m_lineInc); });
    static constexpr auto kPageInc =
        com::Field(&K::m_pageInc).OnChange([](K& self) { self.m_engine.SetPageInc(self.m_pageInc); });
    // The style changes what is drawn, so the backdrop has to repaint. Of the descriptors in this
    // function, RulerStyle and TransparentColor alone carry kPutNotifiesChanged.
    static constexpr auto kRulerStyle = com::Field(&K::m_rulerStyle)
                                            .OnChange([](K& self) {
                                                self.m_engine.SetRulerStyle(self.m_rulerStyle);
                                                self.NotifyBackdrop(TalkRepaint);
                                            })
                                            .Effects(com::kPutNotifiesChanged);
    static constexpr auto kThumbStyle = com::Field(&K::m_thumbStyle).OnChange([](K& self) {
        self.m_engine.SetThumbStyle(self.m_thumbStyle);
        self.NotifyBackdrop(TalkRepaint);
    });
    // The two click styles are handed to the engine without a repaint, unlike the ruler and thumb
    // styles above.
    static constexpr auto kRulerClickStyle = com::Field(&K::m_rulerClickStyle).OnChange([](K& self) {
        self.m_engine.SetRulerClickStyle(self.m_rulerClickStyle);
    });
    static constexpr auto kThumbClickStyle = com::Field(&K::m_thumbClickStyle).OnChange([](K& self) {
        self.m_engine.SetThumbClickStyle(self.m_thumbClickStyle);
    });
    // The field keeps the colour as it was put, so a get returns the same number; the engine alone
    // receives the translated one as its key colour.
    static constexpr auto kTransparentColor =
        com::Field(&K::m_transparentColor)
            .OnChange([](K& self) {
                self.m_engine.SetKeyColor(TranslateOleColour(self.m_transparentColor));
                self.NotifyBackdrop(TalkRepaint);
            })
            .Effects(com::kPutNotifiesChanged);
    // The range test runs before the field is stored. With MaxFrames at 6 the frames 3, 4 and 5
    // are accepted, while 2 and 6 fail with ErrInvalidFrame. ShowThumbFrame also serves
    // PutMaxFrames and the animation steps, so the engine follows the field on all three paths.
    static constexpr auto kThumbFrame =
        com::Field(&K::m_thumbFrame)
            .Range([](const K& self, int16_t frame) { return self.IsThumbFrame(frame); },
                   imaging::ErrInvalidFrame)
            .OnChange([](K& self) { self.ShowThumbFrame(); });

    // Members with logic of their own are bound to Get and Put methods, the others to a field
    // descriptor. Window and ReadyState have a getter only. The four style properties are declared
    // I4 although their fields are int16_t, so the declared type is not always the field's.
    // AnimationMembers and FrameLoadMembers each add a group of members from named ids, so a wrong
    // pairing is easier to see than in a positional list.
    static constexpr auto kMembers = com::MemberTable(
        com::Property<K, &K::GetEnabled, &K::PutEnabled>("Enabled", kScrollEnabled, VariantType::Bool),
        com::PropertyGet("Window", kScrollWindow, VariantType::I4, Bind<K, &K::GetWindowHandle>()),
        com::PlainGet<K>("ReadyState", kScrollReadyState, VariantType::I4, FramedChild::kReadyState),
        com::Property<K, &K::GetThumbPosition, &K::PutThumbPosition>("ThumbPosition", kScrollThumbPosition,
                                                                     VariantType::I4),
        com::PlainProperty<K>("MinValue", kScrollMinValue, VariantType::I4, kMinValue),
        com::PlainProperty<K>("MaxValue", kScrollMaxValue, VariantType::I4, kMaxValue),
        com::PlainProperty<K>("LineInc", kScrollLineInc, VariantType::I4, kLineInc),
        com::PlainProperty<K>("PageInc", kScrollPageInc, VariantType::I4, kPageInc),
        com::PlainProperty<K>("RulerStyle", kScrollRulerStyle, VariantType::I4, kRulerStyle),
        com::PlainProperty<K>("ThumbStyle", kScrollThumbStyle, VariantType::I4, kThumbStyle),
        com::PlainProperty<K>("RulerClickStyle", kScrollRulerClickStyle, VariantType::I4, kRulerClickStyle),
        com::PlainProperty<K>("ThumbClickStyle", kScrollThumbClickStyle, VariantType::I4, kThumbClickStyle),
        com::PlainProperty<K>("ZLevel", kScrollZLevel, VariantType::I4, ChildFrame::kZLevel),
        com::Property<K, &K::GetCurrentFrame, &K::PutCurrentFrame>("CurrentFrame", kScrollCurrentFrame,
                                                                   VariantType::I2),
        com::Property<K, &K::GetFrameFile, &K::PutFrameFile>("FrameFile", kScrollFrameFile,
                                                             VariantType::String),
        com::OleColorProperty(com::PlainProperty<K>("TransparentColor", kScrollTransparentColor,
                                                    VariantType::I4, kTransparentColor)),
        com::Property<K, &K::GetMaxFrames, &K::PutMaxFrames>("MaxFrames", kScrollMaxFrames, VariantType::I2),
        com::PlainProperty<K>("ThumbFrame", kScrollThumbFrame, VariantType::I2, kThumbFrame),
        com::PlainProperty<K>("Dither", kScrollDither, VariantType::Bool, FramedChild::kDither),
        com::Property<K, &K::GetAutoSize, &K::PutAutoSize>("AutoSize", kScrollAutoSize, VariantType::Bool),
        com::PlainProperty<K>("AutoStretch", kScrollAutoStretch, VariantType::Bool,
                              FramedChild::kAutoStretch),
        AnimationMembers<K>({.enabled = kScrollAnimEnabled,
                             .rate = kScrollAnimRate,
                             .loop = kScrollAnimLoop,
                             .startFrame = kScrollAnimStartFrame,
                             .endFrame = kScrollAnimEndFrame}),
        com::Property<K, &K::GetUpdates, &K::PutUpdates>("Updates", kScrollUpdates, VariantType::Bool),
        com::PlainProperty<K>("StretchMode", kScrollStretchMode, VariantType::I2, FramedChild::kStretchMode),
        FrameLoadMembers<K>({.clear = kScrollClear,
                             .loadFrameHandle = kScrollLoadFrameHandle,
                             .loadBlob = kScrollLoadBlob,
                             .abort = kScrollAbort,
                             .abortFrame = kScrollAbortFrame}),
        com::Method("About", kScrollAbout, {}, VariantType::Empty, Bind<K, &K::About>()));

    // Points at kMembers, which is static for that reason: the description is handed out by
    // reference and outlives the call.
    static constexpr com::InterfaceInfo kInterface{
        com::kIidKavroScroll, "IKavroScroll", com::InterfaceKind::Dual, kMembers, "IKavroScroll Interface"};
    return kInterface;
}

// Returns the object DispatchTable owns, not a second table, so callers outside the class see the
// same members as the control's own dispatch.
const com::InterfaceInfo& KavroScrollInterface() {
    return KavroScroll::DispatchTable();
}

const com::InterfaceInfo& KavroScrollEventsInterface() {
    return kEventsInterface;
}

const com::CoclassInfo& KavroScrollClass() {
    // Created on the first call and kept from then on. ControlClassInfo stores its address, so
    // every scroll control relies on this one object staying in place.
    static const com::CoclassInfo kClass{com::kClsidKavroScroll,  "KavroScroll",
                                         kKavroScrollProgId,      kKavroScrollVersionIndependentProgId,
                                         kKavroScrollDescription, &KavroScroll::DispatchTable(),
                                         &kEventsInterface,       true};
    return kClass;
}

base::Result<com::ComPtr<com::IUnknown>> CreateKavroScroll(com::Module& module) {
    try {
        // A failed allocation becomes E_OUTOFMEMORY, so the caller gets a result instead of that
        // exception; exceptions of other types pass through.
        com::ComPtr<KavroScroll> control = com::MakeObject<KavroScroll>(&module);
        // The returned pointer needs a reference of its own, because the local one is released
        // when the block is left.
        return com::ComPtr<com::IUnknown>(control->Unknown());
    } catch (const std::bad_alloc&) {
        return base::Failure{base::E_OUTOFMEMORY};
    }
}

// Collects the registry values as strings and leaves the layout of the script to ControlScript.
// The ids, names and description come from the constants the class description uses, so the
// registered class and the running one cannot drift apart.
com::RegistrationScript KavroScrollScript() {
    com::ControlRegistration registration;
    registration.clsid = com::kClsidKavroScroll.ToString();
    registration.progId = std::string(kKavroScrollProgId);
    registration.versionIndependentProgId = std::string(kKavroScrollVersionIndependentProgId);
    registration.description = std::string(kKavroScrollDescription);
    registration.typeLibrary = com::kLibidKavro200.ToString();
    registration.version = "1.0";
    registration.toolboxBitmap = 5;
    // Written as a decimal number from the same constant that ControlClassInfo gives the live
    // control, so both report the same status bits.
    registration.miscStatus = std::to_string(kKavroScrollMiscStatus);
    registration.insertable = true;
    // The verb number must stay equal to propertiesVerb in ControlClassInfo, which is 1: a
    // container sends back the number registered here.
    registration.verbs = {{"1", "&Properties,0,2"}};
    return com::ControlScript(registration);
}

} // namespace controls
