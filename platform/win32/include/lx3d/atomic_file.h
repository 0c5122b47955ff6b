// Native file layer: whole-file reads and atomic whole-file replacement, with a seam that
// lets tests inject the write errors they cannot provoke (no space, I/O error, denied).
#pragma once

#include <string>
#include <string_view>

namespace lx3d {

/** Outcome of a file operation; on failure it names the file and says why. */
struct FileResult {
    int error = 0;       ///< errno of the failure, 0 on success
    std::string path;    ///< the path the caller gave
    std::string reason;  ///< short English text of the failure (ASCII), empty on success
    bool ok() const { return error == 0; }
    explicit operator bool() const { return ok(); }
    /** "<path>: <reason>", or empty on success. */
    std::string message() const;
};

/** Reads the whole native file into bytes; ENOENT etc. on failure (bytes left empty). */
FileResult ReadWholeFile(const std::string &nativePath, std::string &bytes);

/** Replaces the native file with bytes: temporary file in the same folder, write, fsync,
 *  rename over the old one, fsync of the folder. A file without any write permission is
 *  refused with EACCES even for root. On failure the old file is untouched and no temporary
 *  file remains. The old file's permission bits are kept. Temporary files of the same target
 *  left by a process that no longer runs (killed mid-write) are removed first. */
FileResult ReplaceFileAtomically(const std::string &nativePath, std::string_view bytes);

/** Win32 error code (ERROR_*) that matches an errno of this layer. */
unsigned long Win32ErrorFromErrno(int error);

/** Step of ReplaceFileAtomically at which an injected fault strikes. */
enum class WriteStep { Create, Write, Sync, Rename };

/** From now on every ReplaceFileAtomically fails at step with errno error (ENOSPC, EIO,
 *  EACCES, ...) until ClearWriteFaultForTesting; process-wide. With skip > 0 the first skip
 *  replacements from now on succeed and the fault strikes from the next one on. */
void InjectWriteFaultForTesting(int error, WriteStep step = WriteStep::Write, unsigned skip = 0);

/** Removes an injected write fault. */
void ClearWriteFaultForTesting();

} // namespace lx3d
