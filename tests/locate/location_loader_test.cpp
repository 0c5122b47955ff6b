/*
 * Checks how a data set's position is found from the files around it, and how the host's settings
 * name the data set to show. The table-driven tests build a scratch project folder with the data
 * set in "set", call LoadLocationFiles and check both its result and the record it fills.
 * Candidates are tried in the order init.ini in the set, metadata.xml in the parent, metadata.xml
 * in the set. The placement test goes one step further, to the transform made from the record.
 * Working folder, drive map and executable path belong to the whole process, so tests that change
 * them put them back.
 */
#include "locate/location_loader.h"

#include <gtest/gtest.h>

#include <map>

#include <unistd.h>

#include <lx3d/test_hooks.h>

#include "locate/host_lod_setting.h"
#include "tests/support/own_program_folder.h"
#include "tests/support/scratch_folder.h"

namespace lx3d {
namespace {

using lx3d::testing::ScratchFolder;

// The two usable origins differ, so modelPoint1 alone tells which metadata.xml was read.
const char* const kUsable = "<SRSOrigin>512.5,300.25,12</SRSOrigin>";
const char* const kUsable2 = "<SRSOrigin>7,8,9</SRSOrigin>";
// An origin of zero counts as no origin, so this file is well formed but gives no position.
const char* const kUnusable = "<SRSOrigin>0,0,0</SRSOrigin>";

struct LoadCase {
    const char* name;
    std::map<std::string, std::string> files;  ///< relative to the project folder; the data set is "set"
    // None also means that registered must be false; the table has no column of its own for that.
    LocationSource source;
    const char* sourceFile;  ///< relative, empty for none
    AcGePoint3d modelPoint1;
};

// Adds nothing to the gtest base. INSTANTIATE_TEST_SUITE_P ties a table to its tests by this class
// name, so each parameter type needs its own class.
class LoadLocation : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadLocation, TakesTheFilesInOrder)
{
    const LoadCase& c = GetParam();
    ScratchFolder folder;
    folder.folder("set");
    for (const auto& [path, text] : c.files)
        folder.write(path, text);

