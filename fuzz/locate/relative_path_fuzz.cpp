// A base folder and a path, separated by the first line feed of the input.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "locate/relative_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    const std::string base = input.substr(0, split);
    std::string path = split == std::string::npos ? std::string() : input.substr(split + 1);
    const std::string before = path;
    if (lx3d::ResolveRelativePath(base, path) && path.size() > base.size() + before.size() + 1)
        std::abort();  // resolving never makes a path longer than base, separator and path
    return 0;
}
