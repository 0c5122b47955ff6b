#pragma once
// The viewer as a host: the scene, the window, and the operations that menus, scripts and the
// SDK's services share. Texts here are UTF-8 and paths native; the SDK side converts.

#include "host/viewer/viewer_scene.h"
#include "host/viewer/viewer_window.h"

#include <QObject>
#include <QPointF>
#include <osg/ref_ptr>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qvz3d::viewer {

class CancelPickKey;
class CheckPairTool;
class DeletedGlObjectsFlush;
class HostServices;
class PluginLoader;

/** The layer name under which the positioning tool shows its data set. */
inline constexpr const char* kPositioningLayerName = "倾斜摄影定位";

class ViewerHost : public QObject {
  Q_OBJECT
 public:
  ViewerHost();
  ~ViewerHost() override;

  ViewerScene& scene() { return scene_; }
  ViewerWindow& window() { return *window_; }
  OsgView& view() { return window_->view(); }

  /** Loads an OSGB tile set (url: the data folder or the folder above it) as a layer, placed
   *  by its positioning files; null with a reason in error. zoom moves the camera onto it. */
  Layer* addTileSetLayer(const std::string& name, const std::string& url, std::string& error,
                         bool zoom = true);
  /** Loads a city model as a model layer (type 1); null with a reason in error. */
  Layer* addModelLayer(const std::string& name, const std::string& path, std::string& error,
                       bool zoom = true);
  /** Removes a layer of the scene; false with a reason in error. */
  bool removeLayer(Layer* layer, std::string& error);
  /** Moves the camera onto the layer. */
  void zoomTo(const Layer& layer);
  /** Shows or hides a layer; a hidden layer is neither drawn nor picked. */
  void setLayerVisible(Layer& layer, bool visible);

  /** The layers a project replaces: those the File menu, scripts and earlier projects opened;
   *  never the positioning tool's layer nor another layer a plug-in added. */
  std::vector<Layer*> layersReplacedByProject() const;
  /** Opens a project file (CP936, Windows paths relative to its folder): its layers replace
   *  layersReplacedByProject(). False with a reason when the file cannot be read; nothing
   *  changes then. Each line that cannot be shown adds one text to problems (line, reason); a
   *  data set the positioning tool's layer shows already is not loaded a second time. */
  bool openProject(const std::string& path, std::string& error, std::vector<std::string>& problems);
  /** Writes the host LOD settings that name the data set (Windows path) the tool starts on:
   *  Data/QVZ3DAppLODTerrain.ini below the parent of the executable's folder. */
  bool writeLodSettings(const std::string& nativeDataFolder, std::string& error);
  /** Replaces the layer name by the data set at folder and names it in the LOD settings, so the
   *  positioning tool starts on it; a data set the settings cannot name (no Windows path, a line
   *  break) is not shown. The old layer stays until the new one has loaded: a folder that is
   *  refused leaves it shown. Null with a reason in error. */
  Layer* openDataSet(const std::string& name, const std::string& folder, std::string& error,
                     bool zoom = true);
  /** Where writeLodSettings writes (native). */
  std::string lodSettingsPath() const;

  /** Left clicks in the view go to taker first; one it takes (returns true) does not reach the
   *  plug-ins. */
  void setClickTaker(std::function<bool(QPointF)> taker) { clickTaker_ = std::move(taker); }
  /** The placement check (menu 工具 > 定位检查). */
  CheckPairTool& checkPairs() { return *checks_; }

  /** The SDK side: services, library backend, subscriptions. */
  HostServices& services() { return *services_; }
  /** Loads each plug-in module in order (entry messages 1, 4, 3); false at the first failure. */
  bool loadPlugins(const std::vector<std::string>& paths, std::string& error);
  /** Whether a plug-in is loaded. */
  bool hasPlugins() const;
  /** Sends a named command (UTF-8) to the subscribed listeners, as the host's menus do. */
  void sendCommand(const std::string& command);
  /** Calls the plug-in's wizard opener; false when no loaded plug-in exports one. */
  bool openWizard(std::string& error);

  /** Ends the plug-ins (message 2, then unload) and stops the view (pager, GL objects) while Qt
   *  still lives; idempotent. */
  void shutdown();

  /** A line for the log (stderr and whoever listens). */
  void log(const std::string& utf8);
  /** Files a command wrote, for scripted runs to print (each once until taken). */
  void noteWrittenFile(const std::string& path);
  std::vector<std::string> takeWrittenFiles() { return std::exchange(written_, {}); }

 signals:
  void logged(QString line);
  /** A layer came, went or changed its visibility, whoever did it (plug-in, menu, script). */
  void layersChanged();
  /** Esc while the main window is active. */
  void escapePressed();

 private:
  std::unique_ptr<Layer> loadTileSetLayer(const std::string& name, const std::string& url, std::string& error);
  Layer* insertLayer(std::unique_ptr<Layer> layer, bool zoom);
  bool showsAsToolDataSet(const std::string& nativeFolder) const;

  ViewerScene scene_;
  std::unique_ptr<ViewerWindow> window_;
  std::unique_ptr<HostServices> services_;
  std::unique_ptr<PluginLoader> plugins_;
  std::unique_ptr<CancelPickKey> cancelPickKey_;
  osg::ref_ptr<DeletedGlObjectsFlush> flushDeleted_;
  std::vector<std::string> written_;
  std::filesystem::file_time_type started_ = std::filesystem::file_time_type::clock::now();
  std::function<bool(QPointF)> clickTaker_;
  std::unique_ptr<CheckPairTool> checks_;  // last: it goes first, while the window still lives
};

}  // namespace qvz3d::viewer
