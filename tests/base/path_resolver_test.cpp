/*
 * Checks how Windows-style and POSIX paths are turned into names that exist on a case-sensitive
 * disk, and how path text is classified. The fixture builds a small tree whose spelling the inputs
 * deliberately miss, and a scoped drive mapping ties a letter to that tree. The drive mappings are
 * shared by the whole process, so tests scope or clear what they set.
 */
#include "platform/base/path_resolver.h"

#include "platform/base/hresult.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace base;
namespace fs = std::filesystem;

namespace {

// A small tree in a fresh temporary folder:
//   Videos/Lesson1.mpg  Videos/intro.AVI  Data/TavDB.mdb  Café/Été.txt  Dup/ABC  Dup/abc
class PathResolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This must be a writable array, because mkdtemp replaces the X characters in place with
        // the name it made.
        char pattern[] = "/tmp/path_resolver_XXXXXX";
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its tree.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_root = pattern;
        for (const char* folder : {"Videos", "Data", "Caf\xC3\xA9", "Dup"})
            fs::create_directory(m_root + "/" + folder);
        // The folders have to exist first, since ofstream does not create them. Dup/ABC and
        // Dup/abc are two files only where the file system tells case apart.
        for (const char* file : {"Videos/Lesson1.mpg", "Videos/intro.AVI", "Data/TavDB.mdb",
                                 "Caf\xC3\xA9/\xC3\x89t\xC3\xA9.txt", "Dup/ABC", "Dup/abc"})
            std::ofstream(m_root + "/" + file) << "x";
    }
    void TearDown() override {
        // Passing an error code keeps remove_all from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    std::string m_root;
};

} // namespace

