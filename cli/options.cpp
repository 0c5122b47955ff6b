/*
 * Turns the arguments into one ParsedCommand without touching any file. ParseCommandLine settles
 * help and unknown names; then the parser of the command takes the positional argument from an
 * ArgumentQueue, registers handlers with an OptionReader and lets it consume the rest. The
 * handlers write straight into the command being built. The first fault ends the parse and comes
 * back as a UsageError naming the command whose usage is to be shown.
 */
#include "cli/options.h"

#include <algorithm>
#include <functional>
#include <map>

#include "locate/coordinate_limit.h"
#include "locate/location_files.h"
#include "locate/number_text.h"

namespace lx3d::cli {

namespace {

// The bound in this text is typed by hand, apart from kCoordinateLimitText used in the error
// message, so a change of the limit has to be made here too.
const char* const kLocateUsage =
    "usage: lx3d locate DIR --photo1 X,Y,Z --model1 X,Y,Z [--photo2 X,Y,Z --model2 X,Y,Z]\n"
    "  Writes the positioning of the data set in folder DIR into DIR/init.ini (section\n"
    "  LODTerrain; other sections are kept): the single-point method with one pair, the\n"
    "  two-point method with both. photo points are the data set's own coordinates, model\n"
    "  points where they belong in the scene; every coordinate within +-1e9.\n";
const char* const kShowUsage =
    "usage: lx3d show DIR [--origin X,Y,Z] [--map X,Y,Z]... [--json]\n"
    "  Loads the positioning of the data set in folder DIR (DIR/init.ini, else the origin in\n"
    "  DIR/../metadata.xml, else in DIR/metadata.xml) and prints where it came from, the method,\n"
    "  the four points, whether the data set is positioned and the registration.\n"
    "  --origin  the scene origin (default 0,0,0): world = model + origin\n"
    "  --map     a point in the data set's coordinates to print in world coordinates\n"
    "  --json    one JSON object instead of text\n";
const char* const kProjectUsage =
    "usage: lx3d project FILE.proj [--index PATH | --noindex PATH]... [--terrain DIR] [--oblique DIR]...\n"
    "  Writes the project file FILE.proj: city-model index files in the order given (--index\n"
    "  numbered, --noindex listed as not indexed), the terrain LOD folder and the oblique data\n"
    "  sets in the order given. Paths inside the project's folder are written relative to it.\n"
    "  The data sets' own init.ini files are left as they are.\n";
// The statuses listed at the end repeat the values of ExitStatus and have to change with them.
const char* const kGeneralUsage =
    "usage: lx3d COMMAND [ARGUMENTS]\n"
    "  locate   write a data set's positioning (init.ini)\n"
    "  show     show how a data set is positioned\n"
    "  project  write a project file (*.proj)\n"
    "Paths are native; LX3D_DRIVES maps them to the Windows drives the positioning files use\n"
    "(\"D:=/mnt/data;E:=/srv/e\"; Z: is / unless remapped). `lx3d COMMAND --help` tells more.\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 the command line does not read.\n";

/** The arguments of one command, taken from the front. */
class ArgumentQueue {
public:
    ArgumentQueue(const std::vector<std::string>& arguments, std::size_t start)
        : arguments_(arguments), next_(start)
    {
    }
    bool empty() const { return next_ >= arguments_.size(); }
    // Has no bounds check: callers test empty() first. The reference points into the caller's
    // vector and stays valid as long as that is left alone.
    const std::string& take() { return arguments_[next_++]; }

private:
    // Not a copy, so the argument vector must outlive the queue.
    const std::vector<std::string>& arguments_;
    std::size_t next_;
};

bool IsHelp(const std::string& argument) { return argument == "--help" || argument == "-h"; }

// start may not exceed the number of arguments. The scan does not tell option names from values,
// so "-h" anywhere after the command name counts.
bool AsksForHelp(const std::vector<std::string>& arguments, std::size_t start)
{
    return std::any_of(arguments.begin() + static_cast<std::ptrdiff_t>(start), arguments.end(), IsHelp);
}

/** Reads the options of a command: each name takes one value, handled in order. */
class OptionReader {
public:
    explicit OptionReader(std::string command) : command_(std::move(command)) {}

    // The handler gets the value and returns nothing when it accepts it, or the text of the usage
    // error.
    void option(const std::string& name, std::function<std::optional<std::string>(const std::string&)> handle)
    {
        options_[name] = std::move(handle);
    }
    void flag(const std::string& name, std::function<void()> handle) { flags_[name] = std::move(handle); }

