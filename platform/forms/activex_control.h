#pragma once
// A control of a control library on a form: the object created by its class name through the
// object model, its client site (run mode, its name as DisplayName, the window it lives in, the
// form's object enumeration), its design values loaded through its property-bag persistence,
// its in-place activation and its events, which go to the form's handlers.
//
// A backdrop's children live inside the backdrop's window: their position rectangles are in
// the backdrop's client coordinates, while the extender keeps every control's place in twips of
// the form. Controls that are invisible at run time (the library control) are sited and loaded
// but never activated.
//
// Interface thread only.

#include "platform/com/object_creator.h"
#include "platform/forms/control.h"
#include "platform/forms/hosting/control_site.h"
#include "platform/forms/hosting/event_connection.h"

#include <memory>

namespace forms {

class ActiveXControl final : public Control, public SiteClient {
public:
    // Creates the object, sites it and loads the design values (the extender's among them are
    // applied once the control is activated, by ApplyHostDesign). Fails when the class cannot
    // be created or is not a control, or the design text does not parse.
    [[nodiscard]] static base::Result<std::unique_ptr<ActiveXControl>>
    Create(Form& form, const ControlDeclaration& declaration, com::ObjectCreator& creator);
    ~ActiveXControl() override;

    com::IUnknown* Object() const { return m_object.Get(); }
    bool IsBackdrop() const;
    bool InvisibleAtRunTime() const { return m_invisibleAtRunTime; }
    // The backdrop whose window this control lives in; null for the form's window.
    ActiveXControl* Parent() const { return m_parent; }
    // What the load of the design values answered; the control stays on the form either way.
    base::HRESULT LoadResult() const { return m_loadResult; }

    // In-place activation in the window of `parent` (null: the form's window).
    [[nodiscard]] base::Result<void> Activate(ActiveXControl* parent);
    // Visible, Tag, HelpContextID and ToolTipText from the design values.
    [[nodiscard]] base::Result<void> ApplyHostDesign();
    void ConnectEvents();
    void CutEvents();

    user::HWND Window() const override;
    com::ComPtr<com::IDispatch> Dispatch() const override;
    base::Result<bool> Enabled() const override;
    base::Result<void> SetEnabled(bool enabled) override;
    void ApplyPlacement() override;

    // SiteClient
    bool UserMode() const override { return true; }
    std::string DisplayName() const override;
    com::WindowHandle SiteWindow() const override;
    com::IOleContainer* Container() const override;
    base::HRESULT OnPosRectChange(const com::Rect& position) override;

    // Made only through Create.
    ActiveXControl(Form& form, const ControlDeclaration& declaration, std::string typeName);

private:
    base::Result<com::Variant> OwnGet(std::string_view name, std::span<com::Variant> arguments) override;
    base::Result<void> OwnPut(std::string_view name, std::span<com::Variant> arguments) override;
    base::Result<com::Variant> OwnCall(std::string_view name, std::span<com::Variant> arguments) override;
    void ApplyVisible() override;

    // The position rectangle in the parent window's client coordinates.
    com::Rect PositionInParent() const;
    base::Result<com::Variant> Invoke(std::string_view name, com::InvokeKind kind,
                                      std::span<com::Variant> arguments);

    com::ComPtr<com::IUnknown> m_object;
    com::ComPtr<ControlSite> m_site;
    EventConnection m_events;
    ActiveXControl* m_parent = nullptr;
    bool m_activated = false;
    bool m_invisibleAtRunTime = false;
    base::HRESULT m_loadResult = base::S_OK;
    std::string m_hostDesign;
};

} // namespace forms
