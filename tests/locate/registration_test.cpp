/*
 * Checks how a registration is computed from one or two point pairs and how points are mapped
 * through it in both directions. Fixed cases with hand-worked angles and scales come first, then
 * the single-point method, the unregistered state and the half turn, where the tilt axis is
 * undefined. Two seeded random runs then look for a mapping that does not invert and for results
 * that are not finite. Both ExpectNear overloads end in the point version, which compares
 * coordinate by coordinate.
 */
#include "locate/registration.h"
#include "locate/coordinate_limit.h"

#include <gtest/gtest.h>

#include <Eigen/LU>

#include <cmath>
#include <numbers>
#include <random>

namespace lx3d {
namespace {

constexpr double kPi = std::numbers::pi;

// The tolerance applies to each coordinate separately, not to the distance. A tolerance of 0
// demands equal values, which the tests use where a point must be passed on unchanged.
void ExpectNear(const AcGePoint3d& actual, const AcGePoint3d& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Both vectors are applied to the origin, so that the point overload does the comparison and the
// tolerance means the same for both.
void ExpectNear(const AcGeVector3d& actual, const AcGeVector3d& expected, double tolerance = 1e-9)
{
    ExpectNear(AcGePoint3d::kOrigin + actual, AcGePoint3d::kOrigin + expected, tolerance);
}

// One pair of spans with the record expected from it. The probe is a photography point and
// probeMapped its model position when the scene has no origin offset; angles are in radians.
struct TwoPointCase {
    const char* name;
    AcGePoint3d photo1, photo2, model1, model2;
    double heading, tilt, scale;
    AcGeVector3d tiltAxis;
    AcGePoint3d probe, probeMapped;
};

class TwoPointRegistration : public ::testing::TestWithParam<TwoPointCase> {};

TEST_P(TwoPointRegistration, ComputesTheRecordAndMapsPoints)
{
    const TwoPointCase& c = GetParam();
    // The heading and tilt are read separately here, since a wrong split between them could still
    // map the two given points correctly.
    const RegistrationTransform t = ComputeTwoPointRegistration(c.photo1, c.photo2, c.model1, c.model2);
    EXPECT_NEAR(t.headingAngle, c.heading, 1e-12);
    ExpectNear(t.headingAxis, AcGeVector3d::kZAxis);
    EXPECT_NEAR(t.tiltAngle, c.tilt, 1e-12);
    ExpectNear(t.tiltAxis, c.tiltAxis, 1e-12);
    EXPECT_NEAR(t.scale, c.scale, 1e-12);
    ExpectNear(t.photoBase, c.photo1, 0);
    ExpectNear(t.modelBase, c.model1, 0);

    const AcGeVector3d noOrigin;
    ExpectNear(PhotoToWorld(t, true, noOrigin, c.probe), c.probeMapped);
    // The first pair is the base of the mapping, so it must match whatever scale was chosen, even
    // when a short span leaves the scale at 1.
    ExpectNear(PhotoToWorld(t, true, noOrigin, c.photo1), c.model1);
    // Only a scale taken from the spans carries the second photography point onto its model point.
    if (c.photo1.distanceTo(c.photo2) > 0.01 && c.model1.distanceTo(c.model2) > 0.01)
        ExpectNear(PhotoToWorld(t, true, noOrigin, c.photo2), c.model2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoPointRegistration,
    ::testing::Values(
        TwoPointCase{"PureShift", {0, 0, 0}, {10, 0, 0}, {5, 5, 0}, {15, 5, 0}, 0, 0, 1, {0, 0, 0}, {2, 3, 4}, {7, 8, 4}},
        TwoPointCase{"QuarterTurnAndDoubling", {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 2, 0}, kPi / 2, 0, 2, {0, 0, 0},
                     {1, 0, 0}, {0, 2, 0}},
        TwoPointCase{"TiltUpByAnEighth", {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 1}, 0, kPi / 4, std::sqrt(2.0),
                     {0, -1, 0}, {1, 0, 0}, {1, 0, 1}},
        // angle2d 350 degrees against 10 degrees: -340 degrees, not wrapped to +20.
        TwoPointCase{"HeadingIsNotWrapped",
                     {0, 0, 0},
                     {std::cos(350 * kPi / 180), std::sin(350 * kPi / 180), 0},
                     {0, 0, 0},
                     {std::cos(10 * kPi / 180), std::sin(10 * kPi / 180), 0},
                     -340 * kPi / 180,
                     0,
                     1,
                     {0, 0, 0},
                     {std::cos(350 * kPi / 180), std::sin(350 * kPi / 180), 0},
                     {std::cos(10 * kPi / 180), std::sin(10 * kPi / 180), 0}},
        // Exactly 0.01 apart: the bound is inclusive, so no scale is taken from the lengths.
        TwoPointCase{"ShortPhotoSpanKeepsScaleOne", {0, 0, 0}, {0.01, 0, 0}, {0, 0, 0}, {5, 0, 0}, 0, 0, 1, {0, 0, 0},
                     {0.01, 0, 0}, {0.01, 0, 0}},
        TwoPointCase{"ShortModelSpanKeepsScaleOne", {0, 0, 0}, {5, 0, 0}, {1, 1, 1}, {1, 1.005, 1}, kPi / 2, 0, 1,
                     {0, 0, 0}, {5, 0, 0}, {1, 6, 1}},
        // All points zero, as after a load without positioning: no NaN may come out.
        TwoPointCase{"AllPointsZero", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, 0, 1, {0, 0, 0}, {3, 4, 5},
                     {3, 4, 5}}),
    [](const ::testing::TestParamInfo<TwoPointCase>& param) { return std::string(param.param.name); });

TEST(Registration, SinglePointIsATranslationAndCompletesTheSecondPoints)
{
    LocationRecord record;
    record.locationType = kSinglePointMethod;
    record.photoPoint1 = {1, 2, 3};
    record.modelPoint1 = {100, 200, 300};
    // Leftover second points must not influence a single-point record. ComputeRegistration
    // overwrites them in the record it is given, placing each 100 units along +X from its first
    // point.
    record.photoPoint2 = {-7, -7, -7};
    record.modelPoint2 = {9, 9, 9};
    const RegistrationTransform t = ComputeRegistration(record);

    ExpectNear(record.photoPoint2, {101, 2, 3}, 0);
    ExpectNear(record.modelPoint2, {200, 200, 300}, 0);
    EXPECT_EQ(t.headingAngle, 0.0);
    EXPECT_EQ(t.tiltAngle, 0.0);
    EXPECT_EQ(t.scale, 1.0);
    // The single-point method reports Z as the tilt axis, whereas two-point cases without tilt
    // expect a zero vector.
    ExpectNear(t.tiltAxis, AcGeVector3d::kZAxis, 0);
    const AcGeVector3d origin(1000, 2000, 3000);
    // Worked through: (10,20,30) less the photo base (1,2,3) is (9,18,27); adding the model base
    // gives (109,218,327), and the scene origin brings it to (1109,2218,3327).
    ExpectNear(PhotoToWorld(t, true, origin, {10, 20, 30}), {1109, 2218, 3327});
}

TEST(Registration, TwoPointRecordKeepsItsSecondPoints)
{
    // The location type and both first points keep their defaults. The quarter turn expected
    // below, from a span along X to one along Y, shows that such a record is treated as two-point.
    LocationRecord record;
    record.photoPoint2 = {10, 0, 0};
    record.modelPoint2 = {0, 10, 0};
    const RegistrationTransform t = ComputeRegistration(record);
    ExpectNear(record.photoPoint2, {10, 0, 0}, 0);
    EXPECT_NEAR(t.headingAngle, kPi / 2, 1e-12);
}

TEST(Registration, UnregisteredMappingsAreTheIdentityEvenWithASceneOrigin)
{
    // This transform has a quarter turn, a scale of 2 and a shift, so a mapping that ignored the
    // registered flag, or added the origin regardless, would visibly move the point.
    const RegistrationTransform t = ComputeTwoPointRegistration({0, 0, 0}, {1, 0, 0}, {5, 5, 5}, {5, 7, 5});
    const AcGeVector3d origin(100, 200, 300);
    ExpectNear(PhotoToWorld(t, false, origin, {1, 2, 3}), {1, 2, 3}, 0);
    ExpectNear(WorldToPhoto(t, false, origin, {1, 2, 3}), {1, 2, 3}, 0);
    EXPECT_TRUE(PhotoToWorldMatrix(t, false, origin).isEqualTo(AcGeMatrix3d::kIdentity));
    // A record that was never computed is harmless while unregistered.
    ExpectNear(WorldToPhoto(RegistrationTransform{}, false, origin, {4, 5, 6}), {4, 5, 6}, 0);
}

// Opposite vertical spans leave no axis in the cross product; the half turn must still be a
// rotation, not a point reflection that turns the data set inside out.
TEST(Registration, OppositeVerticalSpansTurnWithoutMirroring)
{
    const RegistrationTransform t = ComputeTwoPointRegistration({0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, -2});
    EXPECT_NEAR(t.tiltAngle, kPi, 1e-12);
    EXPECT_NEAR(t.scale, 2.0, 1e-12);
    const AcGeVector3d none;
    ExpectNear(PhotoToWorld(t, true, none, {0, 0, 1}), {0, 0, -2});
    const AcGeMatrix3d m = PhotoToWorldMatrix(t, true, none);
    // A rotation with scale 2 has determinant 8, while negating all three axes would give -8,
    // although both carry (0,0,1) to (0,0,-2). The extra parentheses keep the comma in the
    // template arguments from splitting the macro's arguments.
    EXPECT_GT((m.entries().topLeftCorner<3, 3>().determinant()), 0.0);
    ExpectNear(WorldToPhoto(t, true, none, PhotoToWorld(t, true, none, {3, -4, 5})), {3, -4, 5});
}

TEST(Registration, WorldToPhotoUndoesPhotoToWorldForRandomPairs)
{
    // The fixed seed makes a failing run repeatable.
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> coordinate(-5000.0, 5000.0);
    const auto point = [&] { return AcGePoint3d(coordinate(random), coordinate(random), coordinate(random)); };
    int checked = 0;
    while (checked < 2000) {
        const AcGePoint3d p1 = point(), p2 = point(), m1 = point(), m2 = point();
        // Spans shorter than 1 are drawn again, not counted, so rounding in the direction of a
        // tiny span does not decide the result and 2000 usable pairs are still checked.
        if (p1.distanceTo(p2) < 1.0 || m1.distanceTo(m2) < 1.0)
            continue;
        const RegistrationTransform t = ComputeTwoPointRegistration(p1, p2, m1, m2);
        const AcGeVector3d origin = point().asVector();
        const AcGePoint3d p = point();
        const AcGePoint3d world = PhotoToWorld(t, true, origin, p);
        // The allowance grows with the scale because coordinate errors are multiplied by it: at
        // scale 1 it is 1e-9 * 2 * 20000, or 4e-5 units.
        const double scaleOfError = 1e-9 * (1.0 + t.scale) * 20000.0;
        ExpectNear(WorldToPhoto(t, true, origin, world), p, scaleOfError);
        ExpectNear(PhotoToWorld(t, true, origin, p2), m2 + origin, scaleOfError);
        ExpectNear(PhotoToWorldMatrix(t, true, origin) * p, world, scaleOfError);
        // The heading is a difference of two plan angles and is not wrapped, so it may reach
        // almost a full turn either way. The tilt carries no sign; its axis gives the direction.
        EXPECT_LT(t.headingAngle, 2 * kPi);
        EXPECT_GT(t.headingAngle, -2 * kPi);
        EXPECT_GE(t.tiltAngle, 0.0);
        EXPECT_LE(t.tiltAngle, kPi);
        ++checked;
    }
}

// The coordinate limit is what keeps every registration finite: pairs at its extremes, with the
// largest and the smallest spans, still register and map, while the pair that made lx3d print
// "scale: -nan" does not.
TEST(Registration, PairsWithinTheCoordinateLimitRegisterFinitely)
{
    const double l = kCoordinateLimit;
    std::mt19937_64 random(20261224);
    std::uniform_int_distribution<int> corner(0, 2);
    std::uniform_real_distribution<double> nudge(-0.006, 0.006);
    // Each coordinate is the limit, its negative or zero, which leaves 27 possible points. Two of
    // them can coincide, so spans of length zero turn up as well as the longest diagonals.
    const double values[] = {-l, 0.0, l};
    const auto extreme = [&] { return AcGePoint3d(values[corner(random)], values[corner(random)], values[corner(random)]); };
    for (int i = 0; i < 5000; ++i) {
        AcGePoint3d p1 = extreme(), p2 = extreme(), m1 = extreme(), m2 = extreme();
        // Every third round shortens the photo span and another third the model span, to at most
        // 0.006. The sign moves the second point inward from the limit, so the pair stays within
        // the range under test.
        if (i % 3 == 1)  // spans at and below the scale threshold
            p2 = p1 + AcGeVector3d(std::fabs(nudge(random)) * (p1.x > 0 ? -1 : 1), 0, 0);
        if (i % 3 == 2)
            m2 = m1 + AcGeVector3d(0, 0, std::fabs(nudge(random)) * (m1.z > 0 ? -1 : 1));
        const RegistrationTransform t = ComputeTwoPointRegistration(p1, p2, m1, m2);
        ASSERT_TRUE(IsFiniteRegistration(t)) << i;
        // The scene origin is at the limit too, so the largest sums the mapping has to form are
        // covered.
        const AcGePoint3d world = PhotoToWorld(t, true, AcGeVector3d(l, -l, l), extreme());
        ASSERT_TRUE(std::isfinite(world.x) && std::isfinite(world.y) && std::isfinite(world.z)) << i;
        const AcGePoint3d back = WorldToPhoto(t, true, AcGeVector3d(l, -l, l), extreme());
        ASSERT_TRUE(std::isfinite(back.x) && std::isfinite(back.y) && std::isfinite(back.z)) << i;
    }
    // Squaring 1e200 gives 1e400, beyond the largest double of about 1.8e308, so a length taken
    // from summed squares becomes infinite and a ratio of two such lengths is not a number.
    EXPECT_FALSE(IsFiniteRegistration(
        ComputeTwoPointRegistration({0, 0, 0}, {1e200, 0, 0}, {0, 0, 0}, {0, 1e200, 0})));
}

}  // namespace
}  // namespace lx3d
