// The lx3d program as a user runs it: arguments, exit status, output, files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "tests/support/trail_byte_names.h"

namespace {

using lx3d::testing::ScratchFolder;

// What one run left behind. status stays -1 unless the shell exited normally.
struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// Single quotes keep blanks, backslashes and line breaks literal for the shell, which later cases
// rely on. A single quote closes the string, adds an escaped quote and opens it again: a'b becomes
// 'a'\''b'.
std::string Quoted(const std::string& argument)
{
    std::string quoted = "'";
    for (char c : argument)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

/** Runs lx3d with the arguments (and LX3D_DRIVES when given; in workingFolder when given); output
 *  goes through files in the scratch folder. */
ProgramRun Lx3d(const ScratchFolder& folder, const std::vector<std::string>& arguments, const std::string& drives = "",
                const std::string& workingFolder = "")
{
    // The change of folder holds for the shell of this one command, not for the test process. If
    // it fails, && keeps the program from running.
    std::string command = workingFolder.empty() ? "" : "cd " + Quoted(workingFolder) + " && ";
    // Without a mapping the variable is removed, so that a value set in the tester's own
    // environment cannot change the result.
    command += drives.empty() ? "env -u LX3D_DRIVES " : "env LX3D_DRIVES=" + Quoted(drives) + " ";
    command += Quoted(LX3D_LX3D_PROGRAM);
    for (const std::string& a : arguments)
        command += " " + Quoted(a);
    const std::string out = folder.native(".out"), err = folder.native(".err");
    command += " >" + Quoted(out) + " 2>" + Quoted(err);
    const int raw = std::system(command.c_str());
    ProgramRun run;
    // system() returns a wait status, from which the exit code can be taken only after a normal
    // exit.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = folder.read(".out");
    run.err = folder.read(".err");
    // Removed once read, so that FilesIn sees only what the program itself left.
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}

/** Every file below the folder, for "nothing was written". */
std::vector<std::string> FilesIn(const ScratchFolder& folder)
{
    // Folders are listed as well as files, so an expected list must name them too. The order is
    // unspecified, which does not matter to a caller expecting a single entry.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.native()))
        files.push_back(entry.path().string());
    return files;
}

// The data set folder exists, so each refusal must come from the arguments and not from a missing
// folder. The cases take in values that only just fail, such as a trailing comma or a coordinate a
// millimetre beyond the limit.
TEST(Lx3d, UsageErrorsExitTwoWithTheUsageAndWriteNothing)
{
    ScratchFolder folder;
    folder.folder("set");
    const std::string set = folder.native("set");
    const std::string proj = folder.native("p.proj");
    // message is a part of the expected error text, enough to tell the reasons apart.
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{}, "no command given"},
        {{"move", set}, "unknown command move"},
        {{"locate"}, "missing DIR"},
        {{"locate", set, "--photo1", "1,2,3"}, "--photo1 and --model1 are both needed"},
        {{"locate", set, "--photo1", "1,2,3", "--model1", "1,2,3", "--photo2", "1,2,3"}, "go together"},
        {{"locate", set, "--photo1", "1,2", "--model1", "1,2,3"}, "three finite numbers"},
        {{"locate", set, "--photo1", "nan,0,0", "--model1", "1,2,3"}, "three finite numbers"},
        {{"locate", set, "--photo1", "1,2,3,", "--model1", "1,2,3"}, "three finite numbers"},
        // Once accepted, and then shown as "scale: -nan".
        {{"locate", set, "--photo1", "0,0,0", "--model1", "0,0,0", "--photo2", "1e200,0,0", "--model2", "0,1e200,0"},
         "--photo2 1e200,0,0: a coordinate beyond +-1e9, which no survey frame holds"},
        {{"locate", set, "--photo1", "0,0,-1000000000.001", "--model1", "1,2,3"}, "--photo1 0,0,-1000000000.001: a"},
        {{"show", set, "--origin", "2e9,0,0"}, "--origin 2e9,0,0: a coordinate beyond"},
        {{"locate", set, "--photo1", "1,2,3", "--model1", "1,2,3", "--photo1", "1,2,3"}, "given twice"},
        {{"locate", set, "--photo1", "1,2,3", "--model1"}, "--model1 needs a value"},
        {{"locate", set, "--photo1", "1,2,3", "--model1", "4,5,6", "--scale", "2"}, "unknown option --scale"},
        {{"show", set, "extra"}, "unexpected argument extra"},
        {{"show", set, "--map", "1,2,inf"}, "three finite numbers"},
        {{"project", proj, "--terrain", set, "--terrain", set}, "given twice"},
        {{"project", proj, "--index"}, "--index needs a value"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Lx3d(folder, c.arguments);
        // The run without arguments needs its own label, as front() on an empty vector is
        // undefined.
        const std::string what = c.arguments.empty() ? "(none)" : c.arguments.front() + " ... " + c.message;
        EXPECT_EQ(run.status, 2) << what;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << what << "\n" << run.err;
        EXPECT_NE(run.err.find("usage: lx3d"), std::string::npos) << what;
        EXPECT_EQ(run.out, "") << what;
        // The one entry is the folder made above: neither init.ini nor p.proj has appeared.
        EXPECT_EQ(FilesIn(folder), std::vector<std::string>{set}) << what;
    }
}

// Help asked for goes to standard output with status 0, unlike the usage text after an error. In
// "show x --help" the request wins although no folder x exists.
TEST(Lx3d, HelpForEveryCommand)
{
    ScratchFolder folder;
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--help"}, {"locate", "--help"}, {"show", "x", "--help"}, {"project", "--help"}, {"help", "show"}}) {
        const ProgramRun run = Lx3d(folder, arguments);
        EXPECT_EQ(run.status, 0) << arguments.front();
        // "help show" must print the same text as "show --help", so both expect the usage line of
        // show.
        const std::string command = arguments.front() == "help" ? "show" : arguments.front();
        const std::string expected = command == "--help" ? "usage: lx3d COMMAND" : "usage: lx3d " + command;
        EXPECT_TRUE(run.out.starts_with(expected)) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST(Lx3d, LocateThenShowAsJsonWithExactNumbers)
{
    ScratchFolder folder;
    folder.folder("set");
    const std::string set = folder.native("set");
    // The pair (1, 0, 0) to (0, 2, 0) about a common origin makes a quarter turn with scale 2.
    const ProgramRun locate = Lx3d(folder, {"locate", set, "--photo1", "0,0,0", "--model1", "0,0,0", "--photo2", "1,0,0",
                                     "--model2", "0,2,0"});
    ASSERT_EQ(locate.status, 0) << locate.err;
    EXPECT_EQ(locate.out, "wrote " + set + "/init.ini (two-point method)\n");

    // The point (1, 0, 0) turns and scales to (0, 2, 0), and the origin then adds 0.1 in x. --map
    // may be repeated, and the results keep the order of the arguments.
    const ProgramRun show = Lx3d(folder, {"show", set, "--json", "--origin", "0.1,0,0", "--map", "1,0,0", "--map", "0,0,0"});
    ASSERT_EQ(show.status, 0) << show.err;
    // The quarter turn leaves rounding dust that 17 digits show; it must read back exactly.
    EXPECT_EQ(show.out, R"({
  "source": "init.ini",
  "registered": true,
  "problem": null,
  "locationType": 0,
  "photoPoint1": [0, 0, 0],
  "photoPoint2": [1, 0, 0],
  "modelPoint1": [0, 0, 0],
  "modelPoint2": [0, 2, 0],
  "registration": {
    "photoBase": [0, 0, 0],
    "modelBase": [0, 0, 0],
    "headingAngle": 1.5707963267948966,
    "headingAxis": [0, 0, 1],
    "tiltAngle": 6.123233995736766e-17,
    "tiltAxis": [0, 0, 1.2246467991473532e-16],
    "scale": 2
  },
  "mapped": [[0.10000000000000013, 2, 0], [0.10000000000000001, 0, 0]]
}
)");

    // Single point, completed as the tool completes it.
    ASSERT_EQ(Lx3d(folder, {"locate", set, "--photo1", "1,2,3", "--model1", "10.5,20,30"}).status, 0);
    // This reads the init.ini that the single-point locate wrote over the earlier one. The second
    // pair is made up 100 further along x on both sides, 1 to 101 and 10.5 to 110.5, which means
    // no turn and scale 1.
    const ProgramRun single = Lx3d(folder, {"show", set, "--json"});
    EXPECT_NE(single.out.find("\"locationType\": 1,"), std::string::npos) << single.out;
    EXPECT_NE(single.out.find("\"photoPoint2\": [101, 2, 3],"), std::string::npos) << single.out;
    EXPECT_NE(single.out.find("\"modelPoint2\": [110.5, 20, 30],"), std::string::npos) << single.out;
    EXPECT_NE(single.out.find("\"mapped\": []"), std::string::npos) << single.out;
}

TEST(Lx3d, ShowsAnUnpositionedAndAMetadataPositionedDataSet)
{
    ScratchFolder folder;
    folder.folder("bare");
    // Without a positioning the point comes back as given; the origin of 5, 5, 5 is not added
    // either.
    const ProgramRun bare = Lx3d(folder, {"show", folder.native("bare"), "--json", "--origin", "5,5,5", "--map", "1,2,3"});
    ASSERT_EQ(bare.status, 0) << bare.err;
    EXPECT_NE(bare.out.find("\"source\": null,\n  \"registered\": false,"), std::string::npos) << bare.out;
    EXPECT_NE(bare.out.find("\"mapped\": [[1, 2, 3]]"), std::string::npos) << bare.out;

    // Written only now because it lies in the parent folder of both data sets: had it been there
    // earlier, "bare" would have been positioned by it.
    folder.write("metadata.xml", "<SRSOrigin>512.5,300.25,12</SRSOrigin>");
    folder.folder("tiles");
    // The trailing slash must not hide the parent folder in which metadata.xml is looked for. The
    // expected point is the input plus the SRS origin, a plain shift.
    const ProgramRun text = Lx3d(folder, {"show", folder.native("tiles") + "/", "--map", "1,1,1"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("source:       metadata.xml (" + folder.native("metadata.xml") + ")"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("positioned:   yes"), std::string::npos);
    EXPECT_NE(text.out.find("(1, 1, 1) -> (513.5, 301.25, 13)"), std::string::npos) << text.out;
}

// A data set at a drive's root is shown; its parent cannot hold a metadata.xml, and a stray
// one in the working folder is not taken for it.
TEST(Lx3d, ShowsADataSetAtADriveRoot)
{
    ScratchFolder folder;
    folder.folder("root");
    folder.write("cwd/metadata.xml", "<SRSOrigin>512.5,300.25,12</SRSOrigin>");
    // Mapping D: to the data set's own folder makes that folder the root of a drive.
    const std::string drives = "D:=" + folder.native("root");
    // Run from the folder with the stray file, so a lookup by relative path would find it and
    // report a source.
    const ProgramRun bare = Lx3d(folder, {"show", folder.native("root"), "--json"}, drives, folder.native("cwd"));
    ASSERT_EQ(bare.status, 0) << bare.err;
    EXPECT_NE(bare.out.find("\"source\": null,\n  \"registered\": false,"), std::string::npos) << bare.out;

    // A metadata.xml inside the data set does count, even at a drive root. The trailing slash in
    // the argument must not show up doubled in the printed path.
    folder.write("root/metadata.xml", "<SRSOrigin>7,8,9</SRSOrigin>");
    const ProgramRun own = Lx3d(folder, {"show", folder.native("root") + "/"}, drives, folder.native("cwd"));
    ASSERT_EQ(own.status, 0) << own.err;
    EXPECT_NE(own.out.find("source:       metadata.xml (" + folder.native("root") + "/metadata.xml)"),
              std::string::npos)
        << own.out;
}

// The file is written by hand because locate refuses such coordinates itself. show must report the
// problem in both output forms and still end with status 1.
TEST(Lx3d, FileWithCoordinatesBeyondTheLimitShowsAsNotPositionedAndExitsOne)
{
    ScratchFolder folder;
    folder.write("set/init.ini", "[LODTerrain]\r\nLocationType=0\r\nOSG_Position1=0,0,0\r\nOgre_Position1=0,0,0\r\n"
                                 "OSG_Position2=1e200,0,0\r\nOgre_Position2=0,1e200,0\r\n");
    const std::string set = folder.native("set");
    const ProgramRun text = Lx3d(folder, {"show", set});
    EXPECT_EQ(text.status, 1);
    // Compared whole: path, key, limit and consequence all belong to the message.
    EXPECT_EQ(text.err, "lx3d: " + set + "/init.ini: OSG_Position2 holds a coordinate beyond the limit of +-1e9: "
                        "not positioned\n");
    EXPECT_NE(text.out.find("positioned:   no\nproblem:      OSG_Position2 holds"), std::string::npos) << text.out;
    // Guards against numbers computed from the refused points reaching the output.
    EXPECT_EQ(text.out.find("nan"), std::string::npos) << text.out;

    // The JSON is printed despite the failure and carries the reason in its problem field, so a
    // script need not read standard error.
    const ProgramRun json = Lx3d(folder, {"show", set, "--json"});
    EXPECT_EQ(json.status, 1);
    EXPECT_NE(json.out.find("\"registered\": false,\n  \"problem\": \"OSG_Position2 holds a coordinate beyond the "
                            "limit of +-1e9\","),
              std::string::npos)
        << json.out;
}

// Status 1 stands for files that cannot be used, as against 2 for wrong arguments. Each message
// starts with the path concerned.
TEST(Lx3d, FilesThatCannotBeUsedExitOneWithPathAndReason)
{
    ScratchFolder folder;
    folder.write("file.xml", "<SRSOrigin>1,2,3</SRSOrigin>");
    const std::string gone = folder.native("gone");
    // For the project file only the path is pinned down, not the reason after it.
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"locate", gone, "--photo1", "1,2,3", "--model1", "1,2,3"}, gone + "/init.ini: folder not found"},
        {{"show", gone}, gone + ": no such folder"},
        {{"show", folder.native("file.xml")}, folder.native("file.xml") + ": not a folder"},
        {{"project", gone + "/p.proj"}, gone + "/p.proj: "},
    };
    for (const auto& c : cases) {
        const ProgramRun run = Lx3d(folder, c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments.front();
        EXPECT_NE(run.err.find("lx3d: " + c.message), std::string::npos) << run.err;
    }
    // A native name holding '\\' would be split into folders by the Windows path.
    folder.folder("bs/a");
    // A single folder whose name holds a backslash, next to bs/a. It really exists, so the refusal
    // must come from its name.
    folder.folder("bs/a\\b");
    // Split at its backslashes, the second name would climb out of bs and end at "victim" in the
    // scratch folder.
    for (const char* name : {"bs/a\\b", "bs/x\\..\\..\\victim"}) {
        const ProgramRun run = Lx3d(folder, {"locate", folder.native(name), "--photo1", "1,2,3", "--model1", "1,2,3"});
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_NE(run.err.find("lx3d: " + folder.native(name) + ": a name holds '\\'"), std::string::npos) << run.err;
    }
    // The first path is where init.ini would land if the name were split, the second where it
    // would land if it were taken literally. Neither may exist.
    EXPECT_FALSE(folder.exists("bs/a/b/init.ini"));
    EXPECT_FALSE(folder.exists("bs/a\\b/init.ini"));
    EXPECT_FALSE(folder.exists("victim/init.ini"));
    // The writer refuses a path that would split a line of the project file.
    const ProgramRun broken = Lx3d(folder, {"project", folder.native("p.proj"), "--index", folder.native("a\nb.z3dx")});
    // The refusal must come before the project file is created, hence the check that it does not
    // exist.
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.err.find("line break"), std::string::npos) << broken.err;
    EXPECT_FALSE(folder.exists("p.proj"));
}

