// A file that a fuzz target rewrites with every input, in a folder of its own that is removed
// when the process ends.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <lx3d/paths.h>

namespace lx3d::fuzz {

class FuzzFile {
public:
    explicit FuzzFile(const char* name)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lx3d-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder_ = pattern;
        native_ = folder_ / name;
        windows_ = ToWindowsPath(native_.string()).path;
    }
    ~FuzzFile() { std::filesystem::remove_all(folder_); }

    /** Replaces the file with the input; returns its Windows path. */
    const std::string& write(const std::uint8_t* data, std::size_t size) const
    {
        std::ofstream(native_, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                         static_cast<std::streamsize>(size));
        return windows_;
    }

private:
    std::filesystem::path folder_, native_;
    std::string windows_;
};

}  // namespace lx3d::fuzz
