#include "host/viewer/gl_surface.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

namespace qvz3d::viewer {

GlSurface::GlSurface(QWidget& inputTarget, Client client)
    : QOpenGLWindow(QOpenGLWindow::NoPartialUpdate), inputTarget_(inputTarget), client_(std::move(client)) {}

GlSurface::~GlSurface() {
  if (frame_ && isValid()) {
    makeCurrent();
    frame_.reset();
    doneCurrent();
  }
}

unsigned GlSurface::frameBuffer() {
  const QSize pixels = size() * devicePixelRatio();
  if (!frame_ || frame_->size() != pixels) {
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    frame_ = std::make_unique<QOpenGLFramebufferObject>(pixels.expandedTo(QSize(1, 1)), format);
    drawn_ = false;
  }
  return frame_->handle();
}

void GlSurface::drawFrame() {
  frameBuffer();
  // OpenSceneGraph draws into whatever framebuffer is bound (it binds its default one only
  // after a render-to-texture camera).
  frame_->bind();
  client_.paint();
  drawn_ = true;
}

void GlSurface::showFrame() {
  if (!frame_) return;
  QOpenGLFramebufferObject::blitFramebuffer(nullptr, QRect(QPoint(), frame_->size()), frame_.get(),
                                            QRect(QPoint(), frame_->size()));
}

// Qt paints when the window system asks (the window was uncovered, or shown for the first
// time): the last frame is shown again, and the scene drawn only when there is none of this size.
void GlSurface::paintGL() {
  if (!drawn_ || !frame_ || frame_->size() != size() * devicePixelRatio()) drawFrame();
  showFrame();
}

bool GlSurface::renderNow() {
  if (!isValid()) return false;
  // Drawn and swapped here rather than through update(): no update request stays pending to
  // draw the same frame once more later.
  makeCurrent();
  drawFrame();
  if (!isExposed()) return false;  // shown when the window is uncovered
  showFrame();
  context()->swapBuffers(this);
  return true;
}

QImage GlSurface::renderToImage() {
  if (!isValid()) return QImage();
  makeCurrent();
  drawFrame();
  QImage image = frame_->toImage();
  image.setDevicePixelRatio(devicePixelRatio());
  doneCurrent();
  return image;
}

bool GlSurface::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      const auto* e = static_cast<QMouseEvent*>(event);
      // The container fills the target, so window and target coordinates are the same.
      QMouseEvent copy(e->type(), e->position(), e->scenePosition(), e->globalPosition(), e->button(),
                       e->buttons(), e->modifiers(), e->pointingDevice());
      QCoreApplication::sendEvent(&inputTarget_, &copy);
      return true;
    }
    case QEvent::Wheel: {
      const auto* e = static_cast<QWheelEvent*>(event);
      QWheelEvent copy(e->position(), e->globalPosition(), e->pixelDelta(), e->angleDelta(), e->buttons(),
                       e->modifiers(), e->phase(), e->inverted(), e->source(), e->pointingDevice());
      QCoreApplication::sendEvent(&inputTarget_, &copy);
      return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto* e = static_cast<QKeyEvent*>(event);
      QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                     e->nativeModifiers(), e->text(), e->isAutoRepeat(), e->count(), e->device());
      QCoreApplication::sendEvent(&inputTarget_, &copy);
      return true;
    }
    default:
      return QOpenGLWindow::event(event);
  }
}

QImage grabWindowWithSurface(QWidget& window, QWidget& view, GlSurface& surface) {
  QImage image = window.grab().toImage();
  const QImage frame = surface.renderToImage();
  if (frame.isNull()) return image;
  QPainter painter(&image);
  painter.drawImage(QRectF(view.mapTo(&window, QPoint(0, 0)), view.size()), frame);
  return image;
}

}  // namespace qvz3d::viewer
