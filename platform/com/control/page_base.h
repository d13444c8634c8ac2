#pragma once
// PageBase: what every property page object of both control libraries and of the runtime shares.
// It keeps the page site and the first of the objects it was given, makes its dialog as a child
// of the frame's window on Activate (the derived page says what the dialog holds and fills it),
// tracks the dirty state and tells the site when it changes, and opens its library's help file at
// the focused item's topic on F1 (the topic is kept as each item's window data).
//
// A derived page answers four questions: its dialog template, how to fill it from the object,
// what a notification of one of its items means, and how Apply writes it back.
//
// Interface thread only.

#include "platform/com/control/page_values.h"
#include "platform/com/control/property_page.h"
#include "platform/com/module.h"
#include "platform/user/controls/dialog.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace com {

// What a page tells its frame about itself.
struct PageDescription {
    std::string title;
    user::SIZE size{271, 129}; // dialog units
    std::string docString;
    std::string helpFile; // the name the page info gives
    // The file F1 opens (the library's help file beside it); empty: F1 opens nothing.
    std::string helpPath;
};

class PageBase : public Object<IPropertyPage2> {
public:
    // IPropertyPage
    HRESULT SetPageSite(IPropertyPageSite* site) override;
    HRESULT Activate(WindowHandle parent, const Rect& rect, bool modal) override;
    HRESULT Deactivate() override;
    HRESULT GetPageInfo(PageInfo* info) override;
    HRESULT SetObjects(std::span<IUnknown* const> objects) override;
    HRESULT Show(uint32_t command) override;
    HRESULT Move(const Rect& rect) override;
    HRESULT IsPageDirty() override;
    HRESULT Apply() override;
    HRESULT Help(std::string_view helpFolder) override;
    HRESULT TranslateAccelerator(const user::MSG& message) override;
    // IPropertyPage2: by default the page has no field of its own for a property.
    HRESULT EditProperty(DispId dispid) override;

protected:
    // `module` counts the page among the library's live objects (null: not counted).
    PageBase(Module* module, PageDescription description);
    ~PageBase() override;

    // The dialog the page shows (title, size and exStyle are set by the base).
    virtual user::DialogTemplate DialogContent() = 0;
    // Fills the dialog from the first object (null: none was given).
    virtual void Fill(IUnknown* object) = 0;
    // A WM_COMMAND from item `id`; answers whether the user changed a field, which makes the
    // page dirty.
    virtual bool OnCommand(int id, int code) = 0;
    // Other messages of the dialog (scrolling, drawing); answers whether it handled it.
    virtual bool OnMessage(user::UINT message, user::WPARAM wParam, user::LPARAM lParam) {
        (void)message;
        (void)wParam;
        (void)lParam;
        return false;
    }
    // Writes the fields to the object: S_OK, or S_FALSE when nothing or not everything could be
    // written (the page said why). Called only while the dialog exists and an object is there.
    virtual HRESULT ApplyFields(IUnknown& object) = 0;
    // The help topic of F1: by default the focused item's own.
    virtual uint32_t FocusedHelpContext() const;

    user::HWND Window() const { return m_window; }
    user::HWND Item(int id) const;
    IUnknown* FirstObject() const { return m_object.Get(); }
    // The page's state changed under the user's hand (or after Apply): tells the site.
    void SetDirty(bool dirty);
    // While a fill runs, notifications of the items do not count as changes.
    bool Filling() const { return m_filling; }
    // Opens the help file at this topic.
    void OpenHelp(uint32_t context) const;
    // What Apply answers after its puts: S_OK when none was refused; else the refusals are told
    // to the user in one message and the answer is S_FALSE.
    HRESULT AnswerPuts(const std::vector<PutFailure>& failures) const;
    const PageDescription& Description() const { return m_description; }

private:
    bool HandleDialogMessage(user::HWND dialog, user::UINT message, user::WPARAM wParam, user::LPARAM lParam);
    void RunFill();
    void DestroyDialog();

    std::unique_ptr<ModuleObject> m_counted;
    PageDescription m_description;
    ComPtr<IPropertyPageSite> m_site;
    ComPtr<IUnknown> m_object;
    user::HWND m_window = 0;
    bool m_dirty = false;
    bool m_filling = false;
};

// A page object of class `Page` made from `arguments`, as the page's IUnknown.
template <class Page, class... Arguments>
base::Result<ComPtr<IUnknown>> MakePageObject(Arguments&&... arguments) {
    try {
        ComPtr<Page> page = MakeObject<Page>(std::forward<Arguments>(arguments)...);
        return ComPtr<IUnknown>(page->Unknown());
    } catch (const std::bad_alloc&) {
        return base::Failure{base::E_OUTOFMEMORY};
    }
}

// The help topic kept with a dialog item (its window data).
void SetItemHelpContext(user::HWND item, uint32_t context);
uint32_t ItemHelpContext(user::HWND item);

} // namespace com
