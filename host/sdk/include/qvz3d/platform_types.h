#pragma once

#include <cstdint>

// The host speaks in the platform's own handle and identifier types. These definitions are the
// platform's (same guard, same shape), so they coexist with windows.h whichever comes first.

struct HWND__;
typedef struct HWND__* HWND;

#ifndef GUID_DEFINED
#define GUID_DEFINED
typedef struct _GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} GUID;
#endif

namespace QVZ3D {

/** The 16-byte identifier of a host text, drawing group or layer; all zero bytes mean "none". */
using ObjectId = GUID;

/** True when every byte of id is zero. */
inline bool IsNullId(const ObjectId& id) {
    if (id.Data1 != 0 || id.Data2 != 0 || id.Data3 != 0) return false;
    for (uint8_t b : id.Data4)
        if (b != 0) return false;
    return true;
}

/** Byte-wise equality of two identifiers. */
inline bool SameId(const ObjectId& a, const ObjectId& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}

}  // namespace QVZ3D
