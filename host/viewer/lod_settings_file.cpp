#include "host/viewer/lod_settings_file.h"

#include "locate/host_lod_setting.h"

#include <lx3d/paths.h>
#include <lx3d/profile_batch.h>

#include <filesystem>
#include <system_error>

namespace qvz3d::viewer {

std::string lodSettingsPath() {
  const lx3d::PathResult native = lx3d::ToNativePath(lx3d::HostLodSettingsFile());
  return native ? native.path : std::string();
}

bool lodSettingsValue(const std::string& nativeDataFolder, std::string& value, std::string& error) {
  const lx3d::PathResult folder = lx3d::ToWindowsPath(nativeDataFolder);
  if (!folder) {
    error = "数据文件夹 " + nativeDataFolder + " 没有对应的 Windows 路径：" + lx3d::DescribePathError(folder.error);
    return false;
  }
  // A line break would end the value early and start a line of its own in the file.
  if (lx3d::HoldsLineBreak(folder.path)) {
    error = "数据文件夹 " + nativeDataFolder + " 的名称含换行符，LOD 设置文件无法记录";
    return false;
  }
  value = folder.path;
  return true;
}

bool writeLodSettings(const std::string& nativeDataFolder, std::string& error) {
  std::string value;
  if (!lodSettingsValue(nativeDataFolder, value, error)) return false;
  // Named exactly as the plug-in names it, never from a path it could not read.
  const std::string ini = lx3d::HostLodSettingsFile();
  const std::string native = lodSettingsPath();
  if (ini.empty() || native.empty()) {
    error = "无法确定 LOD 设置文件的位置：程序自身的 Windows 路径未知（没有 Windows 形式，或长于 511 个字符）";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(native).parent_path(), ec);
  // One replacement for both values, so the file never names a data set it does not show.
  lx3d::ProfileBatch batch;
  batch.setValue("QVLOD", "ShowOSGBLod", "1").setValue("QVLOD", "OSGBLodFileName", value);
  if (ec || !batch.commit(ini)) {
    error = "无法写入 LOD 设置文件 " + native;
    return false;
  }
  return true;
}

}  // namespace qvz3d::viewer
