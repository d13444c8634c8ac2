// The registration command run on both built control libraries of a disc folder, into a store of
// the test's own (KAVRO_REGISTRY): every class's and page's keys and values, the type libraries,
// CurVer, creation by ProgID through the store, unregistration, a stale subkey, and the failures
// that must leave the store byte for byte as it was.
#include "platform/com/class_ids.h"
#include "platform/com/dispatch.h"
#include "platform/com/object_creator.h"
#include "platform/com/registry_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// The status stays -1 unless the shell that runs the command exits normally, so it matches neither
// 0 nor 1, the codes the tests compare with.
struct CommandResult {
    int status = -1;
    std::string errors;
};

// Decides how far a row is checked. A Page must have the shared keys and lack the control keys,
// while a Control must have both and is also created by ProgID.
enum class Kind { Control, Page };

// A class the two libraries register, as the store must show it.
struct ClassRow {
    const char* name;
    com::Clsid clsid;
    const char* library; // file name in the disc folder
    Kind kind;
    const char* description;
    // The number after the module path in ToolboxBitmap32. Page rows leave this and the fields
    // below at their defaults, which the tests do not read for a page.
    int toolboxBitmap = 0;
    // Compared as text with the value of MiscStatus\1, not with that of MiscStatus itself.
    const char* miscStatus = "";
    bool insertable = false; // the Insertable value and the verb
    const char* typeLibrary = "";
};

// SetUp copies the built libraries under these names, and the expected module paths are built from
// the same constants, so the two cannot drift apart.
constexpr const char* kGraphics = "libKavro200.so";
constexpr const char* kText = "libKavroTxt.so";
constexpr const char* kGraphicsLibrary = "{B21437A1-E243-11D0-A85B-00C0D1572A91}";
constexpr const char* kTextLibrary = "{CD57F520-D298-11D0-A343-00C0D1572C5C}";

// The tests loop over this table, so a class is checked only if it has a row here. KavroLib is the
// one control that is not insertable.
const ClassRow kClasses[] = {
    {"KavroBackdrop", com::kClsidKavroBackdrop, kGraphics, Kind::Control, "KavroBackdrop Control V2.0", 1,
     "197009", true, kGraphicsLibrary},
    {"KavroImage", com::kClsidKavroImage, kGraphics, Kind::Control, "KavroImage Control V2.0", 3, "131473",
     true, kGraphicsLibrary},
    {"KavroButton", com::kClsidKavroButton, kGraphics, Kind::Control, "KavroButton Control V2.0", 2, "131473",
     true, kGraphicsLibrary},
    {"KavroLabel", com::kClsidKavroLabel, kGraphics, Kind::Control, "KavroLabel Control V2.0", 4, "131473",
     true, kGraphicsLibrary},
    {"KavroScroll", com::kClsidKavroScroll, kGraphics, Kind::Control, "KavroScroll Control V2.0", 5, "131473",
     true, kGraphicsLibrary},
    {"KavroLib", com::kClsidKavroLib, kGraphics, Kind::Control, "KavroLib Control V2.0", 6, "132497", false,
     kGraphicsLibrary},
    {"KavroScrollProps", com::kClsidKavroScrollProps, kGraphics, Kind::Page, "KavroScrollProps Class"},
    {"KavroBackdropProps", com::kClsidKavroBackdropProps, kGraphics, Kind::Page, "KavroBackdropProps Class"},
    {"KavroLabelProps", com::kClsidKavroLabelProps, kGraphics, Kind::Page, "KavroLabelProps Class"},
    {"KavroButtonProps", com::kClsidKavroButtonProps, kGraphics, Kind::Page, "KavroButtonProps Class"},
    {"KavroImageProps", com::kClsidKavroImageProps, kGraphics, Kind::Page, "KavroImageProps Class"},
    {"KavroText", com::kClsidKavroText, kText, Kind::Control, "KavroText Control V2.0", 201, "131473", true,
     kTextLibrary},
    {"KavroTextPropPage", com::kClsidKavroTextPropPage, kText, Kind::Page, "KavroTextPropPage Class"},
    {"KavroColorsPropPage", com::kClsidKavroColorsPropPage, kText, Kind::Page, "KavroColorsPropPage Class"},
};

