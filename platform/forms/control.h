#pragma once
// A control on a form as the form's code sees it: the extender that the host wraps around every
// control (name, index in its control array, kind, Left, Top, Width and Height in twips of the
// form, Visible, Enabled, Tag, HelpContextID, ToolTipText, Move and SetFocus) and late-bound
// access by name to the extender and then to the control's own members.
//
// What a kind offers: every control has Name, Index and Tag. Controls with a window on the form
// (those of the control libraries that show at run time, and picture boxes) have the placement,
// Visible, HelpContextID, ToolTipText and SetFocus; Enabled is the control's own property (for a
// library's control its DISPID -514, never its window). Timers have Enabled and Interval; the
// library's invisible controls only their own members.
//
// Controls live as long as their form is loaded; the form owns them. Interface thread only.

#include "platform/base/result.h"
#include "platform/com/dispatch.h"
#include "platform/forms/control_declaration.h"
#include "platform/user/types.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace forms {

class Control;
class Form;

// A reference to a control that knows when the control is gone: the control of a form lives only
// while the form is loaded, and a program-wide variable that refers to it must not outlive it.
class ControlRef {
public:
    ControlRef() = default;
    // The control; null once it is gone (or for an empty reference).
    Control* Get() const {
        std::shared_ptr<Control*> control = m_control.lock();
        return control ? *control : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }

private:
    friend class Control;
    explicit ControlRef(std::weak_ptr<Control*> control) : m_control(std::move(control)) {}
    std::weak_ptr<Control*> m_control;
};

// Members the extender adds, by kind.
enum ExtenderFeature : uint32_t {
    kFeaturePlacement = 1 << 0, // Left, Top, Width, Height, Move
    kFeatureVisible = 1 << 1,
    kFeatureHelp = 1 << 2, // HelpContextID, ToolTipText
    kFeatureFocus = 1 << 3,
};

class Control {
public:
    virtual ~Control() { *m_self = nullptr; }
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return m_name; }
    // kNotInArray for a control that is not an element of a control array.
    int16_t Index() const { return m_index; }
    // "KavroImage" for a control of a library (its class name), "Timer", "PictureBox".
    const std::string& TypeName() const { return m_typeName; }
    bool IsKind(std::string_view typeName) const;
    Form& Owner() const { return m_form; }
    bool Has(ExtenderFeature feature) const { return (m_features & feature) != 0; }
    ControlRef Ref() const { return ControlRef(m_self); }

    // The window of the control, 0 for a control without one.
    virtual user::HWND Window() const { return 0; }
    // The control's own dispatch interface; null for the host's kinds.
    virtual com::ComPtr<com::IDispatch> Dispatch() const { return nullptr; }

    // Placement in twips of the form. A kind without placement answers E_NOTIMPL to Move.
    const TwipsRect& Rect() const { return m_rect; }
    double Left() const { return m_rect.left; }
    double Top() const { return m_rect.top; }
    double Width() const { return m_rect.width; }
    double Height() const { return m_rect.height; }
    [[nodiscard]] base::Result<void> Move(double left, std::optional<double> top = {},
                                          std::optional<double> width = {},
                                          std::optional<double> height = {});

    bool Visible() const { return m_visible; }
    [[nodiscard]] base::Result<void> SetVisible(bool visible);
    [[nodiscard]] virtual base::Result<bool> Enabled() const;
    [[nodiscard]] virtual base::Result<void> SetEnabled(bool enabled);

    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    int32_t HelpContextID() const { return m_helpContextID; }
    [[nodiscard]] base::Result<void> SetHelpContextID(int32_t id);
    const std::string& ToolTipText() const { return m_toolTipText; }
    [[nodiscard]] base::Result<void> SetToolTipText(std::string text);
    [[nodiscard]] base::Result<void> SetFocus();

    // Late-bound: the extender's members first, then the control's own. `arguments` of a get
    // are its indexes; those of a put are its indexes followed by the value.
    [[nodiscard]] base::Result<com::Variant> Get(std::string_view name,
                                                 std::span<com::Variant> arguments = {});
    [[nodiscard]] base::Result<void> Put(std::string_view name, const com::Variant& value);
    [[nodiscard]] base::Result<void> Put(std::string_view name, std::span<com::Variant> arguments);
    [[nodiscard]] base::Result<com::Variant> Call(std::string_view name,
                                                  std::span<com::Variant> arguments = {});

    // The host: stops what the control does on its own (timers) when its form unloads.
    virtual void Stop() {}
    // The host: places the window again after the rectangle changed.
    virtual void ApplyPlacement() {}

protected:
    Control(Form& form, const ControlDeclaration& declaration, std::string typeName, uint32_t features);

    // The control's own members; DISP_E_MEMBERNOTFOUND by default.
    virtual base::Result<com::Variant> OwnGet(std::string_view name, std::span<com::Variant> arguments);
    virtual base::Result<void> OwnPut(std::string_view name, std::span<com::Variant> arguments);
    virtual base::Result<com::Variant> OwnCall(std::string_view name, std::span<com::Variant> arguments);
    // Shows or hides the window.
    virtual void ApplyVisible() {}

    void SetRectFromControl(const TwipsRect& rect) { m_rect = rect; }
    void SetFeatures(uint32_t features) { m_features = features; }
    void SetVisibleFlag(bool visible) { m_visible = visible; }
    // A stand-in for a control that is not there: every call fails with kNoSuchControl.
    void MarkMissing() { m_missing = true; }
    // From here on every reference reads the control as gone (a kind's destructor calls it
    // first, before its own parts go).
    void ForgetReferences() { *m_self = nullptr; }

private:
    enum class Member : uint8_t;
    base::Result<com::Variant> GetMember(Member member);
    base::Result<void> PutMember(Member member, const com::Variant& value);

    Form& m_form;
    // Expires with the control; references and event sinks check it.
    std::shared_ptr<Control*> m_self = std::make_shared<Control*>(this);
    bool m_missing = false;
    std::string m_name;
    int16_t m_index;
    std::string m_typeName;
    uint32_t m_features;
    TwipsRect m_rect;
    bool m_visible = true;
    std::string m_tag;
    int32_t m_helpContextID = 0;
    std::string m_toolTipText;
};

// What every call answers on the stand-in for a control that is not there (Form::Item with a
// name or index the form lacks).
inline constexpr base::HRESULT kNoSuchControl = base::E_INVALIDARG;

class MissingControl final : public Control {
public:
    explicit MissingControl(Form& form);
};

} // namespace forms
