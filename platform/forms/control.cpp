/*
 * Handles late-bound gets, puts and calls by name: each is reported to the application's observer
 * if there is one, then tried against the extender's members, and only then passed to the virtual
 * OwnGet, OwnPut and OwnCall. Puts of placement, visibility and help values end in the same typed
 * setters that C++ callers use, so both ways in meet the same checks. Where a window must follow a
 * change, the new value is stored first and the hook that carries it out is called afterwards.
 * E_NOTIMPL from Enabled or SetEnabled is also a signal here: it sends the name on to the
 * control's own members.
 */
#include "platform/forms/control.h"

#include "platform/com/names.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

#include <algorithm>

namespace forms {

namespace {

base::Failure Missing() {
    return base::Failure{kNoSuchControl};
}

// The observer is looked up afresh for each call. It is told before the call is checked, so it
// also hears calls that are then refused, those on a missing control included.
void Tell(Control& control, CallKind kind, std::string_view member, std::span<const com::Variant> arguments) {
    if (CallObserver* observer = control.Owner().App().Observer())
        observer->BeforeCall(control, kind, member, arguments);
}

} // namespace

// The values must agree with the numbers in kExtender, because Get and Put cast those numbers back
// to Member. An enumerator inserted in the middle shifts all the later ones and needs the table
// renumbered.
enum class Control::Member : uint8_t {
    Name,
    Index,
    Tag,
    Left,
    Top,
    Width,
    Height,
    Visible,
    HelpContextID,
    ToolTipText,
};

namespace {

struct ExtenderEntry {
    std::string_view name;
    // Held as a number because Member is private to Control and cannot be named from this
    // namespace.
    uint8_t member;   // Control::Member
    uint32_t feature; // 0: every kind
};

// For example, Width is the sixth enumerator, so its number is 5, and it is found only on controls
// that have kFeaturePlacement.
constexpr ExtenderEntry kExtender[] = {
    {"Name", 0, 0},
    {"Index", 1, 0},
    {"Tag", 2, 0},
    {"Left", 3, kFeaturePlacement},
    {"Top", 4, kFeaturePlacement},
    {"Width", 5, kFeaturePlacement},
    {"Height", 6, kFeaturePlacement},
    {"Visible", 7, kFeatureVisible},
    {"HelpContextID", 8, kFeatureHelp},
    {"ToolTipText", 9, kFeatureHelp},
};

} // namespace

// The rectangle is stored without a call to ApplyPlacement: during base construction a virtual
// call would not reach the derived class. The declaration's design values are not applied here
// either.
Control::Control(Form& form, const ControlDeclaration& declaration, std::string typeName, uint32_t features)
    : m_form(form), m_name(declaration.name), m_index(declaration.index), m_typeName(std::move(typeName)),
      m_features(features), m_rect(declaration.rect) {}

// The mark makes the checked calls fail, but the inline accessors do not look at it: Name() reads
// as an empty string and Visible() as true.
MissingControl::MissingControl(Form& form) : Control(form, ControlDeclaration{}, std::string(), 0) {
    MarkMissing();
}

// A missing control is of no kind, whatever name is asked for.
bool Control::IsKind(std::string_view typeName) const {
    return !m_missing && com::SameName(m_typeName, typeName);
}

// Omitted values keep what the rectangle has now: from (100, 200, 300, 400), Move(50, {}, 600)
// gives (50, 200, 600, 400). The checks work on a copy, so a refused move changes nothing.
base::Result<void> Control::Move(double left, std::optional<double> top, std::optional<double> width,
                                 std::optional<double> height) {
    if (m_missing)
        return Missing();
    if (!Has(kFeaturePlacement))
        return base::Failure{base::E_NOTIMPL};
    TwipsRect wanted{left, top.value_or(m_rect.top), width.value_or(m_rect.width),
                     height.value_or(m_rect.height)};
    // A negative size is an invalid property value, as it is for Width and Height.
    if (wanted.width < 0 || wanted.height < 0)
        return base::Failure{base::E_INVALIDARG};
    m_rect = wanted;
    // Must follow the assignment: the hook takes no arguments, so an override has to read the new
    // place from Rect().
    ApplyPlacement();
    return {};
}

base::Result<void> Control::SetVisible(bool visible) {
    if (m_missing)
        return Missing();
    if (!Has(kFeatureVisible))
        return base::Failure{base::E_NOTIMPL};
    // Stored before ApplyVisible for the same reason, as the hook can learn the wanted state only
    // from the flag.
    m_visible = visible;
    ApplyVisible();
    return {};
}

// The E_NOTIMPL answer makes Get try OwnGet next, so a kind can offer Enabled either by overriding
// this or among its own members.
base::Result<bool> Control::Enabled() const {
    if (m_missing)
        return Missing();
    return base::Failure{base::E_NOTIMPL};
}

base::Result<void> Control::SetEnabled(bool) {
    if (m_missing)
        return Missing();
    return base::Failure{base::E_NOTIMPL};
}

base::Result<void> Control::SetHelpContextID(int32_t id) {
    if (m_missing)
        return Missing();
    if (!Has(kFeatureHelp))
        return base::Failure{base::E_NOTIMPL};
    m_helpContextID = id;
    return {};
}

base::Result<void> Control::SetToolTipText(std::string text) {
    if (m_missing)
        return Missing();
    if (!Has(kFeatureHelp))
        return base::Failure{base::E_NOTIMPL};
    m_toolTipText = std::move(text);
    // Passes the stored text, since `text` has just been moved from.
    m_form.ShowToolTip(Window(), m_toolTipText);
    return {};
}

// E_NOTIMPL means the control can never take focus as it stands (no feature or no window); E_FAIL
// means its window is hidden or disabled at the moment.
base::Result<void> Control::SetFocus() {
    if (m_missing)
        return Missing();
    user::HWND window = Window();
    if (!Has(kFeatureFocus) || !window)
        return base::Failure{base::E_NOTIMPL};
    // Focus goes only to a window the user could reach: shown and enabled.
    if (!user::IsWindowVisible(window) || !user::IsWindowEnabled(window))
        return base::Failure{base::E_FAIL};
    user::SetFocus(window);
    return {};
}

// Makes no check for a missing control or an absent feature; Get has done both before it calls
// this.
base::Result<com::Variant> Control::GetMember(Member member) {
    switch (member) {
    case Member::Name:
        return com::Variant::FromString(m_name);
    // An index exists only for an element of a control array; the kNotInArray marker is not given
    // out as a value.
    case Member::Index:
        if (m_index == kNotInArray)
            return base::Failure{base::E_NOTIMPL};
        return com::Variant::FromI2(m_index);
    case Member::Tag:
        return com::Variant::FromString(m_tag);
    // Placement is kept in double but read by name as a single, so large or fractional values may
    // be rounded where Rect() is exact: 16777217 comes out as 16777216.
    case Member::Left:
        return com::Variant::FromR4(static_cast<float>(m_rect.left));
    case Member::Top:
        return com::Variant::FromR4(static_cast<float>(m_rect.top));
    case Member::Width:
        return com::Variant::FromR4(static_cast<float>(m_rect.width));
    case Member::Height:
        return com::Variant::FromR4(static_cast<float>(m_rect.height));
    case Member::Visible:
        return com::Variant::FromBool(m_visible);
    case Member::HelpContextID:
        return com::Variant::FromI4(m_helpContextID);
    case Member::ToolTipText:
        return com::Variant::FromString(m_toolTipText);
    }
    // Reached only if a number in kExtender matches no enumerator.
    return base::Failure{base::DISP_E_MEMBERNOTFOUND};
}

// Each value is converted before a field is touched, so one that does not convert returns its
// error and leaves the control as it was.
base::Result<void> Control::PutMember(Member member, const com::Variant& value) {
    auto asDouble = [&]() { return value.ToR8(); };
    switch (member) {
    case Member::Name:
    case Member::Index:
        return base::Failure{base::E_ACCESSDENIED}; // set at design time only
    case Member::Tag: {
        base::Result<std::string> text = value.ToString();
        if (!text)
            return base::Failure{text.Error()};
        m_tag = std::move(*text);
        return {};
    }
    case Member::Left:
    case Member::Top:
    case Member::Width:
    case Member::Height: {
        base::Result<double> number = asDouble();
        if (!number)
            return base::Failure{number.Error()};
        // Starts from the current rectangle so that the other three sides stay: putting Width =
        // 500 on (100, 200, 300, 400) calls Move(100, 200, 500, 400), which also makes the check
        // for negative sizes.
        TwipsRect wanted = m_rect;
        if (member == Member::Left)
            wanted.left = *number;
        else if (member == Member::Top)
            wanted.top = *number;
        else if (member == Member::Width)
            wanted.width = *number;
        else
            wanted.height = *number;
        return Move(wanted.left, wanted.top, wanted.width, wanted.height);
    }
    case Member::Visible: {
        base::Result<bool> flag = value.ToBool();
        if (!flag)
            return base::Failure{flag.Error()};
        return SetVisible(*flag);
    }
    case Member::HelpContextID: {
        base::Result<int32_t> id = value.ToI4();
        if (!id)
            return base::Failure{id.Error()};
        return SetHelpContextID(*id);
    }
    case Member::ToolTipText: {
        base::Result<std::string> text = value.ToString();
        if (!text)
            return base::Failure{text.Error()};
        return SetToolTipText(std::move(*text));
    }
    }
    return base::Failure{base::DISP_E_MEMBERNOTFOUND};
}

namespace {

// A name whose feature the control lacks counts as unknown, which leaves it free to be one of the
// control's own members. Entries with feature 0 need their own test, because masking with 0 never
// matches.
const ExtenderEntry* FindExtender(std::string_view name, uint32_t features) {
    for (const ExtenderEntry& entry : kExtender) {
        if (com::SameName(entry.name, name) && (entry.feature == 0 || (features & entry.feature)))
            return &entry;
    }
    return nullptr;
}

} // namespace

base::Result<com::Variant> Control::Get(std::string_view name, std::span<com::Variant> arguments) {
    Tell(*this, CallKind::Get, name, arguments);
    if (m_missing)
        return Missing();
    // Extender members take no indexes, so a get with arguments goes past them to OwnGet.
    if (const ExtenderEntry* entry = FindExtender(name, m_features); entry && arguments.empty())
        return GetMember(static_cast<Member>(entry->member));
    if (com::SameName(name, "Enabled") && arguments.empty()) {
        base::Result<bool> enabled = Enabled();
        // Only E_NOTIMPL falls through to OwnGet; another error is the answer of a control that
        // does have Enabled, and is returned.
        if (enabled || enabled.Error() != base::E_NOTIMPL) {
            if (!enabled)
                return base::Failure{enabled.Error()};
            return com::Variant::FromBool(*enabled);
        }
    }
    return OwnGet(name, arguments);
}

// The copy gives the other overload the writable element it needs, and anything written to it
// stays out of the caller's value. The observer is told there, so it hears this put once.
base::Result<void> Control::Put(std::string_view name, const com::Variant& value) {
    com::Variant copy = value;
    return Put(name, std::span<com::Variant>(&copy, 1));
}

base::Result<void> Control::Put(std::string_view name, std::span<com::Variant> arguments) {
    Tell(*this, CallKind::Put, name, arguments);
    if (m_missing)
        return Missing();
    // The value is the last argument, so even a put without indexes has one.
    if (arguments.empty())
        return base::Failure{base::DISP_E_BADPARAMCOUNT};
    if (const ExtenderEntry* entry = FindExtender(name, m_features); entry && arguments.size() == 1)
        return PutMember(static_cast<Member>(entry->member), arguments[0].Referenced());
    if (com::SameName(name, "Enabled") && arguments.size() == 1) {
        // The conversion comes before SetEnabled is asked, so a value that does not convert to a
        // Bool ends the put here and OwnPut does not see it.
        base::Result<bool> flag = arguments[0].Referenced().ToBool();
        if (!flag)
            return base::Failure{flag.Error()};
        base::Result<void> set = SetEnabled(*flag);
        // On E_NOTIMPL, OwnPut gets the original arguments, not the converted flag.
        if (set || set.Error() != base::E_NOTIMPL)
            return set;
    }
    return OwnPut(name, arguments);
}

base::Result<com::Variant> Control::Call(std::string_view name, std::span<com::Variant> arguments) {
    Tell(*this, CallKind::Method, name, arguments);
    if (m_missing)
        return Missing();
    if (com::SameName(name, "Move") && Has(kFeaturePlacement)) {
        // Left is required, the other three are optional.
        if (arguments.empty() || arguments.size() > 4)
            return base::Failure{base::DISP_E_BADPARAMCOUNT};
        double values[4] = {};
        // All arguments are converted before the control moves, so a bad third one does not leave
        // it half moved.
        for (size_t i = 0; i < arguments.size(); ++i) {
            base::Result<double> number = arguments[i].Referenced().ToR8();
            if (!number)
                return base::Failure{number.Error()};
            values[i] = *number;
        }
        // Tells an argument not given from a given 0: for Move 10, 20 the width and height arrive
        // as nullopt and keep their values, where the zeros in `values` would shrink the control
        // to nothing.
        auto optional = [&](size_t i) {
            return i < arguments.size() ? std::optional<double>(values[i]) : std::nullopt;
        };
        base::Result<void> moved = Move(values[0], optional(1), optional(2), optional(3));
        if (!moved)
            return base::Failure{moved.Error()};
        return com::Variant();
    }
    // With arguments the name goes on to OwnCall, unlike Move, where a wrong count fails at once.
    if (com::SameName(name, "SetFocus") && Has(kFeatureFocus) && arguments.empty()) {
        base::Result<void> focused = SetFocus();
        if (!focused)
            return base::Failure{focused.Error()};
        return com::Variant();
    }
    return OwnCall(name, arguments);
}

// These three defaults end the search: a name that gets this far is not a member of the control.
base::Result<com::Variant> Control::OwnGet(std::string_view, std::span<com::Variant>) {
    return base::Failure{base::DISP_E_MEMBERNOTFOUND};
}

base::Result<void> Control::OwnPut(std::string_view, std::span<com::Variant>) {
    return base::Failure{base::DISP_E_MEMBERNOTFOUND};
}

base::Result<com::Variant> Control::OwnCall(std::string_view, std::span<com::Variant>) {
    return base::Failure{base::DISP_E_MEMBERNOTFOUND};
}

} // namespace forms
