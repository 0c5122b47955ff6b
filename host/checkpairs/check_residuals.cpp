/*
 * Measures how far model points lie from their data-set points, condenses the offsets into
 * root-mean-square and largest values, and formats lengths for display.
 */
#include "host/checkpairs/check_residuals.h"

#include "locate/number_text.h"

#include <algorithm>
#include <cmath>

namespace qvz3d::checks {

// Offsets run from the data set to the model: dx 3, dy 4 and dz 12 give horizontal 5 and distance
// 13.
CheckOffset OffsetBetween(const AcGePoint3d& dataSetPoint, const AcGePoint3d& modelPoint) {
  CheckOffset o;
  o.dx = modelPoint.x - dataSetPoint.x;
  o.dy = modelPoint.y - dataSetPoint.y;
  o.dz = modelPoint.z - dataSetPoint.z;
  o.horizontal = std::hypot(o.dx, o.dy);
  o.distance = std::hypot(o.dx, o.dy, o.dz);
  return o;
}

CheckSummary Summarise(const std::vector<CheckOffset>& offsets) {
  CheckSummary s;
  s.count = offsets.size();
  // Without this return, an empty list would divide zero by zero below and yield NaN.
  if (offsets.empty()) return s;
  double horizontal2 = 0, vertical2 = 0;
  for (const CheckOffset& o : offsets) {
    horizontal2 += o.dx * o.dx + o.dy * o.dy;
    vertical2 += o.dz * o.dz;
    s.largest = std::max(s.largest, o.distance);
  }
  const double n = static_cast<double>(offsets.size());
  s.rmsHorizontal = std::sqrt(horizontal2 / n);
  s.rmsVertical = std::sqrt(vertical2 / n);
  s.rms = std::sqrt((horizontal2 + vertical2) / n);
  return s;
}

std::string FormatMetres(double value) {
  std::string text = lx3d::FormatFixed(value, 3);
  // A small negative value such as -0.0004 rounds to "-0.000"; dropping the sign shows a plain
  // zero.
  if (text == "-0.000") text.erase(0, 1);
  return text;
}

}  // namespace qvz3d::checks