// Paths on the project's own drive become relative to the project's folder; others are written in
// full with their drive letter. Naming Q: alone leaves the default Z: in force.
TEST(Lx3d, ProjectPathsGoThroughTheDriveMap)
{
    ScratchFolder folder;
    folder.folder("q/sets/one");
    folder.folder("elsewhere");
    const std::string q = folder.native("q");
    const ProgramRun run = Lx3d(folder,
                         {"project", q + "/city.proj", "--noindex", q + "/models/b.z3dx", "--index", q + "/models/a.z3dx",
                          "--terrain", folder.native("elsewhere"), "--oblique", q + "/sets/one", "--index",
                          folder.native("elsewhere/c.z3dx")},
                         "Q:=" + q);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "wrote " + q + "/city.proj\n");
    // Outside Q: the default Z: = / applies.
    std::string elsewhere = "Z:" + folder.native("elsewhere");
    // The expected text needs Windows separators, whereas the scratch folder's native path has
    // forward slashes.
    std::replace(elsewhere.begin(), elsewhere.end(), '/', '\\');
    // Numbers follow the kind of entry, not the order of arguments: --noindex came first on the
    // command line, yet the two --index files take 1 and 2 and it takes 3.
    EXPECT_EQ(folder.read("q/city.proj"), "models\\a.z3dx,1\r\n" + elsewhere + "\\c.z3dx,2\r\nLOD=" + elsewhere +
                                              "\r\nOSGBLOD=sets\\one\r\nNoIndex=(models\\b.z3dx,3)\r\n");
    // The data set's folder is left alone.
    EXPECT_TRUE(std::filesystem::is_empty(folder.native("q/sets/one")));

    // Here Z: is given another folder, so the default for the whole file system no longer applies
    // and the project lies under no drive.
    const ProgramRun unmapped = Lx3d(folder, {"project", q + "/x.proj"}, "Z:=" + folder.native("elsewhere"));
    EXPECT_EQ(unmapped.status, 1);
    EXPECT_NE(unmapped.err.find(q + "/x.proj: not under any drive"), std::string::npos) << unmapped.err;
}

