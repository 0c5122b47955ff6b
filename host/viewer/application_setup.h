#pragma once
// What the viewer needs of its process before the window opens: a display and OpenGL, its
// name for the settings, and Qt's own texts in the viewer's language.

#include <QString>

class QCoreApplication;

namespace qvz3d::viewer {

/** Why no window can open (no display to connect to), in a sentence for the user; empty when a
 *  display or a platform that needs none is set. Call before the QApplication exists: without
 *  a display Qt would abort. */
QString missingDisplay();

/** Why the 3D view cannot draw here (the Qt platform gives no OpenGL context, e.g. offscreen);
 *  empty when it can. Needs the QApplication. */
QString missingOpenGl();

/** Names the application for QSettings and installs Qt's Simplified Chinese texts from
 *  translationsFolder (empty: Qt's own translations folder). False when the translation is
 *  missing there: Qt's dialogs then stay English. */
bool setUpApplication(QCoreApplication& app, const QString& translationsFolder = QString());

}  // namespace qvz3d::viewer
