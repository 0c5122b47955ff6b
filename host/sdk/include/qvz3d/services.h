#pragma once

#include <cstdint>

#include "qvz3d/entry.h"
#include "qvz3d/geometry.h"
#include "qvz3d/host_string.h"
#include "qvz3d/listener.h"
#include "qvz3d/platform_types.h"
#include "qvz3d/records.h"

// The host's service objects, as a plug-in sees them through HostInterfaceTable. A plug-in
// calls an operation by its place in the object's table of virtual functions, so each class
// lists its virtual functions in exactly that order: an unused place holds a placeholder that
// is never called, and there is no virtual destructor ahead of them (an object is neither
// created nor destroyed by a plug-in). Operation N is the virtual function with index N.
//
// Frames: points are world coordinates unless said otherwise. Texts are code page 936.

#define QVZ3D_UNUSED_OPERATION(n) \
    virtual void UnusedOperation##n() {}

namespace QVZ3D {

/** Slot 1: the scene's origin and the boxes of named scene parts. */
class SceneOriginService {
public:
    QVZ3D_UNUSED_OPERATION(0)
    /** 1: the scene origin, world coordinates. */
    virtual void GetOrigin(QV3DViewAPI::AcGePoint3d* origin) = 0;
    QVZ3D_UNUSED_OPERATION(2)
    QVZ3D_UNUSED_OPERATION(3)
    QVZ3D_UNUSED_OPERATION(4)
    QVZ3D_UNUSED_OPERATION(5)
    QVZ3D_UNUSED_OPERATION(6)
    QVZ3D_UNUSED_OPERATION(7)
    QVZ3D_UNUSED_OPERATION(8)
    QVZ3D_UNUSED_OPERATION(9)
    QVZ3D_UNUSED_OPERATION(10)
    QVZ3D_UNUSED_OPERATION(11)
    /** 12: two opposite corners (world) of the named scene part's box; false: no such part. */
    virtual bool GetPartBox(HostString name, QV3DViewAPI::AcGePoint3d* cornerA,
                            QV3DViewAPI::AcGePoint3d* cornerB) = 0;
    /** 13: whether GetOrigin gives a meaningful origin now. */
    virtual bool IsOriginAvailable() = 0;

protected:
    ~SceneOriginService() = default;
};

/** Slot 2: the camera of the 3D view. */
class CameraService {
public:
    QVZ3D_UNUSED_OPERATION(0)
    /** 1: fills camera with the current camera. */
    virtual void GetCamera(CameraRecord* camera) = 0;
    /** 2: moves the camera to camera. */
    virtual void SetCamera(const CameraRecord* camera) = 0;

protected:
    ~CameraService() = default;
};

/** Slot 4: screen texts of the overlay. */
class OverlayService {
public:
    QVZ3D_UNUSED_OPERATION(0)
    /** 1: shows a screen text; its new identifier goes to textId. style passes unchanged. */
    virtual void AddText(const TextElementRecord* text, uint32_t style, ObjectId* textId) = 0;
    QVZ3D_UNUSED_OPERATION(2)
    QVZ3D_UNUSED_OPERATION(3)
    QVZ3D_UNUSED_OPERATION(4)
    QVZ3D_UNUSED_OPERATION(5)
    QVZ3D_UNUSED_OPERATION(6)
    QVZ3D_UNUSED_OPERATION(7)
    QVZ3D_UNUSED_OPERATION(8)
    QVZ3D_UNUSED_OPERATION(9)
    /** 10: chooses (creating on first use) the named text layer that takes the next texts. */
    virtual void SelectTextLayer(HostString name, int32_t first, int32_t second) = 0;
    QVZ3D_UNUSED_OPERATION(11)
    QVZ3D_UNUSED_OPERATION(12)
    QVZ3D_UNUSED_OPERATION(13)
    QVZ3D_UNUSED_OPERATION(14)
    QVZ3D_UNUSED_OPERATION(15)
    /** 16: removes a text; false: no text of that identifier. */
    virtual bool RemoveText(const ObjectId* textId) = 0;
    QVZ3D_UNUSED_OPERATION(17)
    /** 18: the text position for a world point; false: the point cannot be placed. */
    virtual bool ProjectPoint(const QV3DViewAPI::AcGePoint3d* world,
                              QV3DViewAPI::AcGePoint3d* position, double* depth) = 0;

protected:
    ~OverlayService() = default;
};

/** Slot 5: drawing groups and their text layers. */
class DrawingGroupService {
public:
    QVZ3D_UNUSED_OPERATION(0)
    QVZ3D_UNUSED_OPERATION(1)
    QVZ3D_UNUSED_OPERATION(2)
    /** 3: creates the group group->groupId; result may be group itself. false: not created. */
    virtual bool CreateGroup(DrawingGroupRecord* group, int32_t kind,
                             DrawingGroupRecord* result) = 0;
    /** 4: whether the group exists. */
    virtual bool GroupExists(const ObjectId* groupId) = 0;
    QVZ3D_UNUSED_OPERATION(5)
    QVZ3D_UNUSED_OPERATION(6)
    QVZ3D_UNUSED_OPERATION(7)
    QVZ3D_UNUSED_OPERATION(8)
    QVZ3D_UNUSED_OPERATION(9)
    /** 10: creates a text layer; the host may write the layer's identifier into layerId. */
    virtual bool CreateLayer(ObjectId* layerId, int32_t kind) = 0;
    QVZ3D_UNUSED_OPERATION(11)
    /** 12: whether the layer exists. */
    virtual bool LayerExists(const ObjectId* layerId) = 0;
    QVZ3D_UNUSED_OPERATION(13)
    QVZ3D_UNUSED_OPERATION(14)
    QVZ3D_UNUSED_OPERATION(15)
    /** 16: removes the layer; false: no such layer. */
    virtual bool RemoveLayer(const ObjectId* layerId) = 0;
    QVZ3D_UNUSED_OPERATION(17)
    /** 18: removes the group; false: no such group. */
    virtual bool RemoveGroup(const ObjectId* groupId) = 0;

protected:
    ~DrawingGroupService() = default;
};

/** Slot 6: delivery of host messages to listeners. */
class MessageService {
public:
    QVZ3D_UNUSED_OPERATION(0)
    QVZ3D_UNUSED_OPERATION(1)
    QVZ3D_UNUSED_OPERATION(2)
    /** 3: subscribes subscription->sink; the host keeps the record's address until 4. */
    virtual bool Subscribe(ListenerSubscription* subscription) = 0;
    /** 4: withdraws the subscription made with the same record. */
    virtual bool Unsubscribe(ListenerSubscription* subscription) = 0;

protected:
    ~MessageService() = default;
};

/** Slot 7: the host's windows. */
class ViewWindowService {
public:
    QVZ3D_UNUSED_OPERATION(0)
    QVZ3D_UNUSED_OPERATION(1)
    QVZ3D_UNUSED_OPERATION(2)
    QVZ3D_UNUSED_OPERATION(3)
    QVZ3D_UNUSED_OPERATION(4)
    QVZ3D_UNUSED_OPERATION(5)
    QVZ3D_UNUSED_OPERATION(6)
    QVZ3D_UNUSED_OPERATION(7)
    QVZ3D_UNUSED_OPERATION(8)
    QVZ3D_UNUSED_OPERATION(9)
    QVZ3D_UNUSED_OPERATION(10)
    QVZ3D_UNUSED_OPERATION(11)
    QVZ3D_UNUSED_OPERATION(12)
    QVZ3D_UNUSED_OPERATION(13)
    QVZ3D_UNUSED_OPERATION(14)
    QVZ3D_UNUSED_OPERATION(15)
    QVZ3D_UNUSED_OPERATION(16)
    QVZ3D_UNUSED_OPERATION(17)
    /** 18: the 3D view's window into *window (left as the caller preset it, null, if none). */
    virtual void GetViewWindow(HWND* window) = 0;

protected:
    ~ViewWindowService() = default;
};

}  // namespace QVZ3D

#undef QVZ3D_UNUSED_OPERATION
