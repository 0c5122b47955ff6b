// GetPrivateProfileStringA / WritePrivateProfileStringA over ProfileDocument.
// There is no cache: every read sees the file as it is, every write is on disk (replaced
// atomically) before the call returns.
#include <windows.h>

#include "lx3d/atomic_file.h"
#include "lx3d/paths.h"
#include "lx3d/profile_batch.h"
#include "profile_document.h"
#include "profile_encoding.h"
#include "profile_file.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using lx3d::detail::ProfileDocument;
using lx3d::detail::ProfileSection;
using lx3d::detail::TrimProfileBlanks;

namespace {

// size must be at least 1, since size - 1 would wrap around for 0; GetPrivateProfileStringA
// returns early in that case. Text that is too long is cut to size - 1 characters, and the
// returned count leaves out the NUL.
DWORD copyString(std::string_view text, LPSTR out, DWORD size)
{
    std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<DWORD>(n);
}

/// NUL-separated list ended by a second NUL; cut to nSize-2 characters when too long.
DWORD copyList(const std::vector<std::string> &items, LPSTR out, DWORD size)
{
    // A single byte has no room for the two NULs that end a list.
    if (size < 2) {
        out[0] = '\0';
        return 0;
    }
    if (items.empty()) {
        out[0] = out[1] = '\0';
        return 0;
    }
    std::size_t pos = 0;
    for (const std::string &item : items) {
        // One byte beyond the item and its own NUL is kept back for the NUL that ends the list.
        // With size 6, "ab" fits and moves pos to 3, but "cde" would need 3 + 4 = 7 bytes of the 5
        // available.
        if (pos + item.size() + 1 > size - 1) {
            // In that example room is 4 - 3 = 1, so the buffer becomes "ab", NUL, "c", NUL, NUL
            // and the result is 4. Room is 0 when the previous item already reached the end.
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
    // Counts the NUL after each item but not the final one: "ab" and "cde" in a buffer of 10 give
    // 7.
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

} // namespace

extern "C" DWORD WINAPI GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                                 LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName)
{
    // Without a buffer nothing can be returned, not even the default, and the last error stays
    // unchanged.
    if (!lpReturnedString || nSize == 0)
        return 0;
    std::string_view def = trimmedDefault(lpDefault);
    std::string native, bytes;
    unsigned long error = 0;
    if (!lx3d::detail::ReadProfileFile(lpFileName ? lpFileName : "", native, bytes, error)) {
        SetLastError(static_cast<DWORD>(error));
        // The default stands in for a value or a list of keys, but not for a list of sections,
        // which is empty on failure.
        if (!lpAppName)
            return copyList({}, lpReturnedString, nSize);
        return copyString(def, lpReturnedString, nSize);
    }
    lx3d::detail::ProfileText file;
    if (!lx3d::detail::DecodeProfileFile(bytes, file)) {
        SetLastError(ERROR_INVALID_DATA);
        if (!lpAppName)
            return copyList({}, lpReturnedString, nSize);
        return copyString(def, lpReturnedString, nSize);
    }
    // Set once the file has been read and decoded, so a default returned below for a missing
    // section or key comes with ERROR_SUCCESS, unlike one returned for an unreadable file.
    SetLastError(ERROR_SUCCESS);
    const lx3d::detail::ProfileEncoding encoding = file.encoding;
    // Builds strings of its own from the views, converting each name from the file's encoding to
    // the one the caller expects.
    auto toCaller = [encoding](const std::vector<std::string_view> &names) {
        std::vector<std::string> converted;
        for (std::string_view n : names)
            converted.push_back(lx3d::detail::ToCallerText(encoding, n));
        return converted;
    };
    ProfileDocument doc(file.text, file.utf8());
    if (!lpAppName)
        return copyList(toCaller(doc.sectionNames()), lpReturnedString, nSize);
    // A name that the file's encoding cannot hold names nothing in it.
    const std::optional<std::string> sectionName = lx3d::detail::ToFileText(encoding, TrimProfileBlanks(lpAppName));
    const ProfileSection *section = sectionName ? doc.findSection(*sectionName) : nullptr;
    if (!lpKeyName) {
        std::vector<std::string_view> keys;
        if (section)
            keys = doc.keyNames(*section);
        // A missing section and a section without keys are treated alike: both give the default as
        // a plain string, not as a list.
        if (keys.empty())
            return copyString(def, lpReturnedString, nSize);
        return copyList(toCaller(keys), lpReturnedString, nSize);
    }
    const std::optional<std::string> keyName = lx3d::detail::ToFileText(encoding, TrimProfileBlanks(lpKeyName));
    // Stays null when the section is missing, the key cannot be written in the file's encoding, or
    // the key is not found. All three lead to the default.
    const lx3d::detail::ProfileLine *line = section && keyName ? doc.findKey(*section, *keyName) : nullptr;
    if (!line)
        return copyString(def, lpReturnedString, nSize);
    // Quotes are removed while the value is still in the file's encoding, and the conversion for
    // the caller follows.
    return copyString(lx3d::detail::ToCallerText(encoding, lx3d::detail::UnquoteProfileValue(line->value)),
                      lpReturnedString, nSize);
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
    lx3d::ProfileBatch batch;
    // A null key removes the whole section whatever lpString holds, and a null string removes only
    // the key. An empty string is not null and is stored as a value.
    if (!lpKeyName)
        batch.removeSection(lpAppName);
    else if (!lpString)
        batch.removeKey(lpAppName, lpKeyName);
    else
        batch.setValue(lpAppName, lpKeyName, lpString);
    return batch.commit(lpFileName) ? TRUE : FALSE;
}

namespace lx3d::detail {

bool ReadProfileFile(std::string_view windowsPath, std::string &native, std::string &bytes, unsigned long &error)
{
    PathResult path = ToNativePath(windowsPath);
    if (!path) {
        error = path.error == PathError::InvalidText ? ERROR_INVALID_NAME : ERROR_PATH_NOT_FOUND;
        return false;
    }
    // Filled in before the read, so that ProfileBatch::commit has the target path even when the
    // file does not exist yet.
    native = path.path;
    FileResult r = ReadWholeFile(native, bytes);
    if (!r) {
        error = r.error == ENOENT ? ERROR_FILE_NOT_FOUND : Win32ErrorFromErrno(r.error);
        return false;
    }
    return true;
}

// One mutex for all profile files of the process. As a local static it is created on the first
// call, and C++ makes that initialisation thread-safe.
std::mutex &ProfileWriteMutex()
{
    static std::mutex m;
    return m;
}

} // namespace lx3d::detail
