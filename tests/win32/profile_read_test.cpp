/*
 * Checks what GetPrivateProfileStringA returns and writes into the caller's buffer: values, key
 * and section lists, defaults and truncation. The table runs against one fixture file and compares
 * the return value, the exact bytes and the byte after them, with the buffer filled beforehand so
 * that a write too far is seen. The tests after it cover a missing file, line ends, a byte order
 * mark and a file that changes between two reads.
 */
#include <windows.h>

#include "temp_folder.h"

#include <gtest/gtest.h>

namespace {

using lx3d::testing::ReadBytes;
using lx3d::testing::TempFolder;
using lx3d::testing::WriteBytes;

const char *const kNull = nullptr;

/// The fixture through its Windows path.
std::string FixturePath(const char *name)
{
    // The function under test takes Windows paths, so the source folder is translated first.
    // EXPECT_TRUE is used because ASSERT_TRUE works only in functions that return void.
    lx3d::PathResult p = lx3d::ToWindowsPath(std::string(LX3D_SOURCE_DIR) + "/tests/data/win32/" + name);
    EXPECT_TRUE(p.ok());
    return p.path;
}

struct ReadCase {
    const char *label;
    const char *section; // nullptr: list the section names
    // Not looked at when the section is null, as the case with the key "ignored" shows.
    const char *key;     // nullptr: list the keys
    const char *def;
    DWORD size;
    // Leaves out the terminating NUL. In a list the NUL after each name counts and the final one
    // does not: the key list has 6 + 6 + 3 + 8 + 6 = 29.
    DWORD ret;
    // Filled from literals with the s suffix, which keep the NULs inside a list; a plain char
    // pointer would end the text at the first one.
    std::string buffer; // expected bytes up to and including the terminating NUL(s)
};

std::ostream &operator<<(std::ostream &os, const ReadCase &c) { return os << c.label; }

class ProfileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, AnswersAsWindows)
{
    const ReadCase &c = GetParam();
    const std::string file = FixturePath("read_cases.ini");

    // 512 bytes exceed the largest size passed in, 200, so the byte after the expected end can be
    // read in every case.
    std::string buf(512, '\xCC');
    DWORD ret = GetPrivateProfileStringA(c.section, c.key, c.def, buf.data(), c.size, file.c_str());
    EXPECT_EQ(ret, c.ret);
    EXPECT_EQ(buf.substr(0, c.buffer.size()), c.buffer);
    // With size 0 the expected text is empty, so this looks at byte 0 and shows that not even a
    // NUL was written.
    EXPECT_EQ(buf[c.buffer.size()], '\xCC') << "wrote past the expected end";
}

using namespace std::string_literals;