    // Nines appear in no expected result, so a point that the load fails to overwrite shows up in
    // the checks below.
    LocationRecord record{kTwoPointMethod, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    const LocationLoad load = LoadLocationFiles(folder.windows("set"), record);
    EXPECT_EQ(load.source, c.source);
    EXPECT_EQ(load.registered, c.source != LocationSource::None);
    // With no file expected, the result must be an empty string and not the path of the project
    // folder itself.
    EXPECT_EQ(load.file, *c.sourceFile ? folder.windows(c.sourceFile) : "");
    EXPECT_TRUE(record.modelPoint1.isEqualTo(c.modelPoint1))
        << record.modelPoint1.x << "," << record.modelPoint1.y << "," << record.modelPoint1.z;
    if (c.source == LocationSource::None) {
        // Unpositioned: all points cleared, the method kept.
        EXPECT_EQ(record.locationType, kTwoPointMethod);
        // modelPoint1 is missing here because the table's {0, 0, 0} has already covered it above.
        for (const AcGePoint3d& p : {record.photoPoint1, record.photoPoint2, record.modelPoint2})
            EXPECT_TRUE(p.isEqualTo(AcGePoint3d::kOrigin));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadLocation,
    ::testing::Values(
        LoadCase{"InitIniWinsOverMetadata",
                 {{"set/init.ini", "[LODTerrain]\r\nLocationType=1\r\nOgre_Position1=1,2,3\r\n"},
                  {"set/metadata.xml", kUsable},
                  {"metadata.xml", kUsable}},
                 LocationSource::InitIni,
                 "set/init.ini",
                 {1, 2, 3}},
        LoadCase{"ParentMetadata", {{"metadata.xml", kUsable}}, LocationSource::MetadataXml, "metadata.xml",
                 {512.5, 300.25, 12}},
        LoadCase{"ParentMetadataBeforeOwn", {{"metadata.xml", kUsable}, {"set/metadata.xml", kUsable2}},
                 LocationSource::MetadataXml, "metadata.xml", {512.5, 300.25, 12}},
        LoadCase{"OwnMetadataWhenParentIsMissing", {{"set/metadata.xml", kUsable2}}, LocationSource::MetadataXml,
                 "set/metadata.xml", {7, 8, 9}},
        // A parent file that exists decides, even without a usable origin.
        LoadCase{"UnusableParentHidesOwn", {{"metadata.xml", kUnusable}, {"set/metadata.xml", kUsable2}},
                 LocationSource::None, "", {0, 0, 0}},
        LoadCase{"Nothing", {}, LocationSource::None, "", {0, 0, 0}}),
    [](const ::testing::TestParamInfo<LoadCase>& param) { return std::string(param.param.name); });

// Numbers that would make the registration useless (or not a number at all) leave the data set
// not positioned, with the file and the reason, instead of placing it somewhere unseen.
struct FaultCase {
    const char* name;
    const char* file;  ///< relative to the project folder; the data set is "set"
    const char* text;
    const char* problem;  ///< part of LocationLoad::problem; empty: positioned
};

class LoadFaultyLocation : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LoadFaultyLocation, LoadsAsNotPositionedWithTheReason)
{
    const FaultCase& c = GetParam();
    ScratchFolder folder;
    folder.folder("set");
    folder.write(c.file, c.text);
    LocationRecord record;
    const LocationLoad load = LoadLocationFiles(folder.windows("set"), record);
    // The file is named even when its numbers are refused. An all-zero origin differs:
    // UnusableParentHidesOwn above expects an empty load.file for it.
    EXPECT_EQ(load.file, folder.windows(c.file));
    if (*c.problem == '\0') {
        EXPECT_TRUE(load.registered);
        EXPECT_EQ(load.problem, "");
        return;
    }
    EXPECT_FALSE(load.registered);
    EXPECT_NE(load.problem.find(c.problem), std::string::npos) << load.problem;
    // One bad coordinate clears all four points, including those that were readable:
    // NoDoubleHoldsIt gives 1,2,3 for OSG_Position1, and photoPoint1 must still be zero.
    for (const AcGePoint3d& p : {record.photoPoint1, record.modelPoint1, record.photoPoint2, record.modelPoint2})
        EXPECT_TRUE(p.isEqualTo(AcGePoint3d::kOrigin));
}

// The limit is inclusive and applies to the magnitude: 1e9 and -1e9 are accepted, -1000000000.5 is
// refused. 1e400 must be reported like any other oversized number; read as a plain 0 it would
// place the data set wrongly without a word.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadFaultyLocation,
    ::testing::Values(
        FaultCase{"HugeSecondPoint", "set/init.ini",
                  "[LODTerrain]\r\nLocationType=0\r\nOSG_Position1=0,0,0\r\nOgre_Position1=0,0,0\r\n"
                  "OSG_Position2=1e200,0,0\r\nOgre_Position2=0,1e200,0\r\n",
                  "OSG_Position2 holds a coordinate beyond the limit of +-1e9"},
        FaultCase{"NoDoubleHoldsIt", "set/init.ini",
                  "[LODTerrain]\r\nLocationType=1\r\nOSG_Position1=1,2,3\r\nOgre_Position1=4,1e400,6\r\n",
                  "Ogre_Position1 holds"},
        FaultCase{"JustBeyondTheLimit", "set/init.ini",
                  "[LODTerrain]\r\nLocationType=1\r\nOSG_Position1=0,0,-1000000000.5\r\n", "OSG_Position1 holds"},
        FaultCase{"AtTheLimit", "set/init.ini",
                  "[LODTerrain]\r\nLocationType=0\r\nOSG_Position1=1e9,-1e9,1e9\r\nOgre_Position1=-1e9,1e9,-1e9\r\n"
                  "OSG_Position2=-1e9,1e9,-1e9\r\nOgre_Position2=1e9,-1e9,1e9\r\n",
                  ""},
        // The single-point method never reads the second pair.
        FaultCase{"UnreadSecondPair", "set/init.ini",
                  "[LODTerrain]\r\nLocationType=1\r\nOSG_Position1=1,2,3\r\nOSG_Position2=1e300,0,0\r\n", ""},
        FaultCase{"HugeOrigin", "metadata.xml", "<SRSOrigin>5e9,3000000,0</SRSOrigin>",
                  "its origin lies beyond the limit of +-1e9"},
        FaultCase{"OriginNoDoubleHolds", "metadata.xml", "<SRSOrigin>500000,1e400,0</SRSOrigin>",
                  "its origin lies beyond the limit of +-1e9"}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

// An init.ini that exists decides even when it is empty. Missing keys take defaults instead of
// keeping what the record held: the method goes from single-point to two-point and modelPoint2
// from 4,4,4 to zero. A plain TEST may reuse the name LoadLocation, since the parameterized suite
// registers as Cases/LoadLocation.
TEST(LoadLocation, EmptyInitIniCountsAsPositionedAtZero)
{
    ScratchFolder folder;
    folder.write("set/init.ini", "");
    LocationRecord record{kSinglePointMethod, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}};
    const LocationLoad load = LoadLocationFiles(folder.windows("set"), record);
    EXPECT_TRUE(load.registered);
    EXPECT_EQ(record.locationType, kTwoPointMethod);
    EXPECT_TRUE(record.modelPoint2.isEqualTo(AcGePoint3d::kOrigin));
}

// A data set at a drive's root has no parent to hold a metadata.xml: that candidate is passed
// over, never looked up as a bare name in the working folder.
TEST(LoadLocation, DataSetAtADriveRootSkipsTheParentCandidate)
{
    ScratchFolder folder;
    folder.folder("root");
    // The bait: a usable origin in the working folder, which a lookup of the bare name
    // "metadata.xml" would find.
    folder.write("cwd/metadata.xml", kUsable);
    const std::string before = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(folder.native("cwd").c_str()), 0);
    SetDriveMapForTesting("D:=" + folder.native("root"));

