#pragma once
// The 3D view: a widget that draws through a native GL surface (GlSurface) with a
// single-threaded osgViewer::Viewer embedded, and shows a ViewerScene. It forwards mouse and keys to OpenSceneGraph, reports clicks and moves, picks
// and projects in world coordinates (doubles), and owns the frame loop.

#include "host/viewer/scene_pick.h"
#include "host/viewer/tile_upload_queue.h"
#include "host/viewer/viewer_scene.h"

#include <QImage>
#include <QWidget>
#include <QPointF>
#include <QTimer>
#include <osg/ref_ptr>
#include <osgGA/OrbitManipulator>
#include <osgViewer/GraphicsWindow>
#include <osgViewer/Viewer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qvz3d::viewer {

class GlSurface;

/** Eye and target in world coordinates. */
struct ViewPose {
  osg::Vec3d eye;
  osg::Vec3d target;
};

/** Paged tile levels the pager keeps loaded before it expires those out of view. */
inline constexpr unsigned kPagedLevelsKept = 200;

/** Seconds without a successful tile read or upload after which a wait for paging gives up. */
inline constexpr double kPagingStallSeconds = 5.0;

/** While the camera moves and paged tiles wait for their upload to the GL, a frame takes up to
 *  about 1/this seconds: what its drawing leaves of that time goes to the uploads (at least a few
 *  each frame). A frame whose camera has not moved uploads all that waits, unless a new layer's
 *  tiles wait (they go in slices between frames). */
inline constexpr double kUploadFrameRate = 20.0;

/** At most this many textures and geometries of paged tiles go to the GL in one frame. */
inline constexpr unsigned kUploadsPerFrame = 100;

/** While the camera rests and a new layer's tiles wait for the GL, they are uploaded between
 *  frames in slices of about this many seconds, one per turn of the view's timer... */
inline constexpr double kUploadSliceSeconds = 0.025;
/** ...and a frame shows those uploaded so far at most this often (or less often when a frame
 *  takes more than a third of it). */
inline constexpr double kUploadFrameGapSeconds = 0.25;

class OsgView : public QWidget {
  Q_OBJECT
 public:
  explicit OsgView(ViewerScene& scene, QWidget* parent = nullptr);
  ~OsgView() override;

  /** Stops the pager and drops the viewer while the GL context still lives; idempotent. */
  void shutdown();

  /** The world point under a widget position (logical pixels); nullopt when nothing is hit.
   *  PickDepth::Finest reads each tile's finest level if need be, whatever the view shows;
   *  PickDepth::Loaded never reads a file. */
  std::optional<osg::Vec3d> pick(const QPointF& position, PickDepth depth) {
    return pickWithMisses(position, depth).hit;
  }
  /** The same pick, but hitting only the given layers (hidden ones never): what lies in front
   *  of them is looked through. */
  std::optional<osg::Vec3d> pickOn(const QPointF& position, const std::vector<const Layer*>& layers,
                                   PickDepth depth);
  /** The pick (world coordinates) and, for PickDepth::Loaded, the levels it lacked. */
  PickOutcome pickWithMisses(const QPointF& position, PickDepth depth);
  /** The world point under the position of the last mouse event. */
  std::optional<osg::Vec3d> pickAtLastMouse(PickDepth depth) { return pick(lastMouse_, depth); }
  /** The finest levels read for picks; shared with the thread that reads them ahead. */
  const std::shared_ptr<PickLevelCache>& pickCache() const { return pickCache_; }
  /** Widget position (logical pixels) of a world point; nullopt behind the eye. */
  std::optional<QPointF> project(const osg::Vec3d& world) const;
  QPointF lastMousePosition() const { return lastMouse_; }
  /** Sends the view a mouse move to a logical position, as the window system would. */
  void moveMouse(const QPointF& position);
  /** Sends a press and a release of button at one logical position: a click, never a drag. */
  void clickMouse(const QPointF& position, Qt::MouseButton button = Qt::LeftButton);

  ViewPose pose() const;
  /** Moves the camera; eye == target keeps the eye and looks down. */
  void setPose(const ViewPose& pose);
  /** Places the camera so that a world box fills the view, seen from the south-west above. */
  void fitBox(const osg::BoundingBoxd& world);

