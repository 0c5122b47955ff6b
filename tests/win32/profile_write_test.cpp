/*
 * Runs WritePrivateProfileStringA on INI files in a fresh folder and compares the whole file byte
 * for byte afterwards. Most cases sit in one table that a single parameterised body works through:
 * put the starting bytes in place, make one call, compare the bytes and count the folder's
 * entries. Separate tests cover the calls that do not fit that pattern: the flush, the refused
 * argument combinations, and a run of writes read back through GetPrivateProfileStringA.
 */
#include <windows.h>

#include "temp_folder.h"

#include <gtest/gtest.h>

namespace {

using lx3d::testing::ReadBytes;
using lx3d::testing::TempFolder;
using lx3d::testing::WriteBytes;

// In the key column this asks for the whole section to go, in the value column for the one key.
const char *const kNull = nullptr;

// The table fills the fields by position, and five of them accept a string literal, so a swapped
// pair would still compile.
struct WriteCase {
    const char *label;
    std::optional<std::string> before; // nullopt: no file
    const char *section;
    const char *key;
    const char *value;
    std::optional<std::string> after; // nullopt: still no file
};

// googletest prints a failing parameter through this operator. The tests themselves are numbered,
// not named, so the label is what tells the cases apart in a report.
std::ostream &operator<<(std::ostream &os, const WriteCase &c) { return os << c.label; }

class ProfileWrite : public ::testing::TestWithParam<WriteCase> {};

// TRUE is expected for every row, including deletions that find nothing to delete.
TEST_P(ProfileWrite, ChangesOnlyWhatWindowsChanges)
{
    const WriteCase &c = GetParam();
    TempFolder dir;
    // Without starting bytes no file is made at all, which is a different start from an empty
    // file.
    if (c.before)
        WriteBytes(dir.native("t.ini"), *c.before);
    EXPECT_TRUE(WritePrivateProfileStringA(c.section, c.key, c.value, dir.windows("t.ini").c_str()));
    // Both sides are optional: a missing file reads as nullopt and equals only an expected
    // nullopt, not an empty string.
    EXPECT_EQ(ReadBytes(dir.native("t.ini")), c.after);
    // The one allowed entry is t.ini itself; a second would be something the write left in the
    // folder.
    EXPECT_EQ(dir.entryCount(), c.after ? 1u : 0u) << "temporary file left behind";
}

// Deleting [b] takes its header and everything up to the line before [c]: its inner comment, x=1
// and the blank line. The comment above [b] belongs to the lines of [a] and stays.
const std::string kDelete = "; file header\r\n[a]\r\n; comment in a\r\nk=1\r\n\r\n; comment before b\r\n[b]\r\n"
                            "; comment in b\r\nx=1\r\n\r\n[c]\r\ny=2\r\n";
const std::string kDeleted = "; file header\r\n[a]\r\n; comment in a\r\nk=1\r\n\r\n; comment before b\r\n[c]\r\ny=2\r\n";

// A new key goes after the section's last line that is not blank: with k1=1, a blank line and [b],
// k2=2 lands between k1=1 and the blank line. Names match without regard to case, so [A] and [a]
// are duplicates and only the first is touched. An unchanged value leaves even odd spacing alone,
// as "  k  =  v  " already holds v. Only a written line takes CRLF; LF neighbours keep their
// ending.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    ::testing::Values(
        WriteCase{"creates the file", std::nullopt, "LODTerrain", "OSG_Position1", "1.000000,2.000000,3.000000",
                  "[LODTerrain]\r\nOSG_Position1=1.000000,2.000000,3.000000\r\n"},
        WriteCase{"new key after the section's last line, blank separator kept", "[a]\r\nk1=1\r\n\r\n[b]\r\nx=1\r\n",
                  "a", "k2", "2", "[a]\r\nk1=1\r\nk2=2\r\n\r\n[b]\r\nx=1\r\n"},
        WriteCase{"new key after a trailing comment", "[a]\r\nk1=1\r\n; end of a\r\n\r\n[b]\r\n", "a", "k2", "2",
                  "[a]\r\nk1=1\r\n; end of a\r\nk2=2\r\n\r\n[b]\r\n"},
        WriteCase{"new key into an empty last section", "[a]\r\nk=1\r\n[b]", "b", "x", "1", "[a]\r\nk=1\r\n[b]\r\nx=1\r\n"},
        WriteCase{"new section at the end, final newline added", "[a]\r\nk1=1", "c", "k", "3",
                  "[a]\r\nk1=1\r\n[c]\r\nk=3\r\n"},
        WriteCase{"new section after trailing blank lines", "[a]\r\nk1=1\r\n\r\n\r\n", "c", "k", "3",
                  "[a]\r\nk1=1\r\n\r\n\r\n[c]\r\nk=3\r\n"},
        WriteCase{"the file's spelling of names is kept", "[LODTerrain]\r\nosg_position1=old\r\n", "lodterrain",
                  "OSG_Position1", "new", "[LODTerrain]\r\nosg_position1=new\r\n"},
        WriteCase{"every other line stays byte for byte",
                  "; header comment\r\n[s]\r\n  a  =  1  \r\n; mid comment\r\nnoeq line\r\n\r\nb=\"2\"\r\n[t]\r\nc=3\r\n",
                  "s", "b", "22",
                  "; header comment\r\n[s]\r\n  a  =  1  \r\n; mid comment\r\nnoeq line\r\n\r\nb=22\r\n[t]\r\nc=3\r\n"},
        WriteCase{"LF lines stay, the written line gets CRLF", "[s]\nk=v\n\n[t]\nx=1\n", "s", "k2", "v2",
                  "[s]\nk=v\nk2=v2\r\n\n[t]\nx=1\n"},
        WriteCase{"rewritten line gets CRLF", "[s]\nk=v\nj=1\n", "s", "k", "w", "[s]\nk=w\r\nj=1\n"},
        WriteCase{"the same value changes nothing", "[s]\r\n  k  =  v  \r\n; c\r\n", "s", "k", "v",
                  "[s]\r\n  k  =  v  \r\n; c\r\n"},
        WriteCase{"order kept, new key appended", "[s]\r\nc=3\r\na=1\r\nb=2\r\n", "s", "a", "11",
                  "[s]\r\nc=3\r\na=11\r\nb=2\r\n"},
        WriteCase{"caller's names are trimmed", std::nullopt, "  sp sec  ", "\tsp key ", "v", "[sp sec]\r\nsp key=v\r\n"},
        WriteCase{"first of duplicate keys is written", "[A]\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\n", "a", "K", "new",
                  "[A]\r\nk=new\r\nk=2\r\n[a]\r\nk=3\r\n"},
        WriteCase{"CP936 bytes, valid or not, survive", "[\xD6\xD0]\r\nbad=\x81\x20x\r\nfw=\xA3\xBF\r\n", "\xD6\xD0",
                  "new", "\xD6\xD0\x80\xA3\xBA\xA3\xBB",
                  "[\xD6\xD0]\r\nbad=\x81\x20x\r\nfw=\xA3\xBF\r\nnew=\xD6\xD0\x80\xA3\xBA\xA3\xBB\r\n"},
        WriteCase{"delete a key: only its line goes", "[s]\r\n; about k\r\nk=v\r\nk2=v2\r\n", "s", "K", kNull,
                  "[s]\r\n; about k\r\nk2=v2\r\n"},
        WriteCase{"delete the first of duplicate keys", "[A]\r\nk=1\r\nk=2\r\n", "A", "k", kNull, "[A]\r\nk=2\r\n"},
        WriteCase{"delete a missing key", "[s]\r\nk=v\r\n", "s", "nokey", kNull, "[s]\r\nk=v\r\n"},
        WriteCase{"delete a key of a missing section", "[s]\r\nk=v\r\n", "nosec", "k", kNull, "[s]\r\nk=v\r\n"},
        WriteCase{"delete a section up to the next header", kDelete, "B", kNull, kNull, kDeleted},
        WriteCase{"delete a section: the value is ignored", kDelete, "b", kNull, "ignored", kDeleted},
        WriteCase{"delete the first of duplicate sections", "[A]\r\nk=1\r\n[a]\r\nk=3\r\n", "A", kNull, kNull,
                  "[a]\r\nk=3\r\n"},
        WriteCase{"delete the last section", "[a]\r\nk=1\r\n[b]\r\nx=1", "b", kNull, kNull, "[a]\r\nk=1\r\n"},
        WriteCase{"delete a missing section", "[s]\r\nk=v\r\n", "nosuch", kNull, kNull, "[s]\r\nk=v\r\n"},
        WriteCase{"deleting in a missing file creates none", std::nullopt, "s", "k", kNull, std::nullopt}));