    LocationRecord record;
    // Both spellings of the root are tried while it is still empty, so a source other than None
    // could only come from the bait.
    for (const char* dataPath : {"D:\\", "D:"}) {
        EXPECT_EQ(LoadLocationFiles(dataPath, record).source, LocationSource::None) << dataPath;
    }
    folder.write("root/metadata.xml", kUsable2);
    const LocationLoad own = LoadLocationFiles("D:\\", record);
    EXPECT_EQ(own.source, LocationSource::MetadataXml);
    // Joining the root and the file name must not double the backslash that "D:\\" already ends
    // with.
    EXPECT_EQ(own.file, "D:\\metadata.xml");
    EXPECT_TRUE(record.modelPoint1.isEqualTo({7, 8, 9}));

    // The checks since the chdir are EXPECTs, which do not return early, so this clean-up is also
    // reached after a failed one.
    SetDriveMapForTesting("");
    ASSERT_EQ(chdir(before.c_str()), 0);
}

TEST(LoadDataSetPlacement, PlacesAsTheToolDoes)
{
    ScratchFolder folder;
    folder.write("metadata.xml", kUsable);
    folder.folder("set");
    const DataSetPlacement placed = LoadDataSetPlacement(folder.windows("set"));
    EXPECT_EQ(placed.load.source, LocationSource::MetadataXml);
    // Single-point completion: the second points 100 units along +X.
    EXPECT_TRUE(placed.record.photoPoint2.isEqualTo({100, 0, 0}));
    EXPECT_TRUE(placed.record.modelPoint2.isEqualTo({612.5, 300.25, 12}));
    // Photo point, model origin and scene origin add up: x is 1 + 512.5 + 1000 = 1513.5, y is 2 +
    // 300.25 = 302.25, z is 3 + 12 = 15. The matrix form below has to agree with it.
    EXPECT_TRUE(placed.photoToWorld({1, 2, 3}, {1000, 0, 0}).isEqualTo({1513.5, 302.25, 15}));
    EXPECT_TRUE((placed.photoToWorldMatrix({1000, 0, 0}) * AcGePoint3d(1, 2, 3)).isEqualTo({1513.5, 302.25, 15}));

    // Written by the tool, read back by the placement.
    folder.write("set/init.ini", "[LODTerrain]\r\nOSG_Position1=0,0,0\r\nOgre_Position1=5,5,0\r\n"
                                 "OSG_Position2=10,0,0\r\nOgre_Position2=15,5,0\r\n");
    // The parent's metadata.xml is still there, so this also shows init.ini winning. Without a
    // LocationType the two-point method applies; both pairs differ by 5,5,0, which moves 2,3,4 to
    // 7,8,4.
    EXPECT_TRUE(LoadDataSetPlacement(folder.windows("set")).photoToWorld({2, 3, 4}, {}).isEqualTo({7, 8, 4}));

    // Unpositioned: the identity, whatever the scene origin.
    ScratchFolder empty;
    EXPECT_TRUE(LoadDataSetPlacement(empty.windows()).photoToWorld({2, 3, 4}, {50, 50, 50}).isEqualTo({2, 3, 4}));
}

class HostLodSetting : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_.folder("host/bin");
        // The executable itself is never created; the settings file is located from this path
        // alone.
        SetExecutablePathForTesting(folder_.native("host/bin/qvz3d.exe"));
    }
    void TearDown() override { lx3d::testing::UseOwnHostFolder(); }
    // Called once per table case below, so each call has to replace the file written before.
    void settings(const std::string& body) { folder_.write("host/Data/QVZ3DAppLODTerrain.ini", "[QVLOD]\r\n" + body); }

    ScratchFolder folder_;
};

