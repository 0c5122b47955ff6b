/*
 * Checks how a registration record is read from and written to the [LODTerrain] section of
 * init.ini, and what a failed write reports. The tests go from the parts, comma splitting and
 * single profile values, to whole records, then to exact bytes, write faults and UTF-16 files.
 * Those that touch init.ini work in a ScratchFolder of their own and compare either a
 * LocationRecord or the raw bytes. An injected write fault has to be cleared straight after the
 * write it is meant for, or it could strike a later one.
 */
#include "locate/location_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>

#include <lx3d/atomic_file.h>
#include <lx3d/cp936.h>
#include <windows.h>

#include "tests/support/scratch_folder.h"

namespace lx3d {
namespace {

using lx3d::testing::ScratchFolder;

// Compares without a tolerance: a decimal read from a file and the same number written as a
// literal must give the same double. The label tells which field of which case differs.
void ExpectPoint(const AcGePoint3d& actual, const AcGePoint3d& expected, const std::string& what)
{
    EXPECT_EQ(actual.x, expected.x) << what;
    EXPECT_EQ(actual.y, expected.y) << what;
    EXPECT_EQ(actual.z, expected.z) << what;
}

// Uses expectations throughout, so that one run shows each field that differs and not just the
// first.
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
    // An empty part survives when a comma follows it, and just the piece after the last comma is
    // dropped when empty: "1,2," gives two parts, "," one empty part and ",," two. Blanks stay in
    // the parts.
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

// An existing key with nothing after the equals sign answers the empty string, not the default; a
// missing key, section or file answers the default. Section and key names match in either case.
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

// One section body and the whole record expected after reading it. Negative coordinates taken over
// from kBefore mark the points that the reader must leave alone.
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
    // The same key stands in an earlier section with 9,9,9, so a reader that paid no heed to
    // section names would show up.
    folder.write("init.ini", std::string("[Other]\r\nOSG_Position1=9,9,9\r\n[LODTerrain]\r\n") + GetParam().section);
    LocationRecord record = kBefore;
    ReadLocationIni(folder.windows("init.ini"), record);
    ExpectRecord(record, GetParam().expected, GetParam().name);
}

// A position that is read has three outcomes. An absent key gives zeros; a value without exactly
// three parts keeps the old point, as "1,2" and "1,2,3,4" do; three parts replace it, where
// "1,2,3," still counts as three. Within a part the leading decimal number counts, so "7x" is 7,
// while an empty part or the overflowing 1e999 is 0. Just the exact text 1 selects the
// single-point method, which leaves the second pair untouched; "01" means two points.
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
    // kBefore already holds the two-point method, so it is switched here to make the return to two
    // points visible. The points must become zero as for absent keys, not keep their old values.
    record.locationType = kSinglePointMethod;
    ReadLocationIni(folder.windows("init.ini"), record);
    ExpectRecord(record, LocationRecord{}, "missing file");
}

// Starts without a file, so the write has to create both file and section. Numbers have six fixed
// decimals: 0.0000004 rounds to 0.000000, and 1e6 is written out without an exponent.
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

// Starts from a two-point file with a section on either side. The old second pair must go, and the
// 7s and 8s of the record must not be written in its place.
TEST(WriteLocationIni, SinglePointMethodDropsTheSecondPairAndKeepsOtherSections)
{
    ScratchFolder folder;
    folder.write("init.ini",
                 "[Before]\r\nk=v\r\n[LODTerrain]\r\nLocationType=0\r\nOSG_Position1=1,1,1\r\nOgre_Position1=2,2,2\r\n"
                 "OSG_Position2=3,3,3\r\nOgre_Position2=4,4,4\r\n[After]\r\nx=y\r\n");
    const LocationRecord record{kSinglePointMethod, {10, 20, 30}, {1, 2, 3}, {7, 7, 7}, {8, 8, 8}};
    ASSERT_TRUE(WriteLocationIni(folder.windows(), record));
    const std::string text = folder.read("init.ini");
    // The shortened key matches both OSG_Position2 and Ogre_Position2.
    EXPECT_EQ(text.find("Position2"), std::string::npos) << text;
    EXPECT_NE(text.find("[Before]\r\nk=v\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[After]\r\nx=y\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("LocationType=1\r\nOSG_Position1=10.000000,20.000000,30.000000\r\n"
                        "Ogre_Position1=1.000000,2.000000,3.000000\r\n"),
              std::string::npos)
        << text;
}

// Exact equality can be asked for because no value needs more than six decimals; 1e-6 and
// 99999.999999 use all of them. The second pair of the single-point record has to be zero, since
// the file does not carry it and the record read into starts from its defaults.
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

