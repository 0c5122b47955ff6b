#include "locate/location_files.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <lx3d/atomic_file.h>

#include "tests/support/scratch_folder.h"

namespace lx3d {
namespace {

using lx3d::testing::ScratchFolder;

void ExpectPoint(const AcGePoint3d& actual, const AcGePoint3d& expected, const std::string& what)
{
    EXPECT_EQ(actual.x, expected.x) << what;
    EXPECT_EQ(actual.y, expected.y) << what;
    EXPECT_EQ(actual.z, expected.z) << what;
}

void ExpectRecord(const LocationRecord& actual, const LocationRecord& expected, const std::string& what)
{
    EXPECT_EQ(actual.locationType, expected.locationType) << what;
    ExpectPoint(actual.photoPoint1, expected.photoPoint1, what + " photoPoint1");
    ExpectPoint(actual.modelPoint1, expected.modelPoint1, what + " modelPoint1");
    ExpectPoint(actual.photoPoint2, expected.photoPoint2, what + " photoPoint2");
    ExpectPoint(actual.modelPoint2, expected.modelPoint2, what + " modelPoint2");
}

TEST(SplitByComma, KeepsEmptyInnerPartsAndDropsAnEmptyLastOne)
{
    using Parts = std::vector<std::string>;
    const struct {
        const char* text;
        Parts parts;
    } cases[] = {
        {"1,2,3", {"1", "2", "3"}}, {"1,,3", {"1", "", "3"}},  {"1,2,3,", {"1", "2", "3"}},
        {"1,2,", {"1", "2"}},       {",", {""}},               {"", {}},
        {"abc", {"abc"}},           {" 1 , 2", {" 1 ", " 2"}}, {",,", {"", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitByComma(c.text), c.parts) << '"' << c.text << '"';
}

TEST(ReadProfileValue, DefaultOnlyForWhatIsMissing)
{
    ScratchFolder folder;
    folder.write("a.ini", "[s]\r\nempty=\r\nkey=value\r\n");
    const std::string file = folder.windows("a.ini");
    EXPECT_EQ(ReadProfileValue(file, "s", "key", "d"), "value");
    EXPECT_EQ(ReadProfileValue(file, "S", "KEY", "d"), "value");
    EXPECT_EQ(ReadProfileValue(file, "s", "empty", "d"), "");
    EXPECT_EQ(ReadProfileValue(file, "s", "other", "d"), "d");
    EXPECT_EQ(ReadProfileValue(file, "t", "key", "d"), "d");
    EXPECT_EQ(ReadProfileValue(folder.windows("missing.ini"), "s", "key", "d"), "d");
}

struct ReadCase {
    const char* name;
    const char* section;  ///< body of [LODTerrain]
    LocationRecord expected;
};

// Every case starts from this record, so that "keeps its value" shows.
const LocationRecord kBefore{kTwoPointMethod, {-1, -1, -1}, {-2, -2, -2}, {-3, -3, -3}, {-4, -4, -4}};

class ReadLocationIniCase : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadLocationIniCase, FillsTheRecord)
{
    ScratchFolder folder;
    folder.write("init.ini", std::string("[Other]\r\nOSG_Position1=9,9,9\r\n[LODTerrain]\r\n") + GetParam().section);
    LocationRecord record = kBefore;
    ReadLocationIni(folder.windows("init.ini"), record);
    ExpectRecord(record, GetParam().expected, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLocationIniCase,
    ::testing::Values(
        ReadCase{"SinglePointReadsTheFirstPairOnly",
                 "LocationType=1\r\nOSG_Position1=10,20,30\r\nOgre_Position1=1,2,3\r\nOSG_Position2=7,7,7\r\n",
                 {kSinglePointMethod, {10, 20, 30}, {1, 2, 3}, {-3, -3, -3}, {-4, -4, -4}}},
        ReadCase{"NoMethodKeyMeansTwoPointsAsTheWizardWrites",
                 "OSG_Position1=1,2,3\r\nOSG_Position2=4,5,6\r\nOgre_Position1=7,8,9\r\nOgre_Position2=10,11,12\r\n",
                 {kTwoPointMethod, {1, 2, 3}, {7, 8, 9}, {4, 5, 6}, {10, 11, 12}}},
        ReadCase{"MethodZeroOneIsTwoPoints", "LocationType=01\r\n", {kTwoPointMethod, {}, {}, {}, {}}},
        ReadCase{"MethodYesIsTwoPoints", "LocationType=yes\r\n", {kTwoPointMethod, {}, {}, {}, {}}},
        ReadCase{"TwoPartsKeepThePoint", "LocationType=1\r\nOSG_Position1=1,2\r\n",
                 {kSinglePointMethod, {-1, -1, -1}, {}, {-3, -3, -3}, {-4, -4, -4}}},
        ReadCase{"EmptyValueKeepsThePoint", "LocationType=1\r\nOSG_Position1=\r\nOgre_Position1=1,2,3,4\r\n",
                 {kSinglePointMethod, {-1, -1, -1}, {-2, -2, -2}, {-3, -3, -3}, {-4, -4, -4}}},
        ReadCase{"EmptyPartIsZeroBlanksAndTrailingCommaAreFine",
                 "OSG_Position1=1,,3\r\nOgre_Position1=1, 2, 3\r\nOSG_Position2=1,2,3,\r\nOgre_Position2=-1.5e2,.5,7x\r\n",
                 {kTwoPointMethod, {1, 0, 3}, {1, 2, 3}, {1, 2, 3}, {-150, 0.5, 7}}},
        // What atof would let through must not reach the registration.
        ReadCase{"NonDecimalNumbersReadAsZero",
                 "OSG_Position1=nan,inf,0x10\r\nOgre_Position1=1e999,-infinity,2\r\n",
                 {kTwoPointMethod, {0, 0, 0}, {0, 0, 2}, {}, {}}}),
    [](const ::testing::TestParamInfo<ReadCase>& param) { return std::string(param.param.name); });

TEST(ReadLocationIni, MissingFileGivesTwoPointsAtZero)
{
    ScratchFolder folder;
    LocationRecord record = kBefore;
    record.locationType = kSinglePointMethod;
    ReadLocationIni(folder.windows("init.ini"), record);
    ExpectRecord(record, LocationRecord{}, "missing file");
}

TEST(WriteLocationIni, TwoPointMethodWritesTheFiveKeysInOrder)
{
    ScratchFolder folder;
    const LocationRecord record{kTwoPointMethod, {1.5, -2, 0}, {512.5, 300.25, 12}, {10, 0, 0}, {0.0000004, 1e6, -3}};
    ASSERT_TRUE(WriteLocationIni(folder.windows(), record));
    EXPECT_EQ(folder.read("init.ini"),
              "[LODTerrain]\r\n"
              "LocationType=0\r\n"
              "OSG_Position1=1.500000,-2.000000,0.000000\r\n"
              "Ogre_Position1=512.500000,300.250000,12.000000\r\n"
              "OSG_Position2=10.000000,0.000000,0.000000\r\n"
              "Ogre_Position2=0.000000,1000000.000000,-3.000000\r\n");
}

TEST(WriteLocationIni, SinglePointMethodDropsTheSecondPairAndKeepsOtherSections)
{
    ScratchFolder folder;
    folder.write("init.ini",
                 "[Before]\r\nk=v\r\n[LODTerrain]\r\nLocationType=0\r\nOSG_Position1=1,1,1\r\nOgre_Position1=2,2,2\r\n"
                 "OSG_Position2=3,3,3\r\nOgre_Position2=4,4,4\r\n[After]\r\nx=y\r\n");
    const LocationRecord record{kSinglePointMethod, {10, 20, 30}, {1, 2, 3}, {7, 7, 7}, {8, 8, 8}};
    ASSERT_TRUE(WriteLocationIni(folder.windows(), record));
    const std::string text = folder.read("init.ini");
    EXPECT_EQ(text.find("Position2"), std::string::npos) << text;
    EXPECT_NE(text.find("[Before]\r\nk=v\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[After]\r\nx=y\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("LocationType=1\r\nOSG_Position1=10.000000,20.000000,30.000000\r\n"
                        "Ogre_Position1=1.000000,2.000000,3.000000\r\n"),
              std::string::npos)
        << text;
}

TEST(WriteLocationIni, WhatIsWrittenReadsBackAsTheSameRecord)
{
    const LocationRecord records[] = {
        {kTwoPointMethod, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}},
        {kTwoPointMethod, {-0.125, 1e-6, 20483810.5}, {3421000.25, -7, 0}, {0, 0, 0}, {99999.999999, 1, 2}},
        {kSinglePointMethod, {0, 0, 0}, {512.5, 300.25, 12}, {}, {}},
    };
    for (const LocationRecord& written : records) {
        ScratchFolder folder;
        ASSERT_TRUE(WriteLocationIni(folder.windows(), written));
        LocationRecord read;
        ReadLocationIni(folder.windows("init.ini"), read);
        ExpectRecord(read, written, "round trip");
    }
}

TEST(WriteLocationIni, FailureNamesTheFileAndTheReason)
{
    ScratchFolder folder;
    FileFailure failure;
    EXPECT_FALSE(WriteLocationIni(folder.windows("no such folder"), LocationRecord{}, &failure));
    EXPECT_EQ(failure.path, folder.windows("no such folder") + "\\init.ini");
    EXPECT_EQ(failure.reason, "folder not found");

    folder.write("init.ini", "[LODTerrain]\r\nLocationType=1\r\n");
    InjectWriteFaultForTesting(ENOSPC);
    EXPECT_FALSE(WriteLocationIni(folder.windows(), LocationRecord{}, &failure));
    ClearWriteFaultForTesting();
    EXPECT_EQ(failure.path, folder.windows("init.ini"));
    EXPECT_EQ(failure.reason, "disk full");
    EXPECT_EQ(folder.read("init.ini"), "[LODTerrain]\r\nLocationType=1\r\n");
}

}  // namespace
}  // namespace lx3d
