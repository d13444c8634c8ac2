/*
 * Exercises the registry first as an in-memory tree and then as a file on disk. The tree tests
 * check the text form in both directions and apply a generated registration script to a tree, then
 * undo it. The store tests go through RegistryStore, where a change reads the file, edits the tree
 * and writes it back, so they also cover refused changes, unreadable files, two writers at once
 * and a writer killed halfway. Tests that write a store work in a fresh folder of their own.
 */
#include "platform/com/registration_script.h"
#include "platform/com/registry_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace com {
namespace {

// Owns a fresh folder for one test and deletes it with its content on destruction. mkdtemp
// replaces the six X characters in place, which is why the pattern is a mutable string. Removal
// takes an error_code so that a failed cleanup does not throw a filesystem error out of the
// destructor.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "com_registry_XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder() {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

TEST(ComRegistryTreeTest, TextFormRoundTripsKeysValuesAndCase) {
    RegistryTree tree;
    tree.Create("CLSID\\{ABC}\\InprocServer32").SetDefaultValue("/opt/lib \"x\".so");
    // Finds the key through {abc} although it was created as {ABC}. Lookup ignores case, and the
    // text below keeps the spelling used at creation.
    tree.Find("CLSID\\{abc}\\InprocServer32")->SetValue("ThreadingModel", "Apartment");
    tree.Create("CLSID\\{ABC}\\Programmable"); // an empty key survives
    // Creating a deep key also creates its parents, so [CLSID] and [CLSID\{ABC}] get lines of
    // their own. The default value is written as @, inner quotes gain a backslash, and a key
    // without values is a bare header line.
    EXPECT_EQ(tree.ToText(), "kavro-registry 1\n"
                             "[CLSID]\n"
                             "[CLSID\\{ABC}]\n"
                             "[CLSID\\{ABC}\\InprocServer32]\n"
                             "@ = \"/opt/lib \\\"x\\\".so\"\n"
                             "\"ThreadingModel\" = \"Apartment\"\n"
                             "[CLSID\\{ABC}\\Programmable]\n");
    auto parsed = RegistryTree::FromText(tree.ToText());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->ToText(), tree.ToText());
    EXPECT_EQ(parsed->Find("clsid\\{abc}\\inprocserver32")->Value("threadingmodel"), "Apartment");
    EXPECT_TRUE(parsed->DeleteTree("CLSID\\{ABC}"));
    EXPECT_EQ(parsed->Find("CLSID\\{ABC}\\Programmable"), nullptr);
    EXPECT_FALSE(parsed->DeleteTree("CLSID\\{ABC}"));
}

TEST(ComRegistryTreeTest, BrokenFilesAreRefused) {
    // Each text carries one defect, and those after the first start with the right header, so a
    // refusal there comes from the line meant to cause it.
    const char* broken[] = {
        "[Key]\n",                                   // no header
        "kavro-registry 1\n@ = \"orphan\"\n",        // a value before any key
        "kavro-registry 1\n[Key\n",                  // unclosed key
        "kavro-registry 1\n[Key]\n@ = \"open\n",     // unterminated text
        "kavro-registry 1\n[Key]\n\"a\" \"b\"\n",    // no '='
        "kavro-registry 1\n[Key]\n@ = \"a\" junk\n", // trailing bytes
        "kavro-registry 1\n[]\n",                    // no name
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RegistryTree::FromText(text).Error(), base::E_FAIL);
    }
    EXPECT_TRUE(RegistryTree::FromText(""));
}

