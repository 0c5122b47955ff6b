// Folder names whose last character has the trail byte 0x5C, the code of '\', in code page
// 936: a path ending in one of them ends in the byte of a separator.
#pragma once

#include <string>

namespace lx3d::testing {

struct TrailByteName {
    const char* utf8;   ///< the native name
    const char* cp936;  ///< the same name as the plug-in sees it
};

inline constexpr TrailByteName kTrailByteNames[] = {
    {"数据俓", "\xCA\xFD\xBE\xDD\x82\x5C"},
    {"数据淺", "\xCA\xFD\xBE\xDD\x9C\x5C"},
    {"運", "\xDF\x5C"},
    {"誠", "\xD5\x5C"},
    {"錦", "\xE5\x5C"},
};

}  // namespace lx3d::testing
