#include "host/viewer/application_setup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QOffscreenSurface>
#include <QOpenGLContext>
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

QString missingOpenGl() {
  QOpenGLContext context;
  QOffscreenSurface surface;
  surface.create();
  if (context.create() && surface.isValid() && context.makeCurrent(&surface)) {
    context.doneCurrent();
    return QString();
  }
  return QStringLiteral("无法创建 OpenGL 上下文：Qt 平台“%1”不提供 OpenGL，三维视图无法显示"
                        "（no OpenGL on the Qt platform %1; run under an X server or xvfb-run）")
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
