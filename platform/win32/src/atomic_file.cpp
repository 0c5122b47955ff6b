/*
 * Replaces and reads whole files through POSIX calls and reports each outcome as a FileResult
 * holding an errno, the path and a readable reason. A replacement resolves a symbolic link, checks
 * the old file, clears temporaries left by dead processes, writes a new temporary beside the
 * target, flushes it and renames it over the target, so readers see either the old content or the
 * new. Reading accepts regular files only and applies kReadLimit both before and during the read.
 * A process-wide fault, armed for tests, can make a chosen step of a replacement report an error.
 */
#include "lx3d/atomic_file.h"

#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lx3d {
namespace {

struct Fault {
    int error;
    WriteStep step;
};
// Guards fault and faultSkip: they are written before the release store of true, so a thread that
// reads true with acquire also sees the values that belong to it.
std::atomic<bool> faultArmed{false};
Fault fault{0, WriteStep::Write};
std::atomic<unsigned> faultSkip{0};
// Together with the pid this keeps the temporary names of one process apart, also when two threads
// replace the same file.
std::atomic<unsigned> tempCounter{0};

/// Whether an armed fault strikes the replacement that starts now (one that is skipped
/// counts down instead).
bool faultStrikes()
{
    if (!faultArmed.load(std::memory_order_acquire))
        return false;
    unsigned skip = faultSkip.load();
    // A failed exchange reloads skip, so each count is used up by exactly one replacement and the
    // counter cannot wrap below 0. With a skip of 2 the first two replacements pass, and the third
    // and later ones are struck until the fault is cleared.
    while (skip > 0)
        if (faultSkip.compare_exchange_weak(skip, skip - 1))
            return false;
    return true;
}

/// Errno of an injected fault at this step of a replacement it strikes, 0 otherwise.
int injected(bool strikes, WriteStep step) { return strikes && fault.step == step ? fault.error : 0; }

constexpr std::string_view kTempMark = ".tmp";

/// The pid of a temporary file name "." + base + ".tmp<pid>.<n>", 0 when name is none.
pid_t temporaryFileOwner(std::string_view name, std::string_view base)
{
    // For base "a.txt" the name ".a.txt.tmp123.4" shrinks to ".tmp123.4" and then to "123.4",
    // which gives 123. The length test comes first so that name[0] and the prefix removals stay
    // within the text.
    if (name.size() < 1 + base.size() + kTempMark.size() || name[0] != '.' || name.substr(1, base.size()) != base)
        return 0;
    name.remove_prefix(1 + base.size());
    if (!name.starts_with(kTempMark))
        return 0;
    name.remove_prefix(kTempMark.size());
    const std::size_t dot = name.find('.');
    // Both numbers need at least one digit, so ".4" and "123." are no temporary names.
    if (dot == 0 || dot == std::string_view::npos || dot + 1 == name.size())
        return 0;
    const auto digits = [](std::string_view d) {
        return d.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // Nine digits are at most 999999999, which fits a 32-bit pid_t, so the conversion below cannot
    // overflow.
    if (!digits(name.substr(0, dot)) || !digits(name.substr(dot + 1)) || dot > 9)
        return 0;
    return static_cast<pid_t>(std::strtol(std::string(name.substr(0, dot)).c_str(), nullptr, 10));
}

/// Removes the temporary files of base in folder whose writer is gone: a run killed between
/// creating and renaming one leaves it behind with part of its data. A file of a process
/// that still runs (or of another user's, which kill() may not probe) is a write in
/// progress and stays.
void removeAbandonedTemporaries(const std::string &folder, std::string_view base)
{
    // Cleaning up is best effort: a folder that cannot be listed does not stop the replacement.
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const pid_t owner = temporaryFileOwner(entry->d_name, base);
        // Pid 0 must not reach kill(), where it means the caller's whole process group. A
        // temporary with our own pid may belong to another thread that is still writing.
        if (owner <= 0 || owner == ::getpid())
            continue;
        // Signal 0 delivers nothing and only tests whether the process exists. EPERM also means
        // that it exists, so ESRCH alone permits the removal.
        if (::kill(owner, 0) != 0 && errno == ESRCH)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Joins what was attempted with the system's text for the errno, as in "cannot open: No such file
// or directory". The error is passed by value, so later calls that change errno do not affect it.
FileResult failure(const std::string &path, int error, const char *what)
{
    FileResult r;
    r.error = error;
    r.path = path;
    r.reason = what;
    const char *description = strerrordesc_np(error);
    r.reason += ": ";
    r.reason += description ? description : "unknown error";
    return r;
}

FileResult success(const std::string &path)
{
    FileResult r;
    r.path = path;
    return r;
}

// Gives "." for "a.txt", "/" for "/a.txt" and "/d" for "/d/a.txt", so the result can be opened as
// a folder in each case.
std::string folderOf(const std::string &path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// One write() may take only part of the data, so the loop drops what was taken and goes on with
// the rest. On false, errno still holds the reason and the caller must read it before any other
// call.
bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

/// The file that a write through path changes: a symbolic link is followed, so the link stays.
std::string resolveTarget(const std::string &path)
{
    // lstat() examines the link itself; stat() would follow it and never report S_ISLNK.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char *real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string out(real);
    std::free(real);
    return out;
}

} // namespace

std::string FileResult::message() const
{
    if (ok())
        return {};
    return path + ": " + reason;
}

/// What a file that is not a regular one is, for the reason of a refused read.
const char *fileKind(mode_t mode)
{
    if (S_ISDIR(mode))
        return "is a folder, not a file";
    if (S_ISFIFO(mode))
        return "is a pipe (FIFO), not a regular file";
    if (S_ISSOCK(mode))
        return "is a socket, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device, not a regular file";
    return "is not a regular file";
}

// Unlike failure(), takes a finished reason and adds no errno text, because the kind of file or
// the size limit explains more than the errno would.
FileResult refused(const std::string &path, int error, std::string reason)
{
    FileResult r;
    r.error = error;
    r.path = path;
    r.reason = std::move(reason);
    return r;
}

FileResult tooLarge(const std::string &path)
{
    return refused(path, EFBIG, "file is larger than " + std::to_string(kReadLimit >> 20) + " MiB");
}

// On success the caller owns fd and must close it; on every failure fd is -1 and nothing stays
// open.
FileResult OpenRegularFileForReading(const std::string &nativePath, int &fd)
{
    fd = -1;
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer, forever.
    int f = ::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (f < 0)
        return failure(nativePath, errno, "cannot open");
    // Examining the descriptor and not the path ensures that the checks apply to the very file
    // that was opened, even if the name is given to another one meanwhile.
    struct stat st {};
    if (::fstat(f, &st) != 0) {
        // Saved first, since close() may overwrite errno.
        int e = errno;
        ::close(f);
        return failure(nativePath, e, "cannot examine");
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(f);
        return refused(nativePath, S_ISDIR(st.st_mode) ? EISDIR : ENODEV, fileKind(st.st_mode));
    }
    if (static_cast<unsigned long long>(st.st_size) > kReadLimit) {
        ::close(f);
        return tooLarge(nativePath);
    }
    ::fcntl(f, F_SETFL, ::fcntl(f, F_GETFL) & ~O_NONBLOCK);
    fd = f;
    return success(nativePath);
}

FileResult ReadWholeFile(const std::string &nativePath, std::string &bytes)
{
    bytes.clear();
    int fd = -1;
    if (FileResult opened = OpenRegularFileForReading(nativePath, fd); !opened)
        return opened;
    struct stat st {};
    // The size only serves to reserve memory. The loop reads until end of file, so a file that
    // reports size 0 but has content is still read in full.
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int e = errno;
            ::close(fd);
            bytes.clear();
            return failure(nativePath, e, "cannot read");
        }
        if (n == 0)
            break;
        bytes.append(buf, static_cast<std::size_t>(n));
        // The file can grow after its size was checked at opening, so the limit is tested again on
        // what has arrived. The text exceeds it by at most one buffer before the read is given up.
        if (bytes.size() > kReadLimit) {
            ::close(fd);
            bytes.clear();
            return tooLarge(nativePath);
        }
    }
    ::close(fd);
    return success(nativePath);
}

// The old content stays in place until the rename, so an error before that point leaves the target
// as it was. The temporary must lie in the target's own folder, because rename() does not work
// across file systems. Results name the path the caller gave, not the resolved one.
FileResult ReplaceFileAtomically(const std::string &nativePath, std::string_view bytes)
{
    const std::string target = resolveTarget(nativePath);
    struct stat old {};
    bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        if (S_ISDIR(old.st_mode))
            return failure(nativePath, EISDIR, "cannot replace");
        // Renaming over a pipe or a device node would take it away from whoever uses it.
        if (!S_ISREG(old.st_mode))
            return refused(nativePath, ENODEV, fileKind(old.st_mode));
        // A file nobody may write is read-only, also for root (whom the kernel would let in).
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return failure(nativePath, EACCES, "file is read-only");
        // rename() asks for write access to the folder, not to the file, so without this check a
        // file the user may not write would be replaced all the same.
        if (::access(target.c_str(), W_OK) != 0)
            return failure(nativePath, errno, "file is not writable");
    } else if (errno != ENOENT) {
        return failure(nativePath, errno, "cannot examine");
    }

