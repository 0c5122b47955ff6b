/*
 * Checks what the project writer produces: ProjectFileLines for the lines alone, WriteProjectFiles
 * for the bytes on disk and the reported failures. Except for the line table, the tests build a
 * scratch folder, hand the writer Windows-style paths and read the results back. Init files also
 * go through the positioning tool's reader, so both sides have to agree on the format. The drive
 * map, the injected write fault and the locale outlast a single call, so a test that changes one
 * resets it before judging the results.
 */
#include "project/project_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <filesystem>
#include <fstream>

#include <lx3d/atomic_file.h>
#include <lx3d/paths.h>

#include "locate/location_files.h"
#include "tests/support/scratch_folder.h"

namespace lx3d {
namespace {

using lx3d::testing::ScratchFolder;
using Lines = std::vector<std::string>;

// Reads in binary mode so that \r\n survives for the byte comparison. A file that cannot be opened
// gives an empty string, so a missing fixture shows up as a mismatch with the written project.
std::string Fixture(const char* name)
{
    std::ifstream in(std::string(LX3D_SOURCE_DIR "/tests/data/project/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The values exercise the rounding to three decimals: 1.23456 is expected as 1.235, 0.0005 as
// 0.001 and -7.8916 as -7.892. pointsSet is what makes the writer produce an init.ini for the set.
ObliqueDataset Positioned(const std::string& path)
{
    ObliqueDataset d;
    d.path = path;
    d.photoPoint1 = {1.23456, -2, 0};
    d.photoPoint2 = {10, 0.0005, -0.0005};
    d.modelPoint1 = {512.5, 300.25, 12};
    d.modelPoint2 = {20483810.1234, 3421000, -7.8916};
    d.pointsSet = true;
    return d;
}

TEST(ProjectWriter, WorkedExampleByteForByte)
{
    // The example's drives, mapped into a scratch folder.
    ScratchFolder folder;
    folder.folder("d/work/city");
    folder.folder("d/oblique/set1");
    // The mapping has to stand before the writer gets its D: and E: paths; ReloadDriveMap drops it
    // straight after the call. The reads below use scratch-relative names.
    SetDriveMapForTesting("D:=" + folder.native("d") + ";E:=" + folder.native("e"));
    const ProjectWriteResult result = WriteProjectFiles(
        "D:\\work\\city\\demo.proj",
        {{true, "D:\\work\\city\\models\\a.z3dx"}, {false, "E:\\shared\\b.z3dx"}, {true, "D:\\work\\city\\c.z3dx"}},
        "D:\\work\\city\\terrain", {ObliqueDataset{"D:\\oblique\\set1", {}, {}, {}, {}, false}});
    ReloadDriveMap();
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(folder.read("d/work/city/demo.proj"), Fixture("worked_example.proj"));
    // Its data set had no points set: its folder stays as it was.
    EXPECT_TRUE(std::filesystem::is_empty(folder.native("d/oblique/set1")));
}

// The expected lines have a fixed order: indexed entries, LOD=, one OSGBLOD= per data set, then
// the NoIndex entries. A path loses the project folder, up to and including its last backslash, on
// an exact byte match: with D:\p\x.proj, D:\p\a.z3dx becomes a.z3dx. One counter serves both entry
// groups, so entries 1 and 3 get numbers 1 and 2, then 2 and 4 get 3 and 4.
TEST(ProjectWriter, LinesOfTheProjectFile)
{
    const auto entry = [](bool indexed, const char* path) { return UrbisIndexEntry{indexed, path}; };
    const auto dataset = [](const char* path) { return ObliqueDataset{path, {}, {}, {}, {}, false}; };
    const struct {
        const char* name;
        std::string projectFile;
        std::vector<UrbisIndexEntry> entries;
        std::string terrain;
        std::vector<ObliqueDataset> datasets;
        Lines lines;
    } cases[] = {
        {"nothing on any page", "D:\\p\\x.proj", {}, "", {}, {"LOD="}},
        {"other letter case stays absolute", "D:\\work\\city\\x.proj", {entry(true, "d:\\work\\city\\a.z3dx")}, "", {},
         {"d:\\work\\city\\a.z3dx,1", "LOD="}},
        {"file in the project folder", "D:\\p\\x.proj", {entry(true, "D:\\p\\a.z3dx")}, "D:\\p\\t", {},
         {"a.z3dx,1", "LOD=t"}},
        {"no backslash in the project path", "x.proj", {entry(true, "x\\a.z3dx")}, "terrain", {dataset("x\\set")},
         {"x\\a.z3dx,1", "LOD=terrain", "OSGBLOD=x\\set"}},
        {"numbering runs over both groups", "D:\\p\\x.proj",
         {entry(true, "D:\\p\\1.z3dx"), entry(false, "D:\\p\\2.z3dx"), entry(true, "D:\\p\\3.z3dx"),
          entry(false, "D:\\p\\4.z3dx")},
         "", {},
         {"1.z3dx,1", "3.z3dx,2", "LOD=", "NoIndex=(2.z3dx,3)", "NoIndex=(4.z3dx,4)"}},
        {"data sets in order after the terrain", "D:\\p\\x.proj", {entry(false, "E:\\m.z3dx")}, "E:\\t",
         {dataset("D:\\p\\a"), dataset("E:\\b")}, {"LOD=E:\\t", "OSGBLOD=a", "OSGBLOD=E:\\b", "NoIndex=(E:\\m.z3dx,1)"}},
        // A folder equal to the project's (a drive's root) would read as no path at all.
        {"folder equal to the project folder stays absolute", "D:\\x.proj", {}, "D:\\", {dataset("D:\\")},
         {"LOD=D:\\", "OSGBLOD=D:\\"}},
        {"project folder itself, not at a root", "D:\\p\\x.proj", {}, "D:\\p\\", {dataset("D:\\p")},
         {"LOD=D:\\p\\", "OSGBLOD=D:\\p"}},
        // A trail byte 0x5C of a two-byte character does not end the project folder.
        {"two-byte character in the folder", "D:\\\xD5\x5C" "x.proj", {entry(true, "D:\\\xD5\x5C" "a.z3dx")}, "", {},
         {"\xD5\x5C" "a.z3dx,1", "LOD="}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProjectFileLines(c.projectFile, c.entries, c.terrain, c.datasets), c.lines) << c.name;
}

TEST(ProjectWriter, WritesInitIniOnlyForDataSetsWithPoints)
{
    ScratchFolder folder;
    // Holds a key and a section that the writer's own output lacks, so a rewrite in its format
    // would change the bytes compared below.
    const std::string kept = "[LODTerrain]\r\nLocationType=1\r\nOSG_Position1=1,2,3\r\n[Mine]\r\nk=v\r\n";
    folder.write("untouched/init.ini", kept);
    folder.folder("positioned");
    const ProjectWriteResult result =
        WriteProjectFiles(folder.windows("p.proj"), {}, "",
                          {Positioned(folder.windows("positioned")),
                           ObliqueDataset{folder.windows("untouched"), {}, {}, {}, {}, false}});
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(folder.read("positioned/init.ini"),
              "[LODTerrain]\r\n"
              "OSG_Position1=1.235,-2.000,0.000\r\n"
              "OSG_Position2=10.000,0.001,-0.001\r\n"
              "Ogre_Position1=512.500,300.250,12.000\r\n"
              "Ogre_Position2=20483810.123,3421000.000,-7.892\r\n");
    EXPECT_EQ(folder.read("untouched/init.ini"), kept);
    EXPECT_EQ(folder.read("p.proj"), "LOD=\r\nOSGBLOD=positioned\r\nOSGBLOD=untouched\r\n");

    // The positioning tool reads what the wizard wrote: the two-point method.
    LocationRecord record;
    // Preset to the other method so that the check cannot pass by default: the file has no
    // LocationType line, yet the reader must turn this into the two-point method.
    record.locationType = kSinglePointMethod;
    ReadLocationIni(folder.windows("positioned/init.ini"), record);
    EXPECT_EQ(record.locationType, kTwoPointMethod);
    EXPECT_TRUE(record.modelPoint2.isEqualTo({20483810.123, 3421000, -7.892}))
        << record.modelPoint2.x << "," << record.modelPoint2.y << "," << record.modelPoint2.z;
}

TEST(ProjectWriter, FailuresAreReportedAndTheOtherFilesStillWritten)
{
    ScratchFolder folder;
    folder.folder("b");
    // The data set without a folder stands first, so b/init.ini and p.proj prove that writing went
    // on after the failure.
    const ProjectWriteResult result = WriteProjectFiles(
        folder.windows("p.proj"), {}, "", {Positioned(folder.windows("gone")), Positioned(folder.windows("b"))});
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.failures[0].path, folder.windows("gone") + "\\init.ini");
    EXPECT_FALSE(result.failures[0].reason.empty());
    EXPECT_TRUE(folder.exists("b/init.ini"));
    EXPECT_TRUE(folder.exists("p.proj"));

    // A project file that cannot be written: reported, the old one left whole.
    folder.write("p.proj", "old\r\n");
    // With no data sets, the project file is the sole output the fault can hit, hence one failure.
    // The fault is cleared before the next ASSERT, which could otherwise leave the test with it
    // still set.
    InjectWriteFaultForTesting(ENOSPC, WriteStep::Write);
    const ProjectWriteResult full = WriteProjectFiles(folder.windows("p.proj"), {}, "", {});
    ClearWriteFaultForTesting();
    ASSERT_EQ(full.failures.size(), 1u);
    EXPECT_EQ(full.failures[0].path, folder.windows("p.proj"));
    EXPECT_NE(full.failures[0].reason.find("space"), std::string::npos) << full.failures[0].reason;
    EXPECT_EQ(folder.read("p.proj"), "old\r\n");
}

TEST(ProjectWriter, PathsThatWouldBreakLinesAreRefusedAndNothingIsWritten)
{
    // The last one needs its length of 3: built from a plain C string it would end at the zero
    // byte.
    const std::string bad[] = {"a\rb", "a\nb", std::string("a\0b", 3)};
    for (const std::string& piece : bad) {
        // Each of the five path inputs is spoiled in turn, in a fresh scratch folder so that no
        // file of an earlier round can be mistaken for this one's.
        for (int where = 0; where < 5; ++where) {
            ScratchFolder folder;
            folder.folder("set");
            std::string project = folder.windows("p.proj");
            std::vector<UrbisIndexEntry> entries{{true, folder.windows("a.z3dx")}, {false, folder.windows("b.z3dx")}};
            std::string terrain = folder.windows("terrain");
            std::vector<ObliqueDataset> datasets{Positioned(folder.windows("set"))};
            std::string* target[] = {&project, &entries[0].path, &entries[1].path, &terrain, &datasets[0].path};
            *target[where] += piece;

            const ProjectWriteResult result = WriteProjectFiles(project, entries, terrain, datasets);
            ASSERT_EQ(result.failures.size(), 1u) << where;
            EXPECT_EQ(result.failures[0].path, *target[where]);
            EXPECT_NE(result.failures[0].reason.find("line break"), std::string::npos);
            // The data set has points and an existing folder, so a bad project, entry or terrain
            // path has to hold back its init.ini as well as the project file.
            EXPECT_FALSE(folder.exists("p.proj")) << where;
            EXPECT_FALSE(folder.exists("set/init.ini")) << where;
        }
    }
}

// A host sets the locale from the environment; a decimal comma must never reach a file, and
// files must read the same.
TEST(NumbersInFiles, AreTheSameUnderADecimalCommaLocale)
{
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "locale de_DE.UTF-8 missing (locales-all)";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ScratchFolder folder;
    folder.folder("set");
    // Halves and quarters have exact binary forms, so the values read back can be compared with
    // EXPECT_EQ.
    const LocationRecord written{kTwoPointMethod, {1.5, -2.25, 0}, {512.5, 300.25, 12}, {10, 0, 0}, {0, 1, 2}};
    const bool toolWrote = WriteLocationIni(folder.windows("set"), written);
    LocationRecord read;
    ReadLocationIni(folder.windows("set/init.ini"), read);
    const ProjectWriteResult wizard = WriteProjectFiles(folder.windows("p.proj"), {}, "", {Positioned(folder.windows("set"))});
    const std::string wizardIni = folder.read("set/init.ini");
    // Restored before the assertions below, since a failed ASSERT returns at once and would leave
    // later tests under the decimal comma.
    std::setlocale(LC_ALL, "C");

    ASSERT_TRUE(toolWrote);
    EXPECT_EQ(read.photoPoint1.x, 1.5);
    EXPECT_EQ(read.photoPoint1.y, -2.25);
    EXPECT_EQ(read.modelPoint1.y, 300.25);
    ASSERT_TRUE(wizard.ok());
    EXPECT_NE(wizardIni.find("OSG_Position1=1.235,-2.000,0.000\r\n"), std::string::npos) << wizardIni;
}

}  // namespace
}  // namespace lx3d
