/* Shell light-weight utility subset. */
#ifndef LX3D_WIN32_SHLWAPI_H
#define LX3D_WIN32_SHLWAPI_H

#include <windows.h>

LX3D_BEGIN_EXTERN_C

/** Decimal integer at the start of lpSrc: an optional '-' and digits, up to the first other
 *  character (no leading blanks, no '+'); wraps on overflow as 32-bit arithmetic; 0 when
 *  there are no digits. */
int WINAPI StrToIntA(LPCSTR lpSrc);

LX3D_END_EXTERN_C

#endif /* LX3D_WIN32_SHLWAPI_H */
