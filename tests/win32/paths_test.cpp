/*
 * Checks the translation between Windows paths in CP936 and native paths in UTF-8 by way of a
 * drive map. The fixture installs a fixed map before each test and reloads the regular one
 * afterwards, so that one test's map does not reach the next. Each table row pairs an input with
 * the expected path or the expected error.
 */
#include "lx3d/paths.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using lx3d::PathError;

class PathsTest : public ::testing::Test {
protected:
    // A drive letter may be lower case and a folder may end in a slash: E: is later expected to
    // stand for /srv/e. Z: is not listed and still stands for the root.
    void SetUp() override { lx3d::SetDriveMapForTesting("D:=/mnt/data;e:=/srv/e/;F:=/mnt/data/deep"); }
    void TearDown() override { lx3d::ReloadDriveMap(); }
};

struct Mapping {
    const char *from;
    const char *to; // nullptr: no counterpart
    PathError error;
};

TEST_F(PathsTest, WindowsToNative)
{
    // A trailing separator is kept, so "d:\proj\" gives "/mnt/data/proj/". In the CP936 row 0x81
    // 0x5C is one character, and its second byte must not become a slash.
    const Mapping cases[] = {
        {"Z:\\work\\x.ini", "/work/x.ini", PathError::None},
        {"z:/work/x.ini", "/work/x.ini", PathError::None},
        {"D:\\proj\\tiles", "/mnt/data/proj/tiles", PathError::None},
        {"d:\\proj\\", "/mnt/data/proj/", PathError::None},
        {"D:\\", "/mnt/data/", PathError::None},
        {"E:\\a", "/srv/e/a", PathError::None},
        {"proj\\a.ini", "proj/a.ini", PathError::None},
        {"D:\\\xC7\xE3\xD0\xB1\\\x81\x5C.ini", "/mnt/data/倾斜/\u4E57.ini", PathError::None},
        {"Q:\\proj", nullptr, PathError::UnmappedDrive},
        {"\\\\server\\share\\x", nullptr, PathError::Unc},
        {"//server/share", nullptr, PathError::Unc},
        {"D:\\bad\x81\x20", nullptr, PathError::InvalidText},
        {"", nullptr, PathError::Empty},
    };
    for (const Mapping &m : cases) {
        lx3d::PathResult r = lx3d::ToNativePath(m.from);
        EXPECT_EQ(r.error, m.error) << m.from;
        // A failing row has no path to compare, and comparing a string with a null pointer would
        // be undefined.
        if (m.to) {
            EXPECT_EQ(r.path, m.to) << m.from;
        }
    }
}

TEST_F(PathsTest, NativeToWindowsTakesTheLongestMappedFolder)
{
    // D: and F: both cover "/mnt/data/deep/x"; the longer folder wins and gives "F:\x". A match
    // must end at a folder border, so /mnt/database falls to Z:. A backslash within a native name
    // is refused, since on the Windows side it would read as a separator.
    const Mapping cases[] = {
        {"/mnt/data/proj/tiles", "D:\\proj\\tiles", PathError::None},
        {"/mnt/data", "D:\\", PathError::None},
        {"/mnt/data/deep/x", "F:\\x", PathError::None},
        {"/mnt/database/x", "Z:\\mnt\\database\\x", PathError::None},
        {"/srv/e", "E:\\", PathError::None},
        {"/tmp/倾斜", "Z:\\tmp\\\xC7\xE3\xD0\xB1", PathError::None},
        {"/tmp/\xFF", nullptr, PathError::InvalidText},
        {"/tmp/bs/a\\b", nullptr, PathError::BackslashInName},
        {"/mnt/data/x\\..\\..\\victim", nullptr, PathError::BackslashInName},
        {"/mnt/data/\\", nullptr, PathError::BackslashInName},
        {"/tmp/\U0001F600", nullptr, PathError::InvalidText},
    };
    for (const Mapping &m : cases) {
        lx3d::PathResult r = lx3d::ToWindowsPath(m.from);
        EXPECT_EQ(r.error, m.error) << m.from;
        if (m.to) {
            EXPECT_EQ(r.path, m.to) << m.from;
        }
    }
}

TEST_F(PathsTest, EnvironmentRemapsZAndIgnoresMalformedEntries)
{
    ASSERT_EQ(setenv("LX3D_DRIVES", "Z:=/srv; nonsense ;C:=relative;G:=/opt/g/", 1), 0);
    // The variable is read during this call, so it can go right after. Left set, it would reach
    // the map that the fixture reloads.
    lx3d::ReloadDriveMap();
    unsetenv("LX3D_DRIVES");
    EXPECT_EQ(lx3d::DriveMap(), (std::map<char, std::string>{{'G', "/opt/g"}, {'Z', "/srv"}}));
    EXPECT_EQ(lx3d::ToNativePath("Z:\\x").path, "/srv/x");
    EXPECT_EQ(lx3d::ToNativePath("C:\\x").error, PathError::UnmappedDrive);
    // Nothing covers "/etc" once Z: is no longer the root.
    EXPECT_EQ(lx3d::ToWindowsPath("/etc/passwd").error, PathError::UnmappedDrive);
}

} // namespace
