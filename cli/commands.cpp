/*
 * Carries out a parsed command line: RunCommand picks the alternative held by the variant and
 * hands it to one runner, which maps native paths to Windows paths, calls the positioning or
 * project code and turns the outcome into an exit status. Results go to out and failures to err,
 * with paths turned back to native form for display. A runner that writes files does so only after
 * all paths of the command have been mapped.
 */
#include "cli/commands.h"

#include <filesystem>
#include <ostream>

#include <lx3d/cp936.h>
#include <lx3d/paths.h>

#include "cli/report.h"
#include "locate/location_files.h"
#include "locate/location_loader.h"
#include "project/project_writer.h"

namespace lx3d::cli {

namespace {

/** A native path without trailing separators ("/" stays). */
std::string WithoutTrailingSlash(std::string path)
{
    // The size test keeps a lone "/" and ends the loop on an empty path: "/data/set//" becomes
    // "/data/set", "///" becomes "/".
    while (path.size() > 1 && path.ends_with('/'))
        path.pop_back();
    return path;
}

/** Maps the native paths of a command to Windows paths, reporting the first that has none. */
class PathMapper {
public:
    explicit PathMapper(std::ostream& err) : err_(err) {}

    // Gives an empty string for a path without a mapping and stays usable, so a caller can map all
    // its paths first and test ok() once. A later success does not clear an earlier failure.
    std::string operator()(const std::string& nativePath)
    {
        const PathResult mapped = ToWindowsPath(WithoutTrailingSlash(nativePath));
        if (!mapped) {
            // ok_ is still true only at the first failure, so that one is printed and later ones
            // just return empty.
            if (ok_)
                err_ << "lx3d: " << nativePath << ": " << DescribePathError(mapped.error) << "\n";
            ok_ = false;
            return {};
        }
        return mapped.path;
    }
    bool ok() const { return ok_; }

private:
    std::ostream& err_;
    bool ok_ = true;
};

/** The native form of a Windows path of the core, for messages. */
std::string Displayed(const std::string& windowsPath)
{
    // Falls back in steps so that a message can still be printed: the native path, else the
    // Windows path decoded from code page 936, else its bytes as they are.
    if (const PathResult native = ToNativePath(windowsPath))
        return native.path;
    if (const auto utf8 = Cp936ToUtf8(windowsPath))
        return *utf8;
    return windowsPath;
}

// Returns the exit status along with printing, so that a runner can end with one return statement.
int Report(const FileFailure& failure, std::ostream& err)
{
    err << "lx3d: " << Displayed(failure.path) << ": " << failure.reason << "\n";
    return kExitFileError;
}

int RunLocate(const LocateCommand& command, std::ostream& out, std::ostream& err)
{
    PathMapper map(err);
    const std::string dataPath = map(command.folder);
    if (!map.ok())
        return kExitFileError;
    LocationRecord record;
    record.locationType = command.photo2 ? kTwoPointMethod : kSinglePointMethod;
    record.photoPoint1 = command.photo1;
    record.modelPoint1 = command.model1;
    // model2 is read without a test of its own: ParseLocate sets both optionals or neither.
    if (command.photo2) {
        record.photoPoint2 = *command.photo2;
        record.modelPoint2 = *command.model2;
    }
    // Coordinates within the limit always register; this keeps any pair set that does not
    // from reaching a file.
    if (FindLocationFault(record)) {
        err << "lx3d: the point pairs give no finite registration; nothing written\n";
        return kExitUsage;
    }
    FileFailure failure;
    if (!WriteLocationIni(dataPath, record, &failure))
        return Report(failure, err);
    out << "wrote " << Displayed(dataPath + "\\init.ini") << " ("
        << (record.locationType == kTwoPointMethod ? "two-point" : "single-point") << " method)\n";
    return kExitOk;
}

int RunShow(const ShowCommand& command, std::ostream& out, std::ostream& err)
{
    PathMapper map(err);
    const std::string dataPath = map(command.folder);
    if (!map.ok())
        return kExitFileError;
    // Looked at natively: to the file search a drive's root ("D:\") names nothing.
    const std::string folder = WithoutTrailingSlash(command.folder);
    // The error_code overloads do not throw; only the returned bool is looked at.
    std::error_code ignored;
    if (!std::filesystem::exists(folder, ignored))
        return Report({dataPath, "no such folder"}, err);
    // A file would be taken for a data set whose parent metadata.xml is the file itself.
    if (!std::filesystem::is_directory(folder, ignored))
        return Report({dataPath, "not a folder"}, err);

    ShowReport report;
    report.folder = command.folder;
    report.placement = LoadDataSetPlacement(dataPath);
    report.sourceFile = report.placement.load.file.empty() ? std::string() : Displayed(report.placement.load.file);
    report.sceneOrigin = command.origin.asVector();
    report.mapPoints = command.mapped;
    // Keeps mapped parallel to mapPoints, since FormatShowText pairs the two by index.
    for (const AcGePoint3d& p : command.mapped)
        report.mapped.push_back(report.placement.photoToWorld(p, report.sceneOrigin));
    // Printed before the problem is tested, so a data set that is not positioned still gets its
    // full report, together with status 1.
    out << (command.json ? FormatShowJson(report) : FormatShowText(report));
    const LocationLoad& load = report.placement.load;
    if (!load.problem.empty()) {
        err << "lx3d: " << report.sourceFile << ": " << load.problem << ": not positioned\n";
        return kExitFileError;
    }
    return kExitOk;
}

int RunProject(const ProjectCommand& command, std::ostream& out, std::ostream& err)
{
    PathMapper map(err);
    const std::string projectFile = map(command.projectFile);
    std::vector<UrbisIndexEntry> entries;
    // Indexed and unindexed files share one list, which keeps their command-line order.
    for (const CityModelArgument& model : command.cityModels)
        entries.push_back({model.indexed, map(model.path)});
    // An empty string stands for a command without --terrain.
    const std::string terrain = command.terrain ? map(*command.terrain) : std::string();
    std::vector<ObliqueDataset> datasets;
    for (const std::string& folder : command.obliques) {
        ObliqueDataset dataset;
        dataset.path = map(folder);
        datasets.push_back(dataset);
    }
    if (!map.ok())
        return kExitFileError;

    const ProjectWriteResult result = WriteProjectFiles(projectFile, entries, terrain, datasets);
    // Prints each failure and ignores the status Report returns; result.ok() decides the exit.
    for (const FileFailure& failure : result.failures)
        Report(failure, err);
    if (!result.ok())
        return kExitFileError;
    out << "wrote " << Displayed(projectFile) << "\n";
    return kExitOk;
}

}  // namespace

int RunCommand(const ParsedCommand& command, std::ostream& out, std::ostream& err)
{
    if (const auto* help = std::get_if<HelpRequest>(&command)) {
        out << UsageText(help->command);
        return kExitOk;
    }
    if (const auto* usage = std::get_if<UsageError>(&command)) {
        err << "lx3d: " << usage->message << "\n" << UsageText(usage->command);
        return kExitUsage;
    }
    if (const auto* locate = std::get_if<LocateCommand>(&command))
        return RunLocate(*locate, out, err);
    if (const auto* show = std::get_if<ShowCommand>(&command))
        return RunShow(*show, out, err);
    // Reached by elimination. A new alternative of ParsedCommand needs its own test above, or
    // std::get throws std::bad_variant_access here.
    return RunProject(std::get<ProjectCommand>(command), out, err);
}

}  // namespace lx3d::cli
