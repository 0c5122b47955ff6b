#pragma once
// Files of the generated samples, each written under a temporary name and renamed, so that a
// failed or killed run never leaves half a file under the real name.

#include <osg/Node>
#include <osgDB/Options>

#include <filesystem>
#include <string>

namespace lx3d::sample {

/** Writes text to target; false with the path and the reason in error. */
bool writeTextFile(const std::filesystem::path& target, const std::string& text, std::string& error);

/** Writes node through osgDB (format from target's extension) with the given options. */
bool writeNodeFile(const osg::Node& node, const std::filesystem::path& target, std::string& error,
                   const osgDB::Options* options = nullptr);

}  // namespace lx3d::sample
