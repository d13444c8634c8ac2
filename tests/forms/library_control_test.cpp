// The program's library-control wrapper over a KavroLib hosted on a form: each member a step of
// the error convention, the handle of a picture handed into an image control, palettes as
// palettes, and a wrapper whose form is gone failing every step instead of reaching for it.

#include "app/library_control.h"
#include "app/program_state.h"
#include "platform/gdi/objects.h"
#include "tests/forms/forms_fixture.h"
#include "tests/support/codec/picture_writers.h"
#include "tests/support/codec/test_image.h"
#include "tests/support/db/recording_message_box.h"
#include "tools/library/library_writer.h"

namespace forms_test {
namespace {

// The names are the keys for the lookups below: SetUp binds the wrapper to kliLibrary, and the
// first test hands its picture to kimPicture. Renaming a row breaks those lookups.
constexpr forms::ControlDeclaration kLibraryAndImage[] = {
    {kBackdrop, "kbaBackdrop", kNotInArray, forms::DesignPixels(0, 0, 100, 80), ""},
    {kImage, "kimPicture", kNotInArray, forms::DesignPixels(10, 10, 20, 20), ""},
    {kLibrary, "kliLibrary", kNotInArray, forms::DesignPixels(0, 0, 36, 36), ""},
};
// 1500 by 1200 twips is 100 by 80 pixels at 15 twips per pixel, just the area the backdrop covers.
constexpr forms::FormDesign kStartupForm{"Start", 1500, 1200, false, 0x8000000F, kLibraryAndImage};

// Gives 1024 bytes, four for each of 256 entries. The first byte rises while the third falls, so
// entry 10 is 10, 0, 245, 0 and no two entries are alike.
std::vector<uint8_t> Palette() {
    std::vector<uint8_t> entries;
    for (int index = 0; index < 256; ++index)
        entries.insert(entries.end(), {uint8_t(index), 0, uint8_t(255 - index), 0});
    return entries;
}

class LibraryControlTest : public FormsTest {
protected:
    // The order matters: the library file is on disk before a step can name it, and the form is
    // shown before its control is looked up. A failed ASSERT here leaves SetUp at once, and the
    // test body is then skipped.
    void SetUp() override {
        FormsTest::SetUp();
        // The test's own name is part of the folder name, so tests run at the same time do not
        // delete each other's files in TearDown.
        folder = std::filesystem::temp_directory_path() /
                 ("forms_library_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        // The numbers expected below come from here: two groups, three objects in MCOM, a picture
        // 9 pixels wide, and a text of five bytes.
        tools::WrittenLibrary written = tools::BuildLibrary({
            {"MCOM",
             {{"BACK", "PNG", codec::fixtures::WritePng(codec::fixtures::Gradient24(9, 5))},
              {"PAL1", "PAL", Palette()},
              {"TEXT", "TXT", {'h', 'e', 'l', 'l', 'o'}}}},
            {"LCOM", {{"ONE", "TXT", {'1'}}}},
        });
        ASSERT_TRUE(written.Ok()) << written.error;
        libraryPath = (folder / "TavLib.Lib").string();
        ASSERT_TRUE(tools::WriteFileBytes(libraryPath, written.bytes));
        state.settings.LessonDebug = true;
        ASSERT_TRUE(AddForm("frmStartup", kStartupForm).Show());
        // Binding does not keep the form alive: once the form unloads, Bound() turns false, which
        // the last test relies on.
        library.Bind(Loaded("frmStartup").Item("kliLibrary").Ref());
    }
    void TearDown() override {
        FormsTest::TearDown();
        // With an error_code, a folder that cannot be deleted is left behind quietly instead of
        // throwing out of TearDown.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    std::filesystem::path folder;
    std::string libraryPath;
    // Must stay above state, which is built from it: members are constructed in the order they are
    // declared.
    dbfixture::RecordingMessageBox messages;
    app::ProgramState state{messages};
    app::LibraryControl library;
};

TEST_F(LibraryControlTest, StepsOpenTheLibraryAndHandAPictureToAnImage) {
    // One procedure carries the whole run of steps, so the check of the flag at the end covers
    // them together.
    app::Procedure procedure(state);
    library.SetLibraryFile(procedure, libraryPath);
    library.SetPreload(procedure, true);
    EXPECT_TRUE(library.Preload(procedure));
    EXPECT_EQ(library.LibraryFile(procedure), libraryPath);
    EXPECT_EQ(library.NumGroups(procedure), 2);
    library.SetGroupName(procedure, "MCOM");
    EXPECT_EQ(library.GroupName(procedure), "MCOM");
    EXPECT_EQ(library.NumObjects(procedure), 3);
    library.SetObjectName(procedure, "BACK");
    EXPECT_EQ(library.ObjectName(procedure), "BACK");
    // The type was written as three letters and comes back padded with a space to four.
    EXPECT_EQ(library.ObjectType(procedure), "PNG ");
    EXPECT_GT(library.ObjectSize(procedure), 40);

    app::LibraryObject picture = library.ObjectHandle(procedure);
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture.IsPalette());
    EXPECT_FALSE(library.ObjectHandle(procedure)) << "an object is handed over once";
    forms::Control& image = Loaded("frmStartup").Item("kimPicture");
    // Release gives up ownership. Passing Handle() instead would leave the destructor of picture
    // to free the block that the image control has been given.
    com::Variant handle = com::Variant::FromI4(static_cast<int32_t>(picture.Release()));
    ASSERT_TRUE(image.Call("LoadFrameHandle", std::span<com::Variant>(&handle, 1)));
    EXPECT_EQ(image.Get("FrameWidth")->AsI4(), 9);
    // The flag is still clear although the second ObjectHandle came back empty: asking again for
    // an object already handed over is no error.
    EXPECT_FALSE(state.ErrorHappened);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LibraryControlTest, AFailingStepSetsTheFlagAndTheProcedureGoesOn) {
    struct Case {
        const char* name;
        // The step takes the procedure as an argument because the loop makes a new one for each
        // row.
        std::function<void(app::Procedure&)> step;
    };
    const Case cases[] = {
        {"missing file",
         [&](app::Procedure& p) { library.SetLibraryFile(p, (folder / "None.Lib").string()); }},
        {"unknown group", [&](app::Procedure& p) { library.SetGroupName(p, "NONE"); }},
        {"unknown object", [&](app::Procedure& p) { library.SetObjectName(p, "NONE"); }},
        {"index out of range", [&](app::Procedure& p) { (void)library.Objects(p, 9); }},
    };
    {
        // The procedure that opens the library ends with this block, before the failing steps
        // begin under procedures of their own.
        app::Procedure open(state);
        library.SetLibraryFile(open, libraryPath);
        library.SetGroupName(open, "MCOM");
        ASSERT_FALSE(state.ErrorHappened);
    }
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Cleared so that the comparison below sees just this row's message; exactly one is
        // expected.
        messages.shown.clear();
        app::Procedure procedure(state);
        row.step(procedure);
        EXPECT_TRUE(state.ErrorHappened);
        EXPECT_EQ(messages.shown, (std::vector<std::string>{"ErrorHappened"}));
        // The procedure's next step still runs.
        library.SetObjectName(procedure, "TEXT");
        // Five is the length of "hello". Reading it shows that the failed step left the open
        // library and the MCOM group selected, even when the step named a missing file or an
        // unknown group.
        EXPECT_EQ(library.ObjectSize(procedure), 5);
    }
}

TEST_F(LibraryControlTest, APaletteComesAsAPaletteAndWhatIsNotHandedOnIsFreed) {
    app::Procedure procedure(state);
    library.SetLibraryFile(procedure, libraryPath);
    library.SetGroupName(procedure, "MCOM");
    library.SetObjectName(procedure, "PAL1");
    // Declared outside the block so that the handle's value outlives the object and can be looked
    // at after the destructor has run.
    uint32_t palette = 0;
    {
        app::LibraryObject object = library.ObjectHandle(procedure);
        ASSERT_TRUE(object.IsPalette());
        // Handle() lends the handle without giving up ownership, so the object still deletes the
        // palette at the end of the block.
        palette = object.Handle();
        EXPECT_EQ(gdi::GetObjectType(gdi::HPALETTE(palette)), gdi::OBJ_PAL);
    }
    EXPECT_NE(gdi::GetObjectType(gdi::HPALETTE(palette)), gdi::OBJ_PAL) << "deleted with the object";

    // Counted before TEXT is selected, so a block left behind by the selection would show as well
    // as one left by the handle.
    size_t blocks = base::GlobalBlockCount();
    library.SetObjectName(procedure, "TEXT");
    { app::LibraryObject text = library.ObjectHandle(procedure); }
    EXPECT_EQ(base::GlobalBlockCount(), blocks);
    EXPECT_FALSE(state.ErrorHappened);
}

TEST_F(LibraryControlTest, AWrapperWhoseFormHasGoneFailsEveryStep) {
    // The wrapper stays bound to a control of this form while the form goes away beneath it.
    App().Forms("frmStartup").Unload();
    EXPECT_FALSE(library.Bound());
    app::Procedure procedure(state);
    library.SetGroupName(procedure, "MCOM");
    EXPECT_TRUE(state.ErrorHappened);
    EXPECT_FALSE(library.ObjectHandle(procedure));
    // A wrapper that was never bound behaves like one whose form has gone: the flag is set and the
    // size comes back as 0.
    app::LibraryControl unbound;
    app::Procedure again(state);
    EXPECT_EQ(unbound.ObjectSize(again), 0);
    EXPECT_TRUE(state.ErrorHappened);
}

} // namespace
} // namespace forms_test
