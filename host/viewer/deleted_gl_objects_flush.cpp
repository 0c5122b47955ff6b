/*
 * Frees the context's deleted GL objects once per arming; exchange clears the flag while reading
 * it.
 */
#include "host/viewer/deleted_gl_objects_flush.h"

#include <osg/GLObjects>
#include <osg/RenderInfo>
#include <osg/State>

namespace qvz3d::viewer {

void DeletedGlObjectsFlush::operator()(osg::RenderInfo& info) const {
  if (armed_.exchange(false)) osg::flushAllDeletedGLObjects(info.getContextID());
}

}  // namespace qvz3d::viewer