    /** Reads everything after the positional argument; a usage error on the first fault. */
    std::optional<UsageError> read(ArgumentQueue& queue)
    {
        while (!queue.empty()) {
            const std::string& name = queue.take();
            // Flags are looked up first because they take no value; the next argument is then read
            // as a name again.
            if (auto f = flags_.find(name); f != flags_.end()) {
                f->second();
                continue;
            }
            auto o = options_.find(name);
            if (o == options_.end())
                return error(name.starts_with("-") ? "unknown option " + name : "unexpected argument " + name);
            if (queue.empty())
                return error(name + " needs a value");
            // The value is taken as it stands, even with a leading "-". Without that, negative
            // coordinates such as "--origin -5,0,2" could not be given.
            const std::string& value = queue.take();
            if (std::optional<std::string> problem = o->second(value))
                return error(*problem);
        }
        return std::nullopt;
    }

    UsageError error(const std::string& message) const { return {message, command_}; }

private:
    std::string command_;
    std::map<std::string, std::function<std::optional<std::string>(const std::string&)>> options_;
    std::map<std::string, std::function<void()>> flags_;
};

/** Handler of an option that takes a point into target. */
auto PointInto(const std::string& name, AcGePoint3d& target)
{
    // name is copied into the handler but target is held by reference, so the target must live
    // until the reader has finished.
    return [name, &target](const std::string& value) -> std::optional<std::string> {
        if (!ParsePointArgument(value, target))
            return name + " takes three finite numbers X,Y,Z, not \"" + value + "\"";
        // By now target already holds the parsed point. That does no harm, as the error returned
        // here ends the parse and the command is dropped.
        if (!IsWithinCoordinateLimit(target))
            return name + " " + value + ": a coordinate beyond +-" + kCoordinateLimitText +
                   ", which no survey frame holds";
        return std::nullopt;
    };
}

std::optional<UsageError> TakeFolder(ArgumentQueue& queue, const std::string& command, const char* what,
                                     std::string& folder)
{
    if (queue.empty())
        return UsageError{std::string("missing ") + what, command};
    folder = queue.take();
    // A leading "-" is taken for an option: "lx3d locate --photo1 1,2,3" reports a missing DIR
    // before --photo1. A folder whose name starts with a dash has to be given as "./-name".
    if (folder.empty() || folder.starts_with("-"))
        return UsageError{std::string("missing ") + what + " before " + folder, command};
    return std::nullopt;
}

// The second pair is read into locals and copied to the optionals only when both points were
// given, so command.photo2 and command.model2 are either both set or both empty.
ParsedCommand ParseLocate(ArgumentQueue& queue)
{
    LocateCommand command;
    if (auto problem = TakeFolder(queue, "locate", "DIR", command.folder))
        return *problem;
    OptionReader reader("locate");
    bool hasPhoto1 = false, hasModel1 = false;
    AcGePoint3d photo2, model2;
    bool hasPhoto2 = false, hasModel2 = false;
    // Wraps a handler so that a second use of the option is refused before its value is looked at.
    // seen refers to a local of ParseLocate, which also tells afterwards which options were
    // present.
    const auto once = [](bool& seen, auto handle, std::string name) {
        return [&seen, handle, name](const std::string& value) -> std::optional<std::string> {
            if (seen)
                return name + " is given twice";
            seen = true;
            return handle(value);
        };
    };
    reader.option("--photo1", once(hasPhoto1, PointInto("--photo1", command.photo1), "--photo1"));
    reader.option("--model1", once(hasModel1, PointInto("--model1", command.model1), "--model1"));
    reader.option("--photo2", once(hasPhoto2, PointInto("--photo2", photo2), "--photo2"));
    reader.option("--model2", once(hasModel2, PointInto("--model2", model2), "--model2"));
    if (auto problem = reader.read(queue))
        return *problem;
    if (!hasPhoto1 || !hasModel1)
        return reader.error("--photo1 and --model1 are both needed");
    // Unequal flags mean exactly one of the two was given; both or neither pass.
    if (hasPhoto2 != hasModel2)
        return reader.error("--photo2 and --model2 go together");
    if (hasPhoto2) {
        command.photo2 = photo2;
        command.model2 = model2;
    }
    return command;
}

// --origin may be given once and --map any number of times, each use adding a point.
ParsedCommand ParseShow(ArgumentQueue& queue)
{
    ShowCommand command;
    if (auto problem = TakeFolder(queue, "show", "DIR", command.folder))
        return *problem;
    OptionReader reader("show");
    bool hasOrigin = false;
    reader.option("--origin", [&](const std::string& value) -> std::optional<std::string> {
        if (hasOrigin)
            return std::string("--origin is given twice");
        hasOrigin = true;
        // PointInto only builds a handler; the second pair of parentheses runs it on this value.
        return PointInto("--origin", command.origin)(value);
    });
    reader.option("--map", [&](const std::string& value) -> std::optional<std::string> {
        // A fresh point for each use, appended only after it has passed the checks.
        AcGePoint3d point;
        if (auto problem = PointInto("--map", point)(value))
            return problem;
        command.mapped.push_back(point);
        return std::nullopt;
    });
    reader.flag("--json", [&] { command.json = true; });
    if (auto problem = reader.read(queue))
        return *problem;
    return command;
}

// --index and --noindex append to the same list, so "--index a --noindex b --index c" keeps the
// order a, b, c with only b marked as not indexed.
ParsedCommand ParseProject(ArgumentQueue& queue)
{
    ProjectCommand command;
    if (auto problem = TakeFolder(queue, "project", "FILE.proj", command.projectFile))
        return *problem;
    OptionReader reader("project");
    const auto path = [](const std::string& name, const std::string& value) -> std::optional<std::string> {
        if (value.empty())
            return name + " needs a path";
        return std::nullopt;
    };
    reader.option("--index", [&](const std::string& value) {
        // Stored before the check for an empty value. An empty one makes read() fail, so the
        // command holding it is never returned.
        command.cityModels.push_back({true, value});
        return path("--index", value);
    });
    reader.option("--noindex", [&](const std::string& value) {
        command.cityModels.push_back({false, value});
        return path("--noindex", value);
    });
    reader.option("--terrain", [&](const std::string& value) -> std::optional<std::string> {
        // The optional itself serves as the mark that the option was seen.
        if (command.terrain)
            return std::string("--terrain is given twice (a project has one terrain folder)");
        command.terrain = value;
        return path("--terrain", value);
    });
    reader.option("--oblique", [&](const std::string& value) {
        command.obliques.push_back(value);
        return path("--oblique", value);
    });
    if (auto problem = reader.read(queue))
        return *problem;
    return command;
}

}  // namespace

// Leaves point unchanged when it returns false, because the numbers are first parsed into locals.
bool ParsePointArgument(const std::string& text, AcGePoint3d& point)
{
    const std::vector<std::string> parts = SplitByComma(text);
    // The trailing comma is tested apart from the count, so "1,2,3," is refused however many parts
    // the split makes of it.
    if (parts.size() != 3 || text.ends_with(","))
        return false;
    double x = 0.0, y = 0.0, z = 0.0;
    if (!ParseDecimal(parts[0], x) || !ParseDecimal(parts[1], y) || !ParseDecimal(parts[2], z))
        return false;
    point.set(x, y, z);
    return true;
}

// A name that is no command gets the general text. The empty command of a UsageError raised before
// a command was recognised relies on this.
std::string UsageText(const std::string& command)
{
    if (command == "locate")
        return kLocateUsage;
    if (command == "show")
        return kShowUsage;
    if (command == "project")
        return kProjectUsage;
    return kGeneralUsage;
}

ParsedCommand ParseCommandLine(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return UsageError{"no command given", ""};
    const std::string& name = arguments.front();
    // "lx3d help show" asks for the usage of show; "lx3d --help" alone leaves the name empty and
    // gets the general text.
    if (IsHelp(name) || name == "help")
        return HelpRequest{arguments.size() > 1 ? arguments[1] : ""};
    // This list and the dispatch at the end must agree: a name admitted here without a branch
    // there would be parsed as project.
    if (name != "locate" && name != "show" && name != "project")
        return UsageError{"unknown command " + name, ""};
    // Tested before parsing, so that "lx3d locate --help" works without DIR and the required
    // points.
    if (AsksForHelp(arguments, 1))
        return HelpRequest{name};
    ArgumentQueue queue(arguments, 1);
    if (name == "locate")
        return ParseLocate(queue);
    if (name == "show")
        return ParseShow(queue);
    return ParseProject(queue);
}

}  // namespace lx3d::cli
