#pragma once

#include "qvz3d/geometry.h"

// The host's box selection, two corner points. Its first-point getter and its copying
// assignment are defined by and exported from the plug-in module, where the host expects them.

#if defined(_WIN32)
#define QVZ3D_PLUGIN_EXPORT
#else
#define QVZ3D_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

namespace OgreAppTools {

class QVZ3D_PLUGIN_EXPORT CBoxSelect {
public:
    CBoxSelect() = default;
    CBoxSelect(const QV3DViewAPI::AcGePoint3d& first, const QV3DViewAPI::AcGePoint3d& second)
        : first_(first), second_(second) {}
    CBoxSelect(const CBoxSelect&) = default;

    /** The first corner. */
    QV3DViewAPI::AcGePoint3d GetFirstPoint() const;
    /** Copies both corners. */
    CBoxSelect& operator=(const CBoxSelect& other);

    const QV3DViewAPI::AcGePoint3d& SecondPoint() const { return second_; }

private:
    QV3DViewAPI::AcGePoint3d first_{};
    QV3DViewAPI::AcGePoint3d second_{};
};

}  // namespace OgreAppTools