// A value is trimmed, loses one pair of matching quotes and is then cut to size - 1: "val1" in 4
// bytes gives "val" and 3. A list needs two closing NULs and is cut to size - 2: with 16 bytes, 6
// + 6 + 2 = 14 remain, ending within the entry for eq. Lookups ignore ASCII case, yet the section
// list shows both A and a. The name "ab\xC9" is what a bytewise search for ']' would find in a
// header where that byte is a trail byte; it must not match.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(
        ReadCase{"exact names", "LODTerrain", "OSG_Position1", "d", 100, 26, "1.000000,2.000000,3.000000\0"s},
        ReadCase{"names ignore ASCII case", "lodterrain", "OSG_POSITION1", "d", 100, 26, "1.000000,2.000000,3.000000\0"s},
        ReadCase{"blanks around names and values", "Sec A", "key one", "d", 100, 9, "value two\0"s},
        ReadCase{"caller's names are trimmed too", "  Sec A ", "\tkey one  ", "d", 100, 9, "value two\0"s},
        ReadCase{"tabs are blanks", "Sec A", "k2", "d", 100, 2, "v2\0"s},
        ReadCase{"blank value is empty, not the default", "Sec A", "k3", "d", 100, 0, "\0"s},
        ReadCase{"double quotes removed", "q", "d", "d", 100, 2, "dq\0"s},
        ReadCase{"single quotes removed", "q", "s", "d", 100, 2, "sq\0"s},
        ReadCase{"mixed quotes stay", "q", "m", "d", 100, 7, "\"mixed'\0"s},
        ReadCase{"only one pair removed", "q", "dd", "d", 100, 9, "\"doubled\"\0"s},
        ReadCase{"lone quote stays", "q", "one", "d", 100, 1, "\"\0"s},
        ReadCase{"inner quotes stay", "q", "in", "d", 100, 5, "a\"b\"c\0"s},
        ReadCase{"quotes checked after trimming", "q", "sp", "d", 100, 1, "x\0"s},
        ReadCase{"blanks inside quotes kept", "q", "b", "d", 100, 7, " blank \0"s},
        ReadCase{"empty quotes give empty text", "q", "e", "d", 100, 0, "\0"s},
        ReadCase{"line without '=' is no key", "s", "name3", "dflt", 100, 4, "dflt\0"s},
        ReadCase{"split at the first '='", "s", "eq", "d", 100, 3, "b=c\0"s},
        ReadCase{"';' inside a value is text", "s", "comment", "d", 100, 10, "v ; inline\0"s},
        ReadCase{"'#' starts no comment", "s", "#hash", "d", 100, 1, "1\0"s},
        ReadCase{"first key of a name wins", "A", "k", "d", 100, 1, "1\0"s},
        ReadCase{"keys of a later same-named section are invisible", "A", "j", "dflt", 100, 4, "dflt\0"s},
        ReadCase{"junk after a header", "s1", "k1", "d", 100, 2, "v1\0"s},
        ReadCase{"unclosed header is a plain line", "s1", "k2", "d", 100, 2, "v2\0"s},
        ReadCase{"header up to the last ']'", "s4]", "k4", "d", 100, 2, "v4\0"s},
        ReadCase{"keys before the first header", "", "k0", "d", 100, 2, "v0\0"s},
        ReadCase{"CP936 section and full-width value", "\xD6\xD0\xCE\xC4", "fw", "d", 100, 6, "\xA3\xBF\xA3\xBA\xA3\xBB\0"s},
        ReadCase{"invalid CP936 bytes returned as they are", "\xD6\xD0\xCE\xC4", "bad", "d", 100, 3, "\x81 x\0"s},
        ReadCase{"a ']' trail byte closes no header", "ab\xC9", "kb", "dflt", 100, 4, "dflt\0"s},
        ReadCase{"so its keys belong to the section before", "\xD6\xD0\xCE\xC4", "kb", "d", 100, 5, "trail\0"s},
        ReadCase{"missing key gives default", "s", "nokey", "dflt", 100, 4, "dflt\0"s},
        ReadCase{"missing section gives default", "nosec", "k", "dflt", 100, 4, "dflt\0"s},
        ReadCase{"default loses trailing spaces only", "s", "nokey", "  a b \t  ", 100, 7, "  a b \t\0"s},
        ReadCase{"null default is empty", "s", "nokey", kNull, 100, 0, "\0"s},
        ReadCase{"empty key name finds nothing", "s", "", "dflt", 100, 4, "dflt\0"s},
        ReadCase{"value cut to size - 1", "s", "name1", "d", 4, 3, "val\0"s},
        ReadCase{"value that just fits", "s", "name1", "d", 5, 4, "val1\0"s},
        ReadCase{"size 1 gives empty text", "s", "name1", "d", 1, 0, "\0"s},
        ReadCase{"default cut too", "s", "nokey", "defaultvalue", 5, 4, "defa\0"s},
        ReadCase{"quoted value unquoted before the cut", "q", "d", "d", 3, 2, "dq\0"s},
        ReadCase{"size 0 leaves the buffer", "s", "name1", "d", 0, 0, ""s},
        ReadCase{"key list", "s", kNull, "d", 100, 29, "name1\0name4\0eq\0comment\0#hash\0\0"s},
        ReadCase{"key list cut: size - 2, two NULs", "s", kNull, "d", 16, 14, "name1\0name4\0eq\0\0"s},
        ReadCase{"key list of a section without keys gives default", "empty", kNull, "dflt", 100, 4, "dflt\0"s},
        ReadCase{"key list keeps duplicates", "A", kNull, "d", 100, 4, "k\0k\0\0"s},
        ReadCase{"section list", kNull, kNull, "d", 200, 45,
                 "LODTerrain\0Sec A\0q\0s\0A\0B\0a\0s1\0s4]\0\xD6\xD0\xCE\xC4\0empty\0\0"s},
        ReadCase{"section list, cut", kNull, "ignored", "d", 28, 26, "LODTerrain\0Sec A\0q\0s\0A\0B\0a\0\0"s}));

