// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <lx3d/paths.h>

namespace lx3d::testing {

class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lx3d-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "cannot create a scratch folder";
        root_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        // A test may have made the folder read-only to provoke a failed write.
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    /** Native path of relative (the folder itself when empty). */
    std::string native(const std::string& relative = "") const
    {
        return relative.empty() ? root_.string() : (root_ / relative).string();
    }
    /** Windows path of relative, as the plug-in sees it. */
    std::string windows(const std::string& relative = "") const
    {
        const PathResult mapped = ToWindowsPath(native(relative));
        EXPECT_TRUE(mapped.ok()) << native(relative);
        return mapped.path;
    }
    /** Creates relative as a folder (with its parents). */
    void folder(const std::string& relative) const { std::filesystem::create_directories(root_ / relative); }
    /** Writes bytes to relative, creating its folder. */
    void write(const std::string& relative, const std::string& bytes) const
    {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }
    /** The bytes of relative; empty when it cannot be read. */
    std::string read(const std::string& relative) const
    {
        std::ifstream in(root_ / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool exists(const std::string& relative) const { return std::filesystem::exists(root_ / relative); }
    /** Number of entries in the folder (to see that no temporary file is left behind). */
    std::size_t entryCount() const
    {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(root_), {}));
    }

private:
    std::filesystem::path root_;
};

}  // namespace lx3d::testing
