// The content of a srsorigin element.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "locate/metadata_origin.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    AcGePoint3d origin(7, 7, 7);
    const bool parsed = lx3d::ParseOriginText(text, origin);
    if (parsed && (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)))
        std::abort();
    // A refused text must leave the caller's point untouched: the preset 7s expose a parser that
    // stores x before it finds y malformed.
    if (!parsed && (origin.x != 7 || origin.y != 7 || origin.z != 7))
        std::abort();
    return 0;
}