TEST(FileFailure, EveryCodeOfTheFileLayerSaysWhatHappenedInBothLanguages)
{
    std::vector<unsigned long> codes = {ERROR_NOT_SUPPORTED, ERROR_GEN_FAILURE, ERROR_INVALID_DATA, ERROR_SUCCESS};
    // Passes errno values 1 to 133 through the mapping, so the texts are checked for the codes it
    // really produces. Values that map to the same code merely repeat a check.
    for (int e = 1; e < 134; ++e)
        codes.push_back(Win32ErrorFromErrno(e));
    for (unsigned long code : codes) {
        const FailureText text = Win32FailureText(code);
        const std::string english = text.english;
        // Rejects a text that falls back on a number, such as "error 5" or "error5"; the word
        // alone is allowed.
        EXPECT_FALSE(std::regex_search(english, std::regex("error *[0-9]"))) << code << ": " << english;
        const std::optional<std::string> chinese = Cp936ToUtf8(text.chinese);
        // Asserted because the lines below dereference the result, which is empty when the bytes
        // cannot be converted.
        ASSERT_TRUE(chinese) << code;
        // The size counts UTF-8 bytes. A common Chinese character takes three, so 6 asks for at
        // least two characters.
        EXPECT_GE(chinese->size(), 6u) << code;
        EXPECT_EQ(chinese->find("error"), std::string::npos) << code;
    }
    // The two that used to reach the user as "error 50" and "error 31".
    EXPECT_EQ(Cp936ToUtf8(Win32FailureText(ERROR_NOT_SUPPORTED).chinese), "此文件不支持该操作");
    EXPECT_EQ(Cp936ToUtf8(Win32FailureText(ERROR_GEN_FAILURE).chinese), "文件系统拒绝了此操作");
    EXPECT_EQ(Cp936ToUtf8(Win32FailureText(ERROR_FILE_TOO_LARGE).chinese), "文件超过 16 MiB");
}

TEST(WriteLocationIni, FailureNamesTheFileAndTheReason)
{
    ScratchFolder folder;
    FileFailure failure;
    // The folder is missing, yet the path reported must be that of the file that was to be
    // written, joined with a backslash.
    EXPECT_FALSE(WriteLocationIni(folder.windows("no such folder"), LocationRecord{}, &failure));
    EXPECT_EQ(failure.path, folder.windows("no such folder") + "\\init.ini");
    EXPECT_EQ(failure.reason, "folder not found");
    EXPECT_EQ(Cp936ToUtf8(failure.localReason), "找不到文件夹");

    folder.write("init.ini", "[LODTerrain]\r\nLocationType=1\r\n");
    // The same failure object is used again, so path and reasons must replace those of the first
    // attempt. The fault is cleared before the results are looked at, and the old content must
    // still be there byte for byte.
    InjectWriteFaultForTesting(ENOSPC);
    EXPECT_FALSE(WriteLocationIni(folder.windows(), LocationRecord{}, &failure));
    ClearWriteFaultForTesting();
    EXPECT_EQ(failure.path, folder.windows("init.ini"));
    EXPECT_EQ(failure.reason, "disk full");
    EXPECT_EQ(folder.read("init.ini"), "[LODTerrain]\r\nLocationType=1\r\n");
}

// The bytes of a positioning write, per kind of file it meets. The expected files were made by
// the earlier writer, a profile call per value, so the one-replacement write must keep them.
const char* const kWriteFixtures[] = {
    "no_file",
    "empty",
    "other_section_unterminated",
    "section_first_with_comments",
    "section_in_middle_lf",
    "duplicate_sections",
    "lines_before_first_header",
    "lowercase_spelling_blanks",
    "only_section_no_final_newline",
    "cp936_and_invalid_bytes",
    "header_with_junk_and_cr_only",
    "second_pair_in_later_duplicate",
};
// The expected files hold these numbers in printed form, so a change to either record needs new
// .after.ini files.
const LocationRecord kFixtureTwoPoints{
    kTwoPointMethod, {512.25, -300.5, 12}, {500123.456789, 3000456.5, 33.125}, {-0.000001, 1e6, 7}, {499000, 2999000.75, -2.5}};
// The second pair is not zero although this method leaves it out, so a writer that let it through
// would change the bytes.
const LocationRecord kFixtureSinglePoint{kSinglePointMethod, {10, 20, 30}, {1.5, 2.5, 3.5}, {9, 9, 9}, {8, 8, 8}};

