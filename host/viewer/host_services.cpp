/*
 * Answers plug-in calls by turning them into operations on the viewer's scene, view and message
 * hub. Calls arrive by two routes: through the small service objects whose addresses table() hands
 * out, and through the backend overrides, reachable once the constructor has installed this
 * object. Both routes work on the same HostServices, so the drawing groups, the camera extras and
 * the pick depth are shared state. Layers cross the border as CQmLayer handles, made by handleOf
 * and resolved again by layerOf. Names, descriptors and error texts are converted between CP936
 * and UTF-8 on the way.
 */
#include "host/viewer/host_services.h"

#include "host/viewer/sdk_text.h"
#include "host/viewer/viewer_host.h"

#include <qvz3d/mouse_pick.h>

#include <lx3d/paths.h>

#include <cstring>

namespace qvz3d::viewer {
namespace {

using QV3DViewAPI::AcGePoint3d;

osg::Vec3d vec(const AcGePoint3d& p) { return osg::Vec3d(p.x, p.y, p.z); }
AcGePoint3d point(const osg::Vec3d& v) { return AcGePoint3d{v.x(), v.y(), v.z()}; }

// The identifier is copied byte for byte, so idOf and objectIdOf undo each other and an id handed
// to a plug-in is found again when it comes back. Both types must keep the same size.
Id idOf(const QVZ3D::ObjectId& id) {
  Id out;
  std::memcpy(out.data(), &id, sizeof id);
  return out;
}
QVZ3D::ObjectId objectIdOf(const Id& id) {
  QVZ3D::ObjectId out;
  std::memcpy(&out, id.data(), sizeof out);
  return out;
}

// 0xAARRGGBB
osg::Vec4 argb(uint32_t colour) {
  // OSG wants red first and alpha last, while alpha is the top byte here: 0x80FF0000 becomes (1,
  // 0, 0, 0.502), a half transparent red.
  return osg::Vec4(((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f,
                   (colour & 0xFF) / 255.0f, ((colour >> 24) & 0xFF) / 255.0f);
}

// The host's colour record holds 0..255 per channel; a record of nothing but 0 and 1 (as the
// positioning tool sends it) reads as full channels.
osg::Vec4 colourOf(QV3DViewAPI::DataColor c) {
  // The four channels are judged together: (1, 0, 0, 1) becomes opaque red, while (255, 128, 0,
  // 255) is divided by 255 and gives (1, 0.502, 0, 1). One channel above 1 is enough to select the
  // 0..255 reading.
  const bool unit = c.r <= 1 && c.g <= 1 && c.b <= 1 && c.a <= 1;
  const float scale = unit ? 1.0f : 1.0f / 255.0f;
  return osg::Vec4(c.r * scale, c.g * scale, c.b * scale, c.a * scale);
}

class SceneOrigin final : public QVZ3D::SceneOriginService {
 public:
  explicit SceneOrigin(HostServices& s) : s_(s) {}
  void GetOrigin(AcGePoint3d* origin) override {
    if (origin) *origin = point(s_.host().scene().origin());
  }
  // Both corners are optional and are written only when a box was found, so after false the
  // caller's values are unchanged.
  bool GetPartBox(QVZ3D::HostString name, AcGePoint3d* a, AcGePoint3d* b) override {
    const std::string part = fromCp936(name.c_str());
    osg::BoundingBoxd box;
    bool found = false;
    // The reserved name is tested first, so a layer of the same name cannot be reached here.
    if (part == kModelPartName) {
      found = s_.host().scene().modelBox(box);
    } else if (const Layer* layer = s_.host().scene().findLayer(part)) {
      found = s_.host().scene().layerBox(*layer, box);
    }
    if (!found) return false;
    // OSG numbers the corners by bits, one per axis: corner 0 is the minimum on all three axes and
    // corner 7 the maximum.
    if (a) *a = point(box.corner(0));
    if (b) *b = point(box.corner(7));
    return true;
  }
  bool IsOriginAvailable() override { return s_.host().scene().originSet(); }

 private:
  HostServices& s_;
};

class Camera final : public QVZ3D::CameraService {
 public:
  explicit Camera(HostServices& s) : s_(s) {}
  // Starts from the record last given to SetCamera and overwrites eye and target with the live
  // pose, so the remaining fields come back as the plug-in set them even after the user has moved
  // the camera.
  void GetCamera(QVZ3D::CameraRecord* camera) override {
    if (!camera) return;
    *camera = s_.cameraExtras;
    const ViewPose pose = s_.host().view().pose();
    camera->eye = point(pose.eye);
    camera->target = point(pose.target);
  }
  void SetCamera(const QVZ3D::CameraRecord* camera) override {
    if (!camera) return;
    // The whole record is kept, eye and target included; those two go stale with the next camera
    // move, which is harmless because GetCamera replaces them.
    s_.cameraExtras = *camera;
    s_.host().view().setPose({vec(camera->eye), vec(camera->target)});
  }

 private:
  HostServices& s_;
};

class Overlay final : public QVZ3D::OverlayService {
 public:
  explicit Overlay(HostServices& s) : s_(s) {}
  void AddText(const QVZ3D::TextElementRecord* text, uint32_t, QVZ3D::ObjectId* textId) override {
    if (!text) return;
    // A scale of zero or less counts as 1, and a resulting size of zero or less falls back to 20:
    // size 12 with scale 1.5 gives 18, size 12 with scale 0 gives 12, size 0 gives 20.
    const float size = static_cast<float>(text->fontSize * (text->fontScale > 0 ? text->fontScale : 1.0));
    const Id id = s_.host().scene().addText(vec(text->position), fromCp936(text->text.c_str()),
                                            size > 0 ? size : 20.0f, argb(text->color));
    if (textId) *textId = objectIdOf(id);
    s_.host().view().requestRedraw();
  }
  void SelectTextLayer(QVZ3D::HostString, int32_t, int32_t) override {
    // Texts of every layer share the one overlay; the selection names no further state.
  }
  bool RemoveText(const QVZ3D::ObjectId* textId) override {
    if (!textId) return false;
    const bool removed = s_.host().scene().removeText(idOf(*textId));
    s_.host().view().requestRedraw();
    return removed;
  }
  // The text position is the point's model coordinates: the overlay keeps each text at its
  // point while the camera moves. False behind the eye or outside the view.
  bool ProjectPoint(const AcGePoint3d* world, AcGePoint3d* position, double* depth) override {
    if (!world) return false;
    // Any point ahead of the eye has a place, on the screen or beside it: a text anchored there
    // follows the camera (the overlay hides it while it is behind the eye).
    if (!s_.host().view().project(vec(*world))) return false;
    // Model coordinates are world coordinates less the scene origin: with the origin at (1000,
    // 2000, 0), the world point (1010, 2005, 3) gives (10, 5, 3).
    if (position) *position = point(vec(*world) - s_.host().scene().origin());
    // The depth is the straight distance from the eye to the point in world units, not a depth
    // buffer value.
    if (depth) *depth = (vec(*world) - s_.host().view().pose().eye).length();
    return true;
  }

 private:
  HostServices& s_;
};

// Groups and text layers are kept only as sets of identifiers in HostServices. Creating one that
// exists succeeds and changes nothing; removing one that does not exist returns false.
class DrawingGroups final : public QVZ3D::DrawingGroupService {
 public:
  explicit DrawingGroups(HostServices& s) : s_(s) {}
  bool CreateGroup(QVZ3D::DrawingGroupRecord* group, int32_t, QVZ3D::DrawingGroupRecord* result) override {
    // Unlike CreateLayer, a group must bring its own identifier: a null one is refused, not
    // replaced.
    if (!group || QVZ3D::IsNullId(group->groupId)) return false;
    s_.groups.insert(idOf(group->groupId));
    // The caller may pass the same record as input and result; it then already holds the answer.
    if (result && result != group) *result = *group;
    return true;
  }
  bool GroupExists(const QVZ3D::ObjectId* id) override { return id && s_.groups.count(idOf(*id)); }
  bool CreateLayer(QVZ3D::ObjectId* layerId, int32_t) override {
    if (!layerId) return false;
    if (QVZ3D::IsNullId(*layerId)) {
      // Give the layer an identifier of its own, written back for the caller to find it again.
      static uint32_t next = 1;
      // The counter is static, so numbering goes on across HostServices objects: the first layer
      // gets Data1 0x7E570001, the second 0x7E570002.
      QVZ3D::ObjectId fresh{};
      fresh.Data1 = 0x7E570000u | next++;
      fresh.Data4[7] = 0x4C;
      *layerId = fresh;
    }
    s_.textLayers.insert(idOf(*layerId));
    return true;
  }
  bool LayerExists(const QVZ3D::ObjectId* id) override { return id && s_.textLayers.count(idOf(*id)); }
  bool RemoveLayer(const QVZ3D::ObjectId* id) override { return id && s_.textLayers.erase(idOf(*id)) > 0; }
  bool RemoveGroup(const QVZ3D::ObjectId* id) override { return id && s_.groups.erase(idOf(*id)) > 0; }

 private:
  HostServices& s_;
};

class Messages final : public QVZ3D::MessageService {
 public:
  explicit Messages(HostServices& s) : s_(s) {}
  bool Subscribe(QVZ3D::ListenerSubscription* subscription) override {
    return s_.messages().subscribe(subscription);
  }
  bool Unsubscribe(QVZ3D::ListenerSubscription* subscription) override {
    return s_.messages().unsubscribe(subscription);
  }

 private:
  HostServices& s_;
};

class ViewWindow final : public QVZ3D::ViewWindowService {
 public:
  explicit ViewWindow(HostServices& s) : s_(s) {}
  void GetViewWindow(HWND* window) override {
    // The handle is the widget's address in disguise, not a native window handle. The cast to
    // QWidget* comes first so that a receiver casting back to QWidget* gets the right base
    // address.
    if (window) *window = reinterpret_cast<HWND>(static_cast<QWidget*>(&s_.host().view()));
  }

 private:
  HostServices& s_;
};

}  // namespace

// Holds the service objects by value, which keeps their addresses fixed for as long as
// HostServices lives.
struct HostServices::Objects {
  explicit Objects(HostServices& s)
      : origin(s), camera(s), overlay(s), groups(s), messages(s), view(s) {}
  SceneOrigin origin;
  Camera camera;
  Overlay overlay;
  DrawingGroups groups;
  Messages messages;
  ViewWindow view;
};

HostServices::HostServices(ViewerHost& host)
    : host_(host), previous_(QVZ3D::InstallHostBackend(this)), objects_(std::make_unique<Objects>(*this)) {}

// Puts back the backend that was installed before this one, ahead of the members' destruction.
// Nested instances must therefore be destroyed in reverse order of creation, or a destroyed one
// would be reinstalled.
HostServices::~HostServices() { QVZ3D::InstallHostBackend(previous_); }

// The pointers belong to this object and are the same on each call; a plug-in must not use them
// after HostServices is gone.
QVZ3D::HostInterfaceTable HostServices::table() {
  QVZ3D::HostInterfaceTable t;
  t.sceneOrigin = &objects_->origin;
  t.camera = &objects_->camera;
  t.overlay = &objects_->overlay;
  t.drawingGroups = &objects_->groups;
  t.messages = &objects_->messages;
  t.viewWindow = &objects_->view;
  return t;
}

CQmLayer* HostServices::handleOf(Layer* layer) {
  if (!layer) return nullptr;
  // A layer keeps one handle until forget(), so plug-ins may compare handles and NextLayer can use
  // one as its cursor.
  auto& handle = handles_[layer];
  if (!handle) handle = std::make_unique<CQmLayer>(layer);
  return handle.get();
}

// Destroys the handle, so pointers to it that a plug-in still holds are dangling from here on.
void HostServices::forget(const Layer* layer) { handles_.erase(layer); }

Layer* HostServices::layerOf(const CQmLayer* handle) const {
  if (!handle) return nullptr;
  // Handles are compared by address and not dereferenced, so an unknown one simply gives null. The
  // const_cast is sound because handleOf, which fills the map, takes non-const layers.
  for (const auto& [layer, h] : handles_)
    if (h.get() == handle) return const_cast<Layer*>(layer);
  return nullptr;
}

bool parseLayerDescriptor(const std::string& text, LayerDescriptor& out, std::string& error) {
  out = LayerDescriptor{};
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(';', start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // A closing ';' leaves one empty part. Kept, it would be taken for a continuation and turn the
  // layer name "x" into "x;".
  if (!parts.empty() && parts.back().empty()) parts.pop_back();
  bool hasType = false, hasUrl = false, hasLayer = false;
  // Points at the value a part without a known key is joined to. "URL:C:\a;b;LAYER:x" gives the
  // url "C:\a;b"; such a part before the first value or after Visible is dropped.
  std::string* last = nullptr;
  for (const std::string& part : parts) {
    // Only the first colon separates key and value, so the colon of a drive letter stays in the
    // URL.
    const std::size_t colon = part.find(':');
    const std::string key = colon == std::string::npos ? std::string() : part.substr(0, colon);
    const std::string value = colon == std::string::npos ? std::string() : part.substr(colon + 1);
    if (key == "TYPE") {
      out.type = value, hasType = true, last = &out.type;
    } else if (key == "URL") {
      out.url = value, hasUrl = true, last = &out.url;
    } else if (key == "LAYER") {
      out.layer = value, hasLayer = true, last = &out.layer;
    } else if (key == "Visible") {
      out.visible = value != "0", last = nullptr;
    } else if (last) {
      *last += ";" + part;  // a ';' that belongs to a path or a name
    }
  }
  // A key with an empty value counts as present; only the first missing key is named.
  if (!hasType || !hasUrl || !hasLayer) {
    error = "图层描述缺少 " + std::string(!hasType ? "TYPE" : !hasUrl ? "URL" : "LAYER") + "：" + text;
    return false;
  }
  return true;
}

CQmLayer* HostServices::FindLayer(const QVZ3D::HostString& name) {
  return handleOf(host_.scene().findLayer(fromCp936(name.c_str())));
}

CQmLayer* HostServices::AddLayer(const QVZ3D::HostString& descriptorText, QVZ3D::HostString& error,
                                 bool, bool) {
  LayerDescriptor descriptor;
  std::string reason;
  Layer* layer = nullptr;
  if (parseLayerDescriptor(fromCp936(descriptorText.c_str()), descriptor, reason)) {
    // The descriptor is UTF-8 by now, but the path mapping takes CP936, hence the conversion back.
    const lx3d::PathResult native = lx3d::ToNativePath(toCp936(descriptor.url));
    if (!native) {
      reason = "路径 " + descriptor.url + " 在本机没有对应位置（驱动器未映射或为网络路径）";
    } else if (descriptor.type == "OSGBLOD") {
      layer = host_.addTileSetLayer(descriptor.layer, native.path, reason, true);
    } else if (descriptor.type == "MODEL") {
      layer = host_.addModelLayer(descriptor.layer, native.path, reason, true);
    } else {
      reason = "未知的图层类型 " + descriptor.type;
    }
  }
  // Bad descriptor, unmapped path, unknown type and a failed load all meet here, with layer null
  // and the cause in reason.
  if (!layer) {
    error = QVZ3D::HostString(toCp936(reason).c_str());
    host_.log("AddLayer refused: " + reason);
    return nullptr;
  }
  layer->addedByPlugin = true;
  if (!descriptor.visible) host_.setLayerVisible(*layer, false);
  return handleOf(layer);
}

bool HostServices::RemoveLayer(CQmLayer* handle, QVZ3D::HostString& error) {
  Layer* layer = layerOf(handle);
  std::string reason;
  if (!layer) {
    error = QVZ3D::HostString(toCp936("场景中没有该图层").c_str());
    return false;
  }
  if (!host_.removeLayer(layer, reason)) {
    error = QVZ3D::HostString(toCp936(reason).c_str());
    return false;
  }
  return true;
}

// A null cursor starts at the first layer. At the end, or when the cursor's handle is unknown, the
// result is false and the cursor is left as it was.
bool HostServices::NextLayer(CQmLayer*& cursor) {
  const auto& layers = host_.scene().layers();
  std::size_t next = 0;
  if (cursor) {
    const Layer* current = layerOf(cursor);
    while (next < layers.size() && layers[next].get() != current) ++next;
    if (next < layers.size()) ++next;
  }
  if (next >= layers.size()) return false;
  cursor = handleOf(layers[next].get());
  return true;
}

int HostServices::LayerType(const CQmLayer& handle) {
  const Layer* layer = layerOf(&handle);
  return layer ? layer->type : 0;
}

void HostServices::ZoomLayer(CQmLayer& handle) {
  if (const Layer* layer = layerOf(&handle)) host_.zoomTo(*layer);
}

bool HostServices::FreeEntityDrawings(const QVZ3D::HostString& name, bool, bool) {
  const bool freed = host_.scene().freePolylines(fromCp936(name.c_str()));
  host_.view().requestRedraw();
  return freed;
}

bool HostServices::CreatePolyLine(const QVZ3D::HostString& name, const AcGePoint3d* points, int count,
                                  QV3DViewAPI::DataColor colour, double width, bool) {
  if (!points || count < 2) return false;
  std::vector<osg::Vec3d> line;
  for (int k = 0; k < count; ++k) line.push_back(vec(points[k]));
  // The width is given in logical pixels: width 3 at a ratio of 1.5 is drawn 4.5 device pixels
  // wide, and a width of zero or less counts as 1 before scaling.
  const double dpr = host_.view().devicePixelRatioF();
  host_.scene().addPolyline(fromCp936(name.c_str()), line, colourOf(colour),
                            static_cast<float>((width > 0 ? width : 1.0) * dpr));
  host_.view().requestRedraw();
  return true;
}

bool HostServices::PickUnderMouse(QVZ3D::APP::CSlectResult& result, QVZ3D::HostStringArray&) {
  const std::optional<osg::Vec3d> hit = host_.view().pickAtLastMouse(pluginPickDepth);
  if (!hit) return false;
  // The point is stored only if the caller asked for an intersection; a hit returns true either
  // way.
  if (result.GetIsCalIntersection()) result.SetIntersectionPosition(point(*hit));
  return true;
}

}  // namespace qvz3d::viewer
