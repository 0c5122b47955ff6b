#include <shlwapi.h>

extern "C" int WINAPI StrToIntA(LPCSTR lpSrc)
{
    if (!lpSrc)
        return 0;
    // Neither blanks nor a '+' are accepted in front: only an optional '-'.
    const char *p = lpSrc;
    bool negative = *p == '-';
    if (negative)
        ++p;
    // Unsigned arithmetic wraps like the 32-bit original instead of overflowing.
    unsigned value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value * 10u + static_cast<unsigned>(*p - '0');
    return static_cast<int>(negative ? 0u - value : value);
}
