// GetPrivateProfileStringA / WritePrivateProfileStringA over ProfileDocument.
// There is no cache: every read sees the file as it is, every write is on disk (replaced
// atomically) before the call returns.
#include <windows.h>

#include "lx3d/atomic_file.h"
#include "lx3d/paths.h"
#include "profile_document.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

using lx3d::detail::ProfileDocument;
using lx3d::detail::ProfileSection;
using lx3d::detail::TrimProfileBlanks;

namespace {

/// Serialises read-modify-write cycles of this process.
std::mutex writeMutex;

DWORD copyString(std::string_view text, LPSTR out, DWORD size)
{
    std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<DWORD>(n);
}

/// NUL-separated list ended by a second NUL; cut to nSize-2 characters when too long.
DWORD copyList(const std::vector<std::string_view> &items, LPSTR out, DWORD size)
{
    if (size < 2) {
        out[0] = '\0';
        return 0;
    }
    if (items.empty()) {
        out[0] = out[1] = '\0';
        return 0;
    }
    std::size_t pos = 0;
    for (std::string_view item : items) {
        if (pos + item.size() + 1 > size - 1) {
            std::size_t room = pos < size - 2 ? size - 2 - pos : 0;
            std::memcpy(out + pos, item.data(), room < item.size() ? room : item.size());
            out[size - 2] = '\0';
            out[size - 1] = '\0';
            return size - 2;
        }
        std::memcpy(out + pos, item.data(), item.size());
        pos += item.size();
        out[pos++] = '\0';
    }
    out[pos] = '\0';
    return static_cast<DWORD>(pos);
}

/// The default as the functions use it: trailing spaces removed.
std::string_view trimmedDefault(LPCSTR lpDefault)
{
    std::string_view d = lpDefault ? lpDefault : "";
    while (!d.empty() && d.back() == ' ')
        d.remove_suffix(1);
    return d;
}

/// Reads the file of a Windows path; false with a Win32 error when it cannot be read
/// (ERROR_FILE_NOT_FOUND for a missing file).
bool readProfile(LPCSTR lpFileName, std::string &native, std::string &bytes, DWORD &error)
{
    lx3d::PathResult path = lx3d::ToNativePath(lpFileName ? lpFileName : "");
    if (!path) {
        error = path.error == lx3d::PathError::InvalidText ? ERROR_INVALID_NAME : ERROR_PATH_NOT_FOUND;
        return false;
    }
    native = path.path;
    lx3d::FileResult r = lx3d::ReadWholeFile(native, bytes);
    if (!r) {
        error = r.error == ENOENT ? ERROR_FILE_NOT_FOUND : static_cast<DWORD>(lx3d::Win32ErrorFromErrno(r.error));
        return false;
    }
    return true;
}

bool startsWithUtf16Mark(std::string_view bytes)
{
    return bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
}

} // namespace

extern "C" DWORD WINAPI GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                                 LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName)
{
    if (!lpReturnedString || nSize == 0)
        return 0;
    std::string_view def = trimmedDefault(lpDefault);
    std::string native, bytes;
    DWORD error = 0;
    if (!readProfile(lpFileName, native, bytes, error)) {
        SetLastError(error);
        if (!lpAppName)
            return copyList({}, lpReturnedString, nSize);
        return copyString(def, lpReturnedString, nSize);
    }
    SetLastError(ERROR_SUCCESS);
    ProfileDocument doc(bytes);
    if (!lpAppName)
        return copyList(doc.sectionNames(), lpReturnedString, nSize);
    const ProfileSection *section = doc.findSection(TrimProfileBlanks(lpAppName));
    if (!lpKeyName) {
        std::vector<std::string_view> keys;
        if (section)
            keys = doc.keyNames(*section);
        if (keys.empty())
            return copyString(def, lpReturnedString, nSize);
        return copyList(keys, lpReturnedString, nSize);
    }
    const lx3d::detail::ProfileLine *line = section ? doc.findKey(*section, TrimProfileBlanks(lpKeyName)) : nullptr;
    if (!line)
        return copyString(def, lpReturnedString, nSize);
    return copyString(lx3d::detail::UnquoteProfileValue(line->value), lpReturnedString, nSize);
}

extern "C" BOOL WINAPI WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                                                  LPCSTR lpFileName)
{
    if (!lpAppName) {
        if (!lpKeyName && !lpString)
            return TRUE; // flush: nothing is ever held back
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!lpFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const bool deleting = !lpKeyName || !lpString;
    std::lock_guard lock(writeMutex);

    std::string native, bytes;
    DWORD error = 0;
    if (!readProfile(lpFileName, native, bytes, error)) {
        SetLastError(error);
        if (deleting && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND))
            return TRUE; // nothing there to delete
        if (error != ERROR_FILE_NOT_FOUND)
            return FALSE;
        bytes.clear();
    }
    if (startsWithUtf16Mark(bytes)) {
        // Lines of 8-bit text appended to a UTF-16 file would corrupt it.
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }

    ProfileDocument doc(bytes);
    std::string_view section = TrimProfileBlanks(lpAppName);
    std::string updated;
    if (!lpKeyName)
        updated = doc.withoutSection(section);
    else if (!lpString)
        updated = doc.withoutKey(section, TrimProfileBlanks(lpKeyName));
    else
        updated = doc.withValue(section, TrimProfileBlanks(lpKeyName), lpString);
    if (updated == bytes)
        return TRUE;

    lx3d::FileResult r = lx3d::ReplaceFileAtomically(native, updated);
    if (!r) {
        // The file itself may be new; a missing name then means a missing folder.
        SetLastError(r.error == ENOENT ? ERROR_PATH_NOT_FOUND : static_cast<DWORD>(lx3d::Win32ErrorFromErrno(r.error)));
        return FALSE;
    }
    return TRUE;
}
