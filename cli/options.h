#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gepnt3d.h>

namespace lx3d::cli {

/** lx3d locate DIR --photo1 P --model1 P [--photo2 P --model2 P] */
struct LocateCommand {
    std::string folder;  ///< native path
    AcGePoint3d photo1, model1;
    std::optional<AcGePoint3d> photo2, model2;
};

/** lx3d show DIR [--origin P] [--map P]... [--json] */
struct ShowCommand {
    std::string folder;  ///< native path
    AcGePoint3d origin;
    std::vector<AcGePoint3d> mapped;
    bool json = false;
};

/** One city-model file of lx3d project, in command-line order. */
struct CityModelArgument {
    bool indexed = false;
    std::string path;  ///< native path
};

/** lx3d project FILE.proj [--index PATH | --noindex PATH]... [--terrain DIR] [--oblique DIR]... */
struct ProjectCommand {
    std::string projectFile;  ///< native path
    std::vector<CityModelArgument> cityModels;
    std::optional<std::string> terrain;  ///< native path
    std::vector<std::string> obliques;   ///< native paths
};

/** Help asked for: the usage of one command, or of all when command is empty. */
struct HelpRequest {
    std::string command;
};

/** A command line that does not read: why, and which command's usage to show. */
struct UsageError {
    std::string message;
    std::string command;
};

using ParsedCommand = std::variant<LocateCommand, ShowCommand, ProjectCommand, HelpRequest, UsageError>;

/** Reads the arguments after the program name. */
ParsedCommand ParseCommandLine(const std::vector<std::string>& arguments);

/** The usage text of a command ("locate", "show", "project"), or of all for an empty name. */
std::string UsageText(const std::string& command);

/** True and the point of a text "X,Y,Z" of three finite decimal numbers. */
bool ParsePointArgument(const std::string& text, AcGePoint3d& point);

}  // namespace lx3d::cli
