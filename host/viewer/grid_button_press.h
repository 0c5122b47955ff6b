#pragma once
// Pressing the in-place buttons of the plug-in's property grids from a script: they are painted
// into the grid's rows, not widgets of their own, so they have no control of their own to find.

#include <string>

class QWidget;

namespace qvz3d::viewer {

/** Clicks, with the mouse at its middle, the index-th in-place button (0 first, top to bottom
 *  over the rows the grids of dialog show) whose id is buttonId, scrolling its row into view
 *  first as a user would. False, with the reason in error, when dialog shows no such button. */
bool pressGridButton(QWidget* dialog, int buttonId, int index, std::string& error);

/** One line per in-place button that the grids of dialog show: id, index as pressGridButton
 *  counts it, and the caption of its row (UTF-8). */
std::string describeGridButtons(QWidget* dialog);

}  // namespace qvz3d::viewer
