#pragma once
// Where a data set goes: the same positioning files and registration as the positioning tool.

#include "host/viewer/viewer_scene.h"

#include <string>

namespace qvz3d::viewer {

/** Places layer (a tile set of the native data folder) by the folder's init.ini, else its
 *  metadata.xml origin, exactly as the positioning tool computes it; without either the tiles
 *  stay in world coordinates as they are. Returns a line for the log saying which file won. */
std::string placeDataSet(const std::string& nativeDataFolder, Layer& layer);

}  // namespace qvz3d::viewer
