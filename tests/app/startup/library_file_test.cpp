// The library file the three library controls are pointed at: the application folder's when it
// has one, else the media root's; a file missing from both stops nothing.

#include "app/library_control.h"
#include "app/procedure.h"
#include "platform/base/path_resolver.h"
#include "tests/app/startup/startup_fixture.h"

namespace startup_test {
namespace {

class LibraryFileTest : public StartupTest {
protected:
    // The application folder "app" without media, and the tutorial's disc in drive E.
    void SetUp() override {
        StartupTest::SetUp();
        WriteDatabase("app", "row TextFieldName=\"LESSONDEBUG\" TextFieldValue=\"yes\"\n");
        MakeFolder("disc");
        environment.drives = {{'E', "TAVELIN"}};
    }

    std::vector<std::string> LibraryFiles() {
        std::vector<std::string> files;
        forms::Form* startup = App().Forms("frmStartup").Loaded();
        if (!startup)
            return files;
        for (const char* name : {"kliLibrary", "kliLibraryMCom", "kliLibraryLCom"}) {
            base::Result<com::Variant> file = startup->Item(name).Get("LibraryFile");
            files.push_back(file ? file->AsString() : "?");
        }
        return files;
    }

    base::ScopedDriveMountPoint disc{'E', scratch.File("disc")};
};

TEST_F(LibraryFileTest, TheApplicationFolderComesFirst) {
    WriteLibrary("app/TavLib.Lib");
    WriteLibrary("disc/TavLib.Lib");
    RunStartup();
    const std::string file = Folder("app") + "TavLib.Lib";
    EXPECT_EQ(LibraryFiles(), (std::vector<std::string>{file, file, file}));
}

TEST_F(LibraryFileTest, AFileOnlyOnTheDiscIsReadFromTheMediaRootByAllThree) {
    WriteLibrary("disc/TavLib.Lib");
    RunStartup();
    ASSERT_EQ(state->MediaRoot, "E:\\");
    EXPECT_EQ(LibraryFiles(),
              (std::vector<std::string>{"E:\\TavLib.Lib", "E:\\TavLib.Lib", "E:\\TavLib.Lib"}));
    app::Procedure procedure(*state);
    for (app::LibraryControl* library : {state->LibGeneral, state->LibMCom, state->LibLCom}) {
        ASSERT_NE(library, nullptr);
        EXPECT_EQ(library->NumGroups(procedure), 1) << "the disc's file is open";
    }
    EXPECT_FALSE(state->ErrorHappened);
    EXPECT_TRUE(MessagesShown().empty());
}

TEST_F(LibraryFileTest, AFileMissingFromBothFoldersIsNotToldAtStartup) {
    RunStartup();
    EXPECT_TRUE(state->settings.LessonDebug);
    EXPECT_TRUE(MessagesShown().empty()) << "the library controls report it when screens ask for objects";
    EXPECT_TRUE(AttractShown());
    EXPECT_EQ(ExitStatus(), std::nullopt);
    // Asked for an object, the control reports it.
    app::Procedure procedure(*state);
    state->LibGeneral->SetGroupName(procedure, "MCOM");
    state->LibGeneral->SetObjectName(procedure, "NOTE");
    EXPECT_FALSE(state->LibGeneral->ObjectHandle(procedure));
    EXPECT_TRUE(state->ErrorHappened);
    EXPECT_FALSE(MessagesShown().empty());
}

} // namespace
} // namespace startup_test
