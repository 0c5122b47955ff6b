#pragma once
// The native OpenGL surface of the 3D view: a QOpenGLWindow shown inside the view's widget
// through a window container. Frames are swapped straight to the window system; a
// QOpenGLWidget's frames would be composed with the other widgets of the window, which on a
// software renderer copies every frame through the CPU once more.

#include <QOpenGLWindow>

#include <functional>
#include <memory>

class QOpenGLFramebufferObject;

class QWidget;

namespace qvz3d::viewer {

class GlSurface : public QOpenGLWindow {
 public:
  /** What the surface calls with its context current (sizes in logical pixels). */
  struct Client {
    std::function<void()> initialize;
    std::function<void(int width, int height)> resize;
    /** Draws a frame into framebuffer, bound and current (OpenSceneGraph draws into whatever
     *  framebuffer is bound; it binds the one it is told is its default only after a
     *  render-to-texture camera). */
    std::function<void(unsigned framebuffer)> paint;
  };

  /** Input that reaches the surface is handed to inputTarget, as if it had reached it there. */
  GlSurface(QWidget& inputTarget, Client client);
  ~GlSurface() override;

  /** Renders a frame now and shows it; false when it could not be shown (not on screen: it is
   *  when the window is uncovered; no context yet: nothing was drawn). */
  bool renderNow();
  /** Renders a frame off screen and reads it back (device pixels), not shown. */
  QImage renderToImage();

 protected:
  void initializeGL() override { client_.initialize(); }
  void resizeGL(int width, int height) override { client_.resize(width, height); }
  void paintGL() override;
  bool event(QEvent* event) override;

 private:
  QSize pixelSize() const;
  void drawKeptFrame();
  void drawShownFrame();
  void showKeptFrame();

  QWidget& inputTarget_;
  Client client_;
  /// A frame drawn off screen: while the window was hidden, for a screenshot, or to be shown
  /// again each time the window system asks for the window's contents.
  std::unique_ptr<QOpenGLFramebufferObject> kept_;
  bool keptIsLatest_ = false;  ///< kept_ holds the latest frame, of the current size
};

/** The window as shown, the 3D view's frame included (QWidget::grab leaves a native child
 *  window out). */
QImage grabWindowWithSurface(QWidget& window, QWidget& view, GlSurface& surface);

}  // namespace qvz3d::viewer
