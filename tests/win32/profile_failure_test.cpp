/*
 * Checks what callers see when writing an INI file fails, and how the atomic replacement of a file
 * behaves. Failures come from missing folders, file permissions or injected errno values; the
 * tests then compare the old file byte for byte and count the folder's entries to show that
 * nothing changed and no temporary file stayed. An injected fault lasts until it is cleared, so it
 * has to be cleared before a write is meant to succeed.
 */
#include <windows.h>

#include "lx3d/atomic_file.h"
#include "temp_folder.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using lx3d::testing::ReadBytes;
using lx3d::testing::TempFolder;
using lx3d::testing::WriteBytes;

// Holds a comment, a blank line, two sections and a bare LF after lines that end in CR LF, so a
// rewrite that evens out line ends would show in the comparison.
const std::string kOld = "; kept\r\n[LODTerrain]\r\nLocationType=1\r\n\r\n[other]\r\nx=1\n";

TEST(ProfileWriteFailure, MissingFolderGivesErrorThree)
{
    TempFolder dir;
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "v", dir.windows("nodir/x.ini").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // The missing folder must not be created as a side effect.
    EXPECT_EQ(dir.entryCount(), 0u);
}

TEST(ProfileWriteFailure, PathsWithoutNativeFolderAreNotFound)
{
    // A network path and an unmapped drive have no native counterpart, yet the caller gets the
    // same code as for a missing folder.
    for (const char *path : {"\\\\server\\share\\init.ini", "Q:\\proj\\init.ini"}) {
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "v", path)) << path;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND)) << path;
    }
}

TEST(ProfileWriteFailure, ReadOnlyFileIsRefusedEvenForRoot)
{
    TempFolder dir;
    WriteBytes(dir.native("init.ini"), kOld);
    // The kernel lets root write to a file of mode 0444, and a rename over it needs write access
    // to the folder only. The refusal therefore has to come from a check of the file's mode.
    ASSERT_EQ(chmod(dir.native("init.ini").c_str(), 0444), 0);
    // A null value removes the key, so both changing and deleting are tried. The cast gives the
    // list elements one common type, which a bare nullptr would not.
    for (const char *value : {"2", static_cast<const char *>(nullptr)}) {
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileStringA("LODTerrain", "LocationType", value, dir.windows("init.ini").c_str()));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    // A null key removes the whole section, which must be refused as well.
    EXPECT_FALSE(WritePrivateProfileStringA("other", nullptr, nullptr, dir.windows("init.ini").c_str()));
    EXPECT_EQ(ReadBytes(dir.native("init.ini")), kOld);
    EXPECT_EQ(dir.entryCount(), 1u);
}

TEST(ProfileWriteFailure, FolderInPlaceOfTheFileIsRefused)
{
    TempFolder dir;
    std::filesystem::create_directory(dir.native("init.ini"));
    EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "v", dir.windows("init.ini").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(dir.native("init.ini")));
}

// One injected failure: the errno value, the step of the write at which it strikes and the Win32
// code the caller must see.
struct Fault {
    int error;
    lx3d::WriteStep step;
    DWORD win32Error;
};

class ProfileWriteFault : public ::testing::TestWithParam<Fault> {
protected:
    // Also runs when an assertion has ended the test early; a fault left behind would break the
    // writes of later tests.
    void TearDown() override { lx3d::ClearWriteFaultForTesting(); }
};

TEST_P(ProfileWriteFault, LeavesTheOldFileByteForByte)
{
    const Fault &f = GetParam();
    TempFolder dir;
    WriteBytes(dir.native("init.ini"), kOld);
    lx3d::InjectWriteFaultForTesting(f.error, f.step);

    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA("LODTerrain", "LocationType", "2", dir.windows("init.ini").c_str()));
    EXPECT_EQ(GetLastError(), f.win32Error);
    // The fault is still active, so adding a key and removing a section must fail without a trace
    // too.
    EXPECT_FALSE(WritePrivateProfileStringA("LODTerrain", "New", "v", dir.windows("init.ini").c_str()));
    EXPECT_FALSE(WritePrivateProfileStringA("other", nullptr, nullptr, dir.windows("init.ini").c_str()));
    EXPECT_EQ(ReadBytes(dir.native("init.ini")), kOld);
    EXPECT_EQ(dir.entryCount(), 1u) << "temporary file left behind";

    lx3d::ClearWriteFaultForTesting();
    // The same write now succeeds, which shows that the failures above came from the fault and not
    // from the file or the arguments.
    EXPECT_TRUE(WritePrivateProfileStringA("LODTerrain", "LocationType", "2", dir.windows("init.ini").c_str()));
}

