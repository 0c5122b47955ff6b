#pragma once
// Residuals of check pairs: how far a placed data set lies from the city model at points the
// user checked. World coordinates (model + scene origin), metres.

#include <gepnt3d.h>

#include <cstddef>
#include <string>
#include <vector>

namespace qvz3d::checks {

/** Offset of one check pair: the model point minus the data-set point (world frame), so dz is
 *  positive when the model point lies higher. */
struct CheckOffset {
  double dx = 0, dy = 0, dz = 0;
  double horizontal = 0;  ///< sqrt(dx² + dy²)
  double distance = 0;    ///< sqrt(dx² + dy² + dz²)
};

/** The offset of modelPoint from dataSetPoint (both world coordinates). */
CheckOffset OffsetBetween(const AcGePoint3d& dataSetPoint, const AcGePoint3d& modelPoint);

/** Root mean squares and the largest offset over a set of check pairs; all 0 for none. */
struct CheckSummary {
  std::size_t count = 0;
  double rms = 0;            ///< of the 3D offsets
  double rmsHorizontal = 0;  ///< of the horizontal offsets
  double rmsVertical = 0;    ///< of dz
  double largest = 0;        ///< the largest 3D offset
};

CheckSummary Summarise(const std::vector<CheckOffset>& offsets);

/** A length or coordinate in metres as the table shows it: three decimals, a point in every
 *  locale, and never "-0.000" for a value that rounds to zero. */
std::string FormatMetres(double value);

}  // namespace qvz3d::checks
