/*
 * Returns the first point of a box selection and copies both points on assignment.
 */
#include "qvz3d/box_select.h"

namespace OgreAppTools {

QV3DViewAPI::AcGePoint3d CBoxSelect::GetFirstPoint() const { return first_; }

CBoxSelect& CBoxSelect::operator=(const CBoxSelect& other) {
    first_ = other.first_;
    second_ = other.second_;
    return *this;
}

}  // namespace OgreAppTools
