#pragma once
// Plug-in modules as the original host runs them: dlopen, entry messages 1, 4 and 3 with the
// interface table; at the end message 2, then dlclose.

#include <qvz3d/entry.h>

#include <functional>
#include <string>
#include <vector>

namespace qvz3d::viewer {

class PluginLoader {
 public:
  /** log receives one line per step (UTF-8). */
  explicit PluginLoader(std::function<void(const std::string&)> log) : log_(std::move(log)) {}
  ~PluginLoader() { unloadAll(); }
  PluginLoader(const PluginLoader&) = delete;
  PluginLoader& operator=(const PluginLoader&) = delete;

  /** Loads path and runs messages 1, 4 and 3 (with table); false with a reason in error. */
  bool load(const std::string& path, QVZ3D::HostInterfaceTable table, std::string& error);
  /** Sends message 2 to every module, then unloads them, last loaded first. beforeClose runs
   *  for each module between the two, with the module's handle. */
  void unloadAll(const std::function<void(void* handle)>& beforeClose = {});
  /** The first loaded module's wizard opener, or null. */
  void (*wizardOpener() const)();
  /** The protocol value a module reported with message 4, by load order. */
  const std::vector<int>& protocolValues() const { return protocols_; }
  bool empty() const { return modules_.empty(); }

  /** The default plug-in: libLX3DCreatePrj.so in the lib folder beside the program's folder. */
  static std::string defaultPath();

 private:
  struct Module {
    std::string path;
    void* handle = nullptr;
    QVZ3D::EntryPointFunction entry = nullptr;
    void (*opener)() = nullptr;
  };
  std::function<void(const std::string&)> log_;
  std::vector<Module> modules_;
  std::vector<int> protocols_;
  QVZ3D::HostInterfaceTable table_{};
};

}  // namespace qvz3d::viewer
