#pragma once

#include <optional>
#include <string>

namespace lx3d {

/** A file that could not be read or written: which one (Windows path, CP936) and why, in
 *  English for the command line and in Simplified Chinese for the plug-in's message boxes. */
struct FileFailure {
    std::string path;
    std::string reason;       ///< short English text
    std::string localReason = {};  ///< the same in Simplified Chinese (CP936); empty: reason
    /** "<path>: <reason>". */
    std::string message() const { return path + ": " + reason; }
    /** "<path>: <localReason>" (CP936), for the plug-in's message boxes. */
    std::string localMessage() const { return path + ": " + (localReason.empty() ? reason : localReason); }
};

/** What a Win32 error code (GetLastError) of a file operation means, in English and in
 *  Simplified Chinese (CP936); never a bare number. */
struct FailureText {
    const char* english;
    const char* chinese;
};
FailureText Win32FailureText(unsigned long error);

/** Short English text of a Win32 error code (GetLastError), e.g. "access denied". */
inline std::string Win32ErrorText(unsigned long error) { return Win32FailureText(error).english; }

/** The failure of a file operation that ended with a Win32 error code. */
inline FileFailure Win32Failure(const std::string& path, unsigned long error)
{
    const FailureText text = Win32FailureText(error);
    return {path, text.english, text.chinese};
}

/** Why the INI file at a Windows path exists but cannot be read (a folder, pipe or device in
 *  its place, a file over 16 MiB, a UTF-16 file that does not decode, no permission); nothing
 *  when it reads or is missing. */
std::optional<FileFailure> FindProfileReadFailure(const std::string& file);

/** The same for a text file read line by line (metadata.xml). */
std::optional<FileFailure> FindTextReadFailure(const std::string& file);

}  // namespace lx3d
