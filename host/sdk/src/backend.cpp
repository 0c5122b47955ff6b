/*
 * Holds the single backend pointer, looked up afresh by library calls and never freed here.
 */
#include "qvz3d/backend.h"

namespace QVZ3D {
namespace {
HostBackend* installed = nullptr;
}

HostBackend* InstallHostBackend(HostBackend* backend) {
    HostBackend* previous = installed;
    installed = backend;
    return previous;
}

HostBackend* CurrentHostBackend() { return installed; }

}  // namespace QVZ3D