// Native names are UTF-8; the files hold them in code page 936, as the plug-in writes them.
TEST(Lx3d, ChineseNamesAreWrittenInCodePage936)
{
    ScratchFolder folder;
    folder.folder("倾斜/数据");
    const std::string set = folder.native("倾斜/数据");
    // Writing and then showing proves that the name is found again, and that the output names it
    // in UTF-8.
    ASSERT_EQ(Lx3d(folder, {"locate", set, "--photo1", "1,2,3", "--model1", "4,5,6"}).status, 0);
    const ProgramRun show = Lx3d(folder, {"show", set});
    EXPECT_NE(show.out.find("source:       init.ini (" + set + "/init.ini)"), std::string::npos) << show.out;

    const ProgramRun project =
        Lx3d(folder, {"project", folder.native("倾斜/项目.proj"), "--index", folder.native("倾斜/模型/a.z3dx"),
                      "--oblique", set});
    ASSERT_EQ(project.status, 0) << project.err;
    // The bytes are the two folder names in code page 936, each character taking two. LOD= stays
    // as an empty line because no terrain was given.
    EXPECT_EQ(folder.read("倾斜/项目.proj"), "\xC4\xA3\xD0\xCD\\a.z3dx,1\r\nLOD=\r\nOSGBLOD=\xCA\xFD\xBE\xDD\r\n");

    // An emoji has no code in that page. The program must refuse it rather than write a substitute
    // character, and must leave no project file.
    const ProgramRun emoji = Lx3d(folder, {"project", folder.native("p.proj"), "--index", folder.native("😀.z3dx")});
    EXPECT_EQ(emoji.status, 1);
    EXPECT_NE(emoji.err.find("code page 936"), std::string::npos) << emoji.err;
    EXPECT_FALSE(folder.exists("p.proj"));
}

