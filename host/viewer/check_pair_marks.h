#pragma once
// The placement check's marks in the view: a cross at each data-set point and model point of
// the table, the offset between them as a line, and a cross at the data-set point of a pending
// pair. They live in the drawing group, so picks never hit them.

#include "host/viewer/check_pair_table.h"
#include "host/viewer/viewer_scene.h"

#include <optional>

namespace qvz3d::viewer {

/** The polyline name of every mark. */
inline constexpr const char* kCheckMarkName = "定位检查";

/** Replaces the marks by those of table's rows and of a pending data-set point (world). */
void drawCheckPairMarks(ViewerScene& scene, const CheckPairTable& table, const std::optional<AcGePoint3d>& pending);

}  // namespace qvz3d::viewer
