// Building a disc folder and its library: what it holds and that the program's own readers open it, two
// builds alike byte for byte, and a refused build leaving the old disc as it was. The media cache is filled
// with stand-ins, so no media is made here (media_test.cpp makes real files).

#include "content_copy.h"

#include "tools/disc/build/disc_build.h"
#include "tools/disc/build/disc_folder.h"
#include "tools/disc/content/content_folder.h"
#include "tools/disc/content/library_plan.h"
#include "tools/disc/library/disc_library.h"
#include "tools/disc/texts/text_bundle.h"

#include "imaging/frames/packed_dib.h"
#include "imaging/library/object_library.h"
#include "platform/base/global_memory.h"
#include "platform/db/database.h"
#include "platform/db/password_setting.h"
#include "platform/db/recordset.h"
#include "platform/gdi/palette.h"
#include "support/db/fixture_database.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The bytes of a memory object of a library file, as the library reader hands them out; empty
// when it cannot.
std::string ObjectBytes(const std::string& libraryFile, const char* group, const char* name) {
    // Each call needs the one before it: the file must be open before a group is chosen, and the
    // group chosen before an object is fetched. The || stops at the first failure, so a later step
    // never runs on a library that is not ready.
    imaging::ObjectLibrary library;
    if (!library.OpenLibrary(libraryFile).Ok() || !library.SetGroup(group, imaging::Preload::No).Ok() ||
        !library.GetObject(name).Ok())
        return std::string();
    // GetObject only leaves the object pending in the library; taking it hands the memory block to
    // this function.
    imaging::LibraryObject object = library.TakePendingObject();
    base::GlobalLockGuard locked(object.block.Get());
    // The length is passed because the bytes may hold zeros, where a plain C string would end. The
    // copy is made while the block is locked, and the guard, declared after the object, unlocks
    // before the object goes.
    return std::string(reinterpret_cast<const char*>(locked.Bytes()), locked.Size());
}

// Every test gets its own scratch folder with three places in it: content, cache and disc. SetUp
// fills the first two and only names the third, so a test that has not built yet finds no disc
// folder. Tests change the options or the content copy and then call Build, which reads the
// options as they stand at that moment.
class DiscBuild : public ::testing::Test {
protected:
    void SetUp() override {
        disc_test::CopyContent(m_scratch.File("content"));
        // Must follow the copy, because the cache keys are worked out from the recipes in that
        // content.
        disc_test::SeedMediaCache(m_scratch.File("content"), m_scratch.File("cache"));
        options.contentFolder = m_scratch.File("content");
        options.outFolder = m_scratch.File("disc");
        options.mediaCacheFolder = m_scratch.File("cache");
        // Keeps most tests independent of whether the hypertext engine is built in; a test that
        // wants texts sets this itself.
        options.texts = disc::Texts::LeftOut;
    }

    std::string Content(const std::string& name) const { return m_scratch.File("content/" + name); }
    std::string Disc(const std::string& name) const { return m_scratch.File("disc/" + name); }
    std::string Scratch(const std::string& name) const { return m_scratch.File(name); }

    base::Result<void> Build(disc::DiscReport& report) { return disc::BuildDisc(options, report); }

    dbfixture::ScratchFolder m_scratch;
    disc::DiscOptions options;
};

