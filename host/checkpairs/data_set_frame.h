#pragma once
// Where the points of a data set lie in the world: its placement as the positioning tool
// computes it, for one scene origin.

#include "locate/location_loader.h"
#include "locate/registration.h"

namespace qvz3d::checks {

struct DataSetFrame {
  lx3d::DataSetPlacement placement;
  AcGeVector3d sceneOrigin;

  /** A point of the data set's own (photography) coordinates in world coordinates. */
  AcGePoint3d toWorld(const AcGePoint3d& own) const { return placement.photoToWorld(own, sceneOrigin); }
  /** A world point in the data set's own coordinates; the inverse of toWorld. */
  AcGePoint3d toOwn(const AcGePoint3d& world) const {
    return lx3d::WorldToPhoto(placement.registration, placement.load.registered, sceneOrigin, world);
  }
};

}  // namespace qvz3d::checks
