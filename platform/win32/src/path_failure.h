// Shared wording of "this Windows path has no native file" for the file layer's results.
#pragma once

#include "lx3d/atomic_file.h"
#include "lx3d/paths.h"

#include <cerrno>

namespace lx3d::detail {

/** errno that stands for a path that cannot be mapped (EILSEQ for bad text, else ENOENT). */
inline int ErrnoForPathError(PathError error) { return error == PathError::InvalidText ? EILSEQ : ENOENT; }

/** Failure result for a Windows path without native counterpart. */
inline FileResult UnmappedPathResult(std::string_view windowsPath, PathError error)
{
    FileResult r;
    r.error = ErrnoForPathError(error);
    r.path = std::string(windowsPath);
    switch (error) {
    case PathError::Empty: r.reason = "empty path"; break;
    case PathError::Unc: r.reason = "network paths are not available"; break;
    case PathError::UnmappedDrive: r.reason = "drive is not mapped"; break;
    case PathError::InvalidText: r.reason = "path is not valid code page 936 text"; break;
    case PathError::BackslashInName: r.reason = DescribePathError(error); break;
    case PathError::None: break;
    }
    return r;
}

} // namespace lx3d::detail