TEST_F(DiscBuild, TheFolderHoldsWhatTheProgramReads) {
    disc::DiscReport report;
    ASSERT_TRUE(Build(report).Ok()) << disc_test::Joined(report.problems);
    // One file from each part of the disc: database, library, videos, sound, both help folders and
    // the builder's marker.
    for (const char* file : {"TavDB.mdb", "TavLib.Lib", "VIDEOS/TUTOR.OGV", "VIDEOS/TIPS.OGV",
                             "AUDIO/ATTRACT.WAV", "TavHelp.hlp/index.html", "TavHelp.hlp/1000.html",
                             "Snapvane.hlp/index.html", disc::kDiscMarkerFile})
        EXPECT_TRUE(fs::is_regular_file(Disc(file))) << file;
    // The build works in a folder beside the disc, named after the disc and the process number.
    // The build runs in this same process, so getpid gives the name to look for, and after a
    // success it must be gone.
    EXPECT_FALSE(fs::exists(Scratch("disc.building-" + std::to_string(getpid()))));

    // The database opens with the program's password setting, read-only and exclusive, and
    // holds the rows.
    db::Workspace workspace;
    base::Result<std::unique_ptr<db::Database>> database = workspace.OpenDatabase(
        Disc("TavDB.mdb"), db::Access::Exclusive, db::ConnectStringFor(db::DatabasePassword()));
    ASSERT_TRUE(database.Ok()) << std::hex << database.Error();
    base::Result<std::unique_ptr<db::Recordset>> lesson =
        (*database)->OpenRecordset("SELECT * FROM Lessons WHERE LessonID = 99");
    ASSERT_TRUE(lesson.Ok());
    // An empty result set has no current row, so the value below may be read only when there is
    // one.
    ASSERT_FALSE((*lesson)->Eof());
    EXPECT_EQ((*lesson)->Value("FirstLessonSegmentID")->ToI4().Value(), 9901);

    // The library hands out the menu background as a 640 x 480 frame.
    const std::string back = ObjectBytes(Disc("TavLib.Lib"), "MCOM", "BACK");
    // ObjectBytes returns an empty string on any failure, so this also catches a missing object
    // before the header is copied out.
    ASSERT_GE(back.size(), sizeof(imaging::PackedDib));
    imaging::PackedDib dib;
    // Copied into a real structure because the bytes of a string need not be aligned for one.
    std::memcpy(&dib, back.data(), sizeof dib);
    EXPECT_EQ(dib.bmiHeader.biWidth, 640);
    // A positive height means that the rows are stored from the bottom up, as PixelAt in
    // recipe_test.cpp reads them too.
    EXPECT_EQ(dib.bmiHeader.biHeight, 480);
}

// The disc as the sample_disc target builds it: with its texts whenever the engine is built in.
TEST_F(DiscBuild, TwoBuildsGiveByteIdenticalDatabaseAndLibrary) {
    // Includes the texts where possible, so that the bundles take part in the comparison as well.
    if (disc::TextBundlesAvailable())
        options.texts = disc::Texts::Included;
    disc::DiscReport first;
    ASSERT_TRUE(Build(first).Ok()) << disc_test::Joined(first.problems);
    const std::string database = disc_test::ReadFileBytes(Disc("TavDB.mdb"));
    const std::string library = disc_test::ReadFileBytes(Disc("TavLib.Lib"));
    // The second build goes to another folder, so it starts without an old disc and a path that
    // found its way into either file would show as a difference.
    options.outFolder = Scratch("again");
    disc::DiscReport second;
    ASSERT_TRUE(Build(second).Ok()) << disc_test::Joined(second.problems);
    // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
    EXPECT_TRUE(database == disc_test::ReadFileBytes(Scratch("again/TavDB.mdb")));
    EXPECT_TRUE(library == disc_test::ReadFileBytes(Scratch("again/TavLib.Lib")));
    // A plain SQLite file begins with this text. Searching backwards from position 0 can only
    // match at the very start, so the result is 0 for a plain file and npos otherwise.
    EXPECT_NE(database.rfind("SQLite format 3", 0), 0u) << "the database is encrypted";
}

// Builds a good disc first and then tries three broken contents over it. Each refusal must name
// its problem, leave the database and library byte for byte as they were, and leave no work folder
// behind.
TEST_F(DiscBuild, ARefusedBuildLeavesTheOldDisc) {
    // Three different sources of refusal: a row that names no object, a layout rule, and a drawing
    // recipe that cannot be read.
    const disc_test::Breakage breakages[] = {
        {"a row naming a missing object", "db/lesson99.rows", "KavroLibObjectName=\"G01\"",
         "KavroLibObjectName=\"GXX\"", "L99/GXX: missing from its group"},
        {"a bubble over its control", "db/lesson99.rows", "HelpID=995005 TextRTFID=99505 Left=100 Top=250",
         "HelpID=995005 TextRTFID=99505 Left=280 Top=300", "Helps 995005: its bubble 280,300 180x44 covers"},
        {"a bad recipe", "art/lesson_common.pic", "round 0 0 12 26 4 #C8A04A", "round 0 0 12 26 4 #C8A04",
         "art/lesson_common.pic: line 45: round: colour: '#C8A04' is not a colour"},
    };
    disc::DiscReport good;
    ASSERT_TRUE(Build(good).Ok()) << disc_test::Joined(good.problems);
    const std::string database = disc_test::ReadFileBytes(Disc("TavDB.mdb"));
    const std::string library = disc_test::ReadFileBytes(Disc("TavLib.Lib"));
    for (const disc_test::Breakage& breakage : breakages) {
        SCOPED_TRACE(breakage.name);
        const std::string file = Content(breakage.file);
        // Kept so that the file can be put back at the end of the round.
        const std::string before = disc_test::ReadFileBytes(file);
        ASSERT_TRUE(disc_test::ReplaceInFile(file, breakage.from, breakage.to));
        disc::DiscReport refused;
        EXPECT_FALSE(Build(refused).Ok());
        EXPECT_NE(disc_test::Joined(refused.problems).find(breakage.expected), std::string::npos)
            << disc_test::Joined(refused.problems);
        EXPECT_TRUE(database == disc_test::ReadFileBytes(Disc("TavDB.mdb")));
        EXPECT_TRUE(library == disc_test::ReadFileBytes(Disc("TavLib.Lib")));
        // Lists the scratch folder itself, where the disc and any work folder would stand side by
        // side. Looking for the middle part of the name finds a leftover whatever its process
        // number.
        for (const fs::directory_entry& entry : fs::directory_iterator(Scratch("")))
            EXPECT_EQ(entry.path().filename().string().find(".building-"), std::string::npos) << entry.path();
        // Puts the content back before the next round. Otherwise the breakages would pile up and a
        // later refusal could come from an earlier change; the first two even edit the same file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << before;
    }
}

