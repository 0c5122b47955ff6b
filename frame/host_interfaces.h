#pragma once

#include "qvz3d/entry.h"
#include "qvz3d/services.h"

/** The module's copy of the host's interface table; all slots null until entry type 3. */
extern QVZ3D::HostInterfaceTable hostInterfaces;
