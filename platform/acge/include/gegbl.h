#pragma once

#include "getol.h"

/** Process-wide settings of the geometry library. */
struct AcGeContext {
    /** The global tolerance used by every operation whose tolerance argument is omitted. */
    static AcGeTol gTol;
};