// An existing folder is replaced only when an earlier build made it. Here it holds one file that
// no build wrote, so the build must refuse, keep that file and add nothing beside it.
TEST_F(DiscBuild, ReplacesOnlyAFolderItMade) {
    // Creates the output folder by hand, which no other test of this fixture does before building.
    fs::create_directories(Disc(""));
    std::ofstream(Disc("notes.txt")) << "someone's own file";
    disc::DiscReport report;
    EXPECT_FALSE(Build(report).Ok());
    EXPECT_NE(disc_test::Joined(report.problems).find("is not a disc folder this builder made"),
              std::string::npos);
    EXPECT_EQ(disc_test::ReadFileBytes(Disc("notes.txt")), "someone's own file");
    EXPECT_FALSE(fs::exists(Disc("TavDB.mdb")));
}

// Texts are made by the hypertext engine when it is built in; without it a disc with texts is
// refused, and nothing is written.
TEST_F(DiscBuild, MakesTheTextsOrRefusesTheDisc) {
    // Overrides the fixture's choice, so the outcome now depends on whether the engine is built
    // in; both outcomes are checked below.
    options.texts = disc::Texts::Included;
    disc::DiscReport report;
    base::Result<void> built = Build(report);
    if (!disc::TextBundlesAvailable()) {
        ASSERT_FALSE(built.Ok());
        EXPECT_NE(disc_test::Joined(report.problems).find("the texts cannot be made into bundles"),
                  std::string::npos);
        // SetUp never creates the disc folder, so its absence shows that the refused build wrote
        // nothing in its place.
        EXPECT_FALSE(fs::exists(Disc("")));
        return;
    }
    ASSERT_TRUE(built.Ok()) << disc_test::Joined(report.problems);
    // Reads the object back through the library and compares its first four bytes, the mark of a
    // text bundle. If the object cannot be read, substr of the empty string is empty too, and the
    // comparison fails without an exception.
    EXPECT_EQ(ObjectBytes(Disc("TavLib.Lib"), "GLOS", "INDX").substr(0, 4), "TXBN");
}

// The binaries folder holds only some of the files a disc can carry. Those present are copied, and
// the absent ones become notes in the report, not problems, so the build still succeeds.
TEST_F(DiscBuild, CopiesTheProgramAndLibrariesThatAreBuilt) {
    fs::create_directories(Scratch("bin"));
    std::ofstream(Scratch("bin/libkavrort.so")) << "runtime";
    std::ofstream(Scratch("bin/tavelin")) << "program";
    // A file written through a stream is not executable, so the bit is set here for the copy to
    // carry over.
    fs::permissions(Scratch("bin/tavelin"), fs::perms::owner_all);
    options.binariesFolder = Scratch("bin");
    disc::DiscReport report;
    ASSERT_TRUE(Build(report).Ok()) << disc_test::Joined(report.problems);
    EXPECT_EQ(disc_test::ReadFileBytes(Disc("libkavrort.so")), "runtime");
    // Masks out the owner's execute bit alone; the program could not be started from the disc if
    // copying lost it.
    EXPECT_TRUE((fs::status(Disc("tavelin")).permissions() & fs::perms::owner_exec) != fs::perms::none);
    EXPECT_FALSE(fs::exists(Disc("libKavroTxt.so")));
    const std::string notes = disc_test::Joined(report.notes);
    EXPECT_NE(notes.find("libKavroTxt.so: not built yet"), std::string::npos) << notes;
    EXPECT_NE(notes.find("libKavro200.so: not built yet"), std::string::npos) << notes;
}

} // namespace

