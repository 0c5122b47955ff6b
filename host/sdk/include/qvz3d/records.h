#pragma once

#include <cstdint>

#include "qvz3d/geometry.h"
#include "qvz3d/host_string.h"
#include "qvz3d/platform_types.h"

// Plain records exchanged with the host's services. Their members are declared in the host's
// order with natural alignment; the defaults are the values a plug-in hands over unless it has
// reason to change them. Except for identifiers, positions and texts, the host gives the values
// their meaning and a plug-in passes them unchanged.

namespace QVZ3D {

/** A drawing group of the host, created through DrawingGroupService operation 3. */
struct DrawingGroupRecord {
    ObjectId groupId{};  // the group's identifier; zero until the caller sets one
    HostString name;     // the group's name; empty
    int32_t kind = 1;
    ObjectId relatedId{};  // zero
    float offset = 0.0f;
    float scale = 1.0f;
    float lineColor[4] = {0.6f, 0.6f, 0.6f, 1.0f};
    float fillColor[4] = {0.6f, 0.6f, 0.6f, 1.0f};
    float textColor[4] = {0.6f, 0.6f, 0.6f, 1.0f};
    float backColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float opacity = 0.1f;
    bool hidden = false;
};

/** The host's camera: eye and target in world coordinates, then values of the host's own. */
struct CameraRecord {
    QV3DViewAPI::AcGePoint3d eye{0.0, 0.0, 0.0};
    QV3DViewAPI::AcGePoint3d target{100.0, 0.0, 0.0};
    double fieldOfView = 1.5707963267948966;  // pi / 2
    bool locked = false;
    double heading = 0.0;
    double pitch = 0.0;
    double zoom = 1.0;
};

/** One screen text of the host's overlay, added through OverlayService operation 1. */
struct TextElementRecord {
    QV3DViewAPI::AcGePoint3d position{};  // where the text stands (from operation 18)
    QV3DViewAPI::AcGePoint3d direction{1.0, 0.0, 0.0};
    QV3DViewAPI::AcGePoint3d normal{0.0, 0.0, 1.0};
    HostString text;  // the text, code page 936
    double fontSize = 20.0;
    double fontScale = 1.0;
    int32_t style = 0;
    uint32_t color = 0xB4FFFFFFu;
    double rotation = 0.0;
    int32_t anchor = 4;
    bool billboard = false;
    int32_t reserved = 0;
};

}  // namespace QVZ3D
