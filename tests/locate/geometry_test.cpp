// The geometry operations the registration and the pick feedback rely on.
#include <acge.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The projection drops z before the angle is taken, so (1, 0, 5) gives 0, and (0, 0, 1), which
// projects to a zero vector, gives 0 as well. Angles run on past pi instead of turning negative:
// (1, -1, 0) is at 7 pi / 4.
TEST(Geometry, PlaneAngleIsCounterclockwiseFromXInZeroToTwoPi)
{
    const struct {
        AcGeVector3d v;
        double angle;
    } cases[] = {
        {{1, 0, 5}, 0},           {{0, 1, 0}, kPi / 2},          {{-1, 0, 0}, kPi},
        {{0, -1, 0}, 3 * kPi / 2}, {{1, -1, 0}, 7 * kPi / 4},    {{0, 0, 1}, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.v.convert2d(AcGePlane::kXYPlane).angle(), c.angle, 1e-15) << c.v.x << "," << c.v.y;
}

TEST(Geometry, AngleToIsUnsignedAgainstTheCrossProductAndZeroForZeroVectors)
{
    const AcGeVector3d a(1, 0, 0), b(0, -1, 0);
    // The reference vector decides which way counts as forward. Here a x b is (0, 0, -1), and seen
    // against it the turn is pi / 2; against +z the same turn goes the long way round, 3 pi / 2.
    EXPECT_NEAR(a.angleTo(b, a.crossProduct(b)), kPi / 2, 1e-15);
    EXPECT_NEAR(a.angleTo(b, AcGeVector3d::kZAxis), 3 * kPi / 2, 1e-15);
    EXPECT_NEAR(a.angleTo(-a), kPi, 1e-15);
    EXPECT_EQ(a.angleTo(AcGeVector3d::kIdentity), 0.0);
    EXPECT_EQ(AcGeVector3d::kIdentity.angleTo(AcGeVector3d::kIdentity), 0.0);
    // Nearly parallel vectors: acos would lose the small angle or leave its domain.
    EXPECT_NEAR(a.angleTo(AcGeVector3d(1, 1e-9, 0)), 1e-9, 1e-20);
}

TEST(Geometry, RotationFollowsTheRightHandRuleAboutTheGivenCentre)
{
    AcGePoint3d p(2, 1, 0);
    // The axis need not have unit length. Seen from the centre the point is (1, 0, 0); a quarter
    // turn makes it (0, 1, 0), hence (1, 2, 0).
    p.rotateBy(kPi / 2, AcGeVector3d(0, 0, 5), AcGePoint3d(1, 1, 0));
    EXPECT_NEAR(p.x, 1, 1e-15);
    EXPECT_NEAR(p.y, 2, 1e-15);
    AcGeVector3d v(0, 1, 0);
    v.rotateBy(kPi / 2, AcGeVector3d::kXAxis);
    EXPECT_TRUE(v.isEqualTo(AcGeVector3d::kZAxis));
    // A zero axis gives no rotation at all.
    EXPECT_TRUE(AcGeMatrix3d::rotation(1.0, AcGeVector3d::kIdentity).isEqualTo(AcGeMatrix3d::kIdentity));
}

TEST(Geometry, ScalingTranslationAndInverseCompose)
{
    const AcGePoint3d centre(1, 2, 3);
    // The right-hand factor acts first: scaling about the centre takes (2, 2, 3) to (3, 2, 3), and
    // the translation then gives x = 13. In the other order x would be 23.
    const AcGeMatrix3d m = AcGeMatrix3d::translation({10, 0, 0}) * AcGeMatrix3d::scaling(2, centre);
    const AcGePoint3d mapped = m * AcGePoint3d(2, 2, 3);
    EXPECT_TRUE(mapped.isEqualTo({13, 2, 3}));
    EXPECT_TRUE((m.inverse() * mapped).isEqualTo({2, 2, 3}));
    // Vectors take the linear part only.
    EXPECT_TRUE((m * AcGeVector3d(1, 0, 0)).isEqualTo({2, 0, 0}));
}

TEST(Geometry, NormalOfAZeroVectorIsItselfAndPerpVectorIsPerpendicular)
{
    // So short a vector counts as zero; dividing by its length would give (0, 0, 1), which this
    // comparison rejects.
    EXPECT_TRUE(AcGeVector3d(0, 0, 1e-12).normal().isEqualTo(AcGeVector3d(0, 0, 1e-12)));
    EXPECT_NEAR(AcGeVector3d(3, 4, 0).normal().length(), 1.0, 1e-15);
    // Many vectors are perpendicular to a given one, so the checks fix just the right angle and
    // the unit length, not the direction.
    for (const AcGeVector3d& v : {AcGeVector3d(0, 0, 1), AcGeVector3d(1, 2, 3), AcGeVector3d(-5, 0, 0)}) {
        EXPECT_NEAR(v.perpVector().dotProduct(v), 0.0, 1e-12);
        EXPECT_NEAR(v.perpVector().length(), 1.0, 1e-12);
    }
}

TEST(Geometry, PointArrayGrowsAndKeepsOrder)
{
    AcGePoint3dArray points;
    EXPECT_TRUE(points.isEmpty());
    EXPECT_EQ(points.append({1, 2, 3}), 0);
    EXPECT_EQ(points.append({4, 5, 6}), 1);
    // The new point goes before the old element 1, which makes the x values 1, 7, 4; removing
    // index 0 below leaves 7 in front.
    points.insertAt(1, {7, 8, 9});
    ASSERT_EQ(points.length(), 3);
    EXPECT_EQ(points[1].x, 7);
    EXPECT_EQ(points.last().z, 6);
    EXPECT_EQ(points.asArrayPtr()[0].y, 2);
    points.removeAt(0);
    EXPECT_EQ(points.first().x, 7);
}

}  // namespace
