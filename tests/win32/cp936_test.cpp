/*
 * Checks the CP936 text helpers: conversion to and from UTF-8, splitting into characters, finding
 * path separators and folding ASCII case. One parameterized test sends each text pair through both
 * directions, while the others walk local tables or short literals. The recurring point is that a
 * lead byte and its trail byte form one character, even where the trail byte has the value of a
 * backslash or an ASCII letter. The tests share no state, so their order does not matter.
 */
#include "lx3d/cp936.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Pair {
    const char *label;
    std::string cp936;
    std::string utf8;
};

// gtest prints a parameter through this operator, so a failure shows the label instead of raw
// CP936 bytes.
std::ostream &operator<<(std::ostream &os, const Pair &p) { return os << p.label; }

class Cp936Convert : public ::testing::TestWithParam<Pair> {};

TEST_P(Cp936Convert, BothWays)
{
    EXPECT_EQ(lx3d::Cp936ToUtf8(GetParam().cp936), GetParam().utf8);
    EXPECT_EQ(lx3d::Utf8ToCp936(GetParam().utf8), GetParam().cp936);
    // Text that converts has no bad position, so the search must give npos, also for the empty
    // string.
    EXPECT_EQ(lx3d::FindInvalidCp936(GetParam().cp936), std::string_view::npos);
}

INSTANTIATE_TEST_SUITE_P(Texts, Cp936Convert,
                         ::testing::Values(Pair{"ASCII", "LODTerrain=1.5", "LODTerrain=1.5"},
                                           Pair{"full-width ? : ;", "\xA3\xBF\xA3\xBA\xA3\xBB", "\uFF1F\uFF1A\uFF1B"},
                                           Pair{"Han", "\xC7\xE3\xD0\xB1\xC9\xE3\xD3\xB0", "倾斜摄影"},
                                           Pair{"euro sign 0x80", "\x80", "\u20AC"},
                                           Pair{"backslash as trail byte", "\x81\x5C", "\u4E57"},
                                           Pair{"empty", "", ""}));

TEST(Cp936Invalid, FailsClearlyAndTellsWhere)
{
    struct Case {
        std::string text;
        // Offset of the first byte of the bad character, not of the byte that spoils it: in the
        // first case 0x81 sits at 2 and the wrong trail byte 0x20 at 3.
        std::size_t bad;
    } cases[] = {
        {"ab\x81\x20x", 2}, // trail byte out of range
        {"a\x81", 1},       // lead byte at the end
        {"\xFF", 0},
        {"ok\xAA\xA1", 2},  // user-defined area: no glibc mapping, so no silent stand-in
    };
    for (const Case &c : cases) {
        EXPECT_EQ(lx3d::Cp936ToUtf8(c.text), std::nullopt) << c.bad;
        EXPECT_EQ(lx3d::FindInvalidCp936(c.text), c.bad);
    }
    // A lone lead byte, a sequence cut after two of its three bytes, a character outside CP936 and
    // an encoded surrogate must each fail as a whole, without partial output.
    for (const char *utf8 : {"\xC3", "a\xE4\xB8", "\xF0\x9F\x98\x80" /* not in CP936 */, "\xED\xA0\x80"})
        EXPECT_EQ(lx3d::Utf8ToCp936(utf8), std::nullopt) << utf8;
}

TEST(Cp936Chars, LeadAndTrailAreOneCharacter)
{
    // The literal is split before the b, which would otherwise be read as a further hex digit of
    // \x5C. The final 0xD6 is a lead byte without a trail byte and still counts as one character,
    // which makes five.
    const std::string text = "a\xA3\xBF\x81\x5C" "b\xD6";
    std::vector<std::string> chars;
    for (std::string_view ch : lx3d::Cp936Chars(text))
        chars.emplace_back(ch);
    EXPECT_EQ(chars, (std::vector<std::string>{"a", "\xA3\xBF", "\x81\x5C", "b", "\xD6"}));
    EXPECT_EQ(lx3d::Cp936CharCount(text), 5u);
    EXPECT_EQ(lx3d::Cp936CharCount(""), 0u);
}

// A trail byte 0x5C belongs to its character: only a '\' or '/' of its own separates.
TEST(Cp936Separators, TrailBytesAreNoSeparators)
{
    const struct {
        const char *text;
        // Byte offsets, npos when there is none. In the first case the bytes at 2 and 4 are real
        // backslashes but the 0x5C at 6 is a trail byte, so both answers are 4.
        std::size_t lastBackslash, lastSeparator;
        bool endsWithSeparator;
    } cases[] = {
        {"D:\\a\\\x82\x5C", 4, 4, false},
        {"D:\\a\\\x82\x5C\\", 7, 7, true},
        {"D:\\a/\x9C\x5C", 2, 4, false},
        {"D:\\a/", 2, 4, true},
        {"\xDF\x5C\xD5\x5C", std::string::npos, std::string::npos, false},
        {"\\", 0, 0, true},
        {"", std::string::npos, std::string::npos, false},
        {"a\x81", std::string::npos, std::string::npos, false}, // lead byte at the end
    };
    for (const auto &c : cases) {
        EXPECT_EQ(lx3d::FindLastBackslash(c.text), c.lastBackslash) << c.text;
        EXPECT_EQ(lx3d::FindLastSeparator(c.text), c.lastSeparator) << c.text;
        EXPECT_EQ(lx3d::EndsWithSeparator(c.text), c.endsWithSeparator) << c.text;
        // The expected value is derived: the text must end with a separator, and that separator
        // must be a backslash. "D:\a/" ends with the separator at 4, but its last backslash is at
        // 2, so the answer is false.
        EXPECT_EQ(lx3d::EndsWithBackslash(c.text), c.endsWithSeparator && c.lastBackslash == c.lastSeparator) << c.text;
    }
}

TEST(Cp936Case, FoldsAsciiLettersOnly)
{
    EXPECT_TRUE(lx3d::AsciiEqualsNoCase("LODTerrain", "lodTERRAIN"));
    EXPECT_FALSE(lx3d::AsciiEqualsNoCase("LODTerrain", "LODTerrai"));
    // 0x81 0x41 and 0x81 0x61 are two different characters, not 'A' and 'a'.
    EXPECT_FALSE(lx3d::AsciiEqualsNoCase("\x81\x41", "\x81\x61"));
    EXPECT_TRUE(lx3d::AsciiEqualsNoCase("x\x81\x41y", "X\x81\x41Y"));
    // The trail byte 0x61 stays although it equals 'a', and the lone lead byte at the end passes
    // through unchanged.
    EXPECT_EQ(lx3d::AsciiUpper("a\x81\x61z\xD6"), "A\x81\x61Z\xD6");
    EXPECT_EQ(lx3d::AsciiLower("A\x81\x41Z"), "a\x81\x41z");
    EXPECT_LT(lx3d::AsciiCompareNoCase("abc", "ABD"), 0);
    EXPECT_GT(lx3d::AsciiCompareNoCase("abcd", "ABC"), 0);
}

} // namespace
