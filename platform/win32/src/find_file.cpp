// FindFirstFileA / FindNextFileA / FindClose over stat and readdir.
#include <windows.h>

#include "kernel_objects.h"
#include "lx3d/cp936.h"
#include "lx3d/paths.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// One search: FindFirstFileA collects all matches up front, so later changes in the folder do not
// affect the records FindNextFileA hands out. next is the index of the record to return next.
struct FindObject : lx3d::detail::KernelObject {
    std::vector<WIN32_FIND_DATAA> matches;
    std::size_t next = 0;
};

// 11644473600 is the number of seconds from 1601 to 1970, so the Unix time 0 becomes
// 116444736000000000. A time before 1970 has a negative tv_sec, and the unsigned addition still
// gives the right sum.
FILETIME fileTime(const timespec &ts)
{
    // 100-nanosecond intervals since 1601-01-01.
    std::uint64_t t = (static_cast<std::uint64_t>(ts.tv_sec) + 11644473600ull) * 10000000ull +
                      static_cast<std::uint64_t>(ts.tv_nsec) / 100u;
    return FILETIME{static_cast<DWORD>(t & 0xFFFFFFFFu), static_cast<DWORD>(t >> 32)};
}

/// Fills a record from stat data and the CP936 file name; false when the name does not fit.
bool describe(const struct stat &st, std::string_view cp936Name, WIN32_FIND_DATAA &out)
{
    // The name needs room for its terminating zero, which the memset below supplies.
    if (cp936Name.size() >= MAX_PATH)
        return false;
    std::memset(&out, 0, sizeof out);
    DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    // Unix marks hidden files by a leading dot, so the attribute is derived from the name; this
    // includes "." and "..".
    if (!cp936Name.empty() && cp936Name[0] == '.')
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    out.dwFileAttributes = attributes;
    // stat() offers no creation time, so the time of the last status change is used.
    out.ftCreationTime = fileTime(st.st_ctim);
    out.ftLastAccessTime = fileTime(st.st_atim);
    out.ftLastWriteTime = fileTime(st.st_mtim);
    std::uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
    // A size of 0x100000005 is split into high 1 and low 5.
    out.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    out.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    std::memcpy(out.cFileName, cp936Name.data(), cp936Name.size());
    return true;
}

std::string parentOf(const std::string &native)
{
    std::size_t slash = native.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : native.substr(0, slash);
}

HANDLE fail(DWORD error)
{
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

} // namespace

// Accepts wildcards in the last component only. The caller's record is written on success alone;
// each failure returns INVALID_HANDLE_VALUE with the last error set.
extern "C" HANDLE WINAPI FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData)
{
    if (!lpFileName || !lpFindFileData)
        return fail(ERROR_INVALID_PARAMETER);
    std::string_view windows = lpFileName;
    if (windows.empty())
        return fail(ERROR_PATH_NOT_FOUND);
    // A name that ends in a separator names no file; a last byte 0x5C may be the trail byte
    // of a character ending the name.
    if (lx3d::EndsWithSeparator(windows))
        return fail(ERROR_FILE_NOT_FOUND);
    lx3d::PathResult native = lx3d::ToNativePath(windows);
    if (!native)
        return fail(native.error == lx3d::PathError::InvalidText ? ERROR_INVALID_NAME : ERROR_PATH_NOT_FOUND);

    const std::string folder = parentOf(native.path);
    const std::string last = native.path.substr(native.path.rfind('/') == std::string::npos ? 0 : native.path.rfind('/') + 1);
    auto search = std::make_shared<FindObject>();

    if (last.find_first_of("*?") != std::string::npos) {
        DIR *dir = opendir(folder.c_str());
        if (!dir)
            return fail(ERROR_PATH_NOT_FOUND);
        // On Windows "*.*" matches every name, but fnmatch() would demand a dot and miss
        // "Makefile".
        const std::string pattern = last == "*.*" ? "*" : last;
        while (dirent *entry = readdir(dir)) {
            // Letter case is ignored as on Windows. FNM_PERIOD is not set, so "*" also matches
            // names that begin with a dot.
            if (fnmatch(pattern.c_str(), entry->d_name, FNM_CASEFOLD) != 0)
                continue;
            std::optional<std::string> name = lx3d::Utf8ToCp936(entry->d_name);
            struct stat st {};
            WIN32_FIND_DATAA data;
            std::string full = (folder == "/" ? std::string() : folder) + "/" + entry->d_name;
            // An entry is left out when its name has no CP936 form, when stat() fails, as for a
            // dangling link, or when the name is too long. name is tested first because it is
            // dereferenced last.
            if (name && stat(full.c_str(), &st) == 0 && describe(st, *name, data))
                search->matches.push_back(data);
        }
        closedir(dir);
        if (search->matches.empty())
            return fail(ERROR_FILE_NOT_FOUND);
    } else {
        struct stat st {};
        if (stat(native.path.c_str(), &st) != 0) {
            // Tells a missing file in an existing folder from a missing folder, which callers can
            // distinguish by the error code.
            struct stat parent {};
            bool folderThere = stat(folder.c_str(), &parent) == 0 && S_ISDIR(parent.st_mode);
            return fail(folderThere ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        }
        // The caller's own spelling of the last component, already CP936.
        std::size_t cut = lx3d::FindLastSeparator(windows);
        std::string_view name = cut == std::string_view::npos ? windows : windows.substr(cut + 1);
        // "C:a.txt" has no separator, so the drive prefix is still part of the name and is cut to
        // leave "a.txt".
        if (name.size() >= 2 && name[1] == ':' && cut == std::string_view::npos)
            name.remove_prefix(2);
        WIN32_FIND_DATAA data;
        if (!describe(st, name, data))
            return fail(ERROR_FILENAME_EXCED_RANGE);
        search->matches.push_back(data);
    }
    *lpFindFileData = search->matches[0];
    // Record 0 has just been returned, so FindNextFileA continues with record 1. Both branches
    // above ensure at least one match.
    search->next = 1;
    return lx3d::detail::RegisterHandle(search);
}

extern "C" BOOL WINAPI FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData)
{
    auto search = lx3d::detail::LookupHandleAs<FindObject>(hFindFile);
    if (!search || !lpFindFileData) {
        SetLastError(search ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // next stays at the end, so repeated calls keep reporting ERROR_NO_MORE_FILES.
    if (search->next >= search->matches.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *lpFindFileData = search->matches[search->next++];
    return TRUE;
}

extern "C" BOOL WINAPI FindClose(HANDLE hFindFile)
{
    // The lookup by type comes first, so that a handle to another kind of object is rejected and
    // not released.
    if (!lx3d::detail::LookupHandleAs<FindObject>(hFindFile) || !lx3d::detail::ReleaseHandle(hFindFile)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
