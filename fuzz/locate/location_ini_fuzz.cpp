// init.ini of a data set: any bytes.
#include <cmath>
#include <cstdlib>

#include "fuzz/locate/fuzz_file.h"
#include "locate/location_files.h"

namespace {

bool Finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const lx3d::fuzz::FuzzFile file("init.ini");
    lx3d::LocationRecord record;
    lx3d::ReadLocationIni(file.write(data, size), record);
    // Whatever the file holds, the registration gets a method it knows and finite points.
    if (record.locationType != lx3d::kTwoPointMethod && record.locationType != lx3d::kSinglePointMethod)
        std::abort();
    if (!Finite(record.photoPoint1) || !Finite(record.modelPoint1) || !Finite(record.photoPoint2) ||
        !Finite(record.modelPoint2))
        std::abort();
    return 0;
}