// A name whose last character ends in the byte of '\' is written, found and shown again, and a
// project in such a folder names its data sets relative to it.
TEST(Lx3d, NamesEndingInTrailByte5CAreFoundAgain)
{
    // In code page 936 the second byte of a character may equal that of a backslash, so code that
    // searches byte by byte would cut such a name in two.
    ScratchFolder folder;
    for (const lx3d::testing::TrailByteName& name : lx3d::testing::kTrailByteNames) {
        // The name is used twice, one folder inside the other, so that both the project's folder
        // and the data set end in the awkward byte.
        folder.folder(std::string(name.utf8) + "/" + name.utf8);
        const std::string set = folder.native(std::string(name.utf8) + "/" + name.utf8);
        ASSERT_EQ(Lx3d(folder, {"locate", set, "--photo1", "1,2,3", "--model1", "4,5,6"}).status, 0) << name.utf8;
        EXPECT_TRUE(folder.exists(std::string(name.utf8) + "/" + name.utf8 + "/init.ini")) << name.utf8;
        const ProgramRun show = Lx3d(folder, {"show", set});
        EXPECT_EQ(show.status, 0) << show.err;
        EXPECT_NE(show.out.find("source:       init.ini (" + set + "/init.ini)"), std::string::npos) << show.out;

        const std::string project = folder.native(std::string(name.utf8) + "/p.proj");
        ASSERT_EQ(Lx3d(folder, {"project", project, "--terrain", set, "--oblique", set}).status, 0) << name.utf8;
        // The data set lies directly below the project's folder, so only its own name remains,
        // complete with its last byte.
        EXPECT_EQ(folder.read(std::string(name.utf8) + "/p.proj"),
                  std::string("LOD=") + name.cp936 + "\r\nOSGBLOD=" + name.cp936 + "\r\n");
    }
}