    const std::string folder = folderOf(target);
    std::string base = target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1);
    // For "/d/a.txt", pid 123 and counter 0 this gives "/d/.a.txt.tmp123.0". temporaryFileOwner()
    // parses this form, so the two must change together.
    std::string temp = (folder == "/" ? std::string() : folder) + "/." + base + ".tmp" +
                       std::to_string(::getpid()) + "." + std::to_string(tempCounter.fetch_add(1));

    removeAbandonedTemporaries(folder, base);

    // Asked once per replacement, so all steps share one answer and one skip count. Replacements
    // refused by the checks above do not use up a count.
    const bool strikes = faultStrikes();
    if (int e = injected(strikes, WriteStep::Create))
        return failure(nativePath, e, "cannot create temporary file");
    // O_EXCL refuses a name that already exists instead of writing into it. The umask narrows 0666
    // for a new file; a replaced file gets its old mode below.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return failure(nativePath, errno, "cannot create temporary file");

    // Valid only while fd is open. The error arrives by value, so close() and unlink() cannot
    // change what is reported.
    auto abandon = [&](int error, const char *what) {
        ::close(fd);
        ::unlink(temp.c_str());
        return failure(nativePath, error, what);
    };
    // The owner is set before the mode because changing the owner can clear the set-user-ID and
    // set-group-ID bits, which fchmod() then restores.
    if (exists) {
        // Keep the old file's owner (possible for root only) and permissions.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        }
        ::fchmod(fd, old.st_mode & 07777);
    }
    if (int e = injected(strikes, WriteStep::Write))
        return abandon(e, "cannot write");
    if (!writeAll(fd, bytes))
        return abandon(errno, "cannot write");
    if (int e = injected(strikes, WriteStep::Sync))
        return abandon(e, "cannot flush");
    // Without this flush before the rename, a crash could leave the target's name on a file whose
    // data never reached the disk.
    if (::fsync(fd) != 0)
        return abandon(errno, "cannot flush");
    // Closing can still report a write error. The descriptor is gone even then, so abandon(),
    // which would close it a second time, is not used here.
    if (::close(fd) != 0) {
        int e = errno;
        ::unlink(temp.c_str());
        return failure(nativePath, e, "cannot flush");
    }
    // An injected error skips the real rename and then takes the same cleanup path as a genuine
    // one.
    int e = injected(strikes, WriteStep::Rename);
    if (e == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
        e = errno;
    if (e != 0) {
        ::unlink(temp.c_str());
        return failure(nativePath, e, "cannot replace");
    }
    // The rename itself must survive a crash too.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The target is already replaced here, so a folder that cannot be opened or flushed does not
    // turn the result into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return success(nativePath);
}

// Several errno values share one Win32 code, so the mapping cannot be reversed; values not listed
// become ERROR_GEN_FAILURE.
unsigned long Win32ErrorFromErrno(int error)
{
    switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EIO: return ERROR_WRITE_FAULT;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    // ENODEV is also what the checks above report for pipes, sockets and devices.
    case ENODEV:
    case ENXIO: return ERROR_BAD_FILE_TYPE;
    case EFBIG: return ERROR_FILE_TOO_LARGE;
    case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EILSEQ: return ERROR_NO_UNICODE_TRANSLATION;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    default: return ERROR_GEN_FAILURE;
    }
}

// The fault is disarmed while its plain fields change and armed again last. It is not used up by
// striking: after skip replacements it hits each later one until ClearWriteFaultForTesting().
void InjectWriteFaultForTesting(int error, WriteStep step, unsigned skip)
{
    faultArmed.store(false, std::memory_order_release);
    fault = Fault{error, step};
    faultSkip.store(skip);
    faultArmed.store(true, std::memory_order_release);
}

void ClearWriteFaultForTesting() { faultArmed.store(false, std::memory_order_release); }

} // namespace lx3d
