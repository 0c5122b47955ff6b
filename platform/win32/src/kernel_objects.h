// Table of the kernel objects behind HANDLE values (threads, file searches), so that a stale
// or foreign handle is refused instead of being dereferenced.
#pragma once

#include <windows.h>

#include <memory>

namespace lx3d::detail {

/** Base of every object a HANDLE can name. */
struct KernelObject {
    virtual ~KernelObject() = default;
};

/** Registers an object and returns its new handle. */
HANDLE RegisterHandle(std::shared_ptr<KernelObject> object);

/** The object of a live handle, nullptr for an unknown one. */
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);

/** Forgets a handle; false when it was not live. */
bool ReleaseHandle(HANDLE handle);

/** The object of a live handle if it has type T, else nullptr. */
template <class T> std::shared_ptr<T> LookupHandleAs(HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}

} // namespace lx3d::detail
