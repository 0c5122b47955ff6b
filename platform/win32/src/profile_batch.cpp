/*
 * Collects edits to a profile file and applies them in one go. The set and remove calls only queue
 * copies of their arguments, while commit reads and decodes the file, runs the edits in order over
 * the text, encodes the result and replaces the file. An edit that cannot be expressed in the
 * file's encoding ends the commit before anything is written. The queue is not cleared, so the
 * same batch can be committed again.
 */
#include "lx3d/profile_batch.h"

#include <windows.h>

#include "lx3d/atomic_file.h"
#include "profile_document.h"
#include "profile_encoding.h"
#include "profile_file.h"

#include <algorithm>
#include <cerrno>
#include <optional>

namespace lx3d {
namespace {

using detail::ProfileDocument;
using detail::TrimProfileBlanks;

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
    // Held from the read to the replacement. Two commits that overlapped could otherwise start
    // from the same text, and the later one would drop the changes of the earlier.
    std::lock_guard lock(detail::ProfileWriteMutex());
    // Decides whether an absent file matters: a batch that only removes things has nothing to do
    // there.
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
        // Values can go into a new file only when the path was mapped and just the file is absent.
        // With ERROR_PATH_NOT_FOUND there may be no native path to write to.
        if (error != ERROR_FILE_NOT_FOUND)
            return false;
    }
    detail::ProfileText file;
    if (!detail::DecodeProfileFile(bytes, file)) {
        // A file marked as UTF-16 that does not decode cannot be edited without damage.
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }

    bool changed = false;
    for (const Edit &edit : edits_) {
        // All three texts are converted for every kind of edit. Those a removal does not use are
        // empty strings.
        const std::optional<std::string> section = detail::ToFileText(file.encoding, TrimProfileBlanks(edit.section));
        const std::optional<std::string> key = detail::ToFileText(file.encoding, TrimProfileBlanks(edit.key));
        const std::optional<std::string> value = detail::ToFileText(file.encoding, edit.value);
        if (!section || !key || !value) {
            SetLastError(ERROR_NO_UNICODE_TRANSLATION);
            return false;
        }
        // Parsed anew for each edit, so an edit sees the result of those before it. Setting a key
        // and then removing it in one batch works on the updated text.
        ProfileDocument doc(file.text, file.utf8());
        std::string updated;
        switch (edit.kind) {
        case Kind::SetValue: updated = doc.withValue(*section, *key, *value); break;
        case Kind::RemoveKey: updated = doc.withoutKey(*section, *key); break;
        case Kind::RemoveSection: updated = doc.withoutSection(*section); break;
        }
        if (updated != file.text) {
            changed = true;
            file.text = std::move(updated);
        }
    }
    std::string text;
    if (!detail::EncodeProfileFile(file, text)) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return false;
    }
    // changed stays true even when a later edit undoes an earlier one, so the encoded text is also
    // compared with the bytes read. If they are equal, the file on disk is left alone.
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
