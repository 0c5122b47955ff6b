// Files that are not what a reader expects in place of an INI, XML or project file: a pipe, a
// device, a folder, a huge or sparse file. Each is refused at once with its reason, never
// waited on, never read into memory, and never replaced.
#include <windows.h>

#include "lx3d/atomic_file.h"
#include "lx3d/text_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using lx3d::testing::ReadBytes;
using lx3d::testing::TempFolder;
using lx3d::testing::WriteBytes;

struct Unusual {
    const char *name;
    void (*make)(const std::string &nativePath);
    int error;            ///< errno of the refusal
    DWORD win32Error;     ///< what the profile functions report
    const char *reason;   ///< the reason the message shows
};

void MakeFifo(const std::string &p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }
void LinkToDevZero(const std::string &p) { std::filesystem::create_symlink("/dev/zero", p); }
void MakeFolder(const std::string &p) { std::filesystem::create_directory(p); }
void MakeSparseGiB(const std::string &p)
{
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
    ::close(fd);
}
void MakeJustOverTheLimit(const std::string &p)
{
    WriteBytes(p, "[LODTerrain]\r\nLocationType=1\r\n" + std::string(lx3d::kReadLimit, ';'));
}

const Unusual kUnusual[] = {
    {"fifo", MakeFifo, ENODEV, ERROR_BAD_FILE_TYPE, "is a pipe (FIFO), not a regular file"},
    {"dev_zero_link", LinkToDevZero, ENODEV, ERROR_BAD_FILE_TYPE, "is a device, not a regular file"},
    {"folder", MakeFolder, EISDIR, ERROR_ACCESS_DENIED, "is a folder, not a file"},
    {"sparse_1_gib", MakeSparseGiB, EFBIG, ERROR_FILE_TOO_LARGE, "file is larger than 16 MiB"},
    {"over_16_mib", MakeJustOverTheLimit, EFBIG, ERROR_FILE_TOO_LARGE, "file is larger than 16 MiB"},
};

class UnusualFile : public ::testing::TestWithParam<Unusual> {
protected:
    // A reader that blocks on open would hang here; the alarm turns that into a failure.
    void SetUp() override { alarm(60); }
    void TearDown() override { alarm(0); }
};

TEST_P(UnusualFile, EveryReaderRefusesItAtOnceWithItsReason)
{
    const Unusual &u = GetParam();
    TempFolder dir;
    const std::string native = dir.native("init.ini");
    const std::string windows = dir.windows("init.ini");
    u.make(native);
    if (::testing::Test::HasFatalFailure())
        return;

    std::string bytes = "stale";
    lx3d::FileResult whole = lx3d::ReadWholeFile(native, bytes);
    EXPECT_EQ(whole.error, u.error);
    EXPECT_EQ(whole.message(), native + ": " + u.reason);
    EXPECT_TRUE(bytes.empty());

    lx3d::TextLineReader reader;
    EXPECT_FALSE(reader.open(windows));
    EXPECT_EQ(reader.result().error, u.error);
    EXPECT_EQ(reader.result().reason, u.reason);

    char value[64];
    SetLastError(0);
    EXPECT_EQ(GetPrivateProfileStringA("LODTerrain", "LocationType", "none", value, sizeof value, windows.c_str()), 4u);
    EXPECT_STREQ(value, "none");
    EXPECT_EQ(GetLastError(), u.win32Error);

    if (u.make == LinkToDevZero)
        return; // a write through the link must not be risked (see IsNeverReplaced)
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA("LODTerrain", "LocationType", "0", windows.c_str()));
    EXPECT_EQ(GetLastError(), u.win32Error);
}

TEST_P(UnusualFile, IsNeverReplaced)
{
    const Unusual &u = GetParam();
    if (u.error == EFBIG)
        GTEST_SKIP() << "a large regular file may be replaced";
    // Should the refusal ever break, a replacement through the link would put a file in the
    // place of the real device (the tests may run as root): only nodes of the test's own
    // folder are offered here.
    if (u.make == LinkToDevZero)
        GTEST_SKIP() << "never risk replacing a real device";
    TempFolder dir;
    const std::string native = dir.native("project.proj");
    u.make(native);
    struct stat before {};
    ASSERT_EQ(::lstat(native.c_str(), &before), 0);

    EXPECT_FALSE(lx3d::ReplaceFileAtomically(native, "LOD=terrain\r\n"));
    struct stat after {};
    ASSERT_EQ(::lstat(native.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(dir.entryCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnusualFile, ::testing::ValuesIn(kUnusual),
                         [](const auto &param) { return std::string(param.param.name); });

TEST(UnusualFile, AFileAtTheLimitIsStillRead)
{
    TempFolder dir;
    const std::string text = "[LODTerrain]\r\nLocationType=1\r\n;";
    WriteBytes(dir.native("init.ini"), text + std::string(lx3d::kReadLimit - text.size(), ';'));
    char value[8];
    EXPECT_EQ(GetPrivateProfileStringA("LODTerrain", "LocationType", "", value, sizeof value,
                                       dir.windows("init.ini").c_str()),
              1u);
    EXPECT_STREQ(value, "1");
}

} // namespace
