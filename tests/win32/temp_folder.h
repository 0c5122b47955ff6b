// A fresh folder per test, with its native and Windows names, and byte-exact file helpers.
#pragma once

#include "lx3d/paths.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <stdlib.h>
#include <string>

namespace lx3d::testing {

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lx3d-win32-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "mkdtemp failed";
        native_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::permissions(native_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(native_, ec);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    /** Native path of a name inside the folder. */
    std::string native(const std::string &name = {}) const { return name.empty() ? native_ : native_ + "/" + name; }
    /** Windows path (through the drive map in force) of a name inside the folder. */
    std::string windows(const std::string &name = {}) const
    {
        PathResult p = ToWindowsPath(native(name));
        EXPECT_TRUE(p.ok()) << native(name);
        return p.path;
    }
    /** Number of entries in the folder (to see that no temporary file is left behind). */
    std::size_t entryCount() const
    {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(native_), {}));
    }

private:
    std::string native_;
};

inline void WriteBytes(const std::string &nativePath, const std::string &bytes)
{
    std::ofstream out(nativePath, std::ios::binary | std::ios::trunc);
    out << bytes;
}

/** Bytes of a file, nullopt when it does not exist. */
inline std::optional<std::string> ReadBytes(const std::string &nativePath)
{
    std::ifstream in(nativePath, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace lx3d::testing
