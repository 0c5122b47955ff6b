#include "lx3d/profile_batch.h"

#include <windows.h>

#include "lx3d/atomic_file.h"
#include "profile_document.h"
#include "profile_file.h"

#include <algorithm>
#include <cerrno>

namespace lx3d {
namespace {

using detail::ProfileDocument;
using detail::TrimProfileBlanks;

bool startsWithUtf16Mark(std::string_view bytes)
{
    return bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
}

} // namespace

ProfileBatch &ProfileBatch::setValue(std::string_view section, std::string_view key, std::string_view value)
{
    edits_.push_back({Kind::SetValue, std::string(section), std::string(key), std::string(value)});
    return *this;
}

ProfileBatch &ProfileBatch::removeKey(std::string_view section, std::string_view key)
{
    edits_.push_back({Kind::RemoveKey, std::string(section), std::string(key), {}});
    return *this;
}

ProfileBatch &ProfileBatch::removeSection(std::string_view section)
{
    edits_.push_back({Kind::RemoveSection, std::string(section), {}, {}});
    return *this;
}

bool ProfileBatch::commit(std::string_view windowsPath) const
{
    std::lock_guard lock(detail::ProfileWriteMutex());
    const bool writesValue =
        std::any_of(edits_.begin(), edits_.end(), [](const Edit &e) { return e.kind == Kind::SetValue; });

    std::string native, bytes;
    unsigned long error = 0;
    const bool existed = detail::ReadProfileFile(windowsPath, native, bytes, error);
    if (!existed) {
        SetLastError(static_cast<DWORD>(error));
        // Deleting from a file that is not there changes nothing; a value creates the file,
        // but only where the folder exists.
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            return false;
        if (!writesValue)
            return true;
        if (error != ERROR_FILE_NOT_FOUND)
            return false;
    }
    if (startsWithUtf16Mark(bytes)) {
        // Lines of 8-bit text appended to a UTF-16 file would corrupt it.
        SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }

    std::string text = bytes;
    bool changed = false;
    for (const Edit &edit : edits_) {
        ProfileDocument doc(text);
        const std::string_view section = TrimProfileBlanks(edit.section);
        std::string updated;
        switch (edit.kind) {
        case Kind::SetValue: updated = doc.withValue(section, TrimProfileBlanks(edit.key), edit.value); break;
        case Kind::RemoveKey: updated = doc.withoutKey(section, TrimProfileBlanks(edit.key)); break;
        case Kind::RemoveSection: updated = doc.withoutSection(section); break;
        }
        if (updated != text) {
            changed = true;
            text = std::move(updated);
        }
    }
    if (!changed || (existed && text == bytes))
        return true;

    const FileResult r = ReplaceFileAtomically(native, text);
    if (!r) {
        // The file itself may be new; a missing name then means a missing folder.
        SetLastError(r.error == ENOENT ? ERROR_PATH_NOT_FOUND : static_cast<DWORD>(Win32ErrorFromErrno(r.error)));
        return false;
    }
    return true;
}

} // namespace lx3d
