// libKavroTxt.so as it ships: exactly the four exports, registration of the text control and its
// type library into a store and back out, creation by every name the program uses, registered or
// beside the executable with libKavro200.so, and KAVROTEXTLib as the type information tool prints it.

#include "library_fixture.h"

#include <fstream>
#include <set>
#include <sstream>

namespace kavrotxt_test {
namespace {

// Checks the built library from outside, by its symbol table, by what it writes to a registry
// store and by the controls it creates. The fixture tests make controls first through registered
// keys alone and then from a folder with an empty way round the registry, so each route is proved
// without help from the other. The remaining tests run command-line tools and search their output.
constexpr const char* kTextClsid = "{CD57F530-D298-11D0-A343-00C0D1572C5C}";

std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(KavroTxtLibrary, ExportsExactlyTheFourEntryPoints) {
    // nm prints address, type letter and name for each symbol; awk keeps the names whose letter
    // marks a global code, data or weak symbol.
    std::string symbols = RunCommand(std::string("nm -D --defined-only ") + KAVROTXT_LIBRARY_PATH +
                                     " | awk '$2 ~ /[TDBRVW]/ {print $3}'");
    std::set<std::string> names;
    std::istringstream lines(symbols);
    for (std::string name; std::getline(lines, name);)
        if (!name.empty())
            names.insert(name);
    // The sets are compared whole, so one export too many fails just as a missing one does.
    EXPECT_EQ(names, (std::set<std::string>{"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                            "DllUnregisterServer"}));
}

TEST_F(LibraryTest, RegisteredTheControlIsMadeByEachOfItsNamesAndUnregisteringLeavesNoKey) {
    Register();
    com::RegistryStore store(storePath);
    const std::string classKey = std::string("CLSID\\") + kTextClsid;
    EXPECT_EQ(store.QueryValue(classKey).Value(), "KavroText Control V2.0");
    EXPECT_EQ(store.QueryValue(classKey + "\\ProgID").Value(), "KavroText.KavroText.1");
    EXPECT_EQ(store.QueryValue(classKey + "\\MiscStatus\\1").Value(), "131473");
    EXPECT_EQ(store.QueryValue(classKey + "\\InprocServer32", "ThreadingModel").Value(), "Apartment");
    EXPECT_TRUE(store.KeyExists(classKey + "\\Insertable").Value());
    EXPECT_TRUE(store.KeyExists(classKey + "\\Control").Value());
    EXPECT_EQ(store.QueryValue("KavroText.KavroText\\CurVer").Value(), "KavroText.KavroText.1");

    // The fallback folder does not exist, so each name can be resolved only through the keys just
    // registered.
    creator = std::make_unique<com::ObjectCreator>(com::RegistryStore(storePath), folder / "nothing-here");
    int index = 0;
    for (const char* name : {"KavroText.KavroText.1", "KavroText.KavroText", "KAVROTEXTLibCtl.KavroText"}) {
        SCOPED_TRACE(name);
        com::ComPtr<com::IDispatch> control =
            AddByName(name, "text" + std::to_string(index++), com::Rect{10, 10, 110, 60});
        ASSERT_TRUE(control);
        EXPECT_EQ(com::GetProperty(*control, "ReadyState").Value().AsI4(), 2);
    }
    // The container and its controls go before the creator, and both go before unregistering, so
    // no control is alive when its keys are removed.
    host.reset();
    creator.reset();
    EXPECT_EQ(unregisterServer(), base::S_OK);
    // Searching the raw file also finds leftovers under keys that the test does not name.
    EXPECT_EQ(FileText(storePath).find("CD57F530"), std::string::npos);
    EXPECT_EQ(FileText(storePath).find("KavroText"), std::string::npos);
}

TEST_F(LibraryTest, BesideTheExecutableBothLibrariesServeWithoutRegistration) {
    creator = std::make_unique<com::ObjectCreator>(com::RegistryStore(storePath), beside);
    ASSERT_TRUE(AddByName("KAVRO200LibCtl.KavroBackdrop", "backdrop", com::Rect{0, 0, 300, 200}));
    ASSERT_TRUE(AddByName("KAVROTEXTLibCtl.KavroText", "text", com::Rect{10, 10, 110, 60}));
    ASSERT_TRUE(AddByName("KavroText.KavroText.1", "other", com::Rect{120, 10, 220, 60}));
    // Three controls come from two libraries: the second text control reuses the library already
    // loaded, though it is asked for by another name.
    EXPECT_EQ(creator->LoadedLibraryCount(), 2u);
}

TEST(KavroTxtLibrary, TheTypeInformationToolPrintsTheLibrary) {
    // Error output is merged in, so a tool that fails shows its message in the failure text.
    std::string printed =
        RunCommand(std::string(KAVRO_TYPEINFO_TOOL) + " " + KAVROTXT_LIBRARY_PATH + " 2>&1");
    for (const char* expected : {"KAVROTEXTLib", "KavroText", "IKavroText", "_KavroText", "LoadBundleHandle",
                                 "LinkClick", "CD57F520-D298-11D0-A343-00C0D1572C5C"}) {
        SCOPED_TRACE(expected);
        EXPECT_NE(printed.find(expected), std::string::npos) << printed.substr(0, 400);
    }
}

} // namespace
} // namespace kavrotxt_test
