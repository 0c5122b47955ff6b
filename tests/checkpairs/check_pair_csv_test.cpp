/*
 * Pins down the CSV form of check pairs in both directions. One set of pairs and its exact file
 * text serve the writing test and the round trip; two tables then cover the variants the reader
 * accepts and the faults it refuses, with the exact message for each. ExpectSame does the
 * comparing, also to show that a refused file leaves the caller's pairs alone.
 */
#include "host/checkpairs/check_pair_csv.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qvz3d::checks {
namespace {

// Chosen to be awkward: a name with a comma and quotation marks, one with outer blanks, a negative
// zero, and the doubles right next to 500000 and 3000000, which any shorter text would round away.
const std::vector<CheckPair> kPairs = {
    {"C1-roof", {-105.5, 104.25, 37}, {499894.5, 3000105, 37}},
    {"屋顶, \"北\"", {0.1, 1e-05, -0.0}, {500000.00000000006, 2999999.9999999995, 12.345678901234567}},
    {" padded ", {1, 2, 3}, {4, 5, 6}},
};

// The file the pairs above give, offsets of the second one unknown.
const char* const kCsv =
    "name,dataset_x,dataset_y,dataset_z,model_x,model_y,model_z,dx,dy,dz,horizontal,distance\r\n"
    "C1-roof,-105.5,104.25,37,499894.5,3000105,37,3,4,0,5,5\r\n"
    "\"屋顶, \"\"北\"\"\",0.1,1e-05,-0,500000.00000000006,2999999.9999999995,12.345678901234567,,,,,\r\n"
    "\" padded \",1,2,3,4,5,6,3,3,3,4.242640687119285,5.196152422706632\r\n";

// Deliberately not the differences of kPairs: the first pair is far from (3, 4, 0) apart, so the
// test shows that the given offsets are written. nullopt leaves its five columns empty.
std::vector<std::optional<CheckOffset>> offsets() {
  return {OffsetBetween({0, 0, 0}, {3, 4, 0}), std::nullopt, OffsetBetween({1, 2, 3}, {4, 5, 6})};
}

// The size check ends this helper early, before an index could run past the shorter list. Numbers
// are compared for equality, without tolerance.
void ExpectSame(const std::vector<CheckPair>& a, const std::vector<CheckPair>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t k = 0; k < a.size(); ++k) {
    EXPECT_EQ(a[k].name, b[k].name);
    for (unsigned c = 0; c < 3; ++c) {
      EXPECT_EQ(a[k].dataSet[c], b[k].dataSet[c]) << a[k].name;
      EXPECT_EQ(a[k].model[c], b[k].model[c]) << a[k].name;
    }
  }
}

TEST(CheckPairCsv, WritesHeaderQuotedNamesAndExactNumbers) {
  EXPECT_EQ(FormatCheckPairCsv(kPairs, offsets()), kCsv);
}

TEST(CheckPairCsv, ReadsBackEveryBitAndWritesTheSameBytes) {
  std::vector<CheckPair> read;
  std::string error;
  ASSERT_TRUE(ParseCheckPairCsv(kCsv, read, error)) << error;
  ExpectSame(read, kPairs);
  // Equality holds between 0.0 and -0.0, so the sign needs a check of its own.
  EXPECT_TRUE(std::signbit(read[1].dataSet.z));
  EXPECT_EQ(FormatCheckPairCsv(read, offsets()), kCsv);
}

// The offset columns may be missing, blank lines do not count as pairs, and a bare header is a
// valid file with none.
TEST(CheckPairCsv, ReadsWhatOtherProgramsWrite) {
  struct Case {
    const char* name;
    const char* text;
    std::size_t pairs;
  } cases[] = {
      {"byte-order mark, LF, no final line end", "\xEF\xBB\xBFname,dataset_x,dataset_y,dataset_z,model_x,model_y,model_z\n"
                                                 "a,1,2,3,4,5,6\nb,1,2,3,4,5,6",
       2},
      {"blank lines and blanks around numbers", "name,dataset_x,dataset_y,dataset_z,model_x,model_y,model_z\r\n\r\n"
                                                "a, 1 ,2,3,4,5,6\r\n\r\n",
       1},
      {"a line end inside a quoted name", "name,dataset_x,dataset_y,dataset_z,model_x,model_y,model_z\r\n"
                                          "\"two\r\nlines\",1,2,3,4,5,6\r\n",
       1},
      {"header only", "name,dataset_x,dataset_y,dataset_z,model_x,model_y,model_z,dx,dy,dz,horizontal,distance\r\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CheckPair> read;
    std::string error;
    ASSERT_TRUE(ParseCheckPairCsv(c.text, read, error)) << error;
    EXPECT_EQ(read.size(), c.pairs);
  }
}

TEST(CheckPairCsv, RefusesWhatIsNotACheckPairFileAndKeepsThePairs) {
  const std::string header = "name,dataset_x,dataset_y,dataset_z,model_x,model_y,model_z\r\n";
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "不是检查点文件：第 1 行应为表头 " + std::string(kCheckPairCsvHeader)},
      {"x,y,z\r\n1,2,3\r\n", "不是检查点文件：第 1 行应为表头 " + std::string(kCheckPairCsvHeader)},
      {header + "a,1,2,3,4,5,6\r\nb,1,2,3\r\n", "第 3 行：应有至少 7 列，只有 4 列"},
      {header + "a,1,2,3,4,5,6\r\nb,1,2,3,4,5,6;7\r\n", "第 3 行：model_z 不是数字：6;7"},
      {header + "a,1,2,3,4,5,6\r\nb,1,2,3,4,5,\r\n", "第 3 行：model_z 不是数字："},
      {header + "a,1,2,3,4,5,6\r\nb,1,2,3,4,5,6\r\nc,1,2,3,4,5,nan\r\n", "第 4 行：model_z 不是数字：nan"},
      {header + "a,1,2,3,4,5,6\r\nb,1,2,3,4,5,1e999\r\n", "第 3 行：model_z 不是数字：1e999"},
      {header + "\"a\r\n\r\nb,1,2,3,4,5,6\r\n", "第 2 行：引号没有结束"},
      {header + "\"two\r\nlines\",1,2,3,4,5,6\r\nc,1,x,3,4,5,6\r\n", "第 4 行：dataset_y 不是数字：x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starting from filled pairs shows that a failure keeps them, even when good rows came before
    // the bad one.
    std::vector<CheckPair> pairs = kPairs;
    std::string error;
    EXPECT_EQ(ParseCheckPairCsv(c.text, pairs, error), c.error.empty());
    EXPECT_EQ(error, c.error);
    if (!c.error.empty()) ExpectSame(pairs, kPairs);
  }
}

}  // namespace
}  // namespace qvz3d::checks
