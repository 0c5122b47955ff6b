// INI files saved as UTF-16 with a byte-order mark, read and written as the Windows profile
// functions do: in the file's own encoding, names and values crossing as code page 936. The
// first cases are the reference probes E01, E02 and E04 (bytes before, calls, bytes after).
#include <windows.h>

#include "temp_folder.h"

#include <gtest/gtest.h>

namespace {

using lx3d::testing::ReadBytes;
using lx3d::testing::TempFolder;
using lx3d::testing::WriteBytes;

using namespace std::string_literals;

/** UTF-16 code units of an ASCII text in either byte order, with the byte-order mark. */
std::string Utf16(const std::string &ascii, bool bigEndian)
{
    std::string out = bigEndian ? "\xFE\xFF"s : "\xFF\xFE"s;
    for (char c : ascii)
        out += bigEndian ? "\0"s + c : std::string(1, c) + "\0"s;
    return out;
}

struct Probe {
    const char *name;
    std::string before;
    std::string after;
};

const Probe kProbes[] = {
    // E01: [s] k=v, read k, write k2=v2 (little endian)
    {"E01_utf16le",
     "\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0v\0\r\0\n\0"s,
     "\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0v\0\r\0\n\0k\0002\0=\0v\0002\0\r\0\n\0"s},
    // E02: the same, big endian
    {"E02_utf16be",
     "\xFE\xFF\0[\0s\0]\0\r\0\n\0k\0=\0v\0\r\0\n"s,
     "\xFE\xFF\0[\0s\0]\0\r\0\n\0k\0=\0v\0\r\0\n\0k\0\x32\0=\0v\0\x32\0\r\0\n"s},
};

TEST(ProfileUtf16, ReadsAndWritesAsTheReferenceProbes)
{
    for (const Probe &p : kProbes) {
        TempFolder dir;
        WriteBytes(dir.native("t.ini"), p.before);
        const std::string file = dir.windows("t.ini");
        char value[100];
        EXPECT_EQ(GetPrivateProfileStringA("s", "k", "dflt", value, sizeof value, file.c_str()), 1u) << p.name;
        EXPECT_STREQ(value, "v") << p.name;
        EXPECT_TRUE(WritePrivateProfileStringA("s", "k2", "v2", file.c_str())) << p.name;
        EXPECT_EQ(ReadBytes(dir.native("t.ini")), p.after) << p.name;
    }
}

TEST(ProfileUtf16, AFileOfOnlyTheMarkGetsItsFirstSectionInUtf16)
{
    // E04
    TempFolder dir;
    WriteBytes(dir.native("t.ini"), "\xFF\xFE");
    EXPECT_TRUE(WritePrivateProfileStringA("s", "k", "v", dir.windows("t.ini").c_str()));
    EXPECT_EQ(ReadBytes(dir.native("t.ini")), Utf16("[s]\r\nk=v\r\n", false));
}

TEST(ProfileUtf16, ChineseTextCrossesAsCodePage936AndForeignCharactersStay)
{
    for (bool bigEndian : {false, true}) {
        TempFolder dir;
        // [数据] (U+6570 U+636E) with a key whose value is U+D55C (a Hangul syllable, not in
        // code page 936) and a comment with U+1F600 (a surrogate pair).
        auto unit = [bigEndian](unsigned u) {
            return bigEndian ? std::string{char(u >> 8), char(u & 0xFF)} : std::string{char(u & 0xFF), char(u >> 8)};
        };
        auto ascii = [&](const std::string &s) { return Utf16(s, bigEndian).substr(2); };
        const std::string head = Utf16("[", bigEndian) + unit(0x6570) + unit(0x636E) + ascii("]\r\nforeign=") +
                                 unit(0xD55C) + ascii("\r\n;") + unit(0xD83D) + unit(0xDE00) + ascii("\r\n");
        WriteBytes(dir.native("t.ini"), head);
        const std::string file = dir.windows("t.ini");
        const char *section = "\xCA\xFD\xBE\xDD"; // 数据 in code page 936

        char value[100];
        EXPECT_EQ(GetPrivateProfileStringA(section, "foreign", "", value, sizeof value, file.c_str()), 1u);
        EXPECT_STREQ(value, "?");
        char names[100];
        EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", names, sizeof names, file.c_str()), 5u);
        EXPECT_STREQ(names, section);

        // 中文 (CP936 D6D0 CEC4) is stored as U+4E2D U+6587 after the untouched lines.
        ASSERT_TRUE(WritePrivateProfileStringA(section, "name", "\xD6\xD0\xCE\xC4", file.c_str()));
        EXPECT_EQ(ReadBytes(dir.native("t.ini")), head + ascii("name=") + unit(0x4E2D) + unit(0x6587) + ascii("\r\n"));
        EXPECT_EQ(GetPrivateProfileStringA(section, "NAME", "", value, sizeof value, file.c_str()), 4u);
        EXPECT_STREQ(value, "\xD6\xD0\xCE\xC4");

        EXPECT_TRUE(WritePrivateProfileStringA(section, "name", nullptr, file.c_str()));
        EXPECT_EQ(ReadBytes(dir.native("t.ini")), head);
    }
}

TEST(ProfileUtf16, AFileThatDoesNotDecodeIsNeitherReadNorChanged)
{
    const std::string broken[] = {
        Utf16("[s]\r\nk=v\r\n", false) + "\x00"s,           // odd number of bytes
        Utf16("[s]\r\nk=v", false) + "\x3D\xD8\r\0\n\0"s,     // a lone high surrogate
    };
    for (const std::string &bytes : broken) {
        TempFolder dir;
        WriteBytes(dir.native("t.ini"), bytes);
        const std::string file = dir.windows("t.ini");
        char value[10];
        EXPECT_EQ(GetPrivateProfileStringA("s", "k", "d", value, sizeof value, file.c_str()), 1u);
        EXPECT_STREQ(value, "d");
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
        EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "w", file.c_str()));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
        EXPECT_EQ(ReadBytes(dir.native("t.ini")), bytes);
    }
}

TEST(ProfileUtf16, AValueThatIsNotCodePage936IsRefusedForAUtf16File)
{
    TempFolder dir;
    const std::string bytes = Utf16("[s]\r\n", false);
    WriteBytes(dir.native("t.ini"), bytes);
    EXPECT_FALSE(WritePrivateProfileStringA("s", "k", "\x81\x20", dir.windows("t.ini").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    EXPECT_EQ(ReadBytes(dir.native("t.ini")), bytes);
}

} // namespace
