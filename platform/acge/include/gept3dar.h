#pragma once

#include "acarray.h"
#include "gepnt3d.h"

/** The growable array of points that polyline calls take. */
using AcGePoint3dArray = AcArray<AcGePoint3d>;
