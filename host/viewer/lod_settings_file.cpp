#include "host/viewer/lod_settings_file.h"

#include <windows.h>

#include <lx3d/cp936.h>
#include <lx3d/paths.h>
#include <lx3d/profile_batch.h>

#include <filesystem>
#include <system_error>

namespace qvz3d::viewer {
namespace {

std::string windowsLodSettingsPath() {
  char executable[1024] = {};
  const DWORD length = GetModuleFileNameA(nullptr, executable, sizeof executable);
  std::string path(executable, length);
  // <A>\<B>\program.exe -> <A>\Data\QVZ3DAppLODTerrain.ini
  for (int k = 0; k < 2; ++k) {
    const std::size_t slash = lx3d::FindLastSeparator(path);
    path.resize(slash == std::string::npos ? 0 : slash);
  }
  return path + "\\Data\\QVZ3DAppLODTerrain.ini";
}

}  // namespace

std::string lodSettingsPath() {
  const lx3d::PathResult native = lx3d::ToNativePath(windowsLodSettingsPath());
  return native ? native.path : std::string();
}

bool lodSettingsValue(const std::string& nativeDataFolder, std::string& value, std::string& error) {
  const lx3d::PathResult folder = lx3d::ToWindowsPath(nativeDataFolder);
  if (!folder) {
    error = "the data folder " + nativeDataFolder + " has no Windows path: " + lx3d::DescribePathError(folder.error);
    return false;
  }
  // A line break would end the value early and start a line of its own in the file.
  if (lx3d::HoldsLineBreak(folder.path)) {
    error = "the data folder " + nativeDataFolder + " holds a line break, which the LOD settings file cannot hold";
    return false;
  }
  value = folder.path;
  return true;
}

bool writeLodSettings(const std::string& nativeDataFolder, std::string& error) {
  std::string value;
  if (!lodSettingsValue(nativeDataFolder, value, error)) return false;
  const std::string ini = windowsLodSettingsPath();
  const std::string native = lodSettingsPath();
  std::error_code ec;
  if (!native.empty()) std::filesystem::create_directories(std::filesystem::path(native).parent_path(), ec);
  // One replacement for both values, so the file never names a data set it does not show.
  lx3d::ProfileBatch batch;
  batch.setValue("QVLOD", "ShowOSGBLod", "1").setValue("QVLOD", "OSGBLodFileName", value);
  if (native.empty() || ec || !batch.commit(ini)) {
    error = "cannot write the LOD settings file " + (native.empty() ? ini : native);
    return false;
  }
  return true;
}

}  // namespace qvz3d::viewer
