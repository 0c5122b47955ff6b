/* Shell light-weight utility subset. */
#ifndef LX3D_WIN32_SHLWAPI_H
#define LX3D_WIN32_SHLWAPI_H

#include <windows.h>

LX3D_BEGIN_EXTERN_C

/** Decimal integer at the start of lpSrc (leading blanks and one '+' or '-' allowed, stops at
 *  the first non-digit, wraps on overflow as 32-bit arithmetic); 0 when there is none. */
int WINAPI StrToIntA(LPCSTR lpSrc);

LX3D_END_EXTERN_C

#endif /* LX3D_WIN32_SHLWAPI_H */
