// The library control, created from libKavro200.so by its ProgID and hosted in the test
// container: its dispatch interface, the one-time hand-over of handles, its errors with their
// error information, the design-mode answers, its extent and misc status.

#include "tests/controls/library_control/library_control_fixture.h"

#include "platform/base/global_memory.h"
#include "platform/com/class_ids.h"
#include "platform/com/control/about_box.h"
#include "platform/com/hosting.h"
#include "platform/gdi/colours.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_dc.h"
#include "tests/support/codec/picture_writers.h"

namespace kavrolib_test {
namespace {

// These two properties take an index, so the tests call them by dispatch id through GetIndexed;
// the fixture's Get passes a name and no argument.
constexpr com::DispId kDispIdGroups = 1;
constexpr com::DispId kDispIdObjects = 8;

// Builds 256 entries of four bytes, 1024 in all. The channels differ within an entry, so a swapped
// or shifted one shows: entry 100 is (100, 155, 50, 0), which the fetch test reads back from the
// palette.
std::vector<uint8_t> PaletteBytes() {
    std::vector<uint8_t> bytes;
    for (int index = 0; index < 256; ++index)
        bytes.insert(bytes.end(), {uint8_t(index), uint8_t(255 - index), uint8_t(index / 2), 0});
    return bytes;
}

// Two groups: "MCOM" with a compressed text, a palette, a picture and a raw object; "LCOM" with
// one raw object.
std::vector<tools::LibraryGroupSource> SampleGroups() {
    std::string text(3000, 'x');
    // Replacing every seventh character breaks up the run of 'x' but leaves plenty of repetition
    // to compress. As 7 and 26 share no factor, the replacements go through the whole alphabet.
    for (size_t index = 0; index < text.size(); index += 7)
        text[index] = char('a' + index % 26);
    // Names and types may be shorter than four characters; the control answers them padded with
    // spaces, "RAW" as "RAW ". Tests rely on the counts here: two groups, four objects in "MCOM".
    return {
        {"MCOM",
         {{"TEXT", "MM1", tools::MakeCompressedObject(Bytes(text))},
          {"PAL1", "PAL", PaletteBytes()},
          {"PICT", "PNG", codec::fixtures::WritePng(codec::fixtures::Gradient24(9, 5))},
          {"RAW", "TXT", Bytes("raw bytes")}}},
        {"LCOM", {{"ONE", "TXT", Bytes("one")}}},
    };
}

// Copies the contents out and drops the lock on return. The block itself is not freed, so its
// handle stays the caller's to release. A block that cannot be locked gives an empty vector, which
// then fails the comparison in the test.
std::vector<uint8_t> BlockBytes(base::HGLOBAL block) {
    base::GlobalLockGuard lock(block);
    return lock ? std::vector<uint8_t>(lock.Bytes(), lock.Bytes() + lock.Size()) : std::vector<uint8_t>();
}

// SetUp has already registered the library into the scratch store, so the test begins by reading
// what that wrote.
TEST_F(LibraryControlTest, RegistrationWritesTheControlsKeysAndUnregistrationRemovesThem) {
    com::RegistryStore store(storePath);
    const std::string classKey = "CLSID\\" + com::kClsidKavroLib.ToString();
    std::error_code error;
    // The registered module path is expected in resolved form, so the build's path is made
    // canonical before comparing. The error-code overload does not throw on failure; it gives an
    // empty path, and the comparisons below fail instead.
    std::string module = std::filesystem::canonical(KAVRO200_LIBRARY_PATH, error).string();
    EXPECT_EQ(store.QueryValue("KavroLib.KavroLib.1").Value(), "KavroLib Control V2.0");
    EXPECT_EQ(store.QueryValue("KavroLib.KavroLib.1\\CLSID").Value(), com::kClsidKavroLib.ToString());
    EXPECT_EQ(store.QueryValue("KavroLib.KavroLib\\CurVer").Value(), "KavroLib.KavroLib.1");
    EXPECT_EQ(store.QueryValue(classKey).Value(), "KavroLib Control V2.0");
    EXPECT_EQ(store.QueryValue(classKey + "\\ProgID").Value(), "KavroLib.KavroLib.1");
    EXPECT_EQ(store.QueryValue(classKey + "\\VersionIndependentProgID").Value(), "KavroLib.KavroLib");
    EXPECT_EQ(store.QueryValue(classKey + "\\InprocServer32").Value(), module);
    EXPECT_EQ(store.QueryValue(classKey + "\\InprocServer32", "ThreadingModel").Value(), "Apartment");
    EXPECT_EQ(store.QueryValue(classKey + "\\ToolboxBitmap32").Value(), module + ", 6");
    EXPECT_EQ(store.QueryValue(classKey + "\\MiscStatus").Value(), "0");
    // The same number must come back from the live object's GetMiscStatus, which a later test
    // checks; the two have to change together.
    EXPECT_EQ(store.QueryValue(classKey + "\\MiscStatus\\1").Value(), "132497");
    EXPECT_EQ(store.QueryValue(classKey + "\\TypeLib").Value(), com::kLibidKavro200.ToString());
    EXPECT_EQ(store.QueryValue(classKey + "\\Version").Value(), "1.0");
    // Insertable is looked for here as a subkey. The check that follows concerns a named value on
    // the class key itself, which must be absent, so both expectations hold together.
    for (const char* key : {"\\Programmable", "\\Control", "\\Insertable"})
        EXPECT_TRUE(store.KeyExists(classKey + key).Value()) << key;
    // Invisible at run time: not insertable as a document object, no verbs.
    EXPECT_FALSE(store.QueryValue(classKey, "Insertable").Value().has_value());
    EXPECT_FALSE(store.KeyExists(classKey + "\\verb").Value());
    EXPECT_EQ(store.QueryValue("TypeLib\\" + com::kLibidKavro200.ToString() + "\\1.0").Value(),
              "Kavro Tessaform Controls V2.0");

    // Both names must be resolved before the unregistration below, since this creator's other
    // search folder holds no library.
    EXPECT_EQ(creator->ClassIdFromName("KavroLib.KavroLib").Value(), com::kClsidKavroLib);
    EXPECT_EQ(creator->ClassIdFromName("KAVRO200LibCtl.KavroLib").Value(), com::kClsidKavroLib);

    EXPECT_EQ(unregisterServer(), base::S_OK);
    EXPECT_FALSE(store.KeyExists(classKey).Value());
    EXPECT_FALSE(store.KeyExists("KavroLib.KavroLib").Value());
}

TEST_F(LibraryControlTest, FoundBesideTheProgramWithoutRegistration) {
    // SetUp registered the control, so the keys are removed first; otherwise the registry could
    // answer and the search beside the program would go untested.
    ASSERT_EQ(unregisterServer(), base::S_OK);
    com::ObjectCreator beside(com::RegistryStore(storePath),
                              std::filesystem::path(KAVRO200_LIBRARY_PATH).parent_path());
    auto created = beside.CreateInstance("KAVRO200LibCtl.KavroLib", com::IDispatch::kIid);
    ASSERT_TRUE(created) << std::hex << created.Error();
    // Detach gives up the result's reference and Adopt takes it over without adding one, so the
    // count stays balanced.
    dispatch = com::ComPtr<com::IDispatch>::Adopt(static_cast<com::IDispatch*>(created->Detach()));
    EXPECT_EQ(dispatch->DispatchInfo()->name, "IKavroLib");
    // Releases the object while the local creator still exists. Left to TearDown, the member would
    // outlive it.
    dispatch = nullptr;
}

TEST_F(LibraryControlTest, OpensSelectsFetchesAndHandsEachObjectOverOnce) {
    ASSERT_TRUE(AddLibraryControl());
    std::string path = WriteLibrary("TavLib.Lib", SampleGroups());
    // The order is library, then group, then object: a group is looked up in the open library, and
    // an object in the current group.
    ASSERT_TRUE(PutText("LibraryFile", path));
    EXPECT_EQ(Get("Preload").Value().AsBoolValue(), 0) << "off by default";
    EXPECT_EQ(Text("LibraryFile"), path);
    EXPECT_EQ(Long("NumGroups"), 2);
    ASSERT_TRUE(PutText("GroupName", "MCOM"));
    EXPECT_EQ(Text("GroupName"), "MCOM");
    EXPECT_EQ(Long("NumObjects"), 4);

    // Objects(Index) names the groups (slot order) and Groups(Index) the current group's objects
    // (directory order, by unsigned tag), each as its four characters.
    std::vector<std::string> groups, objects;
    for (int32_t index = 0; index < 2; ++index)
        groups.push_back(GetIndexed(kDispIdObjects, index).Value().AsString());
    for (int32_t index = 0; index < 4; ++index)
        objects.push_back(GetIndexed(kDispIdGroups, index).Value().AsString());
    // The slot order of groups is not something the test fixes, so the names are sorted before
    // comparing. The objects are compared unsorted because their directory order is part of what
    // is tested.
    std::sort(groups.begin(), groups.end());
    EXPECT_EQ(groups, (std::vector<std::string>{"LCOM", "MCOM"}));
    // The order fits tags read as little-endian numbers, where the last character weighs most: the
    // space of "RAW " (0x20) comes before the '1' of "PAL1" (0x31), and both before 'T'. "PICT"
    // and "TEXT" tie on 'T' and are settled by 'C' before 'X'.
    EXPECT_EQ(objects, (std::vector<std::string>{"RAW ", "PAL1", "PICT", "TEXT"}));

    // Counted after the library is open and the group selected, so the difference at the end comes
    // from the fetched objects alone.
    size_t blocks = base::GlobalBlockCount();
    ASSERT_TRUE(PutText("ObjectName", "TEXT"));
    EXPECT_EQ(Text("ObjectName"), "TEXT");
    EXPECT_EQ(Text("ObjectType"), "MM1 ");
    EXPECT_EQ(Long("ObjectSize"), 3000) << "the expanded size";
    // Reading ObjectHandle is what transfers ownership: the control gives the handle up and
    // answers 0 from then on. The block arrives unlocked and exactly as large as the expanded
    // text.
    auto text = static_cast<base::HGLOBAL>(Long("ObjectHandle"));
    ASSERT_NE(text, 0u);
    EXPECT_EQ(Long("ObjectHandle"), 0) << "a second read gives 0";
    EXPECT_EQ(base::GlobalLockCount(text), 0u);
    EXPECT_EQ(base::GlobalSize(text), 3000u);

    ASSERT_TRUE(PutText("ObjectName", "PAL1"));
    EXPECT_EQ(Text("ObjectType"), "PAL ");
    EXPECT_EQ(Long("ObjectSize"), 0);
    // A palette object arrives as a GDI palette, not as a memory block. That is why its size is 0,
    // why DeleteObject releases it, and why it adds nothing to the block count.
    gdi::HPALETTE palette(static_cast<base::Handle>(Long("ObjectHandle")));
    EXPECT_EQ(gdi::GetObjectType(palette), gdi::OBJ_PAL);
    base::PaletteEntry entry{};
    EXPECT_EQ(gdi::GetPaletteEntries(palette, 100, std::span<base::PaletteEntry>(&entry, 1)), 1u);
    EXPECT_EQ(entry, (base::PaletteEntry{100, 155, 50, 0}));
    EXPECT_TRUE(gdi::DeleteObject(palette));

    ASSERT_TRUE(PutText("ObjectName", "PICT"));
    EXPECT_EQ(Text("ObjectType"), "PNG ");
    auto frame = static_cast<base::HGLOBAL>(Long("ObjectHandle"));
    std::vector<uint8_t> dib = BlockBytes(frame);
    ASSERT_GE(dib.size(), 40u);
    // The size stays readable after the handle has been taken; it describes the last fetch, not
    // what is still pending.
    EXPECT_EQ(Long("ObjectSize"), static_cast<int32_t>(dib.size()));
    EXPECT_EQ(dib[0], 40) << "a packed DIB";
    // A row is 9 x 3 = 27 bytes, padded to 28 for four-byte alignment. Five rows and the 40-byte
    // header give 180.
    EXPECT_EQ(dib.size(), 40u + 28u * 5u) << "9 x 5 at 24 bits, rows of 28 bytes";

    // ABCDE and ABCD would name the same object; the names are case-sensitive.
    EXPECT_FALSE(PutText("ObjectName", "text"));
    // Four characters are enough to pick the object, so the fifth is ignored in the lookup, yet
    // the property still reads back the full string. The handle is deliberately left unread so
    // that an object is pending for the next fetch.
    ASSERT_TRUE(PutText("ObjectName", "TEXTS"));
    EXPECT_EQ(Text("ObjectName"), "TEXTS");
    EXPECT_EQ(Text("ObjectType"), "MM1 ");
    // A pending object nobody took is freed by the next fetch.
    ASSERT_TRUE(PutText("ObjectName", "RAW"));
    EXPECT_EQ(BlockBytes(static_cast<base::HGLOBAL>(Long("ObjectHandle"))), Bytes("raw bytes"));

    // What was handed over is the caller's: freeing it leaves nothing behind.
    EXPECT_EQ(base::GlobalBlockCount(), blocks + 3);
}

TEST_F(LibraryControlTest, PreloadServesTheFirstFetchAndCloseFreesOnlyWhatWasNotTaken) {
    ASSERT_TRUE(AddLibraryControl());
    ASSERT_TRUE(PutText("LibraryFile", WriteLibrary("TavLib.Lib", SampleGroups())));
    // Preload has to be set before GroupName, because selecting the group is what loads its
    // objects.
    ASSERT_TRUE(Put("Preload", com::Variant::FromBoolValue(1)));
    EXPECT_EQ(Get("Preload").Value().AsBoolValue(), 1) << "kept as given";
    size_t blocks = base::GlobalBlockCount();
    ASSERT_TRUE(PutText("GroupName", "MCOM"));
    EXPECT_EQ(base::GlobalBlockCount(), blocks + 3) << "three stored blocks; the palette holds none";
    ASSERT_TRUE(PutText("ObjectName", "RAW"));
    auto first = static_cast<base::HGLOBAL>(Long("ObjectHandle"));
    ASSERT_TRUE(PutText("ObjectName", "RAW"));
    auto second = static_cast<base::HGLOBAL>(Long("ObjectHandle"));
    // Both blocks are still held here, so different handles prove that the second fetch made a
    // block of its own and did not hand out the first one again.
    EXPECT_NE(first, second);
    EXPECT_EQ(BlockBytes(first), BlockBytes(second));
    ASSERT_TRUE(PutText("ObjectName", "TEXT")); // pending, not taken

    ASSERT_TRUE(Call("CloseLibrary"));
    EXPECT_EQ(Text("LibraryFile"), "");
    EXPECT_EQ(Text("GroupName"), "");
    EXPECT_EQ(Text("ObjectName"), "");
    EXPECT_EQ(Text("ObjectType"), "");
    EXPECT_EQ(Long("ObjectSize"), 0);
    EXPECT_EQ(Long("ObjectHandle"), 0);
    // The lists stay as they were.
    EXPECT_EQ(Long("NumGroups"), 2);
    EXPECT_EQ(Long("NumObjects"), 4);
    // Only the two blocks handed out are left, and they are intact.
    EXPECT_EQ(base::GlobalBlockCount(), blocks + 2);
    EXPECT_EQ(BlockBytes(first), Bytes("raw bytes"));
    base::GlobalFree(first);
    base::GlobalFree(second);
    EXPECT_EQ(PutText("ObjectName", "RAW").Error(), base::InterfaceError(1008));
}

// One row of the failure table: an action on the fixture and the error it must give. A code of 0
// marks a step that must succeed, for which the text is not looked at.
struct ErrorCase {
    const char* name;
    std::function<base::Result<void>(LibraryControlTest&)> act;
    int code;
    const char* text;
};

TEST_F(LibraryControlTest, FailuresAreReportedWithTheLibrarysErrorInformation) {
    ASSERT_TRUE(AddLibraryControl());
    std::string good = WriteLibrary("TavLib.Lib", SampleGroups());
    std::vector<uint8_t> badVersion = tools::BuildLibrary(SampleGroups()).bytes;
    // One byte of an otherwise valid library is changed, so the refusal can come from nothing
    // else.
    badVersion[2] = 3;
    std::string bad = WriteFile("Bad.Lib", badVersion);
    std::vector<uint8_t> notLzw = Bytes("XY123456");
    // The library around the bad object is well formed: opening it and selecting its group
    // succeed, and the error appears when the object is fetched and has to be expanded.
    std::string withBadObject = WriteLibrary("Objects.Lib", {{"GRP", {{"BAD", "MM1", notLzw}}}});

    // Drops the value and keeps the error, so that an indexed get fits the result type a row must
    // return.
    auto asVoid = [](base::Result<com::Variant> result) -> base::Result<void> {
        return result ? base::Result<void>() : base::Result<void>(base::Failure{result.Error()});
    };
    // The rows run in order on one control and build on each other. The first needs no library
    // open, and the two failed opens leave it so. A refused group name still replaces the current
    // group, which is why the fetch after "NONE" reports the group and not the object. The index
    // rows rely on "MCOM" being selected again: its four objects have indexes 0 to 3, so 4 is the
    // first one out of range.
    const ErrorCase cases[] = {
        {"fetch with no library", [](auto& t) { return t.PutText("ObjectName", "TEXT"); }, 1008,
         "Kavro OCX Error.\nNo object library."},
        {"missing file", [&](auto& t) { return t.PutText("LibraryFile", (t.folder / "none.lib").string()); },
         1001, "Kavro OCX Error.\nFile not found."},
        {"version 3", [&](auto& t) { return t.PutText("LibraryFile", bad); }, 1008,
         "Kavro OCX Error.\nNo object library."},
        {"open the good one", [&](auto& t) { return t.PutText("LibraryFile", good); }, 0, ""},
        {"empty group name", [](auto& t) { return t.PutText("GroupName", ""); }, 1003,
         "Kavro OCX Error.\nUndefined group."},
        {"group not in the library", [](auto& t) { return t.PutText("GroupName", "NONE"); }, 1003,
         "Kavro OCX Error.\nUndefined group."},
        {"fetch with the current group missing", [](auto& t) { return t.PutText("ObjectName", "TEXT"); },
         1003, "Kavro OCX Error.\nUndefined group."},
        {"select MCOM", [](auto& t) { return t.PutText("GroupName", "MCOM"); }, 0, ""},
        {"object not in the group", [](auto& t) { return t.PutText("ObjectName", "NONE"); }, 1004,
         "Kavro OCX Error.\nUndefined object."},
        {"Groups(-1)", [&](auto& t) { return asVoid(t.GetIndexed(kDispIdGroups, -1)); }, 1005,
         "Kavro OCX Error.\nIndex out of range."},
        {"Groups(NumObjects)", [&](auto& t) { return asVoid(t.GetIndexed(kDispIdGroups, 4)); }, 1005,
         "Kavro OCX Error.\nIndex out of range."},
        {"Objects(NumGroups)", [&](auto& t) { return asVoid(t.GetIndexed(kDispIdObjects, 2)); }, 1005,
         "Kavro OCX Error.\nIndex out of range."},
        {"open a library with a bad object", [&](auto& t) { return t.PutText("LibraryFile", withBadObject); },
         0, ""},
        {"select GRP", [](auto& t) { return t.PutText("GroupName", "GRP"); }, 0, ""},
        {"an MM1 object that is not an LZW stream", [](auto& t) { return t.PutText("ObjectName", "BAD"); },
         1002, "Kavro OCX Error.\nInvalid DIB."},
    };
    for (const ErrorCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Error information stays with the thread after a call, so it is cleared before each row;
        // otherwise a row that set none could pass on what the previous one left.
        base::ClearThreadErrorInfo();
        base::Result<void> result = row.act(*this);
        if (row.code == 0) {
            EXPECT_TRUE(result.Ok()) << std::hex << result.Error();
            continue;
        }
        EXPECT_EQ(result.Error(), base::InterfaceError(row.code));
        const std::optional<base::ErrorInfo>& info = base::PeekThreadErrorInfo();
        // Stops the test here if there is no information, because the checks below read through
        // it.
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->description, row.text);
        EXPECT_EQ(info->source, "KavroLib.KavroLib.1");
        EXPECT_EQ(info->helpFile, "Kavro200.hlp");
        // The number in the table serves twice: wrapped by InterfaceError as the call's result,
        // and plain as the help context.
        EXPECT_EQ(info->helpContext, uint32_t(row.code));
    }
}

TEST_F(LibraryControlTest, AFailedOpenKeepsTheOldLibraryAndAFailedPutKeepsTheNewString) {
    ASSERT_TRUE(AddLibraryControl());
    std::string good = WriteLibrary("TavLib.Lib", SampleGroups());
    ASSERT_TRUE(PutText("LibraryFile", good));
    ASSERT_TRUE(PutText("GroupName", "LCOM"));
    ASSERT_TRUE(PutText("ObjectName", "ONE"));
    EXPECT_FALSE(PutText("LibraryFile", (folder / "missing.lib").string()));
    // The property reads back what was last put, even though the open failed, so it does not tell
    // which library is in use.
    EXPECT_EQ(Text("LibraryFile"), (folder / "missing.lib").string());
    EXPECT_FALSE(PutText("ObjectName", "NONE"));
    EXPECT_EQ(Text("ObjectName"), "NONE");
    // The last successful fetch stays: its size, type and pending handle.
    EXPECT_EQ(Text("ObjectType"), "TXT ");
    EXPECT_EQ(Long("ObjectSize"), 3);
    // Neither failed put discarded the pending object: its handle can still be taken, with the
    // contents of "ONE".
    EXPECT_EQ(BlockBytes(static_cast<base::HGLOBAL>(Long("ObjectHandle"))), Bytes("one"));
    // The old library still answers.
    ASSERT_TRUE(PutText("ObjectName", "ONE"));
    // No group was put since the failed open, so the fetch just above shows that the old library
    // kept its current group as well.
    EXPECT_EQ(Long("NumGroups"), 2);
    // "close" in any case only closes the library.
    ASSERT_TRUE(PutText("LibraryFile", "CLOSE"));
    EXPECT_EQ(PutText("ObjectName", "ONE").Error(), base::InterfaceError(1008));
}

TEST_F(LibraryControlTest, GroupNameBeforeAnyLibrarySelectsNothing) {
    ASSERT_TRUE(AddLibraryControl());
    // With no library open there is nothing to look the name up in, and the put succeeds. Once one
    // is open, an unknown group is refused with 1003, as the failure table shows.
    ASSERT_TRUE(PutText("GroupName", "MCOM"));
    EXPECT_EQ(Long("NumObjects"), 0);
    ASSERT_TRUE(PutText("LibraryFile", WriteLibrary("TavLib.Lib", SampleGroups())));
    // Opening does not go back to the name stored earlier, so callers have to put the library
    // before the group.
    EXPECT_EQ(Long("NumObjects"), 0) << "GroupName must be put again";
    ASSERT_TRUE(PutText("GroupName", "MCOM"));
    EXPECT_EQ(Long("NumObjects"), 4);
}

TEST_F(LibraryControlTest, AtDesignTimeEveryGetFailsAndPutsAndMethodsWork) {
    // The mode is set before the control is added, so it is at design time from its first call.
    host->SetUserMode(false);
    ASSERT_TRUE(AddLibraryControl());
    ASSERT_TRUE(PutText("LibraryFile", WriteLibrary("TavLib.Lib", SampleGroups())));
    ASSERT_TRUE(PutText("GroupName", "MCOM"));
    ASSERT_TRUE(PutText("ObjectName", "RAW"));
    for (const char* name : {"GroupName", "LibraryFile", "NumGroups", "NumObjects", "ObjectHandle",
                             "ObjectName", "ObjectSize", "ObjectType", "Preload"}) {
        SCOPED_TRACE(name);
        // The refusal covers ObjectHandle too. A get that failed after giving up the handle would
        // lose the object, which the read after the switch to user mode checks.
        EXPECT_EQ(Get(name).Error(), base::E_FAIL);
    }
    EXPECT_EQ(GetIndexed(kDispIdGroups, 0).Error(), base::E_FAIL);
    EXPECT_EQ(GetIndexed(kDispIdObjects, 0).Error(), base::E_FAIL);
    // The pending object was not handed out by the refused read.
    host->SetUserMode(true);
    EXPECT_EQ(BlockBytes(static_cast<base::HGLOBAL>(Long("ObjectHandle"))), Bytes("raw bytes"));
    ASSERT_TRUE(Call("CloseLibrary"));
}

TEST_F(LibraryControlTest, WithoutAContainerToAskTheGetsFail) {
    // Created directly and not added to the host, so the control has no container that could tell
    // it the mode. Gets then fail with the same code as at design time, while a put goes through.
    auto created = creator->CreateInstance(com::kClsidKavroLib, com::IDispatch::kIid);
    ASSERT_TRUE(created);
    dispatch = com::ComPtr<com::IDispatch>::Adopt(static_cast<com::IDispatch*>(created->Detach()));
    EXPECT_EQ(Get("NumGroups").Error(), base::E_FAIL);
    EXPECT_TRUE(PutText("GroupName", "MCOM"));
}

TEST_F(LibraryControlTest, ItIsA36PixelControlInvisibleAtRunTimeWithNothingPersisted) {
    ASSERT_TRUE(AddLibraryControl());
    auto object = control.As<com::IOleObject>();
    ASSERT_TRUE(object);
    uint32_t status = 0;
    // The 1 is the content aspect, the same one the registry entry MiscStatus\1 describes.
    ASSERT_EQ(object->GetMiscStatus(1, &status), base::S_OK);
    EXPECT_EQ(status, 132497u);
    EXPECT_TRUE(status & com::kMiscInvisibleAtRuntime);
    auto pages = control.As<com::ISpecifyPropertyPages>();
    ASSERT_TRUE(pages);
    // The list starts with one entry so that an empty list afterwards proves GetPages cleared it;
    // an untouched one would fail the check.
    std::vector<com::Clsid> list{com::Clsid{}};
    ASSERT_EQ(pages->GetPages(&list), base::S_OK);
    EXPECT_TRUE(list.empty());

    // A fresh control has its natural size.
    auto created = creator->CreateInstance("KavroLib.KavroLib", com::IOleObject::kIid);
    ASSERT_TRUE(created);
    // The hosted control was placed in a 50 by 50 rectangle, so its extent would not show the
    // natural 36 by 36. This second object has been given no size.
    auto fresh = com::ComPtr<com::IOleObject>::Adopt(static_cast<com::IOleObject*>(created->Detach()));
    com::SizeHimetric extent{};
    ASSERT_EQ(fresh->GetExtent(1, &extent), base::S_OK);
    EXPECT_EQ(extent.cx, com::PixelsToHimetric(36));
    EXPECT_EQ(extent.cy, com::PixelsToHimetric(36));
    fresh = nullptr;

    // Nothing is persisted: a saved stream holds nothing of the control's state.
    auto persist = control.As<com::IPersistStreamInit>();
    ASSERT_TRUE(persist);
    // Puts some state into the control first, so a size of 0 means that the state is left out and
    // not that there was none. The size starts at 1 for the same reason as the list above.
    ASSERT_TRUE(PutText("GroupName", "MCOM"));
    uint64_t size = 1;
    ASSERT_EQ(persist->GetSizeMax(&size), base::S_OK);
    EXPECT_EQ(size, 0u);
}

TEST_F(LibraryControlTest, AtDesignTimeItPaintsARaisedButtonFrame) {
    host->SetUserMode(false);
    ASSERT_TRUE(AddLibraryControl());
    user::HWND window = host->Find("lib")->Window();
    ASSERT_NE(window, 0u);
    // Forces the pending paint to happen now; the pixels are read straight from the window
    // afterwards.
    ASSERT_TRUE(user::UpdateWindow(window));
    user::HDC dc = user::GetDC(window);
    ASSERT_TRUE(dc);
    base::ColorRef face = gdi::GetSysColor(base::COLOR_BTNFACE);
    base::ColorRef light = gdi::GetSysColor(base::COLOR_BTNHIGHLIGHT);
    base::ColorRef dark = gdi::GetSysColor(base::COLOR_3DDKSHADOW);
    // If the two frame colours were equal, the corner checks could not tell which band was drawn
    // last.
    ASSERT_NE(light, dark);
    // The 50 x 50 window: light top row and left column, dark bottom row and right column (the
    // dark bands take the corners they share with the light ones), the face inside.
    const struct {
        int x;
        int y;
        base::ColorRef colour;
    } pixels[] = {{0, 0, light},  {20, 0, light}, {0, 20, light}, {48, 0, light},
                  {49, 0, dark},  {49, 30, dark}, {30, 49, dark}, {0, 49, dark},
                  {49, 49, dark}, {1, 1, face},   {25, 25, face}, {48, 48, face}};
    // The points sit on both sides of each change. (48, 0) is still light while (49, 0) is dark,
    // and (1, 1) and (48, 48) already show the face, so the frame is exactly one pixel wide.
    for (const auto& pixel : pixels) {
        SCOPED_TRACE(testing::Message() << pixel.x << "," << pixel.y);
        EXPECT_EQ(gdi::GetPixel(dc, pixel.x, pixel.y), pixel.colour);
    }
    user::ReleaseDC(window, dc);
}

TEST_F(LibraryControlTest, AboutShowsTheBoxTitledAboutKavroLib) {
    ASSERT_TRUE(AddLibraryControl());
    // The posted task writes to this local by reference. That works because About returns after
    // the box has closed, by which time the task has run.
    std::string title;
    // Runs inside the box's modal loop: reads the box's title and closes it with Escape.
    ASSERT_TRUE(user::PostThreadTask(user::GetCurrentThreadId(), [&title] {
        // The task has to be posted before About is called, since that call stays in the box's
        // loop until something closes it. Passing 0 lists the top-level windows, and the class
        // name singles out the box among them.
        for (user::HWND top : user::GetChildWindows(0))
            if (user::GetClassName(top) == com::kAboutBoxClass)
                title = user::GetWindowText(top);
        user::InjectKey(user::VK_ESCAPE, true);
    }));
    EXPECT_TRUE(Call("About"));
    // The matching key release, so that Escape does not stay down in the headless window system.
    user::InjectKey(user::VK_ESCAPE, false);
    EXPECT_EQ(title, "About KavroLib");
}

} // namespace
} // namespace kavrolib_test
