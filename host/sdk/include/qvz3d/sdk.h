#pragma once

// Everything a plug-in knows of its host.
#include "qvz3d/backend.h"
#include "qvz3d/drawing_utils.h"
#include "qvz3d/entry.h"
#include "qvz3d/geometry.h"
#include "qvz3d/host_containers.h"
#include "qvz3d/host_string.h"
#include "qvz3d/layer_list.h"
#include "qvz3d/listener.h"
#include "qvz3d/mouse_pick.h"
#include "qvz3d/platform_types.h"
#include "qvz3d/records.h"
#include "qvz3d/services.h"
