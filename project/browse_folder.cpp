#include "project/browse_folder.h"

#include <shlobj.h>

#include "project/wizard_texts.h"

CString BrowseFolder(CWnd* owner) {
    char displayName[261] = {0};
    BROWSEINFOA info = {};
    info.hwndOwner = owner ? owner->GetSafeHwnd() : nullptr;
    info.pidlRoot = nullptr;
    info.pszDisplayName = displayName;
    info.lpszTitle = wizard_text::kBrowseFolderTitle;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = nullptr;

    CString result;
    PIDLIST_ABSOLUTE item = SHBrowseForFolderA(&info);
    if (item != nullptr) {
        char path[1024] = {0};
        if (SHGetPathFromIDListA(item, path)) result = path;
    }

    // The item list belongs to the shell's allocator, also when the browser was cancelled
    // (then it is null and Free accepts that).
    LPMALLOC allocator = nullptr;
    if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator != nullptr) {
        allocator->Free(item);
        allocator->Release();
    }
    return result;
}
