// Drawing files of other writers kept whole: groups that used to be lost, changed or doubled on
// open+save (each case a small file, checked on the text written back), and the handle seed.
#include <functional>
#include <sstream>

#include "cad/dimvars.h"
#include "cad/dxf.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "support.h"

using namespace cadtest;

namespace {

using Tag = std::pair<int, std::string>;
using Record = std::vector<Tag>;

// A DXF text from tags.
std::string dxf(const std::vector<Tag>& tags) {
  std::string out;
  for (const auto& [c, v] : tags) out += std::to_string(c) + "\n" + v + "\n";
  return out;
}

// The records ("0 TYPE" up to the next 0) of a type in a DXF text.
std::vector<Record> records(const std::string& text, const std::string& type) {
  std::istringstream in(text);
  std::string code, value;
  std::vector<Record> out;
  bool inside = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    int c = std::stoi(code);
    if (c == 0) {
      inside = value == type;
      if (inside) out.emplace_back();
      continue;
    }
    if (inside) out.back().emplace_back(c, value);
  }
  return out;
}

std::vector<std::string> values(const Record& r, int code) {
  std::vector<std::string> out;
  for (const auto& [c, v] : r)
    if (c == code) out.push_back(v);
  return out;
}

// Reads a text into a fresh database and writes it back (`times` rounds).
std::string roundTrip(const std::string& text, int times = 1) {
  std::string cur = text;
  for (int k = 0; k < times; ++k) {
    AcDbDatabase db(false, true);
    EXPECT_EQ(cad::readDxfText(&db, cur), Acad::eOk);
    std::string next;
    EXPECT_EQ(cad::writeDxfText(&db, next), Acad::eOk);
    cur = next;
  }
  return cur;
}

std::vector<Tag> section(const char* name, std::vector<Tag> body) {
  std::vector<Tag> t{{0, "SECTION"}, {2, name}};
  t.insert(t.end(), body.begin(), body.end());
  t.push_back({0, "ENDSEC"});
  return t;
}

std::vector<Tag> file(std::initializer_list<std::vector<Tag>> sections) {
  std::vector<Tag> t;
  for (const auto& s : sections) t.insert(t.end(), s.begin(), s.end());
  t.push_back({0, "EOF"});
  return t;
}

}  // namespace

