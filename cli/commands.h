#pragma once

#include <iosfwd>

#include "cli/options.h"

namespace lx3d::cli {

/** Exit statuses of lx3d. */
enum ExitStatus : int {
    kExitOk = 0,
    kExitFileError = 1,  ///< a file could not be read or written
    kExitUsage = 2,      ///< the command line does not read; nothing was done
};

/** Runs a parsed command; results go to out, failures (with path and reason) to err. */
int RunCommand(const ParsedCommand& command, std::ostream& out, std::ostream& err);

}  // namespace lx3d::cli
