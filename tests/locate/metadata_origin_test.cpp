/*
 * Checks how an origin gets from the text of a metadata.xml into a location record.
 * ParseOriginText turns the comma-separated numbers into a point, ReadSrsOrigin finds the element
 * in a file and refuses origins too close to zero, and ApplyMetadataOrigin stores an accepted
 * origin in the record. A refusal must leave the caller's data alone, so points and records are
 * filled beforehand with values that no refusal could produce.
 */
#include "locate/metadata_origin.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "tests/support/scratch_folder.h"

namespace lx3d {
namespace {

using lx3d::testing::ScratchFolder;

// Joined by the preprocessor's neighbour, string literal concatenation, so LX3D_SOURCE_DIR has to
// expand to a quoted literal.
const std::string kFixtures = LX3D_SOURCE_DIR "/tests/data/locate/metadata/";

// For failure messages only: std::to_string keeps six decimals, so two points that differ may
// print alike.
std::string Describe(const std::optional<AcGePoint3d>& p)
{
    return p ? "(" + std::to_string(p->x) + ", " + std::to_string(p->y) + ", " + std::to_string(p->z) + ")" : "none";
}

// The ASSERT inside returns from this helper only, so a loop that calls it goes on with its next
// case; what tells the cases apart in the output. Coordinates are compared exactly, without a
// tolerance, so the reader must yield the same double as the literal in the table.
void ExpectOrigin(const std::string& file, const std::optional<AcGePoint3d>& expected, const std::string& what)
{
    AcGePoint3d origin(-1, -1, -1);
    const bool found = ReadSrsOrigin(file, origin);
    ASSERT_EQ(found, expected.has_value()) << what << ": found " << Describe(found ? std::optional(origin) : std::nullopt);
    if (expected) {
        EXPECT_EQ(origin.x, expected->x) << what;
        EXPECT_EQ(origin.y, expected->y) << what;
        EXPECT_EQ(origin.z, expected->z) << what;
    } else {
        EXPECT_EQ(origin.x, -1) << what << ": the origin is left alone";
    }
}

TEST(ParseOriginText, TwoOrThreeNumbersSeparatedByCommas)
{
    // An empty field reads as 0 when two commas are present, as in ",5,6" and "1,2,", but ",5"
    // with its single comma is refused. Words such as nan and inf also read as 0, so no value that
    // is not finite gets through.
    const struct {
        const char* text;
        std::optional<AcGePoint3d> point;
    } cases[] = {
        {"512.5,300.25,12", AcGePoint3d(512.5, 300.25, 12)},
        {" 512 , 300 ", AcGePoint3d(512, 300, 0)},
        {"1,\t2 ,3,4", AcGePoint3d(1, 2, 3)},  // z is read from everything after the second comma
        {",5,6", AcGePoint3d(0, 5, 6)},
        {"1,2,", AcGePoint3d(1, 2, 0)},
        {"nan,inf,1", AcGePoint3d(0, 0, 1)},
        // Too large for a double: the largest one, which no positioning accepts, never 0.
        {"1e400,-1e999,5", AcGePoint3d(std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), 5)},
        {",5", std::nullopt},
        {"1 2 3", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        AcGePoint3d p(-1, -1, -1);
        const bool parsed = ParseOriginText(c.text, p);
        ASSERT_EQ(parsed, c.point.has_value()) << '"' << c.text << '"';
        if (c.point) {
            EXPECT_EQ(p.x, c.point->x) << c.text;
            EXPECT_EQ(p.y, c.point->y) << c.text;
            EXPECT_EQ(p.z, c.point->z) << c.text;
        }
    }
}

TEST(ReadSrsOrigin, FilesAsTileProducersWriteThem)
{
    const struct {
        const char* file;
        std::optional<AcGePoint3d> origin;
    } cases[] = {
        {"epsg_long_decimal.xml", AcGePoint3d(512345.67890123456, 3412345.1234567891, 45.678)},
        {"zero_with_blanks.xml", std::nullopt},
        {"enu_zero_origin.xml", std::nullopt},
        {"zone_prefixed_easting.xml", AcGePoint3d(20483810, 3421000, 0)},
        // Longer than 1024 characters: a multi-line WKT and an origin spread over lines.
        {"wkt_multiline.xml", AcGePoint3d(501234.5, 3398765.25, 18.5)},
        {"utf8_bom.xml", AcGePoint3d(512.5, 300.25, 12)},
    };
    for (const auto& c : cases) {
        // Through a Windows path, as the plug-in names the file.
        const PathResult file = ToWindowsPath(kFixtures + c.file);
        // Checked first, because file.path is only meaningful after a successful conversion.
        ASSERT_TRUE(file.ok());
        ExpectOrigin(file.path, c.origin, c.file);
    }
}

TEST(ReadSrsOrigin, TagsCommentsAndLineJoins)
{
    // Closed comments are removed before the tags are searched, so "1,<!-- northing -->2,3"
    // becomes "1,2,3". Lines are joined with nothing in between, which turns "<SRSO" and "rigin>"
    // back into one tag. An end tag counts only after the start tag. The bound near zero looks at
    // the magnitude: 0.05 is refused, -0.1000001 is kept.
    const struct {
        const char* name;
        const char* text;
        std::optional<AcGePoint3d> origin;
    } cases[] = {
        {"upper case tags", "<SRSORIGIN>512.5,300.25,12</SRSORIGIN>", AcGePoint3d(512.5, 300.25, 12)},
        {"mixed case tags", "<SrsOrigin>512.5,300.25,12</sRsOrIgIn>", AcGePoint3d(512.5, 300.25, 12)},
        {"blanks inside", "< srsorigin >512 , 300</srsorigin>", AcGePoint3d(512, 300, 0)},
        {"tiny origin", "<SRSOrigin>0,0,0.05</SRSOrigin>", std::nullopt},
        {"just above the bound", "<SRSOrigin>0,0,-0.1000001</SRSOrigin>", AcGePoint3d(0, 0, -0.1000001)},
        {"no commas", "<SRSOrigin>1 2 3</SRSOrigin>", std::nullopt},
        {"only in a comment", "<!-- <SRSOrigin>1,2,3</SRSOrigin> -->\n<SRS>x</SRS>", std::nullopt},
        {"comment before the real one", "<!--<SRSOrigin>9,9,9</SRSOrigin>-->\n<SRSOrigin>1,2,3</SRSOrigin>",
         AcGePoint3d(1, 2, 3)},
        {"comment inside the content", "<SRSOrigin>1,<!-- northing -->2,3</SRSOrigin>", AcGePoint3d(1, 2, 3)},
        {"unclosed comment is text", "<!-- <SRSOrigin>1,2,3</SRSOrigin>", AcGePoint3d(1, 2, 3)},
        {"start tag split over two lines", "  <SRSO\n  rigin>4,5,6</SRSOrigin>", AcGePoint3d(4, 5, 6)},
        {"no end tag", "<SRSOrigin>1,2,3", std::nullopt},
        {"end before start", "</SRSOrigin><SRSOrigin>1,2,3", std::nullopt},
        {"no element", "<SRS>EPSG:4547</SRS>", std::nullopt},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        folder.write("metadata.xml", c.text);
        ExpectOrigin(folder.windows("metadata.xml"), c.origin, c.name);
    }
}

TEST(ReadSrsOrigin, BoundOfOneMebibyteOfTrimmedText)
{
    const std::string element = "<SRSOrigin>1,2,3</SRSOrigin>";
    const std::string line(100, 'x');
    // Indentation and line ends do not count: lines are trimmed and joined before the bound
    // applies, so this file is larger than the bound but its text is not.
    std::string fits = element + "\n";
    // Counts only what is left after trimming. The element has 28 characters, so under a limit of
    // 1048576 the loop adds 10485 lines of 100 and stops at 1048528; one more line would make
    // 1048628.
    std::size_t fitsText = element.size();
    while (fitsText + line.size() <= kMetadataTextLimit) {
        fits += "\t\t\t" + line + "\n";
        fitsText += line.size();
    }
    // Guards the premise of the test: if the raw file were not over the limit, reading it would
    // not show that trimming comes first.
    ASSERT_GT(fits.size(), kMetadataTextLimit);
    // The element stands at the very start, so a reader that merely cut the text at the limit
    // would still find it. Expecting none means that the whole file is refused.
    const std::string tooLong = fits + line + "\n";
    ScratchFolder folder;
    folder.write("fits.xml", fits);
    folder.write("too_long.xml", tooLong);
    ExpectOrigin(folder.windows("fits.xml"), AcGePoint3d(1, 2, 3), "within the bound");
    ExpectOrigin(folder.windows("too_long.xml"), std::nullopt, "over the bound");
    ExpectOrigin(folder.windows("missing.xml"), std::nullopt, "missing file");
}

TEST(ApplyMetadataOrigin, PositionsByTheOriginAloneOrChangesNothing)
{
    ScratchFolder folder;
    folder.write("good.xml", "<SRSOrigin>512.5,300.25,12</SRSOrigin>");
    folder.write("bad.xml", "<SRSOrigin>0,0,0</SRSOrigin>");
    // Each point has its own number, so a mix-up between them would show. The order is
    // photoPoint1, modelPoint1, photoPoint2, modelPoint2.
    const LocationRecord before{kTwoPointMethod, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}};

    LocationRecord record = before;
    EXPECT_FALSE(ApplyMetadataOrigin(folder.windows("bad.xml"), record));
    EXPECT_EQ(record.locationType, kTwoPointMethod);
    EXPECT_EQ(record.modelPoint1.x, 2);

    EXPECT_TRUE(ApplyMetadataOrigin(folder.windows("good.xml"), record));
    EXPECT_EQ(record.locationType, kSinglePointMethod);
    EXPECT_TRUE(record.photoPoint1.isEqualTo(AcGePoint3d::kOrigin));
    EXPECT_TRUE(record.modelPoint1.isEqualTo({512.5, 300.25, 12}));
    // The second pair keeps its old values here, although the single-point method is now set. Its
    // completion to 100 units along +X shows only in the result of LoadDataSetPlacement.
    EXPECT_TRUE(record.photoPoint2.isEqualTo({3, 3, 3}));
    EXPECT_TRUE(record.modelPoint2.isEqualTo({4, 4, 4}));
}

}  // namespace
}  // namespace lx3d