TEST(ComRegistrationScriptTest, ForceRemoveRewritesAndUnregisterLeavesNothing) {
    ControlRegistration control;
    control.clsid = "{CABB2CF2-E8D1-11D0-94FB-00C0D1572A91}";
    control.progId = "KavroImage.KavroImage.1";
    control.versionIndependentProgId = "KavroImage.KavroImage";
    control.description = "KavroImage Control V2.0";
    control.typeLibrary = "{B21437A1-E243-11D0-A85B-00C0D1572A91}";
    control.toolboxBitmap = 3;
    control.verbs = {{"1", "&Properties,0,2"}};
    RegistrationScript script = ControlScript(control);
    ScriptVariables variables{{"MODULE", "/disc/libKavro200.so"}, {"MODULEDIR", "/disc/"}};

    RegistryTree tree;
    tree.Create("CLSID\\{CABB2CF2-E8D1-11D0-94FB-00C0D1572A91}\\Stale"); // removed and rewritten
    tree.Create("CLSID\\{00000000-0000-0000-0000-000000000001}");        // someone else's
    ApplyRegistration(tree, script, variables);
    const std::string key = "CLSID\\{CABB2CF2-E8D1-11D0-94FB-00C0D1572A91}";
    EXPECT_EQ(tree.Find(key + "\\Stale"), nullptr);
    EXPECT_EQ(tree.Find(key)->Value(""), "KavroImage Control V2.0");
    EXPECT_EQ(tree.Find(key)->Value("Insertable"), "KavroImage Control V2.0");
    EXPECT_EQ(tree.Find(key + "\\InprocServer32")->Value(""), "/disc/libKavro200.so");
    EXPECT_EQ(tree.Find(key + "\\InprocServer32")->Value("ThreadingModel"), "Apartment");
    EXPECT_EQ(tree.Find(key + "\\ToolboxBitmap32")->Value(""), "/disc/libKavro200.so, 3");
    EXPECT_EQ(tree.Find(key + "\\MiscStatus")->Value(""), "0");
    EXPECT_EQ(tree.Find(key + "\\MiscStatus\\1")->Value(""), "131473");
    EXPECT_EQ(tree.Find(key + "\\TypeLib")->Value(""), "{B21437A1-E243-11D0-A85B-00C0D1572A91}");
    EXPECT_EQ(tree.Find(key + "\\Version")->Value(""), "1.0");
    EXPECT_EQ(tree.Find(key + "\\verb\\1")->Value(""), "&Properties,0,2");
    for (const char* empty : {"\\Programmable", "\\Control", "\\Insertable"})
        EXPECT_TRUE(tree.Find(key + empty) && tree.Find(key + empty)->Empty()) << empty;
    EXPECT_EQ(tree.Find("KavroImage.KavroImage\\CurVer")->Value(""), "KavroImage.KavroImage.1");
    EXPECT_EQ(tree.Find("KavroImage.KavroImage.1\\CLSID")->Value(""), control.clsid);

    ApplyUnregistration(tree, script, variables);
    // CLSID stays because another class still lives under it; both ProgID keys and the control's
    // class key are gone.
    EXPECT_EQ(tree.ToText(), "kavro-registry 1\n[CLSID]\n[CLSID\\{00000000-0000-0000-0000-000000000001}]\n");
    // %MODULE% is replaced, a name absent from the map stays with its percent signs, and %%
    // becomes one %, so 100%% ends as 100%.
    EXPECT_EQ(ExpandScriptText("%MODULE%, 1 %UNKNOWN% 100%%", variables),
              "/disc/libKavro200.so, 1 %UNKNOWN% 100%");
}

TEST(ComRegistryStoreTest, DefaultPathComesFromTheEnvironment) {
    const char* saved = std::getenv("KAVRO_REGISTRY");
    // Copies the text because the setenv and unsetenv calls below may invalidate the pointer
    // getenv returned.
    std::string keep = saved ? saved : "";
    ::setenv("KAVRO_REGISTRY", "/tmp/chosen-store", 1);
    EXPECT_EQ(RegistryStore::DefaultPath(), "/tmp/chosen-store");
    ::unsetenv("KAVRO_REGISTRY");
    ::setenv("XDG_CONFIG_HOME", "/home/u/.cfg", 1);
    EXPECT_EQ(RegistryStore::DefaultPath(), "/home/u/.cfg/kavro/registry");
    ::unsetenv("XDG_CONFIG_HOME");
    if (saved)
        ::setenv("KAVRO_REGISTRY", keep.c_str(), 1);
}

