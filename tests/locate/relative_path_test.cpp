/*
 * Checks how a path found in a file is resolved against a base folder, and how backslashes are
 * recognised in CP936 text. ResolveRelativePath works on the caller's string in place, so each
 * case states both the returned flag and the text left behind, also when the path is refused.
 */
#include "locate/relative_path.h"

#include <lx3d/cp936.h>

#include <gtest/gtest.h>

namespace lx3d {
namespace {

// On entry path is what the file holds; result is what the same string must hold after the call.
struct ResolveCase {
    const char* base;
    const char* path;
    bool resolved;
    const char* result;
};

TEST(ResolveRelativePath, ResolvesAgainstTheBaseFolder)
{
    const ResolveCase cases[] = {
        {"D:\\proj\\tiles", "..\\metadata.xml", true, "D:\\proj\\metadata.xml"},
        {"D:\\proj\\tiles", "metadata.xml", true, "D:\\proj\\tiles\\metadata.xml"},
        {"D:\\proj\\tiles", "./metadata.xml", true, "D:\\proj\\tiles\\metadata.xml"},
        {"D:\\proj\\tiles\\", "..\\metadata.xml", true, "D:\\proj\\metadata.xml"},
        {"D:\\proj\\tiles", "  ../../x.xml ", true, "D:\\x.xml"},
        {"D:\\proj\\tiles", "..\\\\x.xml", true, "D:\\proj\\x.xml"},
        {"D:\\proj\\tiles", "\\sub\\x.xml", true, "D:\\proj\\tiles\\sub\\x.xml"},
        {"D:\\proj", "x", true, "D:\\projx"},  // one character: joined without separator
        {"", "a\\b.xml", true, "a\\b.xml"},
        // Already full.
        {"D:\\proj", "E:\\data\\m.xml", true, "E:\\data\\m.xml"},
        {"D:\\proj", "\\\\server\\share\\m.xml", true, "\\\\server\\share\\m.xml"},
        // Refused: nothing, above the top of the base, unknown dot forms.
        {"D:\\a", "..\\..\\a.xml", false, "a.xml"},
        {"D:\\proj", "   ", false, ""},
        {"D:\\proj", "..", false, ".."},
        {"D:\\proj", ".hidden", false, ".hidden"},
        {"proj", "..\\x", false, "x"},
    };
    for (const ResolveCase& c : cases) {
        // A fresh copy is needed because the call edits its argument. Refusal can leave it
        // changed: with base D:\a, "..\..\a.xml" runs out of folders at the second step up and is
        // left as "a.xml".
        std::string path = c.path;
        EXPECT_EQ(ResolveRelativePath(c.base, path), c.resolved) << c.base << " + " << c.path;
        EXPECT_EQ(path, c.result) << c.base << " + " << c.path;
    }
}

// "\xD5\x5C" is one CP936 character whose trail byte is the code of '\': it is no separator.
TEST(ResolveRelativePath, TrailBytesOfTwoByteCharactersAreNoSeparators)
{
    // The base has ten bytes, and the last one, at index 9, belongs to the character. The last
    // real separator is at index 7, so one step up must give D:\data and not cut the character in
    // half.
    const std::string base = "D:\\data\\\xD5\x5C";
    std::string path = "..\\m.xml";
    EXPECT_TRUE(ResolveRelativePath(base, path));
    EXPECT_EQ(path, "D:\\data\\m.xml");

    EXPECT_EQ(FindLastBackslash(base), 7u);
    EXPECT_FALSE(EndsWithBackslash(base));
    EXPECT_TRUE(EndsWithBackslash("D:\\\xD5\x5C\\"));
}

}  // namespace
}  // namespace lx3d
