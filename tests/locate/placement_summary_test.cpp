// The figures a user checks a placement by, against the transform a data set was made with.
#include "locate/placement_summary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lx3d {
namespace {

// The sample scene's tile set: model = 1.25 * Rz(20°) * photo + (32.5, -18, 3); two of its pairs.
TEST(PlacementSummary, FiguresOfATwoPointPlacementAreThoseItWasMadeWith)
{
    // The pair fits the stated transform in z as well: 1.25 * 4.8 + 3 = 9 and 1.25 * 24 + 3 = 33.
    // Both spans therefore climb at the same slope, and the expected tilt is zero although neither
    // span is level.
    DataSetPlacement placement;
    placement.record.locationType = kTwoPointMethod;
    placement.record.photoPoint1 = AcGePoint3d(-126.88363138526046, -27.45923681549342, 4.8);
    placement.record.modelPoint1 = AcGePoint3d(-104.8, -104.5, 9);
    placement.record.photoPoint2 = AcGePoint3d(77.80735554992498, 43.95939287942406, 24);
    placement.record.modelPoint2 = AcGePoint3d(105.1, 66.9, 33);
    placement.registration = ComputeRegistration(placement.record);
    placement.load = {LocationSource::InitIni, "Z:\\d\\init.ini", true, ""};

    const PlacementSummary summary = SummarizePlacement(placement);
    EXPECT_EQ(summary.source, LocationSource::InitIni);
    EXPECT_TRUE(summary.registered);
    EXPECT_EQ(summary.locationType, kTwoPointMethod);
    EXPECT_NEAR(summary.headingDegrees, 20.0, 1e-9);
    EXPECT_NEAR(summary.tiltDegrees, 0.0, 1e-6);
    EXPECT_NEAR(summary.scale, 1.25, 1e-12);
    // The base points are compared exactly, because the summary has to repeat the record's first
    // pair without rounding or recomputing it.
    EXPECT_EQ(summary.photoBase.x, -126.88363138526046);
    EXPECT_EQ(summary.modelBase.y, -104.5);
}

TEST(PlacementSummary, NumbersReadBackExactlyAndCoordinatesStayInFixedNotation)
{
    // Plain shortest output would turn 500000 into 5e+05, one character less, so the first rows
    // pin coordinates to fixed notation. Very small and very large values, 1e-9 and 2.5e17, do
    // keep an exponent, and 20.000000000000004 shows that no digit needed to read the double back
    // is dropped.
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {500000, "500000"},        {3000000.25, "3000000.25"}, {-0.1, "-0.1"},
        {0, "0"},                  {20.000000000000004, "20.000000000000004"},
        {1e-9, "1e-09"},           {2.5e17, "2.5e+17"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatShortestNumber(c.value), c.text);
    }
    EXPECT_EQ(FormatPointText(AcGePoint3d(500000, 3e6, -2.5)), "(500000, 3000000, -2.5)");
}

}  // namespace
}  // namespace lx3d
