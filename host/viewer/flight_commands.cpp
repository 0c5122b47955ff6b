// Script commands for timing the viewer as a user meets it: a camera flight played by the
// clock as OpenSceneGraph's own viewer plays an animation path, mouse sweeps over the view,
// the memory the process holds, and a mark that tells a timer outside where the script is.
#include "host/viewer/script_runner.h"
#include "host/viewer/viewer_host.h"

#include <QCoreApplication>
#include <osg/AnimationPath>
#include <osgGA/CameraManipulator>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>
#include <vector>

namespace qvz3d::viewer {
namespace {

using Clock = std::chrono::steady_clock;

// The whole text must be a number: "10" passes, while "10s", " 10" and an empty text fail, because
// parsing has to end exactly at the end of the text.
bool parse(const std::string& text, double& v) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

std::string ms(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

// Median, 99th percentile and largest of a list of milliseconds.
std::string spread(std::vector<double> samples) {
  // Must come first: the lines below index the list and would read outside an empty one.
  if (samples.empty()) return "none";
  std::sort(samples.begin(), samples.end());
  // Both are picked by index from the sorted list, without interpolation. For 1, 2, 3, 9 the
  // median is index 2, so 3, and p99 is index 396 / 100 = 3, so 9. With 200 samples p99 is index
  // 198, the second largest.
  return "median " + ms(samples[samples.size() / 2]) + " ms, p99 " +
         ms(samples[std::min(samples.size() - 1, samples.size() * 99 / 100)]) + " ms, max " +
         ms(samples.back()) + " ms";
}

// A line of /proc/self/status, e.g. "VmHWM:  123456 kB".
std::string statusLine(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  // The colon keeps a key from matching a longer one that begins with the same letters.
  while (std::getline(in, line))
    if (line.rfind(key + ":", 0) == 0) return line;
  return key + ": unknown";
}

}  // namespace

void defineFlightCommands(ScriptRunner& runner, ViewerHost& host) {
  // The commands keep references to this stream and to host, so both must live as long as the
  // runner can call them.
  std::ostream& out = runner.out();
  runner.define(
      "fly",
      "fly FILE.path SECONDS  -- play an OpenSceneGraph animation path (scene coordinates, world - "
      "origin) by the clock, looping, rendering frame after frame; prints the frame times",
      [&host, &out](const std::vector<std::string>& args, std::string& error) {
        double seconds = 0;
        // The comma expression sets the message and returns false in one statement; the other
        // commands report errors the same way.
        if (args.size() != 2 || !parse(args[1], seconds) || seconds <= 0)
          return (error = "expected a path file and a number of seconds"), false;
        std::ifstream in(args[0]);
        osg::ref_ptr<osg::AnimationPath> path = new osg::AnimationPath;
        path->setLoopMode(osg::AnimationPath::LOOP);
        // The file is read only if it opened; one without a usable control point leaves the path
        // empty and is refused as well.
        if (!in || (path->read(in), path->empty()))
          return (error = "cannot read an animation path from " + args[0]), false;
        osgGA::CameraManipulator* manipulator = host.view().viewer()->getCameraManipulator();
        std::vector<double> frames;
        const Clock::time_point start = Clock::now();
        // The time check comes before each frame, so at least one is drawn, and the last may end a
        // little after SECONDS.
        for (Clock::time_point last = start; last - start < std::chrono::duration<double>(seconds);) {
          osg::Matrixd matrix;
          // The position follows elapsed time, not a frame count: slow frames make the camera skip
          // ahead instead of stretching the flight. On a path 4 s long, a frame starting at 9 s
          // shows the point 1 s after the path's first time.
          path->getMatrix(path->getFirstTime() + std::chrono::duration<double>(last - start).count(), matrix);
          manipulator->setByMatrix(matrix);
          host.view().renderFrame();
          const Clock::time_point now = Clock::now();
          // Measured from the end of one frame to the end of the next, so moving the camera counts
          // too and no time falls between samples.
          frames.push_back(std::chrono::duration<double, std::milli>(now - last).count());
          last = now;
        }
        // Scaled to device pixels, the number really rendered on a high-density screen.
        const QSize size = host.view().size() * host.view().devicePixelRatioF();
        out << "fly: " << frames.size() << " frames in " << ms(seconds) << " s (view " << size.width()
            << "x" << size.height() << " px): " << spread(frames) << "\n";
        return true;
      });
  runner.define(
      "sweep", "sweep STEPS  -- move the mouse over the view in STEPS moves, row by row; prints how long each move held the user-interface thread",
      [&host, &out](const std::vector<std::string>& args, std::string& error) {
        double steps = 0;
        if (args.size() != 1 || !parse(args[0], steps) || steps < 1)
          return (error = "expected a number of moves"), false;
        const QSizeF size = host.view().size();
        // STEPS is rounded down to whole rows, with at least one move in each: 100 gives 12 per
        // row and 96 moves, and 3 gives 8.
        const int rows = 8, perRow = std::max(1, static_cast<int>(steps) / rows);
        std::vector<double> moves;
        for (int r = 0; r < rows; ++r)
          for (int k = 0; k < perRow; ++k) {
            // Odd rows run backwards, so the mouse snakes down the view without jumping across.
            // With 12 per row, even rows go from 0.5 / 12.5 = 0.04 to 0.92 of the width and odd
            // rows from 0.96 to 0.08, always inside the view.
            const double fx = (r % 2 ? perRow - k : k + 0.5) / (perRow + 0.5);
            const QPointF at(fx * size.width(), (r + 0.5) / rows * size.height());
            const Clock::time_point before = Clock::now();
            host.view().moveMouse(at);
            // Work the move has queued is run and timed with it, while real mouse and key input
            // waits and cannot disturb the sweep.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            moves.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
          }
        out << "sweep: " << moves.size() << " moves: " << spread(moves) << "\n";
        return true;
      });
  runner.define("mark", "mark FILE  -- write FILE (empty): a sign for a program watching from outside that the script got here",
                [](const std::vector<std::string>& args, std::string& error) {
                  if (args.size() != 1) return (error = "expected a file"), false;
                  // Opening is enough to create the file; one that already exists is emptied.
                  std::ofstream file(args[0], std::ios::trunc);
                  if (!file) return (error = "cannot write " + args[0] + ": " + std::strerror(errno)), false;
                  return true;
                });
  runner.define("memory", "memory  -- print the memory the process holds now and at most",
                [&out](const std::vector<std::string>&, std::string&) {
                  // VmRSS is the resident memory now, VmHWM its peak since the process started.
                  // Where the status file cannot be read, both print as unknown and the command
                  // still succeeds.
                  out << "memory: " << statusLine("VmRSS") << ", " << statusLine("VmHWM") << "\n";
                  return true;
                });
}

}  // namespace qvz3d::viewer
