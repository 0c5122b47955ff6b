/*
 * Finds a data set's placement from its native folder and writes it into the layer, with a log
 * line for each outcome. The layer is first marked as fixed in world coordinates, so every early
 * return leaves it unplaced.
 */
#include "host/viewer/data_set_placement.h"

#include "locate/location_loader.h"
#include "locate/registration.h"

#include <lx3d/cp936.h>
#include <lx3d/paths.h>

namespace qvz3d::viewer {
namespace {

// AcGe matrices act on column vectors, OSG's on row vectors.
osg::Matrixd toOsg(const AcGeMatrix3d& m) {
  // Hence the transpose: the translation in column 3 of m, such as m(0, 3), lands in row 3 as
  // out(3, 0).
  osg::Matrixd out;
  for (unsigned r = 0; r < 4; ++r)
    for (unsigned c = 0; c < 4; ++c) out(c, r) = m(r, c);
  return out;
}

}  // namespace

std::string placeDataSet(const std::string& nativeDataFolder, Layer& layer) {
  layer.worldFixed = true;
  layer.dataToWorld = osg::Matrixd::identity();
  const lx3d::PathResult windows = lx3d::ToWindowsPath(nativeDataFolder);
  if (!windows)
    return "no Windows path for " + nativeDataFolder + " (" + lx3d::DescribePathError(windows.error) +
           "): left unplaced";
  // Stored even when nothing was registered; only a folder without a Windows path leaves this
  // call's placement unset.
  const lx3d::DataSetPlacement& placement = layer.placement.emplace(lx3d::LoadDataSetPlacement(windows.path));
  if (!placement.load.registered && !placement.load.problem.empty()) {
    const std::string file = lx3d::Cp936ToUtf8(placement.load.file).value_or(placement.load.file);
    return file + ": " + placement.load.problem + ": left unplaced";
  }
  if (!placement.load.registered)
    return "no init.ini or metadata.xml origin for " + nativeDataFolder + ": left unplaced";
  layer.worldFixed = false;
  layer.dataToModel = toOsg(placement.photoToWorldMatrix(AcGeVector3d()));
  const std::string file = lx3d::Cp936ToUtf8(placement.load.file).value_or(placement.load.file);
  return "placed by " + file;
}

}  // namespace qvz3d::viewer
