#pragma once

#include "qvz3d/export.h"
#include "qvz3d/geometry.h"
#include "qvz3d/host_string.h"

class CQmLayer;
namespace QVZ3D::APP {
class CSlectResult;
}

namespace QVZ3D {

/**
 * What a running host does behind the library calls of QVZ3DLib and QVZ3DOgreAppTools
 * (CQmLayerList, CQmLayer, CZ3DLibUitils, GetMouseSelectedModel). A host installs one at
 * start-up and removes it before it goes; the libraries never own it.
 */
class HostBackend {
public:
    virtual ~HostBackend() = default;

    virtual CQmLayer* FindLayer(const HostString& name) = 0;
    virtual CQmLayer* AddLayer(const HostString& descriptor, HostString& error, bool first,
                               bool second) = 0;
    virtual bool RemoveLayer(CQmLayer* layer, HostString& error) = 0;
    virtual bool NextLayer(CQmLayer*& cursor) = 0;
    virtual int LayerType(const CQmLayer& layer) = 0;
    virtual void ZoomLayer(CQmLayer& layer) = 0;

    virtual bool FreeEntityDrawings(const HostString& name, bool first, bool second) = 0;
    virtual bool CreatePolyLine(const HostString& name, const QV3DViewAPI::AcGePoint3d* points,
                                int count, QV3DViewAPI::DataColor color, double width,
                                bool flag) = 0;

    /** Fills result (the intersection only when it asks for it); true for a hit. */
    virtual bool PickUnderMouse(APP::CSlectResult& result, HostStringArray& names) = 0;
};

/** Installs backend (null: none) for every library call; returns the one installed before. */
QVZ3D_EXPORT HostBackend* InstallHostBackend(HostBackend* backend);
/** The installed backend, or null. */
QVZ3D_EXPORT HostBackend* CurrentHostBackend();

}  // namespace QVZ3D
