#include "host/viewer/point_readout.h"

namespace qvz3d::viewer {
namespace {

QString triple(const osg::Vec3d& p, int decimals) {
  // QString::arg with a format character never uses the locale: a decimal point, always.
  return QStringLiteral("X %1  Y %2  Z %3")
      .arg(p.x(), 0, 'f', decimals)
      .arg(p.y(), 0, 'f', decimals)
      .arg(p.z(), 0, 'f', decimals);
}

}  // namespace

QString pointReadoutText(const osg::Vec3d& world, const osg::Vec3d& origin, bool refined) {
  const int decimals = refined ? 3 : 1;
  return QStringLiteral("世界坐标  %1    模型坐标  %2")
      .arg(triple(world, decimals), triple(world - origin, decimals));
}

QString noPointReadoutText() { return QString(); }

}  // namespace qvz3d::viewer
