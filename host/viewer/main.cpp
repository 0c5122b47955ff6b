// qvz3d-viewer: the replacement host. See README.md for the options and the script commands.
#include "host/viewer/application_setup.h"
#include "host/viewer/plugin_loader.h"
#include "host/viewer/plugin_script_commands.h"
#include "host/viewer/script_runner.h"
#include "host/viewer/viewer_host.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Options {
  std::string script;
  std::string sample;
  std::vector<std::string> plugins;
  bool defaultPlugin = true;
  bool help = false;
  std::string error;
};

// Starts at 1 to skip the program's name. An option with a value takes the next word whatever it
// looks like, so "--script --no-plugin" names a script called "--no-plugin"; as the last word it
// has no value and falls through to the error. Repeated --plugin options add up, while the last
// --script or --sample wins.
Options parse(const QStringList& arguments) {
  Options options;
  for (int k = 1; k < arguments.size(); ++k) {
    const QString& a = arguments[k];
    const bool hasValue = k + 1 < arguments.size();
    if (a == "--script" && hasValue) {
      options.script = arguments[++k].toStdString();
    } else if (a == "--sample" && hasValue) {
      options.sample = arguments[++k].toStdString();
    } else if (a == "--plugin" && hasValue) {
      options.plugins.push_back(arguments[++k].toStdString());
    } else if (a == "--no-plugin") {
      options.defaultPlugin = false;
    } else if (a == "--help" || a == "-h") {
      options.help = true;
    } else {
      options.error = "unknown or incomplete option " + a.toStdString();
    }
  }
  return options;
}

// The scene origin the sample was made for ("sceneOrigin" of its truth.json), as script words.
std::string sampleOrigin(const std::string& dir) {
  QFile file(QString::fromStdString(dir + "/truth.json"));
  if (!file.open(QIODevice::ReadOnly)) return "0 0 0";
  const QJsonArray origin = QJsonDocument::fromJson(file.readAll()).object().value("sceneOrigin").toArray();
  // A file that is not valid JSON or lacks the key yields an empty array, and so the same zero
  // origin as a missing file.
  if (origin.size() != 3) return "0 0 0";
  std::string words;
  // Fixed notation keeps large coordinates out of exponent form: [500000, 2.5, 0] becomes
  // "500000.000000 2.500000 0.000000 ".
  for (const QJsonValue& v : origin) words += QString::number(v.toDouble(), 'f', 6).toStdString() + " ";
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, whose constructor ends the process itself when it cannot reach
  // a display.
  if (const QString missing = qvz3d::viewer::missingDisplay(); !missing.isEmpty()) {
    std::fprintf(stderr, "qvz3d-viewer: %s\n", missing.toUtf8().constData());
    return 1;
  }
  QApplication app(argc, argv);
  const bool chinese = qvz3d::viewer::setUpApplication(app);
  const Options options = parse(app.arguments());
  if (options.help || !options.error.empty()) {
    if (!options.error.empty()) std::fprintf(stderr, "qvz3d-viewer: %s\n", options.error.c_str());
    std::fprintf(stderr, "usage: qvz3d-viewer [--plugin PATH]... [--no-plugin] [--sample DIR] [--script FILE]\n");
    // Help wins over a wrong option and returns 0; a wrong option alone returns 2, which a caller
    // can tell from the 1 of a failed start or script.
    return options.help ? 0 : 2;
  }
  if (const QString missing = qvz3d::viewer::missingOpenGl(); !missing.isEmpty()) {
    std::fprintf(stderr, "qvz3d-viewer: %s\n", missing.toUtf8().constData());
    return 1;
  }
  // Declared outside the block because the callback below writes it and it is returned after the
  // host is gone.
  int status = 0;
  {
    qvz3d::viewer::ViewerHost host;
    if (!chinese) host.log("Qt's Simplified Chinese translation (qtbase_zh_CN.qm) is missing: Qt's dialogs stay English");
    qvz3d::viewer::ScriptRunner runner(host, std::cout);
#ifdef QVZ3D_VIEWER_DRIVES_DIALOGS
    // In a scripted run every prompt of the plug-in is answered from the script.
    if (!options.script.empty()) qvz3d::viewer::definePluginCommands(runner, host);
#endif
    std::vector<std::string> plugins = options.plugins;
    // The default is tried only when no --plugin was given, so --no-plugin does not hold back
    // plug-ins named explicitly. A default that does not exist is just logged, whereas a failure
    // of loadPlugins ends the run.
    if (plugins.empty() && options.defaultPlugin) {
      const std::string path = qvz3d::viewer::PluginLoader::defaultPath();
      if (std::filesystem::exists(path)) {
        plugins.push_back(path);
      } else {
        host.log("no plug-in at " + path + ": running without one");
      }
    }
    std::string pluginError;
    if (!host.loadPlugins(plugins, pluginError)) {
      std::fprintf(stderr, "qvz3d-viewer: %s\n", pluginError.c_str());
      host.shutdown();
      return 1;
    }
    host.window().show();
    // Runs on the first turn of the event loop, since an exit() called before exec() has no
    // effect. The captured locals outlive it, as exec() returns within this block.
    QTimer::singleShot(0, &app, [&] {
      std::string error;
      if (!options.sample.empty() &&
          !(runner.runLine("origin " + sampleOrigin(options.sample), error) &&
            runner.runLine("sample \"" + options.sample + "\"", error))) {
        std::fprintf(stderr, "qvz3d-viewer: %s\n", error.c_str());
        status = 1;
        QCoreApplication::exit(1);
        return;
      }
      if (options.script.empty()) return;
      if (!runner.runFile(options.script, error)) {
        std::fprintf(stderr, "qvz3d-viewer: %s\n", error.c_str());
        status = 1;
      }
      // exit(), not quit(): quit() asks every window to close, and a plug-in's dialog may
      // decline, which would leave a finished scripted run waiting.
      QCoreApplication::exit(status);
    });
    const int loop = app.exec();
    // A failure noted by the callback is kept; otherwise the loop's exit code becomes the result.
    if (status == 0) status = loop;
    // The view and the plug-ins go while Qt still runs.
    host.shutdown();
  }
  return status;
}