TEST_F(PathResolverTest, DriveLetterPathsFindTheirFiles) {
    ScopedDriveMountPoint drive('D', m_root);
    struct Row {
        const char* input;
        std::string expected;
    };
    // The rows fix more than case: repeated separators shrink to one, a trailing one survives, and
    // a path without a separator after the colon still starts at the mount point. A ".." stays in
    // the result as text while the names around it are matched.
    const Row rows[] = {
        {"D:\\VIDEOS\\LESSON1.MPG", m_root + "/Videos/Lesson1.mpg"},
        {"d:\\videos\\lesson1.mpg", m_root + "/Videos/Lesson1.mpg"},
        {"D:\\Videos\\Lesson1.mpg", m_root + "/Videos/Lesson1.mpg"},
        {"D:/videos\\Intro.avi", m_root + "/Videos/intro.AVI"},
        {"D:\\\\VIDEOS\\\\\\LESSON1.MPG", m_root + "/Videos/Lesson1.mpg"},
        {"D:\\VIDEOS\\", m_root + "/Videos/"},
        {"D:\\", m_root + "/"},
        {"D:", m_root},
        {"D:data\\tavdb.MDB", m_root + "/Data/TavDB.mdb"},
        {"D:\\CAF\xC3\x89\\\xC3\x89T\xC3\x89.TXT", m_root + "/Caf\xC3\xA9/\xC3\x89t\xC3\xA9.txt"},
        {"D:\\VIDEOS\\..\\DATA\\TAVDB.MDB", m_root + "/Videos/../Data/TavDB.mdb"},
        // Once a component is missing, it and the rest stay as given.
        {"D:\\VIDEOS\\MISSING\\LESSON1.MPG", m_root + "/Videos/MISSING/LESSON1.MPG"},
        {"D:\\NOWHERE.TXT", m_root + "/NOWHERE.TXT"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        Result<std::string> resolved = ResolvePath(row.input);
        ASSERT_TRUE(resolved.Ok());
        EXPECT_EQ(*resolved, row.expected);
    }
}

TEST_F(PathResolverTest, ExactNameWinsAndAmbiguityIsSettledByByteOrder) {
    // The mount point ends in a slash here, and the results must still have just one slash before
    // Dup.
    ScopedDriveMountPoint drive('E', m_root + "/");
    EXPECT_EQ(*ResolvePath("E:\\Dup\\abc"), m_root + "/Dup/abc");
    EXPECT_EQ(*ResolvePath("E:\\Dup\\ABC"), m_root + "/Dup/ABC");
    // Neither file is spelled Abc, so byte order decides: 'A' is 0x41 and 'a' is 0x61, which puts
    // ABC first.
    EXPECT_EQ(*ResolvePath("E:\\DUP\\Abc"), m_root + "/Dup/ABC");
}

TEST_F(PathResolverTest, PosixAndRelativePaths) {
    EXPECT_EQ(*ResolvePath(m_root + "/VIDEOS/lesson1.MPG"), m_root + "/Videos/Lesson1.mpg");
    EXPECT_EQ(*ResolvePath("/"), "/");
    fs::path previous = fs::current_path();
    fs::current_path(m_root);
    Result<std::string> relative = ResolvePath("videos\\LESSON1.MPG");
    Result<std::string> dotted = ResolvePath(".\\DATA\\tavdb.mdb");
    // The working directory goes back before any check, because a failed ASSERT returns at once
    // and would leave later tests in a folder that TearDown deletes.
    fs::current_path(previous);
    ASSERT_TRUE(relative.Ok());
    EXPECT_EQ(*relative, "Videos/Lesson1.mpg");
    EXPECT_EQ(*dotted, "./Data/TavDB.mdb");
}

TEST(PathResolver, UnmappedDriveAndEmptyPathFail) {
    ClearDriveMountPoint('Q');
    EXPECT_EQ(ResolvePath("Q:\\VIDEOS\\X.MPG").Error(), STG_E_PATHNOTFOUND);
    EXPECT_EQ(ResolvePath("").Error(), STG_E_PATHNOTFOUND);
}

TEST(PathResolver, DriveTable) {
    EXPECT_FALSE(SetDriveMountPoint('1', "/mnt"));
    EXPECT_EQ(DriveMountPoint('1'), std::nullopt);
    ASSERT_TRUE(SetDriveMountPoint('r', "/media/disc"));
    EXPECT_EQ(DriveMountPoint('R'), "/media/disc");
    {
        ScopedDriveMountPoint scoped('R', "/other");
        EXPECT_EQ(DriveMountPoint('r'), "/other");
    }
    // Leaving the scope brings back the mapping that was there before, rather than just clearing
    // the letter.
    EXPECT_EQ(DriveMountPoint('R'), "/media/disc");
    ClearDriveMountPoints();
    EXPECT_EQ(DriveMountPoint('R'), std::nullopt);
}

TEST(PathResolver, ClassifyPath) {
    struct Row {
        const char* text;
        PathKind kind;
    };
    // A URL needs a scheme that starts with a letter, has no space and is followed by "://", so
    // "c:/videos" with its single slash is not one. A leading slash means Local, and what fits
    // neither, including the empty text, goes to CallerRule.
    const Row rows[] = {
        {"http://example.org/a.bmp", PathKind::Url},
        {"https://example.org/a.bmp", PathKind::Url},
        {"file:///tmp/a.bmp", PathKind::Url},
        {"HTTP://EXAMPLE.ORG/", PathKind::Url},
        {"svn+ssh://host/x", PathKind::Url},
        {"/tmp/a.bmp", PathKind::Local},
        {"/", PathKind::Local},
        {"C:\\VIDEOS\\A.MPG", PathKind::CallerRule},
        {"c:/videos/a.mpg", PathKind::CallerRule},
        {"VIDEOS\\A.MPG", PathKind::CallerRule},
        {"videos/a.mpg", PathKind::CallerRule},
        {"", PathKind::CallerRule},
        {"1http://x", PathKind::CallerRule},
        {"ht tp://x", PathKind::CallerRule},
        {":x", PathKind::CallerRule},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ClassifyPath(row.text), row.kind);
    }
}
