#pragma once
// A form: one screen of the program, a top-level window with the controls its design declares.
// Each screen derives from Form, gives its design (caption, size, key preview, the control
// table) and its event routes (event_route.h), and overrides the form events it handles.
//
// Life of a form: the object may exist without being loaded (another screen calls one of its
// procedures); Load (or Show) loads it: the window is made, the controls are created, sited, loaded with
// their design values and activated (a backdrop before its children, whose windows live inside
// the backdrop's window), their events are connected, and Form_Load runs; then the window shows
// and the form becomes the program's active form (Form_Activate). Unload hides it, stops its
// timers and cuts its controls' events at once, and destroys it as soon as no handler of the
// form is running any more; the next Show loads a fresh object.
//
// Geometry is in twips of the screen; a form has no border, so its size is its client area.
// Interface thread only.

#include "platform/base/global_memory.h"
#include "platform/base/result.h"
#include "platform/com/hosting.h"
#include "platform/forms/control.h"
#include "platform/forms/control_declaration.h"
#include "platform/forms/event_route.h"
#include "platform/user/types.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace user {
class ToolTip;
}

namespace forms {

class Application;
class ActiveXControl;
class FormSlot;
class ObjectContainer;

enum class ShowMode : uint8_t { Modeless, Modal };

struct FormDesign {
    std::string_view caption;
    double width = 0; // twips
    double height = 0;
    bool keyPreview = false;
    // An OLE colour: a COLORREF, or 0x80000000 plus a system colour index.
    uint32_t backColor = 0x8000000F;
    std::span<const ControlDeclaration> controls;
};

class Form {
public:
    explicit Form(Application& application);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Application& App() const { return m_application; }
    // The name the form is registered under.
    const std::string& Name() const;

    // ---- What a screen declares ----
    virtual const FormDesign& Design() const = 0;
    virtual std::span<const EventRoute> EventRoutes() const { return {}; }
    // The picture the window shows behind its controls from the moment it is loaded (a packed
    // DIB drawn at the top-left corner in its own size); none by default.
    virtual base::GlobalBlock DesignPicture() const { return {}; }

    // ---- Form events; each does nothing unless the screen overrides it ----
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Click() {}
    // Key codes and shift state by reference: a handler that sets the code to 0 swallows the key.
    virtual void Form_KeyDown(int16_t& KeyCode, int16_t& Shift) {
        (void)KeyCode;
        (void)Shift;
    }
    virtual void Form_KeyUp(int16_t& KeyCode, int16_t& Shift) {
        (void)KeyCode;
        (void)Shift;
    }
    // Only for keys that give a character (letters, digits, Enter, Escape, Space ...).
    virtual void Form_KeyPress(int16_t& KeyAscii) { (void)KeyAscii; }
    virtual void Form_Unload() {}

    // ---- Showing, hiding, unloading this form ----
    // Loads the form when it is not loaded. A modal show returns once the form is hidden or
    // unloaded; while it shows, the other forms take no input. `owner` (modal only) becomes
    // active again when the form closes; without one, the form that was active does.
    [[nodiscard]] base::Result<void> Show(ShowMode mode = ShowMode::Modeless, Form* owner = nullptr);
    void Hide();
    void Unload();
    bool IsLoaded() const { return m_state == State::Loaded; }
    bool Visible() const;

    // ---- Properties ----
    user::HWND hWnd() const { return m_window; }
    std::string Caption() const;
    void SetCaption(std::string_view caption);
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void Move(double left, double top, double width, double height);
    void SetLeft(double left) { Move(left, Top(), Width(), Height()); }
    void SetTop(double top) { Move(Left(), top, Width(), Height()); }
    void SetWidth(double width) { Move(Left(), Top(), width, Height()); }
    void SetHeight(double height) { Move(Left(), Top(), Width(), height); }
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool KeyPreview() const { return m_keyPreview; }
    void SetKeyPreview(bool on) { m_keyPreview = on; }
    // The background picture (a packed DIB); an empty block removes it.
    [[nodiscard]] base::Result<void> SetPicture(base::GlobalBlock picture);
    bool HasPicture() const { return static_cast<bool>(m_picture); }
    // 0: in front of every other window of the program; 1: behind them.
    void ZOrder(int position = 0);
    // Paints the window now.
    void Refresh();

    // ---- Controls, in design order ----
    std::span<const std::unique_ptr<Control>> Controls() const { return m_controls; }
    // Null when the form has no such control.
    Control* FindControl(std::string_view name, int16_t index = kNotInArray) const;
    // The control, or a stand-in that fails every call with kNoSuchControl.
    Control& Item(std::string_view name, int16_t index = kNotInArray);

    // ---- For the host and the controls ----
    // The tool tip of the control window `tool` ("" removes it).
    void ShowToolTip(user::HWND tool, const std::string& text);
    // The form's tool-tip popup; null while the form is not loaded.
    const user::ToolTip* ToolTips() const { return m_toolTip.get(); }
    double TwipsPerPixelX() const;
    double TwipsPerPixelY() const;
    // The pixel offset of the window a control lives in, in the form's client area (the
    // backdrop's place for its children, 0, 0 for the form itself).
    user::POINT OriginOf(const ActiveXControl* parent) const;
    // A control moved: the backdrop's children follow their parent.
    void ControlMoved(Control& control);
    // The container the controls' sites hand out: it lists the form's controls in design order.
    com::IOleContainer* SiteContainer() const;

private:
    friend class Application;
    friend class FormSlot;
    enum class State : uint8_t { NotLoaded, Loaded, Dying };

    // form_loading.cpp: the window and the controls.
    [[nodiscard]] base::Result<void> CreateWindowAndControls();
    [[nodiscard]] base::Result<void> CreateControls();
    void ActivateControls();
    void ConnectControlEvents();
    void CutControlEvents();
    void StopTimers();
    void DestroyWindowAndControls();
    std::vector<com::ComPtr<com::IUnknown>> HostedObjects() const;

    // form_window.cpp
    static user::LRESULT WindowProc(user::HWND hwnd, user::UINT message, user::WPARAM wParam,
                                    user::LPARAM lParam);
    user::LRESULT OnMessage(user::UINT message, user::WPARAM wParam, user::LPARAM lParam);
    void Paint();

    Application& m_application;
    FormSlot* m_slot = nullptr;
    State m_state = State::NotLoaded;
    bool m_unloadStarted = false;
    int m_handlerDepth = 0;
    int m_modalDepth = 0;
    // Expires with the form: code that may outlive a call into the form checks it.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);

    user::HWND m_window = 0;
    bool m_keyPreview = false;
    bool m_pressedOnForm = false;
    base::GlobalBlock m_picture;
    std::vector<std::unique_ptr<Control>> m_controls;
    ActiveXControl* m_backdrop = nullptr;
    com::ComPtr<ObjectContainer> m_container;
    std::unique_ptr<user::ToolTip> m_toolTip;
    std::unique_ptr<Control> m_missing;
};

} // namespace forms
