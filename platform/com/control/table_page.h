#pragma once
// TablePage: the property page a PageTable describes (page_table.h).
//
// Fill: the first object is asked for the table's dispatch interface (none: every field stays
// empty and Apply writes nothing); each property is read by DISPID and shown in its item. A field
// whose property could not be read stays empty and is written only once the user changes it.
// Change: a click on a check box or radio button, an edit change or a list selection change marks
// the page dirty. Apply: the table's checks first (a refused value writes nothing and answers
// S_FALSE); then every field in the table's order through its put. A number that does not fit its
// property is refused by the property as an overflow, never cut down; a radio pair with neither
// button checked and a list with nothing selected leave their property as it is. Refused puts are
// told to the user in one message and the page stays dirty (S_FALSE); the others are written.
//
// Interface thread only.

#include "platform/com/control/page_base.h"
#include "platform/com/control/page_table.h"

#include <vector>

namespace com {

class TablePage final : public PageBase {
public:
    // `table` and the strings it names are static tables of the library; `helpPath` is the file F1
    // opens.
    TablePage(Module* module, const PageTable& table, std::string helpPath);

    HRESULT EditProperty(DispId dispid) override;

protected:
    user::DialogTemplate DialogContent() override;
    void Fill(IUnknown* object) override;
    bool OnCommand(int id, int code) override;
    HRESULT ApplyFields(IUnknown& object) override;

private:
    const PageItem* ItemFor(DispId dispid) const;
    size_t IndexOf(const PageItem& item) const;
    void Show(const PageItem& item, int32_t value);
    void Clear(const PageItem& item);
    // The value the field holds now; nullopt when it holds none to write.
    std::optional<int64_t> NumericValue(const PageItem& item) const;
    bool RunChecks();

    const PageTable& m_table;
    ComPtr<IDispatch> m_dispatch;
    std::vector<bool> m_known; // per item: shown from the object or changed by the user
};

// A page object of `table`, counted in `module`.
[[nodiscard]] base::Result<ComPtr<IUnknown>> CreateTablePage(Module& module, const PageTable& table,
                                                             std::string helpPath);

// The page's description from its table and the library's strings.
PageDescription DescribeTablePage(const PageTable& table, std::string helpPath);

// The interface `iid` of `object` as a dispatch interface; `iid` must name one that extends
// IDispatch. Empty when the object does not answer it.
ComPtr<IDispatch> DispatchInterfaceOf(IUnknown* object, const Iid& iid);

} // namespace com
