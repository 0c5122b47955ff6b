// CString on CP936 text: searching and trimming never split a two-byte character, and
// numbers format the same in every locale.
#include <gtest/gtest.h>

#include <afx.h>

#include <clocale>
#include <string>

namespace {

// B0 5C is one two-byte character whose trail byte has the code of '\\': a byte-wise search
// would find a backslash in it.
const char kLeadBackslash[] = "\xB0\x5C";  // one character whose trail byte is '\'
const char kLeadSpace[] = "\xA1\xA1";       // the full-width space: no ASCII white space

TEST(CStringTest, SearchesStepOverTrailBytes)
{
    CString s = CString("a") + kLeadBackslash + "\\b";
    EXPECT_EQ(s.Find('\\'), 3);  // not 2, the trail byte
    EXPECT_EQ(s.ReverseFind('\\'), 3);
    EXPECT_EQ(s.FindOneOf("\\"), 3);
    EXPECT_EQ(s.Find("\\b"), 3);
    CString t = s;
    EXPECT_EQ(t.Replace("\\", "/"), 1);
    EXPECT_EQ(t, CString("a") + kLeadBackslash + "/b");
}

TEST(CStringTest, TrimRemovesWholeCharactersOnly)
{
    CString path = CString("D:\\data") + kLeadBackslash;
    path.TrimRight('\\');
    EXPECT_EQ(path.GetLength(), 9) << "the trail byte of the last character was cut";

    CString padded = CString(" \t") + kLeadSpace + "name\r\n ";
    padded.Trim();
    EXPECT_EQ(padded, CString(kLeadSpace) + "name");
    EXPECT_TRUE(CString(" \t ").Trim().IsEmpty());
}

TEST(CStringTest, SubstringsClampLikeTheFramework)
{
    CString s("abcdef");
    EXPECT_EQ(s.Mid(2, 100), "cdef");
    EXPECT_EQ(s.Mid(10), "");
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Right(2), "ef");
    EXPECT_EQ(s.Delete(4, 10), 4);
    EXPECT_EQ(s.Insert(100, "X"), 5);
    EXPECT_EQ(s, "abcdX");
}

TEST(CStringTest, CaseRulesTouchAsciiOnly)
{
    CString s = CString("Ab") + "\xD6\xD0";  // "Ab中"
    CString lower = s;
    lower.MakeLower();
    EXPECT_EQ(lower, CString("ab") + "\xD6\xD0");
    EXPECT_EQ(s.CompareNoCase(CString("aB") + "\xD6\xD0"), 0);
    EXPECT_NE(s.CompareNoCase("ab"), 0);
}

TEST(CStringTest, TokenizeSkipsEmptyTokens)
{
    CString s(";a;;b;");
    int pos = 0;
    EXPECT_EQ(s.Tokenize(";", pos), "a");
    EXPECT_EQ(s.Tokenize(";", pos), "b");
    EXPECT_EQ(s.Tokenize(";", pos), "");
    EXPECT_EQ(pos, -1);
}

TEST(CStringTest, FormatIgnoresADecimalCommaLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    CString s;
    s.Format("%.3f,%s", 1234.5678, "x");
    s.AppendFormat(" %g", 0.25);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(s, "1234.568,x 0.25");
}

TEST(CStringTest, FormatsLongTexts)
{
    CString s;
    std::string big(1000, 'x');
    s.Format("%s-%d", big.c_str(), 7);
    EXPECT_EQ(s.GetLength(), 1002);
    EXPECT_EQ(s.Right(2), "-7");
}

}  // namespace
