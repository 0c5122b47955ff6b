#ifndef LX3D_WIN32_COMBASEAPI_H
#define LX3D_WIN32_COMBASEAPI_H
#include <objbase.h>
#endif
