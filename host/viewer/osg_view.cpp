#include "host/viewer/osg_view.h"

#include "host/viewer/allocator_settings.h"
#include "host/viewer/gl_surface.h"
#include "host/viewer/survey_manipulator.h"
#include "host/viewer/tile_read_guard.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <osgDB/DatabasePager>
#include <osgUtil/IncrementalCompileOperation>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace qvz3d::viewer {

namespace {

// A click moves the mouse by at most this much (logical pixels) between press and release.
constexpr double kClickSlop = 3.0;

int osgButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::MiddleButton: return 2;
    case Qt::RightButton: return 3;
    default: return 0;
  }
}

}  // namespace

OsgView::OsgView(ViewerScene& scene, QWidget* parent)
    : QWidget(parent),
      scene_(scene),
      surface_(new GlSurface(*this, {[this] { initializeGL(); }, [this](int w, int h) { resizeGL(w, h); },
                                     [this](unsigned framebuffer) { paintGL(framebuffer); }})),
      pickCache_(std::make_shared<PickLevelCache>()) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setMinimumSize(320, 240);
  // Keys stay with the widgets (the view takes the focus when clicked), so that shortcuts and
  // the window's Esc handling see them.
  surface_->setFlag(Qt::WindowDoesNotAcceptFocus);
  QWidget* container = QWidget::createWindowContainer(surface_, this);
  container->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(container);

  viewer_ = new osgViewer::Viewer;
  viewer_->setThreadingModel(osgViewer::Viewer::SingleThreaded);
  // Left to itself, realize() pins the calling thread (here the user-interface thread, and
  // every thread it starts later: the tile readers) to processor 0, or widens it to every
  // processor when taskset narrowed it; initializeGL keeps the process's own choice.
  viewer_->setUseConfigureAffinity(false);
  window_ = viewer_->setUpViewerAsEmbeddedInWindow(0, 0, 800, 600);
  if (osgDB::DatabasePager* pager = viewer_->getDatabasePager()) {
    // Memory follows what is in view: beyond this many paged levels, those out of view go.
    pager->setTargetMaximumNumberOfPageLOD(kPagedLevelsKept);
    // Once a paged texture is in the GL, its image is not needed again (picks read geometry).
    pager->setUnrefImageDataAfterApplyPolicy(true, true);
  }
  viewer_->getCamera()->setClearColor(osg::Vec4(0.62f, 0.74f, 0.86f, 1.0f));
  viewer_->getCamera()->setComputeNearFarMode(osg::CullSettings::COMPUTE_NEAR_FAR_USING_BOUNDING_VOLUMES);
  viewer_->getCamera()->setNearFarRatio(0.0001);
  osg::ref_ptr<osg::Group> top = new osg::Group;
  top->addChild(scene_.root());
  top->addChild(scene_.overlay());
  viewer_->setSceneData(top);

  // The camera asks the layers already loaded where the cursor points; it never reads a tile.
  manipulator_ = new SurveyManipulator([this](const osg::Vec3d& origin, const osg::Vec3d& direction) {
    const osg::BoundingSphere bound = scene_.root()->getBound();
    const double length = 10.0 * ((origin - osg::Vec3d(bound.center())).length() + bound.radius()) + 1.0;
    return pickSegment({scene_.root()}, kLayerMask, origin, origin + direction * length, *pickCache_,
                       PickDepth::Loaded)
        .hit;
  });
  manipulator_->setAllowThrow(false);
  manipulator_->setVerticalAxisFixed(true);
  manipulator_->setAutoComputeHomePosition(false);
  viewer_->setCameraManipulator(manipulator_, false);
  setPose({osg::Vec3d(-300, -400, 350) + scene_.origin(), scene_.origin()});

  connect(&timer_, &QTimer::timeout, this, &OsgView::tick);
  timer_.start(20);
}

OsgView::~OsgView() { shutdown(); }

void OsgView::shutdown() {
  if (!viewer_) return;
  timer_.stop();
  surface_->makeCurrent();
  if (osgDB::DatabasePager* pager = viewer_->getDatabasePager()) pager->cancel();
  tileUploads_ = TileUploadQueue{};
  viewer_->setIncrementalCompileOperation(nullptr);
  viewer_->setSceneData(nullptr);
  if (window_) window_->close();
  manipulator_ = nullptr;
  window_ = nullptr;
  viewer_ = nullptr;
  surface_->doneCurrent();
}

osgGA::EventQueue* OsgView::events() const { return window_->getEventQueue(); }

