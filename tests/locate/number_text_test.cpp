/*
 * Checks the conversions between decimal text and doubles. The prefix readers take the number a
 * text starts with and fall back to 0, ParseDecimal accepts a text only as a whole, and
 * FormatFixed writes a fixed number of decimals.
 */
#include "locate/number_text.h"

#include <gtest/gtest.h>

#include <string>

namespace lx3d {
namespace {

TEST(NumberText, DecimalPrefixReadsLikeAtofButDecimalOnlyAndFinite)
{
    // An exponent without digits is dropped, so "1e" and "1e+" give 1. Hexadecimal is not
    // understood: "0x1p3" gives 0, not 8.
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

// A number no double holds reads as 0 either way; only a too large one is flagged, since a
// too small one is 0 to any precision a positioning has.
TEST(NumberText, PrefixTellsANumberTooLargeFromOneTooSmall)
{
    // The sign of the exponent does not settle the flag, the whole number does: "0.001e312" is
    // 1e309 and too large, and 400 zeros overflow without any exponent. The longest exponents do
    // not fit a 32-bit integer and must not wrap round.
    const struct {
        std::string text;
        bool overflow;
    } cases[] = {
        {"1e309", true},          {"-2e308", true},        {"1" + std::string(400, '0'), true},
        {"0.001e312", true},      {"1e99999999999999999999", true},
        {"1e-400", false},        {"-0.0001e-320", false}, {"0." + std::string(400, '0') + "1", false},
        {"100e-330", false},      {"1e308", false},        {"1e-99999999999999999999", false},
    };
    for (const auto& c : cases) {
        const DecimalReading reading = ReadDecimalPrefix(c.text);
        EXPECT_EQ(reading.overflow, c.overflow) << c.text.substr(0, 30);
        // The one text here that a double can hold, so its value is not 0.
        if (c.text != "1e308") {
            EXPECT_EQ(reading.value, 0.0) << c.text.substr(0, 30);
        }
    }
}

TEST(NumberText, WholeDecimalRefusesEverythingElse)
{
    // A refused text must leave this 7 in place, even "1e999", which the prefix reader turns into
    // 0.
    double value = 7;
    for (const char* bad : {"", " 1", "1 ", "1,2", "nan", "inf", "0x10", "1e999", "e5", "+"})
        EXPECT_FALSE(ParseDecimal(bad, value)) << '"' << bad << '"';
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(ParseDecimal("-12.5e1", value));
    EXPECT_EQ(value, -125);
    EXPECT_TRUE(ParseDecimal("+0.25", value));
    EXPECT_EQ(value, 0.25);
}

// 1e20 exceeds any 64-bit integer, so formatting must not go through one.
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
