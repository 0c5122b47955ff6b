// Module handles and file names: a module handle is the load base of a shared object.
#include <windows.h>

#include "lx3d/module.h"
#include "lx3d/paths.h"
#include "lx3d/test_hooks.h"

#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

// Guards exeOverride, which a test may replace while another thread asks for the path.
std::mutex exeMutex;
std::string exeOverride;

std::string realExecutable()
{
    std::string buf(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n <= 0)
        return {};
    // readlink writes no terminating NUL and returns the byte count, so the buffer is cut to
    // exactly that length.
    buf.resize(static_cast<std::size_t>(n));
    return buf;
}

std::string executablePath()
{
    std::lock_guard lock(exeMutex);
    // An empty override means none is set, so passing an empty path to SetExecutablePathForTesting
    // brings back the real executable.
    return exeOverride.empty() ? realExecutable() : exeOverride;
}

/// Load base of an object: the start of its first loadable segment.
std::uintptr_t loadBase(const dl_phdr_info *info)
{
    // ELF lists loadable segments in ascending address order, so the first PT_LOAD is the lowest
    // one. Its p_vaddr is relative to dlpi_addr.
    for (int i = 0; i < info->dlpi_phnum; ++i)
        if (info->dlpi_phdr[i].p_type == PT_LOAD)
            return info->dlpi_addr + info->dlpi_phdr[i].p_vaddr;
    return info->dlpi_addr;
}

// Request and answer in one object, passed through the data pointer of dl_iterate_phdr. A non-null
// name selects the search by name, and address is then ignored.
struct Search {
    std::uintptr_t address = 0; // find the object containing this address ...
    const char *name = nullptr; // ... or the object with this file name
    std::uintptr_t base = 0;
    std::string path;
    bool found = false;
};

// Compares only the part after the last '/', without regard to case: "/usr/lib/libDemo.so" matches
// "libdemo.so". A name that itself holds a '/' matches nothing.
bool sameFileName(const char *path, const char *name)
{
    const char *slash = std::strrchr(path, '/');
    const char *base = slash ? slash + 1 : path;
    return strcasecmp(base, name) == 0;
}

// Callback for dl_iterate_phdr, where a nonzero return ends the walk and 0 moves on to the next
// object.
int visit(dl_phdr_info *info, size_t, void *data)
{
    auto *s = static_cast<Search *>(data);
    if (s->name) {
        // Objects listed with an empty name, as the executable is, are passed over and cannot be
        // found by name.
        if (info->dlpi_name && *info->dlpi_name && sameFileName(info->dlpi_name, s->name)) {
            s->base = loadBase(info);
            s->found = true;
            return 1;
        }
        return 0;
    }
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD)
            continue;
        std::uintptr_t start = info->dlpi_addr + ph.p_vaddr;
        // The range is half open, and p_memsz rather than the file size is used so that
        // zero-initialised data counts as part of the object.
        if (s->address >= start && s->address < start + ph.p_memsz) {
            s->base = loadBase(info);
            s->path = info->dlpi_name ? info->dlpi_name : "";
            s->found = true;
            return 1;
        }
    }
    return 0;
}

/// The first object dl_iterate_phdr reports is the executable.
int visitFirst(dl_phdr_info *info, size_t, void *data)
{
    static_cast<Search *>(data)->base = loadBase(info);
    return 1;
}

std::uintptr_t executableBase()
{
    Search s;
    dl_iterate_phdr(visitFirst, &s);
    return s.base;
}

std::string absoluteNative(const std::string &path)
{
    // An empty path stays empty instead of becoming the current folder.
    // SetExecutablePathForTesting relies on this to clear the override.
    if (path.empty() || path[0] == '/')
        return path;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        return path;
    return std::string(cwd) + "/" + path;
}

} // namespace

namespace lx3d {

void SetExecutablePathForTesting(const std::string &nativePath)
{
    std::lock_guard lock(exeMutex);
    // Made absolute when it is set, so a later change of the current folder does not alter the
    // reported path.
    exeOverride = absoluteNative(nativePath);
}

HMODULE ModuleHandleFromAddress(const void *address)
{
    Search s;
    s.address = reinterpret_cast<std::uintptr_t>(address);
    dl_iterate_phdr(visit, &s);
    // An address outside every loaded segment gives nullptr, and the last error is left as it was.
    return s.found ? reinterpret_cast<HMODULE>(s.base) : nullptr;
}

} // namespace lx3d

extern "C" HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName)
{
    if (!lpModuleName)
        return reinterpret_cast<HMODULE>(executableBase());
    Search s;
    s.name = lpModuleName;
    dl_iterate_phdr(visit, &s);
    if (!s.found) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HMODULE>(s.base);
}

extern "C" DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    std::string native;
    if (!hModule) {
        native = executablePath();
    } else {
        Search s;
        // The handle is the start of a loaded segment, so the search by address finds its object
        // again. Any other address inside the module would lead to the same object.
        s.address = reinterpret_cast<std::uintptr_t>(hModule);
        dl_iterate_phdr(visit, &s);
        if (!s.found) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
        // The executable has no name of its own in the loader's list.
        native = (s.path.empty() || s.base == executableBase()) ? executablePath() : absoluteNative(s.path);
    }
    lx3d::PathResult windows = lx3d::ToWindowsPath(native);
    if (!windows) {
        // Two failures are told apart: text that code page 936 cannot hold, and a path that has no
        // Windows form for another reason.
        SetLastError(windows.error == lx3d::PathError::InvalidText ? ERROR_NO_UNICODE_TRANSLATION : ERROR_PATH_NOT_FOUND);
        return 0;
    }
    if (!lpFilename || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::string &p = windows.path;
    // nSize counts the terminating NUL, so equal lengths do not fit. For the 8 characters of
    // "C:\a.exe", a size of 9 copies everything and returns 8, while a size of 8 copies 7
    // characters plus NUL and also returns 8.
    if (p.size() >= nSize) {
        std::memcpy(lpFilename, p.data(), nSize - 1);
        lpFilename[nSize - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::memcpy(lpFilename, p.c_str(), p.size() + 1);
    // Clears the last error, because the returned length alone does not tell a caller whether the
    // name was cut.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(p.size());
}