void OsgView::initializeGL() {
  if (!viewer_) return;
  const double dpr = devicePixelRatioF();
  window_->resized(0, 0, std::lround(width() * dpr), std::lround(height() * dpr));
  cpu_set_t processors;
  const bool known = sched_getaffinity(0, sizeof processors, &processors) == 0;
  viewer_->realize();
  if (known) sched_setaffinity(0, sizeof processors, &processors);
  // Paged tiles join the scene once their textures and geometry are in the GL, uploaded a few
  // each frame after the drawing; otherwise the one frame that merges them uploads everything
  // that arrived, and a flight over unloaded tiles stutters. The upload runs among the
  // context's operations in the rendering traversals, with the view's context current.
  osg::ref_ptr<osgUtil::IncrementalCompileOperation> uploads = new osgUtil::IncrementalCompileOperation;
  uploads->setTargetFrameRate(kUploadFrameRate);
  uploads->setMaximumNumOfObjectsToCompilePerFrame(kUploadsPerFrame);
  viewer_->setIncrementalCompileOperation(uploads);
}

void OsgView::resizeGL(int width, int height) {
  if (!viewer_) return;
  const double dpr = devicePixelRatioF();
  const int w = std::lround(width * dpr), h = std::lround(height * dpr);
  events()->windowResize(0, 0, w, h);
  window_->resized(0, 0, w, h);
  scene_.resizeOverlay(w, h);
}

osg::Matrixd OsgView::windowMatrix() const {
  return viewer_->getCamera()->getViewport()->computeWindowMatrix();
}

void OsgView::paintGL(unsigned framebuffer) {
  if (!viewer_) return;
  const auto start = std::chrono::steady_clock::now();
  window_->setDefaultFboId(framebuffer);
  osgUtil::IncrementalCompileOperation* uploads = viewer_->getIncrementalCompileOperation();
  if (uploads) pruneTileUploads(*uploads);
  viewer_->advance();
  viewer_->eventTraversal();
  viewer_->updateTraversal();
  osg::Camera* camera = viewer_->getCamera();
  // The pace matters while the camera moves; a camera at rest sends what waits for the GL there
  // in this frame, and the view completes as soon as it would without the spreading. Not while
  // a new layer's tiles wait: all of a large set in one frame would hold the window for seconds.
  if (uploads && camera->getViewMatrix() == lastViewMatrix_ && tileUploads_.waiting() == 0)
    uploads->compileAllForNextFrame(1);
  lastViewMatrix_ = camera->getViewMatrix();
  scene_.placeTexts(camera->getViewMatrix() * camera->getProjectionMatrix(), windowMatrix(),
                    devicePixelRatioF());
  viewer_->renderingTraversals();
  ++frames_;
  lastFrameEnd_ = std::chrono::steady_clock::now();
  lastPaintMs_ = std::chrono::duration<double, std::milli>(lastFrameEnd_ - start).count();
}

