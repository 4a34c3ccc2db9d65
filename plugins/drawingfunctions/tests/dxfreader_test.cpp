// The DXF pair reader on small files: CR LF and padded codes, handles and subclass markers between
// coordinates, sections found by their opening pairs, the end of a section in any case, a file cut
// inside an entity, and files that are no DXF at all.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dxfreader.h"

namespace {

std::string writeFile(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + "/dxfreader_" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Pairs as lines, each line ended by `end`.
std::string dxf(const std::vector<std::string>& lines, const std::string& end = "\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

const std::vector<std::string> kLines = {
    "  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC",                                     //
    "  0", "SECTION", "  2", "ENTITIES",                                                    //
    "  0", "LINE", "  5", "2A", "100", "AcDbEntity", "  8", "7", " 10", "1.5", "100",       //
    "AcDbLine", " 20", "-2", " 11", "3e1", " 21", "4", "  8", "second",                     //
    "  0", "TEXT", "  1", " ", " 62", "257", " 50", "nan",                                  //
    "  0", "endsec", "  0", "EOF"};

TEST(DxfReader, EntitiesOfTheSectionWithLfOrCrLf) {
  for (const char* end : {"\n", "\r\n"}) {
    SCOPED_TRACE(end[0] == '\r' ? "CR LF" : "LF");
    drawlib::DxfReader reader;
    ASSERT_TRUE(reader.open(writeFile("entities.dxf", dxf(kLines, end))));
    ASSERT_TRUE(reader.findSection(drawlib::DxfReader::kEntities, 0, 0));
    ASSERT_TRUE(reader.readEntity());
    EXPECT_TRUE(reader.isType("line"));
    std::vector<int> codes;
    for (const drawlib::DxfPair& p : reader.pairs()) codes.push_back(p.code);
    EXPECT_EQ(codes, (std::vector<int>{0, 8, 10, 20, 11, 21, 8}));  // no 5, no 100
    std::string layer;
    EXPECT_TRUE(reader.findValue(8, layer));
    EXPECT_EQ(layer, "7");  // the first pair of a code counts
    double x = 0, y = 0, ex = 0;
    EXPECT_TRUE(reader.getReal(10, x) && reader.getReal(20, y) && reader.getReal(11, ex));
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, -2);
    EXPECT_EQ(ex, 30);
    double missing = 9;
    EXPECT_FALSE(reader.getReal(31, missing));
    EXPECT_EQ(missing, 0);

    ASSERT_TRUE(reader.readEntity());
    EXPECT_TRUE(reader.isType("TEXT"));
    std::string text;
    EXPECT_TRUE(reader.findValue(1, text));
    EXPECT_EQ(text, " ");  // values are not trimmed
    int colour = 0;
    EXPECT_TRUE(reader.getInt(62, colour));
    EXPECT_EQ(colour, 257);
    double angle = 5;
    EXPECT_TRUE(reader.getReal(50, angle));
    EXPECT_EQ(angle, 0);  // not a number reads as 0

    EXPECT_FALSE(reader.readEntity());
    EXPECT_TRUE(reader.sectionEnded());
  }
}

TEST(DxfReader, SectionsAreFoundByTheirOpeningPairs) {
  drawlib::DxfReader reader;
  ASSERT_TRUE(reader.open(writeFile("sections.dxf", dxf(kLines))));
  EXPECT_FALSE(reader.findSection(drawlib::DxfReader::kTables, 0, 0));
  EXPECT_TRUE(reader.findSection(drawlib::DxfReader::kEntities, 0, 0));  // from the start again
  EXPECT_FALSE(reader.findSection(3, 0, 0));
  // A pair that breaks a match may begin the run itself.
  ASSERT_TRUE(reader.open(writeFile("again.dxf", dxf({"0", "SECTION", "0", "SECTION", "2", "ENTITIES", "0", "ENDSEC"}))));
  EXPECT_TRUE(reader.findSection(drawlib::DxfReader::kEntities, 0, 0));
  // Names are compared with regard to case.
  ASSERT_TRUE(reader.open(writeFile("lower.dxf", dxf({"0", "SECTION", "2", "entities", "0", "ENDSEC"}))));
  EXPECT_FALSE(reader.findSection(drawlib::DxfReader::kEntities, 0, 0));
}

TEST(DxfReader, AnEntityStartsWithItsCodeZeroPair) {
  // Pairs between the section's name and the first entity belong to no entity.
  const std::vector<std::string> stray = {"0", "SECTION", "2", "ENTITIES", "8", "stray", "62", "3",
                                          "0", "LINE", "8", "L1", "0", "ENDSEC"};
  drawlib::DxfReader reader;
  ASSERT_TRUE(reader.open(writeFile("stray.dxf", dxf(stray))));
  ASSERT_TRUE(reader.findSection(drawlib::DxfReader::kEntities, 0, 0));
  ASSERT_TRUE(reader.readEntity());
  EXPECT_TRUE(reader.isType("LINE"));
  ASSERT_EQ(reader.pairs().size(), 2u);
  EXPECT_EQ(reader.pairs().front().code, 0);
  EXPECT_FALSE(reader.readEntity());
  EXPECT_TRUE(reader.sectionEnded());
}

TEST(DxfReader, AFileCutShortKeepsOnlyCompleteEntities) {
  const std::vector<std::string> cut = {"0", "SECTION", "2", "ENTITIES", "0", "LINE", "10", "1",
                                        "0", "ARC", "10", "2", "40"};  // ends after a code line
  drawlib::DxfReader reader;
  ASSERT_TRUE(reader.open(writeFile("cut.dxf", dxf(cut))));
  ASSERT_TRUE(reader.findSection(drawlib::DxfReader::kEntities, 0, 0));
  ASSERT_TRUE(reader.readEntity());
  EXPECT_TRUE(reader.isType("LINE"));
  EXPECT_FALSE(reader.readEntity());  // the arc may be cut: not returned
  EXPECT_TRUE(reader.pairs().empty());
  EXPECT_FALSE(reader.sectionEnded());
}

TEST(DxfReader, NoDxfAtAll) {
  std::string junk;
  for (int i = 0; i < 4096; ++i) junk.push_back(static_cast<char>((i * 131 + 7) % 256));
  const std::pair<const char*, std::string> files[] = {{"empty.dxf", ""}, {"junk.dxf", junk}, {"one.dxf", "0\n"}};
  for (const auto& [name, text] : files) {
    drawlib::DxfReader reader;
    ASSERT_TRUE(reader.open(writeFile(name, text)));
    EXPECT_FALSE(reader.findSection(drawlib::DxfReader::kEntities, 0, 0)) << name;
    EXPECT_FALSE(reader.readEntity()) << name;
  }
  drawlib::DxfReader closed;
  drawlib::DxfPair pair;
  EXPECT_FALSE(closed.open(::testing::TempDir() + "/dxfreader_missing/none.dxf"));
  EXPECT_FALSE(closed.readPair(pair));
}

TEST(DxfReader, LeadingIntegers) {
  const std::pair<const char*, int> rows[] = {{"  0", 0},    {" 10", 10},  {"3", 3},          {"12abc", 12},
                                              {"abc", 0},    {"", 0},      {"-4", -4},        {"\t62", 62},
                                              {"99999999999", 2147483647}, {"+7", 7}};
  for (const auto& [text, value] : rows) EXPECT_EQ(drawlib::leadingInt(text), value) << text;
}

}  // namespace
