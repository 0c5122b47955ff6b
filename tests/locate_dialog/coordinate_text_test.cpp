/*
 * Checks the two stages a coordinate text passes, first its form and then its value, and the
 * formatting of numbers back into text. IsCoordinateText judges the characters alone;
 * CoordinateValue reads the leading number and gives nothing when it lies beyond the limit. The
 * last test repeats formatting and reading under a locale with a decimal comma, since the texts
 * must not depend on it.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <optional>
#include <string>

#include "locate/coordinate_text.h"

namespace {

struct TextCase {
    const char* text;
    bool accepted;
    double value;  // the stored value when accepted
};

class CoordinateTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(CoordinateTextTest, AcceptsAndReadsAsTheEditsDo)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(lx3d::IsCoordinateText(c.text), c.accepted) << '"' << c.text << '"';
    if (c.accepted) {
        // Comparing with an optional checks in one step that a value is present and that it is
        // exactly the expected one.
        EXPECT_EQ(lx3d::CoordinateValue(c.text), std::optional<double>(c.value)) << c.text;
    }
}

// The accepted texts start with a digit or a minus and go on with digits and points. Reading stops
// at a second point, so "12.50.7" gives 12.5, and a lone minus counts as 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, CoordinateTextTest,
    ::testing::Values(TextCase{"12.5", true, 12.5}, TextCase{"-3", true, -3.0},
                      TextCase{"007", true, 7.0}, TextCase{"12.50.7", true, 12.5},
                      TextCase{"1.2.3", true, 1.2}, TextCase{"-", true, 0.0},
                      TextCase{"5.", true, 5.0}, TextCase{"", false, 0},
                      TextCase{".5", false, 0}, TextCase{"+1", false, 0},
                      TextCase{"1e3", false, 0}, TextCase{"1,", false, 0},
                      TextCase{" 1", false, 0}, TextCase{"1 ", false, 0},
                      TextCase{"1-2", false, 0}, TextCase{"nan", false, 0},
                      TextCase{"0x10", false, 0}));

// Texts the edits let through whose number no survey frame holds are refused, never stored
// as another number; long runs of digits that still name a small number are read as typed.
TEST(CoordinateTextTest, NumbersBeyondTheLimitAreRefusedWhateverTheirLength)
{
    // The limit itself is allowed: 1000000000 passes and 1000000000.0001 does not, a difference a
    // double still resolves at that size. Length is no measure, as 400 leading zeros before 12.5
    // change nothing.
    const struct {
        std::string text;
        std::optional<double> value;
    } cases[] = {
        {"1000000000", 1e9},
        {"-1000000000", -1e9},
        {"1000000000.0001", std::nullopt},
        {"-1000000001", std::nullopt},
        {"1" + std::string(400, '0'), std::nullopt},   // too large for a double
        {"-9" + std::string(20, '9'), std::nullopt},
        {std::string(400, '0') + "12.5", 12.5},        // leading zeros
        {"0." + std::string(400, '0') + "1", 0.0},     // too small for a double: it is 0
        {"12.5" + std::string(400, '7'), 12.57777777777778},
    };
    for (const auto& c : cases) {
        // Refused numbers pass this check too, so a caller has to test the value as well as the
        // form.
        ASSERT_TRUE(lx3d::IsCoordinateText(c.text)) << c.text;
        const std::optional<double> value = lx3d::CoordinateValue(c.text);
        // The message is cut to 30 characters because some texts are over 400 long.
        ASSERT_EQ(value.has_value(), c.value.has_value()) << c.text.substr(0, 30);
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.value) << c.text.substr(0, 30);
        }
    }
}

struct FormatCase {
    double value;
    const char* text;
};

class FormatCoordinateTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatCoordinateTest, RoundsToThreeDecimalsWithoutTrailingZeros)
{
    EXPECT_EQ(lx3d::FormatCoordinate(GetParam().value), GetParam().text);
}

// Zeros are trimmed only after the decimal point, so 100 stays "100". Rounding comes first:
// 1.23456 becomes 1.235, and -0.0004 becomes zero but keeps its sign as "-0".
INSTANTIATE_TEST_SUITE_P(Values, FormatCoordinateTest,
                         ::testing::Values(FormatCase{12.5, "12.5"}, FormatCase{3.0, "3"},
                                           FormatCase{100.0, "100"}, FormatCase{7.0, "7"},
                                           FormatCase{7.25, "7.25"}, FormatCase{1.23456, "1.235"},
                                           FormatCase{0.0001, "0"}, FormatCase{-0.0004, "-0"},
                                           FormatCase{-12.0, "-12"}, FormatCase{0.0, "0"},
                                           FormatCase{20483810.125, "20483810.125"}));

TEST(FormatCoordinateTest, IgnoresADecimalCommaLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the string the pointer
    // refers to.
    const std::string saved = previous ? previous : "C";
    // A failed setlocale leaves the locale as it was, so skipping here needs no restoring.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE locale";
    EXPECT_EQ(lx3d::FormatCoordinate(1.5), "1.5");
    EXPECT_EQ(lx3d::FormatPointLabel(50, 0, -1.25), "X:50.000 Y:0.000 Z:-1.250");
    EXPECT_EQ(lx3d::CoordinateValue("2.75"), std::optional<double>(2.75));
    // The locale belongs to the whole process. The checks above are EXPECTs, which let a failing
    // test reach this line and spare the tests after it.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