// Binary mode keeps the bytes as they are on disk, which the before and after comparisons rely on.
// A file that cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Gives each test a temporary folder with its own copy of both libraries and its own store path.
// The command runs as a separate process, so the test and the command share state only through
// files in that folder.
class RegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "regsvr_XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself, so the folder can be taken from
        // pattern only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        disc = folder / "disc";
        fs::create_directories(disc);
        // Working on copies puts the registered module paths inside the test's folder and lets a
        // test add files to disc without touching the build output.
        fs::copy_file(KAVRO200_LIBRARY_PATH, disc / kGraphics);
        fs::copy_file(KAVROTXT_LIBRARY_PATH, disc / kText);
        // This only names the store. SetUp creates no file there, so a test starts with nothing
        // registered.
        storePath = folder / "registry";
        ::setenv("KAVRO_REGISTRY", storePath.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("KAVRO_REGISTRY");
        // The overload with an error code reports a failed removal there instead of throwing out
        // of TearDown.
        std::error_code error;
        fs::remove_all(folder, error);
    }

    // Runs the command with these arguments; its standard error is kept.
    CommandResult Run(const std::string& arguments) {
        // The file lies beside disc, not in it, and each run overwrites it, so the text kept is
        // that of the last run alone.
        fs::path errors = folder / "errors.txt";
        // The arguments go into the shell line unquoted so that one string can carry several of
        // them. Callers must therefore quote each path themselves, as Folder() does.
        std::string command = "KAVRO_REGISTRY='" + storePath.string() + "' '" + REGSVR_TOOL + "' " +
                              arguments + " >/dev/null 2>'" + errors.string() + "'";
        int raw = std::system(command.c_str());
        CommandResult result;
        // system() returns a wait status, not an exit code: on Linux an exit with 1 arrives as
        // 256, and WEXITSTATUS turns it back into 1.
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.errors = ReadBytes(errors);
        return result;
    }
    std::string Folder() const { return "--folder '" + disc.string() + "'"; }
    // Makes a new store object for each call, so none is held across a run of the command that
    // changes the file.
    com::RegistryStore Store() const { return com::RegistryStore(storePath); }
    // An empty name asks for the key's default value. An absent value comes back as nullopt, so
    // comparing it with a string fails the expectation.
    std::optional<std::string> Value(const std::string& key, const std::string& name = {}) const {
        return Store().QueryValue(key, name).Value();
    }
    // For keys where presence alone counts, such as Programmable, whatever value they may hold.
    bool Exists(const std::string& key) const { return Store().KeyExists(key).Value(); }

    fs::path folder;
    fs::path disc;
    fs::path storePath;
};

