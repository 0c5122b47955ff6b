#pragma once
// The host side of the SDK in the viewer: the services of the interface table and the backend
// of the host libraries, over the viewer's scene and view. Every text here is CP936 and every
// path a Windows path; conversion happens in these files only.

#include "host/viewer/message_hub.h"
#include "host/viewer/scene_pick.h"
#include "host/viewer/viewer_scene.h"

#include <qvz3d/backend.h>
#include <qvz3d/layer_list.h>
#include <qvz3d/services.h>

#include <map>
#include <memory>
#include <set>

namespace qvz3d::viewer {

class ViewerHost;

/** The name of the scene part whose box is the box of the city models (UTF-8). */
inline constexpr const char* kModelPartName = "场景.扩展模型";

class HostServices final : public QVZ3D::HostBackend {
 public:
  /** Installs itself as the library backend until destroyed. */
  explicit HostServices(ViewerHost& host);
  ~HostServices() override;
  HostServices(const HostServices&) = delete;
  HostServices& operator=(const HostServices&) = delete;

  /** The table handed to plug-ins with entry type 3. */
  QVZ3D::HostInterfaceTable table();
  MessageHub& messages() { return hub_; }

  /** The SDK handle of a scene layer (made on first use, kept until the layer goes). */
  CQmLayer* handleOf(Layer* layer);
  /** Forgets the handle of a layer that is being removed. */
  void forget(const Layer* layer);

  // HostBackend
  CQmLayer* FindLayer(const QVZ3D::HostString& name) override;
  CQmLayer* AddLayer(const QVZ3D::HostString& descriptor, QVZ3D::HostString& error, bool first,
                     bool second) override;
  bool RemoveLayer(CQmLayer* layer, QVZ3D::HostString& error) override;
  bool NextLayer(CQmLayer*& cursor) override;
  int LayerType(const CQmLayer& layer) override;
  void ZoomLayer(CQmLayer& layer) override;
  bool FreeEntityDrawings(const QVZ3D::HostString& name, bool first, bool second) override;
  bool CreatePolyLine(const QVZ3D::HostString& name, const QV3DViewAPI::AcGePoint3d* points,
                      int count, QV3DViewAPI::DataColor color, double width, bool flag) override;
  bool PickUnderMouse(QVZ3D::APP::CSlectResult& result, QVZ3D::HostStringArray& names) override;

  ViewerHost& host() { return host_; }
  /** State of the drawing group service, shared with its object. */
  std::set<std::array<unsigned char, 16>> groups, textLayers;
  /** How deep the plug-in's picks go: PickDepth::Finest only while a click is delivered (it
   *  stores a point), never on moves (the rubber line follows what is loaded). */
  PickDepth pluginPickDepth = PickDepth::Loaded;
  /** The camera fields that are the host's own, kept as the last SetCamera gave them. */
  QVZ3D::CameraRecord cameraExtras;

 private:
  Layer* layerOf(const CQmLayer* handle) const;

  ViewerHost& host_;
  MessageHub hub_;
  std::map<const Layer*, std::unique_ptr<CQmLayer>> handles_;
  QVZ3D::HostBackend* previous_;
  struct Objects;
  std::unique_ptr<Objects> objects_;
};

/** Parts of a layer descriptor "TYPE:...;URL:...;LAYER:...;Visible:1". */
struct LayerDescriptor {
  std::string type, url, layer;
  bool visible = true;
};
/** Splits a descriptor; false with a reason when TYPE, URL or LAYER is missing. A ';' inside
 *  a value that is not followed by a known key stays in the value. */
bool parseLayerDescriptor(const std::string& text, LayerDescriptor& out, std::string& error);

}  // namespace qvz3d::viewer
