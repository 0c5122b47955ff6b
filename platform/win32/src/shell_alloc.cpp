// The task allocator and the shell's IMalloc over it.
#include <objbase.h>
#include <shlobj.h>

#include <cstdlib>
#include <malloc.h>

namespace {

class TaskAllocator final : public IMalloc {
public:
    HRESULT QueryInterface(REFIID, void **ppvObject) override
    {
        if (ppvObject)
            *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    // One object for the whole process: the reference count is kept only for form.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    void *Alloc(SIZE_T cb) override { return CoTaskMemAlloc(cb); }
    void *Realloc(void *pv, SIZE_T cb) override { return CoTaskMemRealloc(pv, cb); }
    void Free(void *pv) override { CoTaskMemFree(pv); }
    SIZE_T GetSize(void *pv) override { return pv ? malloc_usable_size(pv) : static_cast<SIZE_T>(-1); }
    int DidAlloc(void *pv) override { return pv ? -1 : 0; }
    void HeapMinimize() override {}
};

TaskAllocator taskAllocator;

} // namespace

extern "C" {

LPVOID WINAPI CoTaskMemAlloc(SIZE_T cb) { return std::malloc(cb ? cb : 1); }

LPVOID WINAPI CoTaskMemRealloc(LPVOID pv, SIZE_T cb) { return std::realloc(pv, cb ? cb : 1); }

void WINAPI CoTaskMemFree(LPVOID pv) { std::free(pv); }

HRESULT WINAPI SHGetMalloc(LPMALLOC *ppMalloc)
{
    if (!ppMalloc)
        return E_POINTER;
    *ppMalloc = &taskAllocator;
    return S_OK;
}

} // extern "C"
