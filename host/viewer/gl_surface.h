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
    std::function<void()> paint;
  };

  /** Input that reaches the surface is handed to inputTarget, as if it had reached it there. */
  GlSurface(QWidget& inputTarget, Client client);
  ~GlSurface() override;

  /** The framebuffer object the client draws a frame into (context current, device pixels of
   *  the window); the window shows it. Kept between frames, so that a window uncovered by
   *  another shows the last frame again without the scene being drawn anew. */
  unsigned frameBuffer();

  /** Renders a frame now and shows it; false when it could not be shown (not on screen: it is
   *  when the window is uncovered; no context yet: nothing was drawn). */
  bool renderNow();
  /** Renders a frame into the back buffer and reads it back (device pixels), not shown. */
  QImage renderToImage();

 protected:
  void initializeGL() override { client_.initialize(); }
  void resizeGL(int width, int height) override { client_.resize(width, height); }
  void paintGL() override;
  bool event(QEvent* event) override;

 private:
  void drawFrame();
  void showFrame();

  QWidget& inputTarget_;
  Client client_;
  std::unique_ptr<QOpenGLFramebufferObject> frame_;
  bool drawn_ = false;  ///< frame_ holds a frame of the current size
};

/** The window as shown, the 3D view's frame included (QWidget::grab leaves a native child
 *  window out). */
QImage grabWindowWithSurface(QWidget& window, QWidget& view, GlSurface& surface);

}  // namespace qvz3d::viewer
