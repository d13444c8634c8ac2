#pragma once
// The fixture of the text control's page tests: a text control in the test container in design
// mode, a recorder of every put the page makes through IKavroText, and the two pages made by the
// class-table entries of the library.

#include "hypertext/control/kavro_text.h"
#include "hypertext/property_pages/text_property_pages.h"
#include "platform/com/class_ids.h"
#include "tests/com/pages/page_fixture.h"

namespace text_pages_test {

using namespace hypertext;

inline com::Module& PagesModule() {
    static const com::ClassEntry kEntries[] = {KavroTextPropPageEntry(), KavroColorsPropPageEntry()};
    static const com::LibraryInfo kLibrary{com::kLibidKavroText, "KAVROTEXTLib", 1, 0, "", {}, {}};
    static com::Module module(kLibrary, kEntries);
    return module;
}

class TextPageTest : public pagetest::PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        text = com::MakeObject<CKavroText>(nullptr);
        auto added = host->Add("text", text->Unknown(), com::Rect{300, 300, 400, 360});
        ASSERT_TRUE(added);
        control = (*added)->Dispatch();
        host->SetUserMode(false); // the pages are a design-time tool
        recorder = com::MakeObject<pagetest::RecordingDispatch>(control, com::kIidKavroText);
    }
    void TearDown() override {
        PageTest::TearDown();
        page = nullptr;
        recorder = nullptr;
        control = nullptr;
        text = nullptr;
    }
    // Makes the page of the entry and opens it on the recorded control.
    user::HWND OpenPage(const com::ClassEntry& entry) {
        auto made = entry.create(PagesModule());
        EXPECT_TRUE(made);
        if (!made)
            return 0;
        page = made->As<com::IPropertyPage2>();
        EXPECT_TRUE(page);
        return page ? Open(*page, recorder->Unknown()) : 0;
    }
    void Set(com::DispId dispid, com::Variant value) {
        ASSERT_TRUE(com::PutProperty(*control, dispid, value));
    }
    com::Variant Get(com::DispId dispid) { return com::GetProperty(*control, dispid).Value(); }
    int32_t GetI4(com::DispId dispid) { return Get(dispid).ToI4().Value(); }

    com::ComPtr<CKavroText> text;
    com::ComPtr<com::IDispatch> control;
    com::ComPtr<pagetest::RecordingDispatch> recorder;
    com::ComPtr<com::IPropertyPage2> page;
};

} // namespace text_pages_test
