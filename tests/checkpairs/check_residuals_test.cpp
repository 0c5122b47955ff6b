/*
 * Checks the arithmetic behind check residuals: the offset of one pair, the summary over several,
 * and the text shown for a length. Expected values are worked out by hand from small triangles,
 * with one case at projected-coordinate size.
 */
#include "host/checkpairs/check_residuals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qvz3d::checks {
namespace {

struct OffsetCase {
  const char* name;
  AcGePoint3d dataSet, model;
  double dx, dy, dz, horizontal, distance;
};

TEST(CheckResiduals, OffsetIsModelMinusDataSet) {
  const OffsetCase cases[] = {
      {"3-4-12 triangle", {10, 20, 30}, {13, 24, 42}, 3, 4, 12, 5, 13},
      {"model lower: dz negative", {0, 0, 5}, {0, 0, 3}, 0, 0, -2, 0, 2},
      {"data set east of the model", {101, 0, 0}, {100, 0, 0}, -1, 0, 0, 1, 1},
      // Projected coordinates: a millimetre must survive the large values.
      {"millimetre at 3e6", {500000.001, 3000000.002, 28.5}, {500000, 3000000, 28.502}, -0.001, -0.002, 0.002,
       0.0022360679774997898, 0.003},
  };
  for (const OffsetCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CheckOffset o = OffsetBetween(c.dataSet, c.model);
    // Doubles near 3000000 lie about 4.7e-10 apart, so a difference of two cannot match 0.002
    // exactly. The tolerance allows for that and is still a millionth of a millimetre.
    EXPECT_NEAR(o.dx, c.dx, 1e-9);
    EXPECT_NEAR(o.dy, c.dy, 1e-9);
    EXPECT_NEAR(o.dz, c.dz, 1e-9);
    EXPECT_NEAR(o.horizontal, c.horizontal, 1e-9);
    EXPECT_NEAR(o.distance, c.distance, 1e-9);
  }
}

TEST(CheckResiduals, SummaryOfPairs) {
  // (3, 4, 12) and (0, 0, 5): horizontal² 25 and 0, vertical² 144 and 25, 3D 13 and 5.
  const CheckSummary s = Summarise({OffsetBetween({0, 0, 0}, {3, 4, 12}), OffsetBetween({1, 1, 1}, {1, 1, 6})});
  EXPECT_EQ(s.count, 2u);
  // The mean divides by the number of pairs: 25 / 2, (144 + 25) / 2 and (169 + 25) / 2.
  EXPECT_DOUBLE_EQ(s.rmsHorizontal, std::sqrt(12.5));
  EXPECT_DOUBLE_EQ(s.rmsVertical, std::sqrt(84.5));
  EXPECT_DOUBLE_EQ(s.rms, std::sqrt(97.0));
  EXPECT_DOUBLE_EQ(s.largest, 13.0);

  // A downward offset counts by its size, so no result is negative.
  const CheckSummary one = Summarise({OffsetBetween({0, 0, 0}, {0, 0, -7})});
  EXPECT_DOUBLE_EQ(one.rms, 7.0);
  EXPECT_DOUBLE_EQ(one.rmsVertical, 7.0);
  EXPECT_DOUBLE_EQ(one.largest, 7.0);

  // No pairs give zeros, not the NaN of 0 / 0.
  const CheckSummary none = Summarise({});
  EXPECT_EQ(none.count, 0u);
  EXPECT_EQ(none.rms, 0.0);
  EXPECT_EQ(none.largest, 0.0);
}

// A value that rounds to zero loses its minus sign. 1234567.0625 is an exact tie in binary and
// goes to the even digit, 062.
TEST(CheckResiduals, MetresAsShown) {
  const std::pair<double, const char*> cases[] = {
      {0.0, "0.000"},          {-0.0, "0.000"},       {-0.0004999, "0.000"},     {-0.0005001, "-0.001"},
      {1234567.0625, "1234567.062"}, {-2.5, "-2.500"}, {3041411.96875, "3041411.969"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatMetres(value), text) << value;
}

}  // namespace
}  // namespace qvz3d::checks
