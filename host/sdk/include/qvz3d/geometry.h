#pragma once

#include <cstdint>

namespace QV3DViewAPI {

/** A point of the host's scene: three doubles in the scene's length unit. */
struct AcGePoint3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

/** The host's four-byte colour record; the bytes pass to the host unchanged. */
struct DataColor {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
};

}  // namespace QV3DViewAPI
