#pragma once
// The File menu's commands: open a data set for the positioning tool, a city model, a project.
// Each dialog starts in the folder the user last chose for its kind (kept in QSettings), and
// whatever fails is told in one message.

#include <QObject>
#include <QString>

namespace qvz3d::viewer {

class ViewerHost;

class FileMenu : public QObject {
  Q_OBJECT
 public:
  /** Serves the window's File menu entries of host. */
  explicit FileMenu(ViewerHost& host);

  void openDataSet();
  void openModel();
  void openProject();

 private:
  ViewerHost& host_;
};

/** The folder last chosen in a dialog of this kind ("picker": data-set folders, shared with the
 *  plug-in's folder pickers; "model", "project"); empty when none was. */
QString rememberedFolder(const QString& kind);
/** Remembers folder for the next dialog of this kind. */
void rememberFolder(const QString& kind, const QString& folder);

}  // namespace qvz3d::viewer
