// lx3d: the positioning core and the project writer on the command line.
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/options.h"

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const int status = lx3d::cli::RunCommand(lx3d::cli::ParseCommandLine(arguments), std::cout, std::cerr);
    std::cout.flush();
    return std::cout.good() ? status : lx3d::cli::kExitFileError;
}