// Each case: a file, and what its text must show after open+save (twice where the loss came on
// the second round).
TEST(DxfFidelityTest, GroupsOfOtherWritersSurviveOpenAndSave) {
  struct Case {
    const char* name;
    std::vector<Tag> input;
    int rounds;
    std::function<void(const std::string&)> check;
  };
  std::vector<Case> cases = {
      {"MTEXT rotation is in degrees",
       file({section("ENTITIES", {{0, "MTEXT"}, {5, "A0"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "0"}, {40, "2.5"},
                                  {1, "rot"}, {50, "30"}})}),
       1,
       [](const std::string& out) {
         auto m = records(out, "MTEXT");
         ASSERT_EQ(m.size(), 1u);
         ASSERT_EQ(values(m[0], 11).size(), 1u);
         EXPECT_NEAR(std::stod(values(m[0], 11)[0]), 0.8660254, 1e-6);
         EXPECT_NEAR(std::stod(values(m[0], 21)[0]), 0.5, 1e-6);
       }},
      {"VPORT keeps its UCS groups",
       file({section("TABLES", {{0, "TABLE"}, {2, "VPORT"}, {5, "8"}, {70, "1"}, {0, "VPORT"}, {5, "29"}, {2, "*ACTIVE"},
                                {70, "0"}, {40, "20"}, {65, "1"}, {110, "1"}, {120, "2"}, {130, "3"}, {111, "0"},
                                {121, "1"}, {131, "0"}, {112, "-1"}, {122, "0"}, {132, "0"}, {79, "2"}, {146, "7.5"},
                                {0, "ENDTAB"}})}),
       2,
       [](const std::string& out) {
         auto v = records(out, "VPORT");
         ASSERT_EQ(v.size(), 1u);
         EXPECT_EQ(values(v[0], 65), std::vector<std::string>{"1"});
         EXPECT_EQ(values(v[0], 120), std::vector<std::string>{"2.0"});
         EXPECT_EQ(values(v[0], 121), std::vector<std::string>{"1.0"});
         EXPECT_EQ(values(v[0], 112), std::vector<std::string>{"-1.0"});
         EXPECT_EQ(values(v[0], 79), std::vector<std::string>{"2"});
         EXPECT_EQ(values(v[0], 146), std::vector<std::string>{"7.5"});
       }},
      {"LTYPE pattern length once",
       file({section("TABLES", {{0, "TABLE"}, {2, "LTYPE"}, {5, "5"}, {70, "1"}, {0, "LTYPE"}, {5, "40"}, {2, "DASHED"},
                                {70, "0"}, {3, "__ __"}, {72, "65"}, {73, "2"}, {40, "0.75"}, {49, "0.5"}, {74, "0"},
                                {49, "-0.25"}, {74, "0"}, {0, "ENDTAB"}})}),
       2,
       [](const std::string& out) {
         auto all = records(out, "LTYPE");
         ASSERT_GE(all.size(), 4u);  // BYBLOCK, BYLAYER, CONTINUOUS made
         for (const auto& r : all) EXPECT_EQ(values(r, 40).size(), 1u) << values(r, 2)[0];
         for (const auto& r : all)
           if (values(r, 2)[0] == "DASHED") {
             EXPECT_EQ(values(r, 40), std::vector<std::string>{"0.75"});
             EXPECT_EQ(values(r, 49), (std::vector<std::string>{"0.5", "-0.25"}));
           }
       }},
      {"image definition keeps its reactors and owner",
       file({section("OBJECTS", {{0, "DICTIONARY"}, {5, "C"}, {330, "0"}, {100, "AcDbDictionary"}, {3, "ACAD_IMAGE_DICT"},
                                 {350, "30"}, {0, "DICTIONARY"}, {5, "30"}, {330, "C"}, {100, "AcDbDictionary"},
                                 {3, "pic"}, {350, "31"}, {0, "IMAGEDEF"}, {5, "31"}, {102, "{ACAD_REACTORS"},
                                 {330, "30"}, {330, "33"}, {102, "}"}, {330, "30"}, {100, "AcDbRasterImageDef"},
                                 {1, "pic.png"}, {0, "IMAGEDEF_REACTOR"}, {5, "33"}, {330, "31"},
                                 {100, "AcDbRasterImageDefReactor"}, {90, "2"}})}),
       2,
       [](const std::string& out) {
         auto d = records(out, "IMAGEDEF");
         ASSERT_EQ(d.size(), 1u);
         EXPECT_EQ(values(d[0], 330), (std::vector<std::string>{"30", "33", "30"}));
         EXPECT_EQ(values(d[0], 102), (std::vector<std::string>{"{ACAD_REACTORS", "}"}));
       }},
      {"DIMENSION keeps 71 and 50 and gains no 42",
       file({section("ENTITIES", {{0, "DIMENSION"}, {5, "50"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbDimension"},
                                  {10, "0"}, {20, "5"}, {30, "0"}, {11, "5"}, {21, "5"}, {31, "0"}, {70, "32"},
                                  {71, "5"}, {3, "STANDARD"}, {100, "AcDbAlignedDimension"}, {13, "0"}, {23, "0"},
                                  {33, "0"}, {14, "10"}, {24, "0"}, {34, "0"}, {50, "0"},
                                  {100, "AcDbRotatedDimension"}})}),
       2,
       [](const std::string& out) {
         auto d = records(out, "DIMENSION");
         ASSERT_EQ(d.size(), 1u);
         EXPECT_EQ(values(d[0], 71), std::vector<std::string>{"5"});
         EXPECT_EQ(values(d[0], 50), std::vector<std::string>{"0.0"});
         EXPECT_TRUE(values(d[0], 42).empty());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(roundTrip(dxf(c.input), c.rounds));
  }
}

// R12 dimension styles name their arrow block in group 5 (their handle is 105).
TEST(DxfFidelityTest, R12DimensionStyleKeepsItsArrowBlock) {
  std::string r12 = dxf(file({section("HEADER", {{9, "$ACADVER"}, {1, "AC1009"}}),
                              section("TABLES", {{0, "TABLE"}, {2, "DIMSTYLE"}, {70, "1"}, {0, "DIMSTYLE"},
                                                 {105, "1F"}, {2, "ARROWS"}, {70, "0"}, {5, "_DOT"}, {140, "2.5"},
                                                 {0, "ENDTAB"}})}));
  for (int round = 0; round < 2; ++round) {
    AcDbDatabase db(false, true);
    ASSERT_EQ(cad::readDxfText(&db, r12), Acad::eOk);
    AcDbObjectId styleId = recordId<AcDbDimStyleTable>(&db, "ARROWS");
    AcDbDimStyleTableRecord* style = nullptr;
    ASSERT_EQ(acdbOpenObject(style, styleId, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(style->handle().ascii(), std::string("1F"));
    AcDbBlockTableRecord* arrow = nullptr;
    ASSERT_EQ(acdbOpenObject(arrow, style->dimblk(), AcDb::kForRead), Acad::eOk) << "round " << round;
    EXPECT_STREQ(arrow->name(), "_DOT");
    arrow->close();
    EXPECT_DOUBLE_EQ(style->dimtxt(), 2.5);
    style->close();
    ASSERT_EQ(cad::writeDxfText(&db, r12), Acad::eOk);
  }
}

// The header's next handle is above every handle the file holds, BLOCK and ENDBLK included.
TEST(DxfFidelityTest, HandleSeedIsAboveEveryHandleWritten) {
  AcDbDatabase db(true);
  std::string text;
  ASSERT_EQ(cad::writeDxfText(&db, text), Acad::eOk);
  std::istringstream in(text);
  std::string code, value;
  uint64_t seed = 0, highest = 0;
  bool nextIsSeed = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    int c = std::stoi(code);
    if (c == 9) nextIsSeed = value == "$HANDSEED";
    else if (nextIsSeed && c == 5) seed = std::stoull(value, nullptr, 16), nextIsSeed = false;
    else if (c == 5 || c == 105) highest = std::max<uint64_t>(highest, std::stoull(value, nullptr, 16));
  }
  EXPECT_GT(highest, 0u);
  EXPECT_GT(seed, highest);
}
