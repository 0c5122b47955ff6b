/*
 * Exercises FindFirstFileA, FindNextFileA and FindClose on real temporary folders. Each test
 * creates entries through native paths and then searches through the Windows form of a path, so
 * path translation is covered along with the search. A successful search yields a handle that has
 * to be closed once; a failed one yields INVALID_HANDLE_VALUE and leaves its reason in
 * GetLastError.
 */
#include <windows.h>

#include "temp_folder.h"
#include "../support/trail_byte_names.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using lx3d::testing::TempFolder;
using lx3d::testing::WriteBytes;

TEST(FindFile, FindsAnExactPath)
{
    TempFolder dir;
    WriteBytes(dir.native("metadata.xml"), "12345");
    std::filesystem::create_directory(dir.native("Data"));

    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(dir.windows("metadata.xml").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "metadata.xml");
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // A path without wildcards matches one entry, so the next step ends the search with
    // ERROR_NO_MORE_FILES.
    EXPECT_FALSE(FindNextFileA(h, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
    // The first close ended the handle's life, so a second one must be reported as a failure.
    EXPECT_FALSE(FindClose(h));

    h = FindFirstFileA(dir.windows("Data").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "Data");
    EXPECT_NE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    FindClose(h);
}

TEST(FindFile, FindsNothingAndSaysWhy)
{
    TempFolder dir;
    std::filesystem::create_directory(dir.native("Data"));
    const struct {
        std::string path;
        // A missing last component gives ERROR_FILE_NOT_FOUND; when the folder, drive or network
        // share before it cannot be reached, the code is ERROR_PATH_NOT_FOUND.
        DWORD error;
    } cases[] = {
        {dir.windows("Data") + "\\", ERROR_FILE_NOT_FOUND}, // a trailing backslash finds nothing
        {dir.windows("none.xml"), ERROR_FILE_NOT_FOUND},
        {dir.windows("nodir") + "\\x.xml", ERROR_PATH_NOT_FOUND},
        {"Q:\\x.xml", ERROR_PATH_NOT_FOUND},
        {"\\\\server\\share\\x.xml", ERROR_PATH_NOT_FOUND},
    };
    for (const auto &c : cases) {
        WIN32_FIND_DATAA data;
        // Clears the code, so that a value left by the case before cannot satisfy the check below.
        SetLastError(0);
        EXPECT_EQ(FindFirstFileA(c.path.c_str(), &data), INVALID_HANDLE_VALUE) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
}

// A name whose last byte is the trail byte 0x5C names the folder, not a folder with a trailing
// separator.
TEST(FindFile, FindsAFolderWhoseNameEndsInTrailByte5C)
{
    TempFolder dir;
    for (const lx3d::testing::TrailByteName &name : lx3d::testing::kTrailByteNames) {
        std::filesystem::create_directory(dir.native(name.utf8));
        const std::string windows = dir.windows(name.utf8);
        // Guards the premise of the test: the converted name must really end in the byte 0x5C.
        ASSERT_EQ(windows.back(), '\x5C') << name.utf8;
        WIN32_FIND_DATAA data;
        HANDLE h = FindFirstFileA(windows.c_str(), &data);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << name.utf8;
        EXPECT_STREQ(data.cFileName, name.cp936);
        EXPECT_NE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
        FindClose(h);
        EXPECT_EQ(FindFirstFileA((windows + "\\").c_str(), &data), INVALID_HANDLE_VALUE) << name.utf8;
    }
}

TEST(FindFile, WildcardInTheLastComponent)
{
    TempFolder dir;
    WriteBytes(dir.native("a.ini"), "");
    WriteBytes(dir.native("B.INI"), "");
    WriteBytes(dir.native("c.txt"), "");
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((dir.windows() + "\\*.ini").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // FindFirstFileA has already delivered the first match, so it goes in before the loop asks for
    // more. A set makes the order of the matches irrelevant.
    std::set<std::string> names{data.cFileName};
    while (FindNextFileA(h, &data))
        names.insert(data.cFileName);
    FindClose(h);
    // The lower-case pattern also matches B.INI, while c.txt stays out.
    EXPECT_EQ(names, (std::set<std::string>{"a.ini", "B.INI"}));
}

} // namespace
