#include "host/viewer/gl_surface.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

namespace qvz3d::viewer {

GlSurface::GlSurface(QWidget& inputTarget, Client client)
    : QOpenGLWindow(QOpenGLWindow::NoPartialUpdate), inputTarget_(inputTarget), client_(std::move(client)) {
  // The scene is drawn straight into the window's buffers, which need the depth and stencil
  // planes an offscreen target would have had.
  QSurfaceFormat surfaceFormat = requestedFormat();
  surfaceFormat.setDepthBufferSize(24);
  surfaceFormat.setStencilBufferSize(8);
  setFormat(surfaceFormat);
}

GlSurface::~GlSurface() {
  if (kept_ && isValid()) {
    makeCurrent();
    kept_.reset();
    doneCurrent();
  }
}

QSize GlSurface::pixelSize() const { return (size() * devicePixelRatio()).expandedTo(QSize(1, 1)); }

void GlSurface::drawKeptFrame() {
  if (!kept_ || kept_->size() != pixelSize()) {
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    kept_ = std::make_unique<QOpenGLFramebufferObject>(pixelSize(), format);
  }
  kept_->bind();
  client_.paint(kept_->handle());
  keptIsLatest_ = true;
}

// On screen the frame goes straight to the back buffer and is swapped: a copy through an
// offscreen buffer first costs a software renderer a few milliseconds a frame.
void GlSurface::drawShownFrame() {
  const unsigned target = context()->defaultFramebufferObject();
  context()->functions()->glBindFramebuffer(GL_FRAMEBUFFER, target);
  client_.paint(target);
  keptIsLatest_ = false;
}

void GlSurface::showKeptFrame() {
  QOpenGLFramebufferObject::blitFramebuffer(nullptr, QRect(QPoint(), kept_->size()), kept_.get(),
                                            QRect(QPoint(), kept_->size()));
}

// Qt paints when the window system asks (the window shown or uncovered, e.g. while a dialog is
// dragged over it): the scene is drawn once and kept, and every further ask until the next
// frame shows the kept frame again.
void GlSurface::paintGL() {
  if (!keptIsLatest_ || !kept_ || kept_->size() != pixelSize()) drawKeptFrame();
  showKeptFrame();
}

bool GlSurface::renderNow() {
  if (!isValid()) return false;
  // Drawn and swapped here rather than through update(): no update request stays pending to
  // draw the same frame once more later.
  makeCurrent();
  if (!isExposed()) {
    // Drawn all the same (the frame asks for the tiles in view); shown when the window is.
    drawKeptFrame();
    return false;
  }
  drawShownFrame();
  context()->swapBuffers(this);
  return true;
}

QImage GlSurface::renderToImage() {
  if (!isValid()) return QImage();
  makeCurrent();
  drawKeptFrame();
  QImage image = kept_->toImage();
  image.setDevicePixelRatio(devicePixelRatio());
  // The window still shows the frame before this one.
  keptIsLatest_ = false;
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
