// Native file layer: whole-file reads and atomic whole-file replacement, with a seam that
// lets tests inject the write errors they cannot provoke (no space, I/O error, denied).
#pragma once

#include <cstddef>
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

/** Largest file the readers of this layer take: positioning, settings and project files are
 *  a few hundred bytes, so anything near this is not one of them. */
inline constexpr std::size_t kReadLimit = 16u << 20;

/** Opens a native file for reading without ever blocking: only a regular file is taken (a
 *  folder gives EISDIR, a FIFO, device or socket ENODEV, each with its reason) and only up to
 *  kReadLimit bytes (EFBIG). On success fd is the open descriptor, in blocking mode. */
FileResult OpenRegularFileForReading(const std::string &nativePath, int &fd);

/** Reads the whole native file into bytes, as OpenRegularFileForReading allows; ENOENT etc. on
 *  failure (bytes left empty). A file that grows beyond kReadLimit while read gives EFBIG. */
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