// With a null section the other arguments decide: all null is a flush and succeeds, while a key or
// a value without a section is refused.
TEST(ProfileWriteCalls, FlushSucceedsAndInvalidCallsFail)
{
    EXPECT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr));
    TempFolder dir;
    // Clears the thread's error code, so that the one checked below must come from the refused
    // call.
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "k", "v", dir.windows("t.ini").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(WritePrivateProfileStringA(nullptr, nullptr, "v", dir.windows("t.ini").c_str()));
    EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "v", nullptr));
    // None of the refused calls may have created t.ini, although two of them named it.
    EXPECT_EQ(dir.entryCount(), 0u);
}

TEST(ProfileWriteCalls, WhatIsWrittenReadsBack)
{
    // The positioning section as the tool writes it: one value at a time, a flush after each.
    TempFolder dir;
    const std::string file = dir.windows("init.ini");
    // keys, values and expected run in parallel, and both loops count to 5; a new entry has to go
    // into all three arrays and both bounds.
    const char *keys[] = {"LocationType", "OSG_Position1", "Model_Position1", "OSG_Position2", "Model_Position2"};
    const char *values[] = {"2", "1.5,2.5,3.5", "-100.25,200.5,0", "  padded  ", "\"quoted\""};
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(WritePrivateProfileStringA("LODTerrain", keys[i], values[i], file.c_str()));
        // Unlike the flush in the test above, this one names the file; with section, key and value
        // null it must still succeed.
        ASSERT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str()));
    }
    // The last two differ from what was written: reading drops the blanks around "  padded  " and
    // the quotes around "quoted".
    const char *expected[] = {"2", "1.5,2.5,3.5", "-100.25,200.5,0", "padded", "quoted"};
    // Reading starts only after all five writes, so a later write that damaged an earlier line
    // would show here.
    for (int i = 0; i < 5; ++i) {
        char buf[64];
        // The section is spelt in lower case on purpose, to match [LODTerrain] regardless of case.
        // The default "missing" equals none of the expected values, so a lost key cannot pass.
        GetPrivateProfileStringA("lodterrain", keys[i], "missing", buf, sizeof buf, file.c_str());
        EXPECT_STREQ(buf, expected[i]) << keys[i];
    }
}

} // namespace
