#pragma once

// Symbols of the two host libraries are the only ones they publish; everything else stays hidden.
#if defined(_WIN32)
#define QVZ3D_EXPORT
#else
#define QVZ3D_EXPORT __attribute__((visibility("default")))
#endif
