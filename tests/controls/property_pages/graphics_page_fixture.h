#pragma once
// The fixture of the graphics pages' tests: controls and page objects made by the built
// libKavro200.so, which lies beside nothing but itself and is not registered, hosted in the test
// container in design mode, with a recorder of every put a page makes.

#include "platform/com/class_ids.h"
#include "platform/com/control/page_values.h"
#include "platform/com/object_creator.h"
#include "platform/com/registry_store.h"
#include "platform/user/controls/message_box.h"
#include "tests/com/pages/page_fixture.h"

#include <filesystem>

namespace graphics_pages_test {

inline std::filesystem::path LibraryFolder() {
    return std::filesystem::path(KAVRO200_LIBRARY_PATH).parent_path();
}

class GraphicsPageTest : public pagetest::PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        // An empty store: everything comes from the library beside the creator.
        creator = std::make_unique<com::ObjectCreator>(
            com::RegistryStore(std::filesystem::temp_directory_path() / "kavro200-pages-no-store"),
            LibraryFolder());
        host->SetUserMode(false); // the pages are a design-time tool
    }
    void TearDown() override {
        ClosePage();
        page = nullptr;
        recorder = nullptr;
        control = nullptr;
        PageTest::TearDown();
        // The library's code goes last, after every object it made.
        creator.reset();
    }
    // Hosts the library's control `name` ("KavroLabel") and records puts through `iid`.
    void AddControl(const std::string& name, const com::Iid& iid,
                    com::Rect rect = com::Rect{300, 300, 360, 340}) {
        auto made = creator->CreateInstance("KAVRO200LibCtl." + name, com::IDispatch::kIid);
        ASSERT_TRUE(made) << name << std::hex << made.Error();
        auto object = com::ComPtr<com::IUnknown>::Adopt(static_cast<com::IUnknown*>(made->Detach()));
        auto added = host->Add(name, object.Get(), rect);
        ASSERT_TRUE(added);
        hosted = *added;
        control = hosted->Dispatch();
        recorder = com::MakeObject<pagetest::RecordingDispatch>(control, iid);
    }
    // The library's page object of `clsid`, opened on the recorded control.
    user::HWND OpenPage(const com::Clsid& clsid) {
        auto made = creator->CreateInstance(clsid);
        EXPECT_TRUE(made) << std::hex << made.Error();
        if (!made)
            return 0;
        page = made->As<com::IPropertyPage2>();
        EXPECT_TRUE(page);
        return page ? Open(*page, recorder->Unknown()) : 0;
    }
    com::DispId IdOf(std::string_view name) {
        com::DispId id = com::kDispIdUnknown;
        std::string_view names[] = {name};
        EXPECT_EQ(control->GetIDsOfNames(names, std::span<com::DispId>(&id, 1)), base::S_OK) << name;
        return id;
    }
    void Set(std::string_view name, com::Variant value) {
        ASSERT_TRUE(com::PutProperty(*control, IdOf(name), value)) << name;
    }
    com::Variant Get(std::string_view name) { return com::GetProperty(*control, IdOf(name)).Value(); }
    int32_t GetI4(std::string_view name) { return Get(name).ToI4().Value(); }
    // The names of the properties put, in order.
    std::vector<std::string> PutNames() {
        std::vector<std::string> names;
        for (com::DispId dispid : recorder->PutOrder())
            names.push_back(com::MemberName(*control, dispid));
        return names;
    }

    std::unique_ptr<com::ObjectCreator> creator;
    container::HostedControl* hosted = nullptr;
    com::ComPtr<com::IDispatch> control;
    com::ComPtr<pagetest::RecordingDispatch> recorder;
    com::ComPtr<com::IPropertyPage2> page;
};

} // namespace graphics_pages_test
