#pragma once
// The host LOD settings file that names the data set the positioning tool starts on.

#include <string>

namespace qvz3d::viewer {

/** Native path of Data/QVZ3DAppLODTerrain.ini below the parent of the executable's folder, as
 *  the plug-in finds it (the executable's path as the Win32 layer reports it). */
std::string lodSettingsPath();

/** The value of OSGBLodFileName that names the data folder: its Windows path. False with a
 *  reason in error when it has none or its name holds a line break. */
bool lodSettingsValue(const std::string& nativeDataFolder, std::string& value, std::string& error);

/** Sets section QVLOD, ShowOSGBLod=1 and OSGBLodFileName=<Windows path of the data folder>,
 *  keeping the file's other entries. False with a reason in error when it cannot be written or
 *  cannot name the folder (no Windows path, or a line break in its name). */
bool writeLodSettings(const std::string& nativeDataFolder, std::string& error);

}  // namespace qvz3d::viewer
