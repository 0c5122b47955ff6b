/*
 * Runs the File menu's dialogs and passes the chosen path to the host, which does the opening.
 * Each command follows the same path: start in the remembered folder, stop silently on cancel,
 * remember the new folder, then open and show a warning on failure. Opening a project also asks
 * first when it would close layers.
 */
#include "host/viewer/file_menu.h"

#include "host/viewer/viewer_host.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

#include <filesystem>

namespace qvz3d::viewer {
namespace {

QString utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Qt's own dialogs, never the desktop's: they speak the viewer's language and scripts reach them.
constexpr QFileDialog::Options kDialogOptions = QFileDialog::DontUseNativeDialog;

}  // namespace

QString rememberedFolder(const QString& kind) {
  const QString folder = QSettings().value(QStringLiteral("folders/") + kind).toString();
  // A folder that has since been deleted or unmounted counts as none, so the dialog is not sent to
  // a place that is gone.
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void rememberFolder(const QString& kind, const QString& folder) {
  // An empty folder is ignored and keeps the earlier choice.
  if (!folder.isEmpty()) QSettings().setValue(QStringLiteral("folders/") + kind, QDir::cleanPath(folder));
}

// As a child of host, the menu is deleted along with it, so host_ stays valid for the menu's life.
FileMenu::FileMenu(ViewerHost& host) : QObject(&host), host_(host) {
  connect(&host.window(), &ViewerWindow::openDataSetRequested, this, &FileMenu::openDataSet);
  connect(&host.window(), &ViewerWindow::openModelRequested, this, &FileMenu::openModel);
  connect(&host.window(), &ViewerWindow::openProjectRequested, this, &FileMenu::openProject);
}

void FileMenu::openDataSet() {
  const QString folder = QFileDialog::getExistingDirectory(
      &host_.window(), QStringLiteral("打开倾斜摄影数据"), rememberedFolder(QStringLiteral("picker")),
      kDialogOptions | QFileDialog::ShowDirsOnly);
  if (folder.isEmpty()) return;
  // The folder above it, as the plug-in's folder pickers keep it: the next data set usually lies
  // beside this one, whichever dialog picks it.
  rememberFolder(QStringLiteral("picker"), QFileInfo(folder).absolutePath());
  std::string error;
  if (!host_.openDataSet(kPositioningLayerName, folder.toStdString(), error))
    QMessageBox::warning(&host_.window(), QStringLiteral("打开倾斜摄影数据"), utf8(error));
}

void FileMenu::openModel() {
  const QString file = QFileDialog::getOpenFileName(&host_.window(), QStringLiteral("打开城市模型"),
                                                    rememberedFolder(QStringLiteral("model")), QString(), nullptr,
                                                    kDialogOptions);
  if (file.isEmpty()) return;
  // Remembered before the open is tried: after a file that fails, the next dialog still starts
  // beside it.
  rememberFolder(QStringLiteral("model"), QFileInfo(file).absolutePath());
  std::string error;
  // The layer is named by the file name with its extension: /data/town.obj gives town.obj.
  const std::string name = std::filesystem::path(file.toStdString()).filename().string();
  if (!host_.addModelLayer(name, file.toStdString(), error))
    QMessageBox::warning(&host_.window(), QStringLiteral("打开城市模型"), utf8(error));
}

void FileMenu::openProject() {
  const QString title = QStringLiteral("打开工程");
  const QString file = QFileDialog::getOpenFileName(&host_.window(), title, rememberedFolder(QStringLiteral("project")),
                                                    QStringLiteral("工程 (*.proj)"), nullptr, kDialogOptions);
  if (file.isEmpty()) return;
  rememberFolder(QStringLiteral("project"), QFileInfo(file).absolutePath());
  // Asked before anything is opened, so declining leaves the scene as it is. With no layer to
  // replace there is no question.
  if (const std::vector<Layer*> replaced = host_.layersReplacedByProject(); !replaced.empty()) {
    QStringList names;
    for (const Layer* layer : replaced) names << QStringLiteral("  ") + utf8(layer->name);
    // The count is filled in first and the names last: a percent sign followed by a digit in a
    // layer name would otherwise be taken for a place marker by the next arg.
    const QString question =
        QStringLiteral("打开工程将关闭场景中已打开的 %1 个图层：\n%2\n（倾斜摄影定位的图层保留。）是否继续？")
            .arg(replaced.size())
            .arg(names.join(QLatin1Char('\n')));
    // No is the default button, so pressing Enter by habit closes no layers.
    if (QMessageBox::question(&host_.window(), title, question, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
      return;
  }
  std::string error;
  std::vector<std::string> problems;
  // There are two kinds of trouble: false means the project did not open, and error says why; true
  // can still come with problems, one line for each item that cannot be shown.
  if (!host_.openProject(file.toStdString(), error, problems)) {
    QMessageBox::warning(&host_.window(), title, utf8(error));
    return;
  }
  if (problems.empty()) return;
  QStringList lines;
  for (const std::string& problem : problems) lines << utf8(problem);
  QMessageBox::warning(&host_.window(), title,
                       QStringLiteral("工程中有 %1 项无法显示：\n%2").arg(problems.size()).arg(lines.join(QLatin1Char('\n'))));
}

}  // namespace qvz3d::viewer