TEST_F(RegistrationTest, BothLibrariesWriteEveryClassPageAndTypeLibrary) {
    ASSERT_EQ(Run(Folder()).status, 0);
    for (const ClassRow& row : kClasses) {
        SCOPED_TRACE(row.name);
        // For KavroScroll this gives KavroScroll.KavroScroll.1, and the name without a version is
        // KavroScroll.KavroScroll. CurVer leads from the second to the first.
        std::string progId = std::string(row.name) + "." + row.name + ".1";
        std::string independent = std::string(row.name) + "." + row.name;
        std::string clsid = row.clsid.ToString();
        std::string module = (disc / row.library).string();
        std::string key = "CLSID\\" + clsid;
        EXPECT_EQ(Value(progId), row.description);
        EXPECT_EQ(Value(progId + "\\CLSID"), clsid);
        EXPECT_EQ(Value(independent), row.description);
        EXPECT_EQ(Value(independent + "\\CurVer"), progId);
        EXPECT_EQ(Value(key), row.description);
        EXPECT_TRUE(Exists(key + "\\Programmable"));
        EXPECT_EQ(Value(key + "\\InprocServer32"), module);
        EXPECT_EQ(Value(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
        // A page must have none of these keys. The row ends here because the checks below would
        // compare against fields that page rows leave unset.
        if (row.kind == Kind::Page) {
            for (const char* absent :
                 {"ProgID", "VersionIndependentProgID", "ToolboxBitmap32", "MiscStatus", "Control", "verb"})
                EXPECT_FALSE(Exists(key + "\\" + absent)) << absent;
            continue;
        }
        EXPECT_EQ(Value(key + "\\ProgID"), progId);
        EXPECT_EQ(Value(key + "\\VersionIndependentProgID"), independent);
        EXPECT_TRUE(Exists(key + "\\Control"));
        // The Insertable subkey is expected for every control, KavroLib included. The named value
        // Insertable, checked further down, depends on the row.
        EXPECT_TRUE(Exists(key + "\\Insertable"));
        // For KavroScroll the text is the path of libKavro200.so in disc, then a comma, a space
        // and 5.
        EXPECT_EQ(Value(key + "\\ToolboxBitmap32"), module + ", " + std::to_string(row.toolboxBitmap));
        // The key itself holds 0 for every control and the real flags sit one level down:
        // KavroImage has 131473 under MiscStatus\1.
        EXPECT_EQ(Value(key + "\\MiscStatus"), "0");
        EXPECT_EQ(Value(key + "\\MiscStatus\\1"), row.miscStatus);
        EXPECT_EQ(Value(key + "\\TypeLib"), row.typeLibrary);
        EXPECT_EQ(Value(key + "\\Version"), "1.0");
        EXPECT_EQ(Value(key, "Insertable"),
                  row.insertable ? std::optional<std::string>(row.description) : std::nullopt);
        EXPECT_EQ(Value(key + "\\verb\\1"),
                  row.insertable ? std::optional<std::string>("&Properties,0,2") : std::nullopt);
    }
    // Classes of one library share its type library, so each is checked once, after the loop.
    EXPECT_EQ(Value(std::string("TypeLib\\") + kGraphicsLibrary + "\\1.0"), "Kavro Tessaform Controls V2.0");
    EXPECT_EQ(Value(std::string("TypeLib\\") + kGraphicsLibrary + "\\1.0\\Module"),
              (disc / kGraphics).string());
    EXPECT_EQ(Value(std::string("TypeLib\\") + kTextLibrary + "\\1.0"),
              "KavroText Control V2.0 Type Library");
    EXPECT_EQ(Value(std::string("TypeLib\\") + kTextLibrary + "\\1.0\\Module"), (disc / kText).string());
}

TEST_F(RegistrationTest, EachControlIsMadeByItsProgIdThroughTheStoreAndUnregisteringLeavesOnlyOthersKeys) {
    // This key belongs to no library. It is written before the snapshot, so the final comparison
    // fails if unregistering removes too much as well as too little.
    ASSERT_TRUE(Store().SetValue("Elsewhere\\Kept", "", "untouched"));
    std::string before = Store().Read().Value().ToText();
    ASSERT_EQ(Run(Folder()).status, 0);
    {
        // Nothing lies beside this creator: every class comes through the store.
        com::ObjectCreator creator(Store(), folder / "nothing-beside");
        EXPECT_EQ(creator.ClassIdFromName("KavroScroll.KavroScroll").Value(), com::kClsidKavroScroll);
        for (const ClassRow& row : kClasses) {
            if (row.kind != Kind::Control)
                continue;
            SCOPED_TRACE(row.name);
            // The name without a version is used, so creation depends on the ProgID keys in the
            // store as well as on the CLSID keys.
            auto made = creator.CreateInstance(std::string(row.name) + "." + row.name, com::IDispatch::kIid);
            ASSERT_TRUE(made) << std::hex << made.Error();
            // Detach gives up the reference and Adopt takes it over without adding one. The object
            // is thus released once, at the end of each pass, before FreeUnusedLibraries is
            // called.
            auto object = com::ComPtr<com::IUnknown>::Adopt(static_cast<com::IUnknown*>(made->Detach()));
            EXPECT_TRUE(object.As<com::IProvideClassInfo>());
        }
        (void)creator.FreeUnusedLibraries();
    }
    ASSERT_EQ(Run("/u " + Folder()).status, 0);
    EXPECT_EQ(Store().Read().Value().ToText(), before);
    // Unregistering again finds nothing to remove and still succeeds.
    EXPECT_EQ(Run("/u " + Folder()).status, 0);
}

TEST_F(RegistrationTest, RegisteringAgainRewritesEachClassKeyWithoutAStaleSubkey) {
    ASSERT_EQ(Run(Folder()).status, 0);
    std::string registered = Store().Read().Value().ToText();
    // One class from each library, a control and a page, so the rewrite is tested for both.
    for (const com::Clsid& clsid : {com::kClsidKavroScroll, com::kClsidKavroColorsPropPage}) {
        ASSERT_TRUE(Store().SetValue("CLSID\\" + clsid.ToString() + "\\Stale", "", "left by an old version"));
    }
    ASSERT_EQ(Run(Folder()).status, 0);
    // Equal text shows that the Stale subkeys are gone and nothing else changed. Merely setting
    // the values again would have left them in place.
    EXPECT_EQ(Store().Read().Value().ToText(), registered);
}

TEST_F(RegistrationTest, AFailureNamesTheLibraryAndItsCauseAndLeavesTheStoreByteForByte) {
    // With only the graphics library registered, both actions have something to change:
    // registering would add the text library's keys, and unregistering would remove the graphics
    // ones.
    ASSERT_EQ(Run("'" + (disc / kGraphics).string() + "'").status, 0);
    {
        // The inner scope closes the stream, so the text is on disk before the command tries to
        // load the file.
        std::ofstream notAServer(disc / "libNotAServer.so");
        notAServer << "just text\n";
    }
    struct Row {
        const char* name;
        std::string arguments;
        std::string told;
        // A row with this set must come last, because it overwrites the store and nothing restores
        // it for a later row.
        bool brokenStore = false;
    } const rows[] = {
        {"missing library", Folder() + " '" + (folder / "libGone.so").string() + "'",
         "libGone.so: no such file"},
        {"file that is no server", Folder() + " '" + (disc / "libNotAServer.so").string() + "'",
         "cannot load " + (disc / "libNotAServer.so").string()},
        {"library without the entry points",
         Folder() + " '" + (disc / kText).string() + "' '" +
             fs::path(KAVRO200_LIBRARY_PATH).parent_path().string() + "/libkavrort.so'",
         "libkavrort.so is not a server: it does not export DllCanUnloadNow"},
        {"unreadable store", Folder(), "cannot be read: it is not a registry store", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.brokenStore) {
            std::ofstream broken(storePath, std::ios::trunc);
            broken << "not a store\n";
        }
        // Taken after the store has been broken, so in that row the command must leave even the
        // unreadable bytes as they are.
        std::string before = ReadBytes(storePath);
        // The empty string registers and "/u " unregisters. The trailing space matters because the
        // arguments are appended directly.
        for (const char* action : {"", "/u "}) {
            CommandResult result = Run(action + row.arguments);
            EXPECT_NE(result.status, 0) << action;
            EXPECT_NE(result.errors.find(row.told), std::string::npos) << action << result.errors;
            EXPECT_EQ(ReadBytes(storePath), before) << action;
        }
    }
}

TEST_F(RegistrationTest, WhenALaterLibraryRefusesTheRunIsUndoneAndTheStoreIsAsBefore) {
    ASSERT_TRUE(Store().SetValue("Elsewhere\\Kept", "", "untouched"));
    std::string before = ReadBytes(storePath);
    // Passed after the folder, so both disc libraries have been handled by the time this one
    // refuses, and there is work to undo.
    std::string refusing = std::string("'") + REFUSING_SERVER_PATH + "'";
    CommandResult registered = Run(Folder() + " " + refusing);
    EXPECT_EQ(registered.status, 1);
    EXPECT_NE(registered.errors.find(std::string("DllRegisterServer failed in ") + REFUSING_SERVER_PATH),
              std::string::npos)
        << registered.errors;
    for (const char* library : {kGraphics, kText})
        EXPECT_NE(registered.errors.find("DllRegisterServer undone in " + (disc / library).string()),
                  std::string::npos)
            << registered.errors;
    EXPECT_EQ(ReadBytes(storePath), before);

    // Now the other direction: undoing an unregistration must put back the keys of libraries
    // already unregistered, so the snapshot is taken with both registered.
    ASSERT_EQ(Run(Folder()).status, 0);
    std::string both = ReadBytes(storePath);
    CommandResult unregistered = Run("/u " + Folder() + " " + refusing);
    EXPECT_EQ(unregistered.status, 1);
    EXPECT_NE(unregistered.errors.find("DllUnregisterServer undone in " + (disc / kGraphics).string()),
              std::string::npos)
        << unregistered.errors;
    EXPECT_EQ(ReadBytes(storePath), both);
}

} // namespace
