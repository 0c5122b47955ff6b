#include "host/viewer/application_setup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QTranslator>

#include <cstdlib>

namespace qvz3d::viewer {

QString missingDisplay() {
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
  // Without a platform named, Qt on Linux takes the X server (or Wayland) of the session.
  if (!platform.isEmpty() && !platform.startsWith(QLatin1String("xcb"))) return QString();
  if (!qEnvironmentVariableIsEmpty("DISPLAY")) return QString();
  if (platform.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return QString();
  return QStringLiteral("没有可用的显示：未设置 DISPLAY（no X display; run under an X server or xvfb-run）");
}

namespace {

// Qt answers whether its GL widget works on this platform (the platform's raster-GL surface)
// with a warning from the widget's constructor only; there is no public question for it. The
// offscreen platform has a GL context where an X server runs, but not that surface, and the
// first frame then crashes inside Qt.
bool glWidgetSupported() {
  static bool refused = false;
  refused = false;
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
    if (text.contains(QLatin1String("QOpenGLWidget is not supported"))) refused = true;
  });
  { QOpenGLWidget probe; }
  qInstallMessageHandler(previous);
  return !refused;
}

}  // namespace

QString missingOpenGl() {
  QOpenGLContext context;
  QOffscreenSurface surface;
  surface.create();
  if (glWidgetSupported() && context.create() && surface.isValid() && context.makeCurrent(&surface)) {
    context.doneCurrent();
    return QString();
  }
  return QStringLiteral("无法创建 OpenGL 视图：Qt 平台“%1”不提供三维视图所需的 OpenGL"
                        "（no OpenGL view on the Qt platform %1; run under an X server or xvfb-run）")
      .arg(QGuiApplication::platformName());
}

bool setUpApplication(QCoreApplication& app, const QString& translationsFolder) {
  QCoreApplication::setOrganizationName(QStringLiteral("LX3D"));
  QCoreApplication::setApplicationName(QStringLiteral("qvz3d-viewer"));
  const QString folder =
      translationsFolder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : translationsFolder;
  auto* qtTexts = new QTranslator(&app);
  if (!qtTexts->load(QStringLiteral("qtbase_zh_CN"), folder)) {
    delete qtTexts;
    return false;
  }
  app.installTranslator(qtTexts);
  return true;
}

}  // namespace qvz3d::viewer