// Binary mode brings CR LF, lone LF and invalid bytes in unaltered. An empty optional means that
// the file could not be opened, which differs from an empty file: that gives an empty string.
std::optional<std::string> Fixture(const std::string& name)
{
    std::ifstream in(LX3D_SOURCE_DIR "/tests/data/locate/write_location/" + name, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/** The folder's files other than init.ini (temporary files left behind). */
std::vector<std::string> OtherFiles(const ScratchFolder& folder)
{
    // Directory order is unspecified, which does no harm as long as the caller compares with an
    // empty list.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.native()))
        if (entry.path().filename() != "init.ini")
            names.push_back(entry.path().filename().string());
    return names;
}

// Each fixture is written with both methods, in a new folder each time because the write changes
// the file.
TEST(WriteLocationIni, BytesAsTheProfileCallsWroteThem)
{
    for (const char* name : kWriteFixtures) {
        for (const auto& [method, record] : {std::pair{"two", kFixtureTwoPoints}, std::pair{"single", kFixtureSinglePoint}}) {
            ScratchFolder folder;
            // Without a .before.ini the write starts in an empty folder. A misspelt fixture name
            // does not pass for that case, since the .after.ini is required below.
            const std::optional<std::string> before = Fixture(std::string(name) + ".before.ini");
            if (before)
                folder.write("init.ini", *before);
            const std::optional<std::string> after = Fixture(std::string(name) + "." + method + ".after.ini");
            ASSERT_TRUE(after) << name;
            ASSERT_TRUE(WriteLocationIni(folder.windows(), record)) << name;
            EXPECT_EQ(folder.read("init.ini"), *after) << name << ", " << method << " method";
        }
    }
}

// Tries a fault at each step of a file replacement, for both methods, and allows two outcomes:
// failure with the old bytes intact, or success with all the new ones.
TEST(WriteLocationIni, AFailureAtAnyStepLeavesTheOldFileOrTheNewOneNeverAMix)
{
    const std::string old = *Fixture("section_first_with_comments.before.ini");
    for (const auto& [method, record] : {std::pair{"two", kFixtureTwoPoints}, std::pair{"single", kFixtureSinglePoint}}) {
        const std::string written = *Fixture(std::string("section_first_with_comments.") + method + ".after.ini");
        // The fault strikes the first, second, ... replacement of the file: a write that
        // replaced the file more than once would be cut between two of them.
        for (unsigned replacementsBefore = 0; replacementsBefore < 8; ++replacementsBefore) {
            for (WriteStep step : {WriteStep::Create, WriteStep::Write, WriteStep::Sync, WriteStep::Rename}) {
                ScratchFolder folder;
                folder.write("init.ini", old);
                // With 0 replacements let through, the fault hits the single replacement and the
                // write fails. With 1 or more it lies beyond that replacement, so the write
                // succeeds. A writer that replaced the file once per key would still fail at 1,
                // with a half-changed file.
                InjectWriteFaultForTesting(ENOSPC, step, replacementsBefore);
                FileFailure failure;
                const bool ok = WriteLocationIni(folder.windows(), record, &failure);
                // Needed after a success too: a fault set to strike a later replacement has not
                // been used up by this write.
                ClearWriteFaultForTesting();
                const std::string after = folder.read("init.ini");
                const std::string where = std::string(method) + " method, fault after " +
                                          std::to_string(replacementsBefore) + " replacements at step " +
                                          std::to_string(static_cast<int>(step));
                EXPECT_EQ(after, ok ? written : old) << where;
                // Together with the check above, this proves that the whole record goes out in one
                // replacement.
                EXPECT_EQ(ok, replacementsBefore > 0) << where;
                if (!ok) {
                    EXPECT_EQ(failure.reason, "disk full") << where;
                }
                // Holds after failures as well, so a temporary file already created has to be
                // removed when a later step fails.
                EXPECT_EQ(OtherFiles(folder), std::vector<std::string>{}) << where;
            }
        }
    }
}

TEST(WriteLocationIni, AUtf16FileIsReadAndWrittenInUtf16)
{
    // What an editor saves as "Unicode": UTF-16 little endian with a byte-order mark.
    auto utf16 = [](const std::string& ascii) {
        // The two mark bytes come first, then each character followed by a zero byte, its high
        // half in little-endian order: 'L' becomes 4C 00. This works for ASCII input only.
        std::string out = "\xFF\xFE";
        for (char c : ascii)
            out += std::string(1, c) + '\0';
        return out;
    };
    ScratchFolder folder;
    folder.write("init.ini", utf16("[Survey]\r\nbm=12\r\n[LODTerrain]\r\nLocationType=1\r\nOSG_Position1=10,20,30\r\n"
                                   "Ogre_Position1=1,2,3\r\n"));
    LocationRecord record = kBefore;
    ReadLocationIni(folder.windows("init.ini"), record);
    ExpectRecord(record, {kSinglePointMethod, {10, 20, 30}, {1, 2, 3}, {-3, -3, -3}, {-4, -4, -4}}, "UTF-16 file");

    // The file now exists in UTF-16, and the write has to keep that encoding, the single mark at
    // the start and the [Survey] section while it replaces the values.
    ASSERT_TRUE(WriteLocationIni(folder.windows(), kFixtureSinglePoint));
    EXPECT_EQ(folder.read("init.ini"), utf16("[Survey]\r\nbm=12\r\n[LODTerrain]\r\nLocationType=1\r\n"
                                             "OSG_Position1=10.000000,20.000000,30.000000\r\n"
                                             "Ogre_Position1=1.500000,2.500000,3.500000\r\n"));
}

}  // namespace
}  // namespace lx3d