namespace {

// The library of a manifest with one object of each kind the builder makes: a picture, a
// palette, a file stored as it is, and a text (left out here).
TEST(DiscLibrary, MakesEveryKindOfObjectAndLeavesTextsOutWhenAsked) {
    dbfixture::ScratchFolder scratch;
    // Each object line gives a name, a tag and a source file. PICT and WORD share the tag MM1, so
    // the tag alone does not tell a picture from a text.
    std::ofstream(scratch.File("library.manifest")) << "group TEST\n"
                                                       "object PICT MM1 art.pic\n"
                                                       "object PALS PAL warm.pal\n"
                                                       "object NOTE TXT note.txt\n"
                                                       "object WORD MM1 word.rtf\n";
    std::ofstream(scratch.File("art.pic")) << "picture PICT 5x3\n  fill #102030\nend\n";
    std::ofstream(scratch.File("warm.pal")) << "colour 0 #102030\ncolour 255 #FFFFFF\n";
    std::ofstream(scratch.File("note.txt")) << "stored as it is";
    std::ofstream(scratch.File("word.rtf")) << "{\\rtf1 Hello}";
    disc::ContentFolder folder(scratch.Path());
    std::string why;
    base::Result<disc::LibraryPlan> plan = disc::PlanLibrary(folder, why);
    ASSERT_TRUE(plan.Ok()) << why;
    base::Result<std::vector<uint8_t>> bytes =
        disc::MakeDiscLibrary(*plan, folder, disc::Texts::LeftOut, why);
    ASSERT_TRUE(bytes.Ok()) << why;
    // The unnamed stream is closed when the statement ends, so the library opened next reads a
    // complete file.
    std::ofstream(scratch.File("TavLib.Lib"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));

    imaging::ObjectLibrary library;
    ASSERT_TRUE(library.OpenLibrary(scratch.File("TavLib.Lib")).Ok());
    ASSERT_TRUE(library.SetGroup("TEST", imaging::Preload::No).Ok());
    // Four objects are in the manifest and one of them is a text, which leaves three tags.
    EXPECT_EQ(library.ObjectTags().size(), 3u) << "the text is left out";
    // Asks by name as well, since a right count alone would not show which object was dropped.
    EXPECT_FALSE(library.GetObject("WORD").Ok());

    ASSERT_TRUE(library.GetObject("PICT").Ok());
    imaging::LibraryObject picture = library.TakePendingObject();
    {
        // The guard has its own block, so the picture is unlocked before the next object is
        // fetched.
        base::GlobalLockGuard locked(picture.block.Get());
        const auto* dib = static_cast<const imaging::PackedDib*>(locked.Data());
        ASSERT_NE(dib, nullptr);
        EXPECT_EQ(dib->bmiHeader.biWidth, 5);
        // The recipe names no bit depth, and 24 is what a picture then gets.
        EXPECT_EQ(dib->bmiHeader.biBitCount, 24);
        // Byte 40 is the first after the header, since a 24-bit DIB has no colour table. Pixels
        // are stored as blue, green, red, so #102030 begins with 0x30.
        EXPECT_EQ(locked.Bytes()[40], 0x30) << "blue of the fill";
    }

    ASSERT_TRUE(library.GetObject("PALS").Ok());
    imaging::LibraryObject palette = library.TakePendingObject();
    ASSERT_TRUE(palette.palette);
    gdi::PaletteEntry first[1];
    // Asks for one entry from index 0 and must get exactly one back, or the colours below would be
    // read from an unfilled entry.
    ASSERT_EQ(gdi::GetPaletteEntries(palette.palette.Get(), 0, first), 1u);
    EXPECT_EQ(first[0].red, 0x10);
    EXPECT_EQ(first[0].blue, 0x30);

    ASSERT_TRUE(library.GetObject("NOTE").Ok());
    imaging::LibraryObject note = library.TakePendingObject();
    base::GlobalLockGuard locked(note.block.Get());
    // The text must come back with its exact length, with no terminator or padding added by the
    // library.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(locked.Bytes()), locked.Size()), "stored as it is");
}

} // namespace