  /** Whether tiles are being read, wait for their upload to the GL or to be merged. */
  bool paging() const;
  /** Uploads the new layers' tiles (finishTileUploads), then renders frames until paging has
   *  been idle for three frames. False, with the reason in
   *  why: when tiles failed to load meanwhile (each named with why), after maxFrames, or when
   *  for kPagingStallSeconds no tile was read successfully nor uploaded while tiles still wait. */
  bool waitForPaging(int maxFrames = 2000, std::string* why = nullptr);
  /** Tiles being read, waiting for their upload or waiting to be merged. */
  int pagingRequests() const;
  /** Renders one frame now; it answers the frames asked for before it. */
  void renderFrame();
  /** A new layer's tiles are drawn each once its textures and geometry are in the GL, uploaded
   *  over the frames that follow (the window keeps painting and taking input); picks and bounds
   *  see them at once. layer is the node they hang below: should it go first, so do their
   *  uploads. When the view cannot draw (no context, window not shown) they are drawn as any
   *  scene, uploaded by their first frame. */
  void drawOnceUploaded(const osg::Node& layer, const std::vector<osg::Node*>& tiles);
  /** Tiles of new layers not drawn yet for want of their upload. */
  int tilesAwaitingUpload() const;
  /** Uploads every new layer's tiles now, in slices with the events of the window handled
   *  between them, and renders a frame that draws them. False, with the reason in why, when
   *  the view cannot draw or for kPagingStallSeconds no tile was uploaded. */
  bool finishTileUploads(std::string* why = nullptr);
  /** Asks for a frame at the next turn of the event loop. QWidget::update() does not: the
   *  frame is drawn in a native window of its own, and the widget's own repaints (e.g. when the
   *  window is uncovered) must not draw the scene again. */
  void requestRedraw();
  /** Renders a frame and returns it (device pixels), as the view shows it once the new layers'
   *  tiles are drawn. */
  QImage grabFramebuffer();
  /** The whole main window as shown, the view's frame included, new layers' tiles drawn. */
  QImage grabWindow();
  /** Whether the GL surface has its context. */
  bool isValid() const;
  /** Frames rendered so far. */
  long frames() const { return frames_; }
  /** Milliseconds the last paintGL took (OSG traversals, without the swap). */
  double lastPaintMs() const { return lastPaintMs_; }
  /** Drops the pick cache of finest tiles (after a layer was removed). */
  void forgetPickCache();

  osgViewer::Viewer* viewer() const { return viewer_.get(); }

 signals:
  /** The mouse moved over the view (logical position). */
  void mouseMoved(QPointF position);
  /** A press and release at one place (logical position), not a drag. */
  void mouseClicked(QPointF position, Qt::MouseButton button);
  /** Paging state changed; requests = tiles being read or waiting. */
  void pagingChanged(bool busy, int requests);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void initializeGL();
  void resizeGL(int width, int height);
  void paintGL(unsigned framebuffer);
  osgGA::EventQueue* events() const;
  void tick();
  bool uploadTilesBetweenFrames();
  void pruneTileUploads(osgUtil::IncrementalCompileOperation& uploads);
  osg::Matrixd windowMatrix() const;
  PickOutcome pickIn(const QPointF& position, const std::vector<osg::Node*>& subgraphs, PickDepth depth);

  ViewerScene& scene_;
  GlSurface* surface_;  // owned by its container, a child of this widget
  osg::ref_ptr<osgViewer::Viewer> viewer_;
  osg::ref_ptr<osgViewer::GraphicsWindowEmbedded> window_;
  osg::ref_ptr<osgGA::OrbitManipulator> manipulator_;
  std::shared_ptr<PickLevelCache> pickCache_;
  QTimer timer_;
  QPointF lastMouse_;
  QPointF pressAt_;
  bool pressed_ = false;
  bool wasPaging_ = false;
  bool redrawPending_ = false;  ///< a frame is queued for the next turn of the event loop
  bool redrawWanted_ = false;   ///< something changed since the last frame began
  TileUploadQueue tileUploads_;
  long frames_ = 0;
  double lastPaintMs_ = 0.0;
  std::chrono::steady_clock::time_point lastFrameEnd_;
  osg::Matrixd lastViewMatrix_;  ///< the camera of the last frame drawn
};

}  // namespace qvz3d::viewer