// A pipe or a device where a positioning, metadata or project file belongs: refused at once
// with its reason (a reader that opened it would wait for a writer forever, or read without
// end), never taken for a positioning, never replaced.
TEST(Lx3d, PipesAndDevicesInPlaceOfItsFilesAreRefusedWithTheReason)
{
    ScratchFolder folder;
    folder.folder("fifo_ini");
    // Nothing ever writes to this pipe, so a program that opened it for plain reading would hang
    // the test instead of failing it.
    ASSERT_EQ(mkfifo(folder.native("fifo_ini/init.ini").c_str(), 0644), 0);
    const std::string fifoIni = folder.native("fifo_ini/init.ini");
    const ProgramRun shown = Lx3d(folder, {"show", folder.native("fifo_ini")});
    EXPECT_EQ(shown.status, 1);
    EXPECT_EQ(shown.err, "lx3d: " + fifoIni + ": cannot be read: not a regular file (a folder, pipe or device): not positioned\n");
    // locate meets the same pipe as a place to write to, and its message lacks the remark about
    // positioning that show adds.
    const ProgramRun located = Lx3d(folder, {"locate", folder.native("fifo_ini"), "--photo1", "1,2,3", "--model1", "4,5,6"});
    EXPECT_EQ(located.status, 1);
    EXPECT_EQ(located.err, "lx3d: " + fifoIni + ": not a regular file (a folder, pipe or device)\n");
    struct stat st {};
    // Text output alone would not reveal a replaced pipe: renaming a finished file over it would
    // succeed and leave a regular file.
    ASSERT_EQ(stat(fifoIni.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // The pipe sits in the parent folder of the data set, so this covers the lookup one level up.
    folder.folder("fifo_meta/tiles");
    ASSERT_EQ(mkfifo(folder.native("fifo_meta/metadata.xml").c_str(), 0644), 0);
    const ProgramRun meta = Lx3d(folder, {"show", folder.native("fifo_meta/tiles")});
    EXPECT_EQ(meta.status, 1);
    EXPECT_EQ(meta.err, "lx3d: " + folder.native("fifo_meta/metadata.xml") +
                            ": cannot be read: is a pipe (FIFO), not a regular file: not positioned\n");

    // (A pipe of the test's own: a link to a real device, were the refusal ever broken, would
    // have the device replaced by a file.)
    ASSERT_EQ(mkfifo(folder.native("pipe.proj").c_str(), 0644), 0);
    const ProgramRun project = Lx3d(folder, {"project", folder.native("pipe.proj"), "--terrain", folder.native("fifo_ini")});
    EXPECT_EQ(project.status, 1);
    EXPECT_NE(project.err.find("pipe.proj: is a pipe (FIFO), not a regular file"), std::string::npos) << project.err;
    // The project path gets the same check, since it too must still be a pipe after the refusal.
    ASSERT_EQ(stat(folder.native("pipe.proj").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