TEST_F(HostLodSetting, NamesTheSettingsFileBelowTheExecutablesParent)
{
    EXPECT_EQ(HostLodSettingsFile(), folder_.windows("host") + "\\Data\\QVZ3DAppLODTerrain.ini");
}

// A data set is taken only if ShowOSGBLod is set to something other than 0, a file name is given
// and that folder exists. The name ends at its first comma, so ",extra,more" is dropped. Callers
// must go by the return value, since dataPath can change even when the result is false.
TEST_F(HostLodSetting, TakesTheDataSetTheHostShows)
{
    folder_.folder("tiles");
    const std::string tiles = folder_.windows("tiles");
    const struct {
        std::string body;
        bool taken;
        std::string dataPath;
    } cases[] = {
        {"ShowOSGBLod=1\r\nOSGBLodFileName=" + tiles + "\r\n", true, tiles},
        {"ShowOSGBLod=yes\r\nOSGBLodFileName=" + tiles + ",extra,more\r\n", true, tiles},
        {"ShowOSGBLod=0\r\nOSGBLodFileName=" + tiles + "\r\n", false, "unchanged"},
        {"ShowOSGBLod=\r\nOSGBLodFileName=" + tiles + "\r\n", false, "unchanged"},
        {"OSGBLodFileName=" + tiles + "\r\n", false, "unchanged"},
        {"ShowOSGBLod=1\r\n", false, "unchanged"},
        // A folder that does not exist is still taken into dataPath, but not loaded.
        {"ShowOSGBLod=1\r\nOSGBLodFileName=" + tiles + "-gone\r\n", false, tiles + "-gone"},
    };
    for (const auto& c : cases) {
        settings(c.body);
        // Reset for each case, so that a path taken by an earlier one cannot pass for this one's
        // result.
        std::string dataPath = "unchanged";
        EXPECT_EQ(ReadHostLodSetting(dataPath), c.taken) << c.body;
        EXPECT_EQ(dataPath, c.dataPath) << c.body;
    }
}

TEST_F(HostLodSetting, NoSettingsFileNoDataSet)
{
    std::string dataPath = "unchanged";
    EXPECT_FALSE(ReadHostLodSetting(dataPath));
    EXPECT_EQ(dataPath, "unchanged");
}

}  // namespace
}  // namespace lx3d