TEST(ProfileReadFile, MissingFileGivesDefaultAndErrorTwo)
{
    TempFolder dir;
    char buf[16];
    SetLastError(0);
    // The missing file shows only in the last error; the return value is simply the length of
    // "dflt".
    EXPECT_EQ(GetPrivateProfileStringA("s", "k", "dflt", buf, sizeof buf, dir.windows("none.ini").c_str()), 4u);
    EXPECT_STREQ(buf, "dflt");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    std::string list(8, '\xCC');
    // A section list from a missing file is empty, two NULs and a count of 0. The default is not
    // used here, unlike for the keys of a section that has none.
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "dflt", list.data(), 8, dir.windows("none.ini").c_str()), 0u);
    EXPECT_EQ(list.substr(0, 2), std::string("\0\0", 2));
}

TEST(ProfileReadFile, EveryLineEndParses)
{
    TempFolder dir;
    // Covers LF, CR, CR LF and LF CR. Asking for k2 on the third line proves that both line ends
    // before it were recognised, and two of the texts have no line end after it.
    for (const char *bytes : {"[s]\nk=v\nk2=v2", "[s]\rk=v\rk2=v2\r", "[s]\r\nk=v\r\nk2=v2\r\n", "[s]\n\rk=v\n\rk2=v2"}) {
        WriteBytes(dir.native("t.ini"), bytes);
        char buf[16];
        EXPECT_EQ(GetPrivateProfileStringA("s", "k2", "dflt", buf, sizeof buf, dir.windows("t.ini").c_str()), 2u) << bytes;
        EXPECT_STREQ(buf, "v2");
    }
}

TEST(ProfileReadFile, ByteOrderMarkIsNotSkipped)
{
    // As on Windows 10: the mark is part of the first line, so that header is lost.
    char buf[16];
    // The section is never opened, so the four characters of the default come back.
    EXPECT_EQ(GetPrivateProfileStringA("s", "k", "dflt", buf, sizeof buf, FixturePath("utf8_bom.ini").c_str()), 4u);
    EXPECT_STREQ(buf, "dflt");
}

TEST(ProfileReadFile, SeesChangesMadeBehindItsBack)
{
    TempFolder dir;
    const std::string file = dir.windows("t.ini");
    char buf[16];
    WriteBytes(dir.native("t.ini"), "[s]\r\nk=one\r\n");
    GetPrivateProfileStringA("s", "k", "", buf, sizeof buf, file.c_str());
    EXPECT_STREQ(buf, "one");
    // The new text is as long as the old one and may follow within the same clock tick, so a cache
    // that compared only size and a coarse modification time would still answer "one".
    WriteBytes(dir.native("t.ini"), "[s]\r\nk=two\r\n");
    GetPrivateProfileStringA("s", "k", "", buf, sizeof buf, file.c_str());
    EXPECT_STREQ(buf, "two");
}

} // namespace
