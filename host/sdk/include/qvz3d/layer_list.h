#pragma once

#include "qvz3d/export.h"
#include "qvz3d/host_string.h"

// Scene layers of the host (library QVZ3DLib). Every call goes to the backend the running host
// installed (qvz3d/backend.h); without one the scene is empty.

/** One layer of the host's scene. Layers belong to the host; a plug-in never frees one. */
class QVZ3D_EXPORT CQmLayer {
public:
    /** hostLayer is the backend's own object behind this layer. */
    explicit CQmLayer(void* hostLayer = nullptr) : hostLayer_(hostLayer) {}

    /** The layer's type number; 1 and 4 are model layers. 0 without a backend. */
    int GetLayerType() const;
    /** Moves the 3D view's camera onto the layer. */
    void Zoom();

    void* HostLayer() const { return hostLayer_; }

private:
    void* hostLayer_;
};

/** The host's one list of scene layers. */
class QVZ3D_EXPORT CQmLayerList {
public:
    /** The scene's layer list; never null. */
    static CQmLayerList* Instance();

    /** The layer named name, or null. */
    CQmLayer* Find(const QVZ3D::HostString& name);
    /**
     * Creates a layer from a descriptor ("TYPE:...;URL:...;LAYER:...;Visible:1"). Null when the
     * host refuses; error then says why. The two flags pass to the host unchanged.
     */
    CQmLayer* AddLayer(const QVZ3D::HostString& descriptor, QVZ3D::HostString& error, bool first,
                       bool second);
    /** Removes layer; false with the reason in error when the host refuses. */
    bool RemoveLayer(CQmLayer* layer, QVZ3D::HostString& error);
    /** Advances cursor (null: before the first layer) to the next layer; false after the last. */
    bool NextLayer(CQmLayer*& cursor);
};