void OsgView::renderFrame() {
  redrawWanted_ = false;  // what is asked for while this frame is drawn needs one more
  surface_->renderNow();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void OsgView::drawOnceUploaded(const osg::Node& layer, const std::vector<osg::Node*>& tiles) {
  osgUtil::IncrementalCompileOperation* uploads = viewer_ ? viewer_->getIncrementalCompileOperation() : nullptr;
  // A view that cannot draw yet uploads them with its first frame, as any scene.
  if (!uploads || uploads->getContextSet().empty() || !surface_->isValid()) return;
  tileUploads_.add(*uploads, layer, tiles);
  requestRedraw();
}

int OsgView::tilesAwaitingUpload() const { return tileUploads_.waiting(); }

// While the camera rests, a new layer's tiles go to the GL in slices between frames: the
// frames that show them grow with the tiles drawn, and the share of each frame the paced
// uploads get would leave them a trickle (1,600 tiles took minutes).
bool OsgView::uploadTilesBetweenFrames() {
  osgUtil::IncrementalCompileOperation* uploads = viewer_ ? viewer_->getIncrementalCompileOperation() : nullptr;
  osg::GraphicsContext* context = viewer_ ? viewer_->getCamera()->getGraphicsContext() : nullptr;
  if (!uploads || !context || !surface_->isValid() || tileUploads_.waiting() == 0) return false;
  surface_->makeCurrent();
  // The operation splits its time between uploading and deleting what the GL no longer needs.
  const double minimum = uploads->getMinimumTimeAvailableForGLCompileAndDeletePerFrame();
  uploads->setMinimumTimeAvailableForGLCompileAndDeletePerFrame(2.0 * kUploadSliceSeconds);
  (*uploads)(context);
  uploads->setMinimumTimeAvailableForGLCompileAndDeletePerFrame(minimum);
  const int before = tileUploads_.waiting();
  pruneTileUploads(*uploads);
  return tileUploads_.waiting() < before;
}

void OsgView::pruneTileUploads(osgUtil::IncrementalCompileOperation& uploads) {
  const int before = tileUploads_.waiting();
  tileUploads_.prune(uploads);
  // The new layers' images, read into the heaps, are let go as they are uploaded.
  if (before > 0 && tileUploads_.waiting() == 0) releaseFreeHeapPages();
}

bool OsgView::finishTileUploads(std::string* why) {
  using Clock = std::chrono::steady_clock;
  const int atStart = tileUploads_.waiting();
  Clock::time_point lastProgress = Clock::now();
  while (tileUploads_.waiting() > 0) {
    if (uploadTilesBetweenFrames()) {
      lastProgress = Clock::now();
    } else if (!surface_->isValid() ||
               std::chrono::duration<double>(Clock::now() - lastProgress).count() >= kPagingStallSeconds) {
      break;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  if (atStart > 0) renderFrame();
  if (tileUploads_.waiting() == 0) return true;
  if (why)
    *why = std::to_string(tileUploads_.waiting()) + " tile(s) of a new layer still wait for their upload to the GL";
  return false;
}

void OsgView::requestRedraw() {
  redrawWanted_ = true;
  if (redrawPending_) return;
  redrawPending_ = true;
  // At the next turn of the event loop, not at the window system's next update request: that
  // one may come a frame's time later, and many requests of one turn make one frame. A frame
  // rendered meanwhile (a scripted flight renders its own) already shows what was asked for.
  QMetaObject::invokeMethod(
      this,
      [this] {
        redrawPending_ = false;
        if (!redrawWanted_ || !viewer_) return;
        redrawWanted_ = false;
        if (!surface_->renderNow() && !surface_->isValid()) surface_->update();
      },
      Qt::QueuedConnection);
}

QImage OsgView::grabFramebuffer() {
  finishTileUploads();
  return surface_->renderToImage();
}

QImage OsgView::grabWindow() {
  finishTileUploads();
  return grabWindowWithSurface(*window(), *this, *surface_);
}

bool OsgView::isValid() const { return surface_->isValid(); }

bool OsgView::paging() const {
  if (!viewer_) return false;
  const osgDB::DatabasePager* pager = viewer_->getDatabasePager();
  return tileUploads_.waiting() > 0 ||
         (pager && (pager->getRequestsInProgress() || pager->getFileRequestListSize() > 0 ||
                    pager->getDataToMergeListSize() > 0));
}

int OsgView::pagingRequests() const {
  const osgDB::DatabasePager* pager = viewer_ ? viewer_->getDatabasePager() : nullptr;
  const int paged = pager ? static_cast<int>(pager->getFileRequestListSize() + pager->getDataToCompileListSize() +
                                             pager->getDataToMergeListSize() + pager->getRequestsInProgress())
                          : 0;
  return paged + tileUploads_.waiting();
}

bool OsgView::waitForPaging(int maxFrames, std::string* why) {
  using Clock = std::chrono::steady_clock;
  // A new layer's tiles first: frames drawn one after another would leave their upload a
  // trickle, and the pager asks for what lies below a tile only once it is drawn.
  if (!finishTileUploads(why)) return false;
  int idle = 0;
  const std::uint64_t failuresBefore = tileReadFailures();
  auto failed = [&] {
    std::string list;
    for (const std::string& failure : failedTileReadsSince(failuresBefore)) list += (list.empty() ? ": " : "; ") + failure;
    return list;
  };
  // Read tiles wait for their upload over several frames without a read meanwhile: a wait
  // that shortens counts as progress as much as a read does.
  const osgDB::DatabasePager* pager = viewer_ ? viewer_->getDatabasePager() : nullptr;
  auto awaitingUpload = [this, pager] {
    return (pager ? pager->getDataToCompileListSize() : 0u) + static_cast<unsigned>(tileUploads_.waiting());
  };
  std::uint64_t reads = successfulTileReads();
  unsigned awaiting = awaitingUpload();
  Clock::time_point lastProgress = Clock::now();
  for (int frame = 0; frame < maxFrames; ++frame) {
    renderFrame();
    const bool waiting = paging();
    idle = waiting ? 0 : idle + 1;
    if (idle >= 3) {
      // Idle, but tiles in view that could not be loaded leave holes: not what was waited for.
      if (tileReadFailures() == failuresBefore) return true;
      if (why) *why = "paging ended with tile files that cannot be loaded" + failed();
      return false;
    }
    // A stall is time that tiles wait without one being read or uploaded; a long frame with
    // nothing waiting (the first frame of a large set uploads every root tile's texture) is not one.
    const std::uint64_t readsNow = successfulTileReads();
    const unsigned awaitingNow = awaitingUpload();
    if (readsNow != reads || awaitingNow < awaiting || !waiting) {
      lastProgress = Clock::now();
    } else if (std::chrono::duration<double>(Clock::now() - lastProgress).count() >= kPagingStallSeconds) {
      if (why)
        *why = "paging made no progress for " + std::to_string(static_cast<int>(kPagingStallSeconds)) +
               " s with " + std::to_string(pagingRequests()) + " tile(s) still waiting" + failed();
      return false;
    }
    reads = readsNow;
    awaiting = awaitingNow;
  }
  if (why)
    *why = "paging did not finish in " + std::to_string(maxFrames) + " frames (" +
           std::to_string(pagingRequests()) + " tile(s) still waiting)";
  return false;
}

void OsgView::tick() {
  if (!viewer_) return;
  const bool busy = paging();
  if (busy != wasPaging_ || busy) emit pagingChanged(busy, pagingRequests());
  wasPaging_ = busy;
  const bool frameWanted = busy || viewer_->checkNeedToDoFrame();
  const bool cameraRests = viewer_->getCamera()->getViewMatrix() == lastViewMatrix_ && events()->empty();
  if (tileUploads_.waiting() > 0 && cameraRests && !redrawPending_) {
    uploadTilesBetweenFrames();
    // Frames show the tiles uploaded so far often enough to see them come, and seldom enough
    // to leave most of the time to the uploads.
    const double sinceFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - lastFrameEnd_).count();
    if (frameWanted && sinceFrame >= std::max(kUploadFrameGapSeconds, 3.0 * lastPaintMs_ / 1000.0)) requestRedraw();
    return;
  }
  if (frameWanted) requestRedraw();
}

void OsgView::forgetPickCache() { pickCache_->clear(); }

PickOutcome OsgView::pickWithMisses(const QPointF& position, PickDepth depth) {
  return pickIn(position, {scene_.root()}, depth);
}

std::optional<osg::Vec3d> OsgView::pickOn(const QPointF& position, const std::vector<const Layer*>& layers,
                                          PickDepth depth) {
  std::vector<osg::Node*> nodes;
  for (const Layer* layer : layers) nodes.push_back(layer->node.get());
  return pickIn(position, nodes, depth).hit;
}

// The layers hang below the root without a transform in between, so a visit that starts at a
// layer's node sees the same model coordinates as one from the root.
PickOutcome OsgView::pickIn(const QPointF& position, const std::vector<osg::Node*>& subgraphs, PickDepth depth) {
  if (!viewer_) return {};
  osg::Camera* camera = viewer_->getCamera();
  const double dpr = devicePixelRatioF();
  const osg::Viewport* viewport = camera->getViewport();
  const double x = position.x() * dpr;
  const double y = viewport->height() - position.y() * dpr;
  // The ray runs from the eye with a length of its own: the near and far planes of the last
  // frame may not fit a camera that has just been moved.
  const osg::Matrixd toWindow = camera->getViewMatrix() * camera->getProjectionMatrix() * windowMatrix();
  const osg::Matrixd fromWindow = osg::Matrixd::inverse(toWindow);
  const osg::Vec3d nearPoint = osg::Vec3d(x, y, 0.0) * fromWindow;
  const osg::Vec3d farPoint = osg::Vec3d(x, y, 1.0) * fromWindow;
  osg::Vec3d eye, centre, up;
  camera->getViewMatrixAsLookAt(eye, centre, up);
  osg::Vec3d direction = farPoint - nearPoint;
  direction.normalize();
  const osg::BoundingSphere bound = scene_.root()->getBound();
  const double length = 10.0 * ((eye - osg::Vec3d(bound.center())).length() + bound.radius()) + 1.0;
  PickOutcome outcome = pickSegment(subgraphs, kLayerMask, nearPoint, nearPoint + direction * length,
                                    *pickCache_, depth);
  if (outcome.hit) *outcome.hit += scene_.origin();
  return outcome;
}

std::optional<QPointF> OsgView::project(const osg::Vec3d& world) const {
  if (!viewer_) return std::nullopt;
  const osg::Camera* camera = viewer_->getCamera();
  const osg::Vec4d clip =
      osg::Vec4d(world - scene_.origin(), 1.0) * (camera->getViewMatrix() * camera->getProjectionMatrix());
  if (clip.w() <= 0) return std::nullopt;
  const osg::Vec3d pixel = osg::Vec3d(clip.x() / clip.w(), clip.y() / clip.w(), clip.z() / clip.w()) *
                           windowMatrix();
  const double dpr = devicePixelRatioF();
  return QPointF(pixel.x() / dpr, (camera->getViewport()->height() - pixel.y()) / dpr);
}

ViewPose OsgView::pose() const {
  osg::Vec3d eye, centre, up;
  manipulator_->getTransformation(eye, centre, up);
  return {eye + scene_.origin(), centre + scene_.origin()};
}

void OsgView::setPose(const ViewPose& pose) {
  osg::Vec3d eye = pose.eye - scene_.origin();
  osg::Vec3d target = pose.target - scene_.origin();
  if ((eye - target).length() < 1e-9) target = eye - osg::Vec3d(0, 0, 100);
  osg::Vec3d direction = target - eye;
  direction.normalize();
  // Looking straight down, "north" is up on the screen.
  const osg::Vec3d up = std::abs(direction.z()) > 0.999 ? osg::Vec3d(0, 1, 0) : osg::Vec3d(0, 0, 1);
  manipulator_->setTransformation(eye, target, up);
  // The camera must follow now, not at the next event traversal: picks and projections use it.
  viewer_->getCamera()->setViewMatrix(manipulator_->getInverseMatrix());
  viewer_->requestRedraw();
}

void OsgView::fitBox(const osg::BoundingBoxd& world) {
  if (!world.valid()) return;
  const double radius = std::max(world.radius(), 1.0);
  osg::Vec3d from(-0.45, -0.75, 0.6);
  from.normalize();
  setPose({world.center() + from * (radius * 2.2), world.center()});
}

void OsgView::moveMouse(const QPointF& position) {
  QMouseEvent event(QEvent::MouseMove, position, mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(this, &event);
}

void OsgView::clickMouse(const QPointF& position, Qt::MouseButton button) {
  QMouseEvent press(QEvent::MouseButtonPress, position, mapToGlobal(position), button, button,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(this, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, position, mapToGlobal(position), button,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(this, &release);
}

void OsgView::mousePressEvent(QMouseEvent* event) {
  const double dpr = devicePixelRatioF();
  lastMouse_ = event->position();
  pressAt_ = event->position();
  pressed_ = true;
  events()->mouseButtonPress(event->position().x() * dpr, event->position().y() * dpr,
                             osgButton(event->button()));
  requestRedraw();
}

void OsgView::mouseReleaseEvent(QMouseEvent* event) {
  const double dpr = devicePixelRatioF();
  lastMouse_ = event->position();
  events()->mouseButtonRelease(event->position().x() * dpr, event->position().y() * dpr,
                               osgButton(event->button()));
  const QPointF moved = event->position() - pressAt_;
  const bool click = pressed_ && std::hypot(moved.x(), moved.y()) <= kClickSlop;
  pressed_ = false;
  requestRedraw();
  if (click) emit mouseClicked(event->position(), event->button());
}

void OsgView::mouseMoveEvent(QMouseEvent* event) {
  const double dpr = devicePixelRatioF();
  lastMouse_ = event->position();
  // Only a drag moves the camera. A move without a button goes to no manipulator, and a queued
  // event alone makes the viewer ask for a frame: at a large set's view that is a frame of a
  // quarter second behind every move of the mouse. Whatever a move changes in the scene (the
  // plug-in's rubber line) asks for its own frame.
  if (event->buttons() != Qt::NoButton) {
    events()->mouseMotion(event->position().x() * dpr, event->position().y() * dpr);
    requestRedraw();
  }
  emit mouseMoved(event->position());
}

void OsgView::wheelEvent(QWheelEvent* event) {
  // The camera zooms toward the point under the cursor, and a scroll takes its place from the
  // mouse event before it.
  const double dpr = devicePixelRatioF();
  events()->mouseMotion(event->position().x() * dpr, event->position().y() * dpr);
  events()->mouseScroll(event->angleDelta().y() > 0 ? osgGA::GUIEventAdapter::SCROLL_UP
                                                    : osgGA::GUIEventAdapter::SCROLL_DOWN);
  requestRedraw();
}

void OsgView::keyPressEvent(QKeyEvent* event) {
  if (!event->text().isEmpty()) events()->keyPress(event->text().at(0).unicode());
  requestRedraw();
}

void OsgView::keyReleaseEvent(QKeyEvent* event) {
  if (!event->text().isEmpty()) events()->keyRelease(event->text().at(0).unicode());
}

}  // namespace qvz3d::viewer