// A full disk may show during the write or only at the sync, and both must give the same code.
// EACCES is tried where the temporary file is created and where it is renamed over the target.
INSTANTIATE_TEST_SUITE_P(Errors, ProfileWriteFault,
                         ::testing::Values(Fault{ENOSPC, lx3d::WriteStep::Write, ERROR_DISK_FULL},
                                           Fault{ENOSPC, lx3d::WriteStep::Sync, ERROR_DISK_FULL},
                                           Fault{EIO, lx3d::WriteStep::Write, ERROR_WRITE_FAULT},
                                           Fault{EIO, lx3d::WriteStep::Sync, ERROR_WRITE_FAULT},
                                           Fault{EACCES, lx3d::WriteStep::Create, ERROR_ACCESS_DENIED},
                                           Fault{EACCES, lx3d::WriteStep::Rename, ERROR_ACCESS_DENIED}));

TEST(AtomicFile, ReplacementKeepsPermissionsAndLinks)
{
    TempFolder dir;
    WriteBytes(dir.native("real.ini"), "old");
    ASSERT_EQ(chmod(dir.native("real.ini").c_str(), 0640), 0);
    std::filesystem::create_symlink(dir.native("real.ini"), dir.native("link.ini"));

    // The write goes through the link. A rename onto link.ini itself would turn the link into a
    // plain file and leave real.ini with its old text, so the link must be resolved first.
    ASSERT_TRUE(lx3d::ReplaceFileAtomically(dir.native("link.ini"), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.native("link.ini")));
    EXPECT_EQ(ReadBytes(dir.native("real.ini")), "new");
    struct stat st {};
    ASSERT_EQ(stat(dir.native("real.ini").c_str(), &st), 0);
    // The mask drops the file type and keeps the permission bits. The replacement is a new file,
    // so 0640 has to be carried over to it.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(AtomicFile, FailureNamesThePathAndTheReason)
{
    TempFolder dir;
    lx3d::InjectWriteFaultForTesting(ENOSPC);
    lx3d::FileResult r = lx3d::ReplaceFileAtomically(dir.native("x.ini"), "data");
    // Cleared before the checks, as this test has no fixture to do it.
    lx3d::ClearWriteFaultForTesting();
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, ENOSPC);
    EXPECT_EQ(r.message(), dir.native("x.ini") + ": cannot write: No space left on device");
    EXPECT_EQ(dir.entryCount(), 0u);
}

/** The pid of a process that has ended (and been reaped), so that no process runs under it. */
pid_t EndedProcess()
{
    const pid_t child = fork();
    // The child leaves through _exit, so it neither runs the exit handlers nor flushes the output
    // buffers it inherited from the test program.
    if (child == 0)
        _exit(0);
    // Until it is waited for, an ended child stays a zombie whose pid still counts as existing.
    waitpid(child, nullptr, 0);
    return child;
}

TEST(AtomicFile, TemporariesOfEndedWritersGoAtTheNextWriteOfTheirTarget)
{
    TempFolder dir;
    const std::string dead = std::to_string(EndedProcess());
    const std::string live = std::to_string(getppid());
    const std::string own = std::to_string(getpid());
    // The % stands for the writer's pid. A temporary name consists of a dot, the target's name,
    // ".tmp", the pid, a dot and a number.
    const char *stale[] = {".init.ini.tmp%.0", ".init.ini.tmp%.17"};
    // These carry the ended pid as well but each breaks the pattern in one place, so a cleanup
    // that looked at the pid alone would delete them.
    const char *kept[] = {
        ".other.ini.tmp%.0", // another target's
        ".init.ini.tmp%",     // not a name this layer makes
        "init.ini.tmp%.0",
        ".init.ini.tmp%.x",
    };
    auto named = [](std::string pattern, const std::string &pid) { return pattern.replace(pattern.find('%'), 1, pid); };
    for (const char *p : stale)
        WriteBytes(dir.native(named(p, dead)), "[LODTerr");
    for (const char *p : kept)
        WriteBytes(dir.native(named(p, dead)), "x");
    // Writes in progress: another running process's and this process's own.
    WriteBytes(dir.native(named(".init.ini.tmp%.3", live)), "x");
    WriteBytes(dir.native(named(".init.ini.tmp%.99", own)), "x");
    WriteBytes(dir.native("init.ini"), kOld);

    // Cleanup has no call of its own here: it happens as part of this write.
    ASSERT_TRUE(lx3d::ReplaceFileAtomically(dir.native("init.ini"), "new"));
    for (const char *p : stale)
        EXPECT_FALSE(std::filesystem::exists(dir.native(named(p, dead)))) << p;
    for (const char *p : kept)
        EXPECT_TRUE(std::filesystem::exists(dir.native(named(p, dead)))) << p;
    EXPECT_TRUE(std::filesystem::exists(dir.native(named(".init.ini.tmp%.3", live))));
    EXPECT_TRUE(std::filesystem::exists(dir.native(named(".init.ini.tmp%.99", own))));
    EXPECT_EQ(ReadBytes(dir.native("init.ini")), "new");
}

} // namespace
