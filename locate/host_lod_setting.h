#pragma once

#include <string>

namespace lx3d {

/** The host's LOD settings file: "\Data\QVZ3DAppLODTerrain.ini" below the parent of the folder
 *  of the host's executable; empty when the executable's path is unknown. */
std::string HostLodSettingsFile();

/** Takes the OSGB data set that the host's LOD settings name: true and dataPath set when the
 *  file says the host shows one and its folder exists. False when there is no settings file,
 *  no data set in it (dataPath unchanged), or its folder does not exist (dataPath then holds
 *  the folder named). */
bool ReadHostLodSetting(std::string& dataPath);

}  // namespace lx3d