TEST(ComRegistryStoreTest, OpenCreateEnumerateDelete) {
    TemporaryFolder folder;
    RegistryStore store(folder.Path() / "sub" / "registry");
    EXPECT_FALSE(store.KeyExists("A").Value()); // no file yet: an empty store
    ASSERT_TRUE(store.SetValue("A\\B", "", "default"));
    ASSERT_TRUE(store.SetValue("A\\B", "Name", "named"));
    ASSERT_TRUE(store.CreateKey("A\\C"));
    EXPECT_EQ(store.QueryValue("a\\b").Value(), "default");
    EXPECT_EQ(store.QueryValue("A\\B", "name").Value(), "named");
    // A missing key is not an error: the result succeeds and holds an empty optional.
    EXPECT_FALSE(store.QueryValue("A\\Missing").Value().has_value());
    EXPECT_EQ(store.EnumerateSubkeys("A").Value(), (std::vector<std::string>{"B", "C"}));
    auto values = store.EnumerateValues("A\\B").Value();
    // The key holds two values by now, but enumeration leaves out the default one, so only Name
    // comes back.
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].second, "named");
    ASSERT_TRUE(store.DeleteTree("A"));
    EXPECT_FALSE(store.KeyExists("A\\C").Value());

    // A failing change writes nothing.
    ASSERT_TRUE(store.SetValue("Kept", "", "1"));
    // The callback edits a tree in memory, and the file is written only when it returns success.
    // Here the deletion has already happened in that tree when the failure discards it.
    auto failed = store.Update([](RegistryTree& tree) -> base::Result<void> {
        tree.DeleteTree("Kept");
        return base::Failure{base::E_FAIL};
    });
    EXPECT_EQ(failed.Error(), base::E_FAIL);
    EXPECT_TRUE(store.KeyExists("Kept").Value());

    // A key name that could not be read back is refused before anything is written.
    EXPECT_EQ(store.CreateKey("Bad\nName").Error(), base::E_INVALIDARG);
    std::string deep = "D";
    for (int i = 0; i < 70; ++i)
        deep += "\\D";
    EXPECT_EQ(store.CreateKey(deep).Error(), base::E_INVALIDARG);
    EXPECT_TRUE(store.Read());

    // A file that is not a store is reported, never silently replaced.
    std::ofstream(store.Path()) << "garbage\n";
    EXPECT_EQ(store.Read().Error(), base::E_FAIL);
    EXPECT_EQ(store.SetValue("X", "", "y").Error(), base::E_FAIL);
}

// Two processes each add their own keys at the same time; none is lost.
TEST(ComRegistryStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
    TemporaryFolder folder;
    RegistryStore store(folder.Path() / "registry");
    constexpr int kKeysPerWriter = 60;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        // The child must leave through _exit: returning would run the rest of the test a second
        // time and let its copy of folder delete the directory its parent and sibling still use.
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            RegistryStore mine(store.Path());
            for (int k = 0; k < kKeysPerWriter; ++k)
                if (!mine.SetValue("Writer" + std::to_string(w) + "\\Key" + std::to_string(k), "", "v"))
                    ::_exit(1);
            ::_exit(0);
        }
    }
    for (pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    // SetValue rewrites the whole store, so two overlapping read-edit-write passes without a lock
    // would drop keys; each writer must show all 60.
    for (int w = 0; w < 2; ++w)
        EXPECT_EQ(store.EnumerateSubkeys("Writer" + std::to_string(w)).Value().size(),
                  static_cast<size_t>(kKeysPerWriter));
}

// A writer killed while it writes (here: the moment its temporary file appears, as it
// rewrites a large store over and over) leaves the old store or the new one, never a broken
// file, and never a lock that blocks the next writer.
TEST(ComRegistryStoreTest, AKilledWriterNeverLeavesABrokenFile) {
    TemporaryFolder folder;
    RegistryStore store(folder.Path() / "registry");
    const std::string big(2000000, 'x');
    int killedMidWrite = 0;
    for (int round = 0; round < 8; ++round) {
        // The pipe tells the parent that the first write is complete, so the store holds a full
        // Big value before the kill.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::close(ready[0]);
            RegistryStore mine(store.Path());
            for (int n = 0;; ++n) {
                if (!mine.SetValue("Big", "", big + std::to_string(n)))
                    ::_exit(1);
                if (n == 0 && ::write(ready[1], "x", 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(ready[1]);
        char byte = 0;
        // Blocks until the byte arrives. As the parent has closed its write end, a child that
        // exits early makes read return 0, and the test fails instead of hanging.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        std::filesystem::path temporary = store.Path();
        // Must match the name the store gives its temporary file: the store path plus .tmp. and
        // the writer's process id.
        temporary += ".tmp." + std::to_string(writer);
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (::access(temporary.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < giveUp) {
        }
        ::kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        // The writer is dead and reaped by now, so a file still here means it was stopped before
        // it finished that write.
        if (::access(temporary.c_str(), F_OK) == 0) {
            ++killedMidWrite;
            std::filesystem::remove(temporary);
        }
        auto tree = store.Read();
        ASSERT_TRUE(tree) << "round " << round;
        ASSERT_NE(tree->Find("Big"), nullptr) << "round " << round;
        auto value = tree->Find("Big")->DefaultValue();
        ASSERT_TRUE(value);
        // Compares just the shared two million characters, as the number behind them depends on
        // which write was the last to finish.
        EXPECT_EQ(value->compare(0, big.size(), big), 0);
        ASSERT_TRUE(store.SetValue("After", "", std::to_string(round)));
    }
    EXPECT_GT(killedMidWrite, 0); // the kills really landed inside writes
}

} // namespace
} // namespace com
