/*
 * Checks reading and writing text as lines: how bytes split into lines, what bytes a write
 * produces, what a failure reports, and how the line-by-line reader behaves at the end of a file,
 * on reopening and at its length limit. File contents are prepared and inspected under the native
 * path while the calls under test get the Windows path, so the translation of names is exercised
 * as well.
 */
#include "lx3d/text_file.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using lx3d::testing::ReadBytes;
using lx3d::testing::TempFolder;
using lx3d::testing::WriteBytes;
using Lines = std::vector<std::string>;

// Only the CR directly before an LF belongs to the line end, so "a\r\r\n" gives "a\r". An empty
// file has no lines, but a lone "\r\n" is one empty line. Text before Ctrl-Z still counts: "y" is
// kept and "z" is lost. The byte 0x81 could open a two-byte CP936 character, yet the LF after it
// still ends the line.
TEST(TextFile, ReadsLinesAsATextModeStream)
{
    struct Case {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"a\r\nb\n\nc", {"a", "b", "", "c"}},
        {"a\n", {"a"}},
        {"", {}},
        {"\r\n", {""}},
        {"a\rb\r\n", {"a\rb"}},   // a lone CR is text
        {"a\r\r\n", {"a\r"}},
        {"x\ny\x1Az\n", {"x", "y"}}, // Ctrl-Z ends the file
        {"\xA3\xBF\xA3\xBA\r\n\x81\x0A", {"\xA3\xBF\xA3\xBA", "\x81"}},
    };
    TempFolder dir;
    for (const Case &c : cases) {
        WriteBytes(dir.native("t.txt"), c.bytes);
        Lines lines;
        EXPECT_TRUE(lx3d::ReadTextLines(dir.windows("t.txt"), lines));
        EXPECT_EQ(lines, c.lines) << c.bytes;
    }
}

// The name and the content are treated differently: the CP936 name turns up as 工程.proj on the
// native side, while the CP936 bytes of the lines are stored unchanged.
TEST(TextFile, WritesCrlfLinesUnderACp936Name)
{
    TempFolder dir;
    const std::string name = dir.windows() + "\\\xB9\xA4\xB3\xCC.proj"; // 工程.proj
    ASSERT_TRUE(lx3d::WriteTextLines(name, {"\xC7\xE3\xD0\xB1", "", "D:\\a b"}));
    EXPECT_EQ(ReadBytes(dir.native("工程.proj")), "\xC7\xE3\xD0\xB1\r\n\r\nD:\\a b\r\n");

    Lines back;
    ASSERT_TRUE(lx3d::ReadTextLines(name, back));
    EXPECT_EQ(back, (Lines{"\xC7\xE3\xD0\xB1", "", "D:\\a b"}));
}

TEST(TextFile, FailuresCarryPathAndReason)
{
    TempFolder dir;
    WriteBytes(dir.native("old.txt"), "old\r\n");
    lx3d::InjectWriteFaultForTesting(EIO);
    lx3d::FileResult r = lx3d::WriteTextLines(dir.windows("old.txt"), {"new"});
    // Cleared before the checks, so that the writes further down meet their own errors and not
    // this one.
    lx3d::ClearWriteFaultForTesting();
    EXPECT_FALSE(r);
    EXPECT_EQ(r.path, dir.windows("old.txt"));
    EXPECT_EQ(r.reason, "cannot write: Input/output error");
    // A failed write must leave the previous content whole.
    EXPECT_EQ(ReadBytes(dir.native("old.txt")), "old\r\n");

    r = lx3d::WriteTextLines(dir.windows("nodir") + "\\x.txt", {"x"});
    EXPECT_EQ(r.error, ENOENT);
    EXPECT_EQ(r.path, dir.windows("nodir") + "\\x.txt");

    // Relies on no drive Q: being mapped where the tests run.
    r = lx3d::WriteTextLines("Q:\\x.txt", {"x"});
    EXPECT_EQ(r.message(), "Q:\\x.txt: drive is not mapped");

    // Starts with a line in it to show that a failed read empties the output instead of leaving
    // old lines behind.
    Lines lines{"stale"};
    r = lx3d::ReadTextLines(dir.windows("none.txt"), lines);
    EXPECT_EQ(r.error, ENOENT);
    EXPECT_TRUE(lines.empty());
}

TEST(TextFile, ReaderStopsAtTheEndAndReopens)
{
    TempFolder dir;
    WriteBytes(dir.native("t.txt"), "one\r\ntwo");
    lx3d::TextLineReader reader;
    ASSERT_TRUE(reader.open(dir.windows("t.txt")));
    std::string line;
    EXPECT_TRUE(reader.readLine(line));
    EXPECT_EQ(line, "one");
    // Another writer replaces the file meanwhile: the open reader goes on undisturbed.
    ASSERT_TRUE(lx3d::WriteTextLines(dir.windows("t.txt"), {"new"}));
    // "two" has no line end and still counts as a line.
    EXPECT_TRUE(reader.readLine(line));
    EXPECT_EQ(line, "two");
    EXPECT_FALSE(reader.readLine(line));
    // Asked again after the end, the reader must keep answering false.
    EXPECT_FALSE(reader.readLine(line));
    // The same reader is opened again without a close, and now sees the replaced content.
    ASSERT_TRUE(reader.open(dir.windows("t.txt")));
    EXPECT_TRUE(reader.readLine(line));
    EXPECT_EQ(line, "new");
}

// With a limit of 3, "abcd" is refused and the "ab" after it is never delivered. In "abc\r" no LF
// follows, so the CR is a fourth character of text and the line is refused too.
TEST(TextFile, LineLimitEndsTheReadingAtTheFirstLongerLine)
{
    struct Case {
        std::string bytes;
        Lines before;  // lines read before the reading ends
        bool refused;
    } cases[] = {
        {"abc\r\nab\nabc", {"abc", "ab", "abc"}, false}, // the line end does not count
        {"abc\r\nabcd\nab\n", {"abc"}, true},
        {"abc\r", {}, true},                            // a lone CR is text, so it counts
        {std::string(1 << 20, 'x'), {}, true},            // no line end at all
    };
    TempFolder dir;
    for (const Case &c : cases) {
        WriteBytes(dir.native("t.txt"), c.bytes);
        lx3d::TextLineReader reader;
        // Set before open, so the limit already holds for the first line.
        reader.setLineLimit(3);
        ASSERT_TRUE(reader.open(dir.windows("t.txt")));
        Lines lines;
        std::string line;
        while (reader.readLine(line))
            lines.push_back(line);
        // The cut keeps the failure message short for the case of a million characters.
        EXPECT_EQ(lines, c.before) << c.bytes.substr(0, 20);
        // readLine returns false both at the end and on a refusal; only the result tells them
        // apart, 0 for the one and EFBIG for the other.
        EXPECT_EQ(reader.result().error, c.refused ? EFBIG : 0) << c.bytes.substr(0, 20);
        if (c.refused) {
            // Allows two bytes beyond the limit of 3; a reader that first gathered the whole long
            // line would fail here.
            EXPECT_LE(line.size(), 5u) << "the refused line is not read on";
        }
    }
}

} // namespace
