#include "own_program_folder.h"

#include <gtest/gtest.h>

#include <lx3d/test_hooks.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <unistd.h>

namespace lx3d::testing {

namespace fs = std::filesystem;

namespace {

std::string ProgramName()
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("test-program") : self.filename().string();
}

fs::path MakeOwnFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    const fs::path parent = tmp && *tmp ? fs::path(tmp) : fs::path("/tmp");
    std::string pattern = (parent / ("lx3d-" + ProgramName() + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        // Before main: no test to fail yet, and without the folder nothing below is isolated.
        std::perror(("cannot create the test program's folder " + pattern).c_str());
        std::abort();
    }
    const fs::path folder = pattern;
    fs::create_directories(folder / "tmp");
    fs::create_directories(folder / "config");
    fs::create_directories(folder / "host" / "bin");
    // Read by temp_directory_path, mkdtemp callers, mktemp in scripts, and QSettings (through
    // QStandardPaths), here and in every program a test starts.
    setenv("TMPDIR", (folder / "tmp").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    return folder;
}

/** Gives every test the program's own host folder without LOD settings, whatever the test
 *  before it named or wrote, and removes the folder when the tests are done. */
class OwnFolderListener final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        std::error_code ignored;
        fs::remove_all(OwnHostFolder() / "Data", ignored);
        UseOwnHostFolder();
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override
    {
        SetExecutablePathForTesting("");
        std::error_code ignored;
        // A test may have made a folder read-only to provoke a failed write.
        for (auto it = fs::recursive_directory_iterator(OwnProgramFolder(), ignored);
             it != fs::recursive_directory_iterator(); it.increment(ignored))
            if (it->is_directory(ignored))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(OwnProgramFolder(), ignored);
    }
};

// Before any test and before anything reads TMPDIR.
const bool registered = [] {
    OwnProgramFolder();
    ::testing::UnitTest::GetInstance()->listeners().Append(new OwnFolderListener);
    return true;
}();

}  // namespace

const fs::path& OwnProgramFolder()
{
    static const fs::path folder = MakeOwnFolder();
    return folder;
}

fs::path OwnHostFolder() { return OwnProgramFolder() / "host"; }

void UseOwnHostFolder()
{
    static const std::string name = ProgramName();
    SetExecutablePathForTesting((OwnHostFolder() / "bin" / name).string());
}

fs::path OwnCopyOfProgram(const fs::path& program)
{
    const fs::path copy = OwnHostFolder() / "bin" / program.filename();
    const fs::path lib = OwnHostFolder() / "lib";
    std::error_code ec;
    if (!fs::exists(lib, ec)) fs::create_directory_symlink(program.parent_path().parent_path() / "lib", lib, ec);
    if (ec) {
        ADD_FAILURE() << "cannot link " << lib << " to the build's lib: " << ec.message();
        return {};
    }
    if (fs::exists(copy, ec)) return copy;
    // A hard link keeps asan builds' large programs from being copied; /proc/self/exe then
    // names the link, which is all the program needs to find its settings and plug-in.
    fs::create_hard_link(program, copy, ec);
    if (ec) fs::copy_file(program, copy, ec);
    if (ec) {
        ADD_FAILURE() << "cannot put " << program << " into " << copy << ": " << ec.message();
        return {};
    }
    return copy;
}

}  // namespace lx3d::testing
