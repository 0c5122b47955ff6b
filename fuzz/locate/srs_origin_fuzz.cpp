// metadata.xml as found next to a tile set: any bytes.
#include <cmath>
#include <cstdlib>

#include "fuzz/locate/fuzz_file.h"
#include "locate/metadata_origin.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const lx3d::fuzz::FuzzFile file("metadata.xml");
    AcGePoint3d origin;
    if (lx3d::ReadSrsOrigin(file.write(data, size), origin)) {
        // An origin that is found is finite and not the "none" of a zero origin.
        if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z))
            std::abort();
        if (std::fabs(origin.x) <= 0.1 && std::fabs(origin.y) <= 0.1 && std::fabs(origin.z) <= 0.1)
            std::abort();
    }
    return 0;
}
