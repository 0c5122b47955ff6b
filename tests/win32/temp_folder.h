// A fresh folder per test, with its native and Windows names, and byte-exact file helpers.
#pragma once

#include "../support/scratch_folder.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace lx3d::testing {

using TempFolder = ScratchFolder;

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
