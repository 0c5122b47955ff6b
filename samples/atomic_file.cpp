/*
 * Writes text or a scene graph in two stages: the content goes to a temporary file beside the
 * target, which is then renamed over it. Both writers share the naming and the final rename, and
 * differ only in how they fill the file. On failure they try to remove the temporary file, set
 * error and return false.
 */
#include "samples/atomic_file.h"

#include <osgDB/WriteFile>

#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace lx3d::sample {
namespace {

// Temporary name in the same folder that keeps the extension, so osgDB still picks the writer.
fs::path temporaryFor(const fs::path& target) {
  // For example, out/city.osgb becomes out/.city.partial.osgb.
  return target.parent_path() / ("." + target.stem().string() + ".partial" +
                                 target.extension().string());
}

bool commit(const fs::path& temporary, const fs::path& target, std::string& error) {
  std::error_code ec;
  fs::rename(temporary, target, ec);
  if (ec) {
    fs::remove(temporary, ec);
    error = "cannot replace " + target.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

bool writeTextFile(const fs::path& target, const std::string& text, std::string& error) {
  const fs::path temporary = temporaryFor(target);
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Pushes buffered text out, so that a full disk shows in the stream state tested next.
    out.flush();
    if (!out) {
      error = "cannot write " + temporary.string();
      std::error_code ec;
      fs::remove(temporary, ec);
      return false;
    }
  }
  return commit(temporary, target, error);
}

bool writeNodeFile(const osg::Node& node, const fs::path& target, std::string& error,
                   const osgDB::Options* options) {
  const fs::path temporary = temporaryFor(target);
  if (!osgDB::writeNodeFile(node, temporary.string(), options)) {
    error = "cannot write " + temporary.string();
    std::error_code ec;
    fs::remove(temporary, ec);
    return false;
  }
  return commit(temporary, target, error);
}

}  // namespace lx3d::sample
