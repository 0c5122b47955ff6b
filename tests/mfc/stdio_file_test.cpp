// Text files of the framework: lines read back as written, CRLF on disk, and a failed write
// that leaves the old file as it was.
#include <gtest/gtest.h>

#include <afx.h>

#include "lx3d/paths.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Gives the Windows form of a native path, which is what the framework's Open is handed in these
// tests.
std::string Windows(const fs::path& p) { return lx3d::ToWindowsPath(p.string()).path; }

// Reads the file in binary mode, so the CR LF pairs arrive exactly as stored. A file that cannot
// be opened gives an empty string.
std::string Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class StdioFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("mfc_stdio_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(StdioFileTest, WritesCrLfAndReadsTheLinesBack)
{
    fs::path file = dir / "a.proj";
    CStdioFile out;
    ASSERT_TRUE(out.Open(Windows(file).c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    out.WriteString("first\n");
    // Two bytes above 0x7F and a literal backslash must pass through unchanged; just the line end
    // is translated.
    out.WriteString("\xD6\xD0\\x\n");
    EXPECT_FALSE(fs::exists(file)) << "nothing is on disk before Close";
    ASSERT_TRUE(out.Close());
    EXPECT_EQ(Bytes(file), "first\r\n\xD6\xD0\\x\r\n");

    CStdioFile in;
    ASSERT_TRUE(in.Open(Windows(file).c_str(), CFile::modeRead | CFile::typeText));
    CString line;
    ASSERT_TRUE(in.ReadString(line));
    EXPECT_EQ(line, "first");
    ASSERT_TRUE(in.ReadString(line));
    EXPECT_EQ(line, "\xD6\xD0\\x");
    // The final line end closes the second line and does not start an empty third one.
    EXPECT_FALSE(in.ReadString(line));
}

TEST_F(StdioFileTest, AFailedWriteKeepsTheOldFile)
{
    fs::path file = dir / "keep.txt";
    std::ofstream(file, std::ios::binary) << "old\r\n";
    // Without write permission the replacement must fail. Open still succeeds, because the disk is
    // not touched until Close, which is where the error appears.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    CStdioFile out;
    ASSERT_TRUE(out.Open(Windows(file).c_str(), CFile::modeCreate | CFile::modeWrite));
    out.WriteString("new\n");
    EXPECT_FALSE(out.Close());
    EXPECT_NE(std::string(out.GetLastErrorText()).find("keep.txt"), std::string::npos);
    EXPECT_EQ(Bytes(file), "old\r\n");

    CStdioFile missing;
    // Reading needs an existing file, so Open itself fails here.
    EXPECT_FALSE(missing.Open(Windows(dir / "none" / "x.txt").c_str(), CFile::modeRead));
}

}  // namespace
