/* COM subset: GUID creation and GUID text in registry form, the task allocator, IUnknown and
 * IMalloc. OLECHAR is wchar_t on these hosts. */
#ifndef LX3D_WIN32_OBJBASE_H
#define LX3D_WIN32_OBJBASE_H

#include <windows.h>

typedef WCHAR OLECHAR;
typedef OLECHAR *LPOLESTR;
typedef const OLECHAR *LPCOLESTR;

#define STDMETHODCALLTYPE
#define STDAPI LX3D_EXTERN_C HRESULT

#ifdef __cplusplus

/** Root COM interface: reference counting and interface query. */
struct IUnknown {
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **ppvObject) = 0;
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE Release() = 0;

protected:
    ~IUnknown() = default;
};

/** Memory allocator interface (the task allocator; blocks are interchangeable with
 *  CoTaskMemAlloc/CoTaskMemFree). */
struct IMalloc : IUnknown {
    virtual void *STDMETHODCALLTYPE Alloc(SIZE_T cb) = 0;
    virtual void *STDMETHODCALLTYPE Realloc(void *pv, SIZE_T cb) = 0;
    virtual void STDMETHODCALLTYPE Free(void *pv) = 0;
    virtual SIZE_T STDMETHODCALLTYPE GetSize(void *pv) = 0;
    virtual int STDMETHODCALLTYPE DidAlloc(void *pv) = 0;
    virtual void STDMETHODCALLTYPE HeapMinimize() = 0;

protected:
    ~IMalloc() = default;
};
typedef IMalloc *LPMALLOC;

/** Byte-wise equality of two GUIDs. */
inline bool IsEqualGUID(REFGUID a, REFGUID b)
{
    const unsigned char *pa = reinterpret_cast<const unsigned char *>(&a);
    const unsigned char *pb = reinterpret_cast<const unsigned char *>(&b);
    for (unsigned i = 0; i < sizeof(GUID); ++i)
        if (pa[i] != pb[i])
            return false;
    return true;
}
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)
inline bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }
inline bool operator!=(REFGUID a, REFGUID b) { return !IsEqualGUID(a, b); }
#else
typedef struct IMalloc IMalloc;
typedef IMalloc *LPMALLOC;
#endif

LX3D_BEGIN_EXTERN_C

/** Fills *pguid with a new random (version 4) GUID; E_POINTER for NULL. */
HRESULT WINAPI CoCreateGuid(GUID *pguid);
/** Parses "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" (hex in either case); NULL gives 16 zero
 *  bytes and S_OK, an empty or unreadable text 16 zero bytes and CO_E_CLASSSTRING. */
HRESULT WINAPI CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid);
/** As CLSIDFromString, with E_INVALIDARG for an empty or unreadable text (16 zero bytes). */
HRESULT WINAPI IIDFromString(LPCOLESTR lpsz, LPIID lpiid);
/** Writes "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper case, 39 characters with the NUL);
 *  returns the characters written including the NUL, 0 when cchMax is too small. */
int WINAPI StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);
/** Allocates cb bytes from the task allocator; NULL on failure. */
LPVOID WINAPI CoTaskMemAlloc(SIZE_T cb);
/** Resizes a task-allocator block; NULL on failure (the old block stays). */
LPVOID WINAPI CoTaskMemRealloc(LPVOID pv, SIZE_T cb);
/** Frees a task-allocator block (NULL is allowed). */
void WINAPI CoTaskMemFree(LPVOID pv);

LX3D_END_EXTERN_C

#endif /* LX3D_WIN32_OBJBASE_H */
