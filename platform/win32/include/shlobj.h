/* Shell subset: the folder browser and the shell allocator.
 *
 * SHBrowseForFolderA and SHGetPathFromIDListA need the widget toolkit: declared here, defined
 * by lx3dmfc. An item list is allocated with CoTaskMemAlloc, so SHGetMalloc's Free (or
 * CoTaskMemFree) releases it. */
#ifndef LX3D_WIN32_SHLOBJ_H
#define LX3D_WIN32_SHLOBJ_H

#include <windows.h>
#include <objbase.h>

#pragma pack(push, 1)
typedef struct _SHITEMID {
    USHORT cb;
    BYTE abID[1];
} SHITEMID;
typedef struct _ITEMIDLIST {
    SHITEMID mkid;
} ITEMIDLIST;
#pragma pack(pop)
typedef ITEMIDLIST *LPITEMIDLIST;
typedef const ITEMIDLIST *LPCITEMIDLIST;
typedef ITEMIDLIST *PIDLIST_ABSOLUTE;
typedef const ITEMIDLIST *PCIDLIST_ABSOLUTE;

typedef int(CALLBACK *BFFCALLBACK)(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

typedef struct _browseinfoA {
    HWND hwndOwner;
    PCIDLIST_ABSOLUTE pidlRoot;
    LPSTR pszDisplayName; /* receives the chosen folder's display name, MAX_PATH bytes */
    LPCSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
} BROWSEINFOA, *PBROWSEINFOA, *LPBROWSEINFOA;
typedef BROWSEINFOA BROWSEINFO;
typedef LPBROWSEINFOA LPBROWSEINFO;

#define BIF_RETURNONLYFSDIRS 0x00000001
#define BIF_DONTGOBELOWDOMAIN 0x00000002
#define BIF_STATUSTEXT 0x00000004
#define BIF_EDITBOX 0x00000010
#define BIF_VALIDATE 0x00000020
#define BIF_NEWDIALOGSTYLE 0x00000040
#define BIF_USENEWUI (BIF_NEWDIALOGSTYLE | BIF_EDITBOX)

#define BFFM_INITIALIZED 1
#define BFFM_SELCHANGED 2
#define BFFM_SETSELECTIONA (0x0400 + 102)

LX3D_BEGIN_EXTERN_C

/** Asks the user for a folder (modal); the item list of the choice (free it with the shell
 *  allocator), NULL when cancelled. Defined by lx3dmfc. */
PIDLIST_ABSOLUTE WINAPI SHBrowseForFolderA(LPBROWSEINFOA lpbi);
/** Copies the Windows path (CP936) of an item list from SHBrowseForFolderA into pszPath
 *  (MAX_PATH bytes); FALSE when it names no file-system folder. Defined by lx3dmfc. */
BOOL WINAPI SHGetPathFromIDListA(PCIDLIST_ABSOLUTE pidl, LPSTR pszPath);
/** The shell's allocator (one shared object; Release it when done); E_POINTER for NULL. */
HRESULT WINAPI SHGetMalloc(LPMALLOC *ppMalloc);

LX3D_END_EXTERN_C

#endif /* LX3D_WIN32_SHLOBJ_H */
