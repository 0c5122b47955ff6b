#pragma once
// The status bar's text for the point under the mouse, in both frames the user meets: world
// coordinates (what the scene reports) and model coordinates (world - scene origin, what the
// positioning tool's model-side edits take).

#include <QString>
#include <osg/Vec3d>

namespace qvz3d::viewer {

/** Labelled world and model coordinates of a world point. refined: the point comes from the
 *  finest level of the tiles, shown to the millimetre (three decimals); otherwise it comes
 *  from the levels loaded now and is shown to the decimetre, so that nobody copies digits the
 *  pick cannot vouch for. */
QString pointReadoutText(const osg::Vec3d& world, const osg::Vec3d& origin, bool refined);

/** The text while nothing lies under the mouse. */
QString noPointReadoutText();

}  // namespace qvz3d::viewer
