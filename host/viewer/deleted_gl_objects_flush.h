#pragma once
// GL objects (textures, buffers) whose scene objects are gone. OpenSceneGraph deletes them a
// few at a time, in the spare time of the frames it draws; a view at rest draws none, so after
// a large layer is removed its textures would stay in the GL (with a software GL, in this
// process's memory) until the user moves the camera for a while.

#include <osg/Camera>

#include <atomic>

namespace qvz3d::viewer {

/** A camera's final draw callback: when armed, deletes every such object of the context at the
 *  end of the next frame drawn. */
class DeletedGlObjectsFlush : public osg::Camera::DrawCallback {
 public:
  /** Asks for the flush at the end of the next frame (any thread). */
  void arm() { armed_ = true; }
  void operator()(osg::RenderInfo& info) const override;

 private:
  mutable std::atomic<bool> armed_{false};
};

}  // namespace qvz3d::viewer
