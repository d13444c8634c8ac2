#pragma once
// A form registered with the application by name, as the screens reach each other: "show the
// main menu", "unload the lesson form", "is the tips form loaded?". Load loads the form without
// showing it (the start-up form stays so for the whole run); Show loads it when it is not
// loaded; Hide, Unload, IsLoaded and Visible never load it, and on a form that is not loaded
// they do nothing (or answer false). Instance gives the form object for a call of one of its own
// procedures without loading it.
//
// Interface thread only.

#include "platform/base/result.h"
#include "platform/forms/form.h"

#include <functional>
#include <memory>
#include <string>

namespace forms {

class Application;

using FormFactory = std::function<std::unique_ptr<Form>(Application& application)>;

class FormSlot {
public:
    FormSlot(Application& application, std::string name, FormFactory factory);
    FormSlot(const FormSlot&) = delete;
    FormSlot& operator=(const FormSlot&) = delete;

    const std::string& Name() const { return m_name; }
    bool IsLoaded() const;
    bool Visible() const;
    // Nothing happens to a form that is loaded already.
    [[nodiscard]] base::Result<void> Load();
    [[nodiscard]] base::Result<void> Show(ShowMode mode = ShowMode::Modeless, Form* owner = nullptr);
    void Hide();
    void Unload();

    // The form object, made (not loaded) when there is none; null only for a name nobody
    // registered.
    Form* Instance();
    // The same as the screen's own class; null when the factory made another class.
    template <class T> T* As() { return dynamic_cast<T*>(Instance()); }
    // The loaded form, or null.
    Form* Loaded() const;

private:
    friend class Application;

    Application& m_application;
    std::string m_name;
    FormFactory m_factory;
    std::unique_ptr<Form> m_instance;
};

} // namespace forms
