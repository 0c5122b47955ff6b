#pragma once

// The whole geometry subset in one include.
#include "gegbl.h"
#include "gemat3d.h"
#include "geplane.h"
#include "gept3dar.h"
#include "gepnt3d.h"
#include "getol.h"
#include "gevec2d.h"
#include "gevec3d.h"
