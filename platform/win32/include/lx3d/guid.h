// GUIDs in registry text form for 8-bit callers.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace lx3d {

/** GUID of "{86e91cbe-242a-423f-9726-195ac379cc0c}" (hex digits in either case, braces
 *  required); 16 zero bytes when the text is empty or unreadable. */
GUID GuidFromText(std::string_view text);

/** True and *out set when text is a GUID in registry form; false (out zeroed) otherwise. */
bool ParseGuid(std::string_view text, GUID *out);

/** "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case as StringFromGUID2 writes it. */
std::string GuidToText(const GUID &guid);

/** True when all 16 bytes are zero ("none"). */
bool IsNullGuid(const GUID &guid);

} // namespace lx3d
