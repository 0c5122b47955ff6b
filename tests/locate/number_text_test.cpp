#include "locate/number_text.h"

#include <gtest/gtest.h>

namespace lx3d {
namespace {

TEST(NumberText, DecimalPrefixReadsLikeAtofButDecimalOnlyAndFinite)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5},       {"  \t-2.25xyz", -2.25}, {"+3", 3},        {".5", 0.5},       {"5.", 5},
        {"1e3", 1000},      {"2E-2", 0.02},          {"1e", 1},        {"1e+", 1},        {"1.5.6", 1.5},
        {"1,5", 1},         {"", 0},                 {"abc", 0},       {"-", 0},          {".", 0},
        {"-.", 0},          // not finite or not decimal: never reaches the registration
        {"nan", 0},         {"-inf", 0},             {"infinity", 0},  {"0x1p3", 0},      {"1e999", 0},
        {"-1e400", 0},      {"123456789012.125", 123456789012.125},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDecimalPrefix(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, WholeDecimalRefusesEverythingElse)
{
    double value = 7;
    for (const char* bad : {"", " 1", "1 ", "1,2", "nan", "inf", "0x10", "1e999", "e5", "+"})
        EXPECT_FALSE(ParseDecimal(bad, value)) << '"' << bad << '"';
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(ParseDecimal("-12.5e1", value));
    EXPECT_EQ(value, -125);
    EXPECT_TRUE(ParseDecimal("+0.25", value));
    EXPECT_EQ(value, 0.25);
}

TEST(NumberText, FixedFormatRoundsLikePrintf)
{
    EXPECT_EQ(FormatFixed(1.23456, 3), "1.235");
    EXPECT_EQ(FormatFixed(-2, 3), "-2.000");
    EXPECT_EQ(FormatFixed(0, 3), "0.000");
    EXPECT_EQ(FormatFixed(512.5, 6), "512.500000");
    EXPECT_EQ(FormatFixed(20483810.123456789, 6), "20483810.123457");
    EXPECT_EQ(FormatFixed(1e20, 6), "100000000000000000000.000000");
}

}  // namespace
}  // namespace lx3d
