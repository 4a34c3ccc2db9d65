// Drawing files of other writers kept whole: groups that used to be lost, changed or doubled on
// open+save (each case a small file, checked on the text written back), and the handle seed.
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <map>
#include <fstream>
#include <set>
#include <sstream>

#include "cad/blocks.h"
#include "cad/dimensions.h"
#include "cad/dimvars.h"
#include "cad/dxf.h"
#include "cad/tables.h"
#include "cad/text.h"
#include "db/values.h"
#include "dxf/tags.h"
#include "win/codepage.h"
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

// Reads a text into a fresh database and answers what saving it writes.
std::string readAndSave(AcDbDatabase& db, const std::string& text) {
  EXPECT_EQ(cad::readDxfText(&db, text), Acad::eOk);
  std::string saved;
  EXPECT_EQ(cad::writeDxfText(&db, saved), Acad::eOk);
  return saved;
}

// Reads a text into a fresh database and writes it back (`times` rounds).
std::string roundTrip(const std::string& text, int times = 1) {
  std::string cur = text;
  for (int k = 0; k < times; ++k) {
    AcDbDatabase db(false, true);
    cur = readAndSave(db, cur);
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

// Degrees read from a file and turned into radians are written back as the same number: whole
// and decimal degrees of every size a file holds (up to 15 significant digits).
TEST(DxfFidelityTest, AnglesInDegreesComeBackAsRead) {
  std::vector<double> read;
  for (int d = -720; d <= 720; ++d) read.push_back(d);
  for (int k = -3600; k <= 3600; ++k) read.push_back(k / 10.0);
  uint64_t seed = 12345;
  for (int k = 0; k < 20000; ++k) {  // decimals of 3 to 15 significant digits below 1 000
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    const int digits = 3 + static_cast<int>((seed >> 33) % 13);
    const double whole = static_cast<double>((seed >> 11) % 1000000000000000ull);
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", digits, whole / 1e12);
    read.push_back(std::strtod(text, nullptr) * ((seed >> 7) & 1 ? -1 : 1));
  }
  int wrong = 0;
  for (double d : read)
    if (cad::fileDegreesOf(cad::radiansOfFileDegrees(d)) != d && ++wrong <= 5) ADD_FAILURE() << std::setprecision(17) << d;
  EXPECT_EQ(wrong, 0);
}

// What undo puts back is saved as it was read: an MTEXT whose file gave its rotation as an angle
// (group 50) keeps the angle after a change or an erase taken back, and gets no direction (11).
TEST(DxfFidelityTest, WhatUndoPutsBackIsSavedAsItWasRead) {
  const std::string text =
      dxf(file({section("ENTITIES", {{0, "MTEXT"}, {5, "A0"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "0"}, {40, "2.5"},
                                     {1, "rot"}, {50, "-30"}})}));
  for (bool erase : {false, true}) {
    SCOPED_TRACE(erase ? "erased" : "recoloured");
    AcDbDatabase db(false, true);
    ASSERT_EQ(cad::readDxfText(&db, text), Acad::eOk);
    AcDbObjectId id;
    ASSERT_EQ(db.getAcDbObjectId(id, false, AcDbHandle("A0")), Acad::eOk);
    db.undoJournal().newStep();
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
    if (erase) e->erase();
    else e->setColorIndex(3);
    e->close();
    EXPECT_EQ(db.undoJournal().undoSteps(1), 1);
    std::string saved;
    ASSERT_EQ(cad::writeDxfText(&db, saved), Acad::eOk);
    const auto m = records(saved, "MTEXT");
    ASSERT_EQ(m.size(), 1u) << saved;
    EXPECT_TRUE(values(m[0], 11).empty()) << saved;
    EXPECT_EQ(values(m[0], 50), std::vector<std::string>{"-30.0"}) << saved;
  }
}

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
      {"MTEXT rotation is in degrees and stays an angle",
       file({section("ENTITIES", {{0, "MTEXT"}, {5, "A0"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "0"}, {40, "2.5"},
                                  {1, "rot"}, {50, "-30"}})}),
       2,
       [](const std::string& out) {
         auto m = records(out, "MTEXT");
         ASSERT_EQ(m.size(), 1u);
         EXPECT_TRUE(values(m[0], 11).empty());
         EXPECT_EQ(values(m[0], 50), std::vector<std::string>{"-30.0"});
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
      {"DIMENSION oblique angle moves to the common subclass",
       file({section("ENTITIES", {{0, "DIMENSION"}, {5, "50"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbDimension"},
                                  {10, "0"}, {20, "10"}, {30, "0"}, {11, "10"}, {21, "10"}, {31, "0"}, {70, "32"},
                                  {71, "5"}, {3, "STANDARD"}, {100, "AcDbAlignedDimension"}, {13, "0"}, {23, "0"},
                                  {33, "0"}, {14, "20"}, {24, "0"}, {34, "0"}, {50, "0"}, {52, "15"},
                                  {100, "AcDbRotatedDimension"}})}),
       2,
       [](const std::string& out) {
         auto d = records(out, "DIMENSION");
         ASSERT_EQ(d.size(), 1u);
         EXPECT_EQ(values(d[0], 52), std::vector<std::string>{"15.0"});
         auto at = [&](const Tag& t) { return std::find(d[0].begin(), d[0].end(), t) - d[0].begin(); };
         auto oblique = std::find_if(d[0].begin(), d[0].end(), [](const Tag& t) { return t.first == 52; }) - d[0].begin();
         EXPECT_LT(at({100, "AcDbDimension"}), oblique);
         EXPECT_LT(oblique, at({100, "AcDbAlignedDimension"}));
       }},
      {"angles and carets are written as read",
       file({section("TABLES", {{0, "TABLE"}, {2, "STYLE"}, {5, "3"}, {70, "1"}, {0, "STYLE"}, {5, "40"},
                                {100, "AcDbSymbolTableRecord"}, {100, "AcDbTextStyleTableRecord"}, {2, "SLANT"},
                                {70, "0"}, {40, "0"}, {41, "1"}, {50, "15"}, {71, "0"}, {42, "2.5"}, {3, "isocp.shx"},
                                {4, ""}, {0, "ENDTAB"}}),
             section("ENTITIES", {{0, "TEXT"}, {5, "A0"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "0"}, {40, "2.5"},
                                  {1, "x^2 ^ A ^ ^J"}, {50, "105"}, {51, "-7.3"}, {7, "SLANT"}, {0, "MTEXT"},
                                  {5, "A1"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "0"}, {40, "2.5"},
                                  {1, "\\S1^2;\\S3^ ^4;"}, {50, "33.3"}})}),
       2,
       [](const std::string& out) {
         std::vector<std::string> obliques;
         for (const auto& r : records(out, "STYLE"))
           if (values(r, 2) == std::vector<std::string>{"SLANT"}) obliques = values(r, 50);
         EXPECT_EQ(obliques, std::vector<std::string>{"15.0"});
         auto t = records(out, "TEXT");
         ASSERT_EQ(t.size(), 1u);
         EXPECT_EQ(values(t[0], 1), std::vector<std::string>{"x^2 ^ A ^ ^J"});
         EXPECT_EQ(values(t[0], 50), std::vector<std::string>{"105.0"});
         EXPECT_EQ(values(t[0], 51), std::vector<std::string>{"-7.3"});
         auto m = records(out, "MTEXT");
         ASSERT_EQ(m.size(), 1u);
         EXPECT_EQ(values(m[0], 1), std::vector<std::string>{"\\S1^2;\\S3^ ^4;"});
         EXPECT_EQ(values(m[0], 50), std::vector<std::string>{"33.3"});
       }},
      {"VPORT keeps the groups of later releases",
       file({section("TABLES", {{0, "TABLE"}, {2, "VPORT"}, {5, "8"}, {70, "1"}, {0, "VPORT"}, {5, "29"}, {2, "*ACTIVE"},
                                {70, "0"}, {40, "20"}, {281, "0"}, {146, "0"}, {60, "7"}, {61, "5"}, {292, "1"},
                                {282, "1"}, {141, "0.5"}, {63, "250"}, {421, "3358443"}, {0, "ENDTAB"}})}),
       2,
       [](const std::string& out) {
         auto v = records(out, "VPORT");
         ASSERT_EQ(v.size(), 1u);
         for (const auto& [code, value] : std::vector<Tag>{{281, "0"}, {60, "7"}, {61, "5"}, {292, "1"}, {282, "1"},
                                                           {141, "0.5"}, {63, "250"}, {421, "3358443"}})
           EXPECT_EQ(values(v[0], code), std::vector<std::string>{value}) << code;
       }},
      {"the writer's comment stays first",
       [] {
         auto t = file({section("ENTITIES", {})});
         t.insert(t.begin(), {999, "dxflib 2.0.4.8"});
         return t;
       }(),
       2,
       [](const std::string& out) { EXPECT_EQ(out.rfind("999\ndxflib 2.0.4.8\n", 0), 0u) << out.substr(0, 40); }},
      {"a text style only the texts name stays theirs",
       file({section("ENTITIES", {{0, "TEXT"}, {5, "A0"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "0"}, {40, "2.5"},
                                  {1, "abc"}, {7, "unicode2"}, {0, "MTEXT"}, {5, "A1"}, {8, "0"}, {10, "1"}, {20, "2"},
                                  {30, "0"}, {40, "2.5"}, {1, "def"}, {7, "Normal#0.5"}})}),
       2,
       [](const std::string& out) {
         EXPECT_EQ(values(records(out, "TEXT").at(0), 7), std::vector<std::string>{"unicode2"});
         EXPECT_EQ(values(records(out, "MTEXT").at(0), 7), std::vector<std::string>{"Normal#0.5"});
         std::vector<std::string> fonts;
         for (const auto& r : records(out, "STYLE")) fonts.push_back(values(r, 2)[0] + ":" + values(r, 3)[0]);
         EXPECT_NE(std::find(fonts.begin(), fonts.end(), "unicode2:unicode2"), fonts.end());
         EXPECT_NE(std::find(fonts.begin(), fonts.end(), "Normal#0.5:Normal#0.5"), fonts.end());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(roundTrip(dxf(c.input), c.rounds));
  }
}

// R12 dimension styles name their arrow block in group 5 (their handle is 105). A name read is
// kept as it was read; the host's arrows are known by it with or without their "_".
TEST(DxfFidelityTest, R12DimensionStyleKeepsItsArrowBlock) {
  for (const char* name : {"_DOT", "ARCHTICK", "closedblank"}) {
    SCOPED_TRACE(name);
    std::string r12 = dxf(file({section("HEADER", {{9, "$ACADVER"}, {1, "AC1009"}}),
                                section("TABLES", {{0, "TABLE"}, {2, "DIMSTYLE"}, {70, "1"}, {0, "DIMSTYLE"},
                                                   {105, "1F"}, {2, "ARROWS"}, {70, "0"}, {5, name}, {140, "2.5"},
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
      EXPECT_STREQ(arrow->name(), name);
      EXPECT_FALSE(arrow->entityIds().empty()) << "the arrow's geometry";
      arrow->close();
      EXPECT_DOUBLE_EQ(style->dimtxt(), 2.5);
      style->close();
      ASSERT_EQ(cad::writeDxfText(&db, r12), Acad::eOk);
    }
  }
}

namespace {

// Per block record (by name), the blocks its references and dimensions name, in drawing order.
std::string blockReferences(AcDbDatabase& db) {
  auto nameOf = [](AcDbObjectId id) {
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, id, AcDb::kForRead) != Acad::eOk) return std::string("(none)");
    std::string name = btr->name();
    btr->close();
    return name;
  };
  AcDbBlockTable* table = nullptr;
  if (db.getBlockTable(table, AcDb::kForRead) != Acad::eOk) return "(no block table)";
  const std::vector<AcDbObjectId> ids = table->recordIds();
  table->close();
  std::map<std::string, std::string> byName;
  for (AcDbObjectId id : ids) {
    AcDbBlockTableRecord* btr = nullptr;
    if (acdbOpenObject(btr, id, AcDb::kForRead) != Acad::eOk) continue;
    std::string& line = byName[btr->name()];
    for (AcDbObjectId e : btr->entityIds()) {
      AcDbEntity* ent = nullptr;
      if (acdbOpenObject(ent, e, AcDb::kForRead) != Acad::eOk) continue;
      if (auto* ref = AcDbBlockReference::cast(ent)) line += " " + nameOf(ref->blockTableRecord());
      if (auto* dim = AcDbDimension::cast(ent)) line += " " + nameOf(dim->dimBlockId());
      ent->close();
    }
    btr->close();
  }
  std::string out;
  for (const auto& [name, refs] : byName) out += name + ":" + refs + "\n";
  return out;
}

}  // namespace

// R12 drawings whose references come before their blocks: a block that refers to a block defined
// after it (spelled in another case), BLOCKS after ENTITIES (a dimension's block too), references
// of blocks the file does not define, and R12's own names of model and paper space. Each
// reference has its block as read, through open and save; a block the file lacks is made empty
// under the name its references give (noted once per block), and "$MODEL_SPACE" and
// "$PAPER_SPACE" (any case) are model and paper space.
TEST(DxfFidelityTest, ReferencesFindTheirBlocksWhereverTheFileDefinesThem) {
  auto block = [](const char* name, std::vector<Tag> body, const char* flags = "0") {
    std::vector<Tag> t{{0, "BLOCK"}, {8, "0"}, {2, name}, {70, flags}, {10, "0"}, {20, "0"}, {30, "0"}};
    t.insert(t.end(), body.begin(), body.end());
    t.insert(t.end(), {{0, "ENDBLK"}, {8, "0"}});
    return t;
  };
  auto insert = [](const char* name, bool paper = false) {
    std::vector<Tag> t{{0, "INSERT"}, {8, "0"}, {2, name}, {10, "5"}, {20, "0"}, {30, "0"}};
    if (paper) t.insert(t.begin() + 2, {67, "1"});
    return t;
  };
  auto join = [](std::initializer_list<std::vector<Tag>> parts) {
    std::vector<Tag> t;
    for (const auto& p : parts) t.insert(t.end(), p.begin(), p.end());
    return t;
  };
  const std::vector<Tag> header = section("HEADER", {{9, "$ACADVER"}, {1, "AC1009"}});
  const std::vector<Tag> circle{{0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1"}};
  const std::vector<Tag> dimension{{0, "DIMENSION"}, {8, "0"}, {2, "*D1"}, {10, "0"}, {20, "-5"}, {30, "0"},
                                   {11, "5"},        {21, "-5"}, {31, "0"},  {70, "0"}, {13, "0"}, {23, "0"},
                                   {33, "0"},        {14, "10"}, {24, "0"},  {34, "0"}};
  const std::vector<Tag> dimLine{{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "-5"}, {30, "0"}, {11, "10"}, {21, "-5"}, {31, "0"}};
  const struct {
    const char* name;
    std::string text;
    const char* references;  // blockReferences of the drawing read and of its saved copy read again
    std::vector<std::string> inserts;  // the names the saved INSERTs give, sorted
    std::vector<std::string> missing;  // blocks noted as referenced and not defined
  } cases[] = {
      {"a block refers to a block defined after it",
       dxf(file({header,
                 section("BLOCKS", join({block("OUTER", insert("Inner")), block("INNER", circle)})),
                 section("ENTITIES", join({insert("OUTER"), insert("OUTER", true)}))})),
       "*Model_Space: OUTER\n*Paper_Space: OUTER\nINNER:\nOUTER: INNER\n", {"Inner", "OUTER", "OUTER"}, {}},
      {"BLOCKS after ENTITIES",
       dxf(file({header, section("ENTITIES", join({insert("OUTER"), dimension, insert("INNER", true)})),
                 section("BLOCKS", join({block("*D1", dimLine, "1"), block("OUTER", insert("INNER")),
                                         block("INNER", circle)}))})),
       "*D1:\n*Model_Space: OUTER *D1\n*Paper_Space: INNER\nINNER:\nOUTER: INNER\n", {"INNER", "INNER", "OUTER"},
       {}},
      {"blocks the file does not define",
       dxf(file({header, section("BLOCKS", block("OUTER", insert("NOWHERE"))),
                 section("ENTITIES", join({insert("NOWHERE"), insert("Gone", true), insert("NOWHERE")}))})),
       "*Model_Space: NOWHERE NOWHERE\n*Paper_Space: Gone\nGone:\nNOWHERE:\nOUTER: NOWHERE\n",
       {"Gone", "NOWHERE", "NOWHERE", "NOWHERE"}, {"NOWHERE", "Gone"}},
      {"R12's model and paper space blocks",
       dxf(file({header,
                 section("BLOCKS", join({block("$MODEL_SPACE", {}), block("$paper_space", {}),
                                         block("OUTER", insert("INNER")), block("INNER", circle)})),
                 section("ENTITIES", insert("OUTER"))})),
       "*Model_Space: OUTER\n*Paper_Space:\nINNER:\nOUTER: INNER\n", {"INNER", "OUTER"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbDatabase db(false, true);
    std::vector<cad::AuditEntry> audit;
    ASSERT_EQ(cad::readDxfText(&db, c.text, &audit), Acad::eOk);
    EXPECT_EQ(blockReferences(db), c.references);
    std::vector<std::string> missing;
    for (const auto& a : audit)
      if (a.code == 104) missing.push_back(a.message);
    std::vector<std::string> expected;
    for (const auto& name : c.missing) expected.push_back("block \"" + name + "\" is referenced but not defined: made empty");
    EXPECT_EQ(missing, expected);
    std::string saved;
    ASSERT_EQ(cad::writeDxfText(&db, saved), Acad::eOk);
    std::vector<std::string> inserts;
    for (const auto& r : records(saved, "INSERT")) inserts.push_back(values(r, 2).at(0));
    std::sort(inserts.begin(), inserts.end());
    EXPECT_EQ(inserts, c.inserts);
    AcDbDatabase back(false, true);
    audit.clear();
    ASSERT_EQ(cad::readDxfText(&back, saved, &audit), Acad::eOk);
    EXPECT_EQ(blockReferences(back), c.references);
    EXPECT_TRUE(audit.empty()) << audit.front().code << " " << audit.front().message;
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

// Broken structure is repaired (and noted with its line) or the file is refused with the line
// and what was wrong; nothing out of place is written back.
TEST(DxfFidelityTest, StructureErrorsAreRepairedOrRefused) {
  const std::string line = dxf({{0, "LINE"}, {5, "A1"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"},
                                {21, "1"}, {31, "0"}});
  const std::string entities = "0\nSECTION\n2\nENTITIES\n" + line;
  struct Case {
    const char* name;
    std::string text;
    bool opens;
    const char* note;  // part of an audit message
  };
  const Case cases[] = {
      {"SECTION inside ENTITIES", entities + "0\nSECTION\n2\nOBJECTS\n0\nENDSEC\n0\nEOF\n", true,
       "line 23: ENDSEC missing at the end of the ENTITIES section"},
      {"records of other sections among the entities", entities + "0\nENDTAB\n0\nBLOCK\n2\nX\n0\nENDSEC\n0\nEOF\n", true,
       "line 23: ENDTAB does not belong in the ENTITIES section"},
      {"cut inside a section", entities, false, "line 22: the file ends inside the ENTITIES section"},
      {"cut after a group code", entities + "0\n", false, "line 23: the file ends after group code 0"},
      {"cut before EOF", entities + "0\nENDSEC\n", false, "the file ends before its EOF"},
      {"a group code that is no number", entities + "x0\nENDSEC\n0\nEOF\n", false, "line 23: \"x0\" is not a group code"},
      {"a binary DXF file", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0SECTION\0\2ENTITIES\0", 42), false,
       "it is a binary DXF file, and binary DXF files are not read (only ASCII DXF)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbDatabase db(false, true);
    std::vector<cad::AuditEntry> audit;
    Acad::ErrorStatus es = cad::readDxfText(&db, c.text, &audit);
    std::string notes;
    for (const auto& a : audit) notes += a.message + "\n";
    EXPECT_NE(notes.find(c.note), std::string::npos) << notes;
    if (!c.opens) {
      EXPECT_EQ(es, Acad::eDxfReadAborted);
      ASSERT_FALSE(audit.empty());
      EXPECT_EQ(audit.back().code, 111);
      EXPECT_FALSE(audit.back().fixed);
      continue;
    }
    ASSERT_EQ(es, Acad::eOk);
    std::string out;
    ASSERT_EQ(cad::writeDxfText(&db, out), Acad::eOk);
    EXPECT_EQ(records(out, "LINE").size(), 1u);
    EXPECT_EQ(records(out, "SECTION").size(), 6u);
    EXPECT_EQ(records(out, "ENDSEC").size(), 6u);
    EXPECT_EQ(records(out, "ENDTAB").size(), 9u);
  }
}

// Records other writers leave incomplete open repaired, with a note: names holding characters
// names exclude are renamed (references follow, no second record appears), and objects a
// dictionary holds that name no owner get the dictionary as owner.
TEST(DxfFidelityTest, NamesAndOwnersRepairedOnOpen) {
  std::string text = dxf(file({
      section("TABLES", {{0, "TABLE"}, {2, "LAYER"}, {70, "1"}, {0, "LAYER"}, {5, "20"}, {2, "???? ESK"}, {70, "0"},
                         {62, "3"}, {0, "ENDTAB"}}),
      section("BLOCKS", {{0, "BLOCK"}, {5, "21"}, {8, "0"}, {2, "P<1>"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"},
                         {0, "LINE"}, {5, "22"}, {8, "???? ESK"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"},
                         {21, "0"}, {31, "0"}, {0, "ENDBLK"}, {5, "23"}, {8, "0"}}),
      section("ENTITIES", {{0, "INSERT"}, {5, "24"}, {8, "???? ESK"}, {2, "P<1>"}, {10, "5"}, {20, "5"}, {30, "0"}}),
      section("OBJECTS", {{0, "DICTIONARY"}, {5, "C"}, {100, "AcDbDictionary"}, {3, "ACAD_GROUP"}, {350, "D"},
                          {0, "DICTIONARY"}, {5, "D"}, {100, "AcDbDictionary"}}),
  }));
  AcDbDatabase db(false, true);
  std::vector<cad::AuditEntry> audit;
  ASSERT_EQ(cad::readDxfText(&db, text, &audit), Acad::eOk);
  std::string notes;
  for (const auto& a : audit) notes += std::to_string(a.code) + " " + a.message + "\n";
  EXPECT_NE(notes.find("112 line 11: LAYER name \"???? ESK\" holds characters names exclude: renamed \"____ ESK\""),
            std::string::npos) << notes;
  EXPECT_NE(notes.find("113 entry \"ACAD_GROUP\" of dictionary C named no owner"), std::string::npos) << notes;
  for (const char* other : {"\n102 ", "\n103 ", "\n104 "})  // no layer made for the old name, no reference lost
    EXPECT_EQ(notes.find(other), std::string::npos) << notes;
  std::string out;
  ASSERT_EQ(cad::writeDxfText(&db, out), Acad::eOk);
  std::vector<std::string> layers;
  for (const auto& r : records(out, "LAYER")) layers.push_back(values(r, 2)[0]);
  EXPECT_EQ(layers, (std::vector<std::string>{"____ ESK", "0"}));
  EXPECT_EQ(values(records(out, "LINE").at(0), 8), std::vector<std::string>{"____ ESK"});
  auto insert = records(out, "INSERT").at(0);
  EXPECT_EQ(values(insert, 8), std::vector<std::string>{"____ ESK"});
  EXPECT_EQ(values(insert, 2), std::vector<std::string>{"P_1_"});
  EXPECT_EQ(values(records(out, "BLOCK").back(), 2), std::vector<std::string>{"P_1_"});
  for (const auto& d : records(out, "DICTIONARY"))
    if (values(d, 5) == std::vector<std::string>{"D"}) {
      EXPECT_EQ(values(d, 330), std::vector<std::string>{"C"});
    }
}

// A number that does not read (beyond the range of doubles or of integers, "nan", "inf", trailing
// letters, a decimal comma) is no value to keep or to write back as 0: the file is refused, the
// note naming the line and the group, as other malformed input is.
TEST(DxfFidelityTest, NumbersThatDoNotReadRefuseTheFile) {
  const struct {
    int code;           // the CIRCLE's group that holds the value (lines 9 to 20 below)
    const char* value;
    const char* said;   // the refusal
  } rows[] = {
      /* 1 */ {10, "1e999", "line 13: group 10 value \"1e999\" is not a number"},
      /* 2 */ {20, "12,5", "line 15: group 20 value \"12,5\" is not a number"},
      /* 3 */ {30, "nan", "line 17: group 30 value \"nan\" is not a number"},
      /* 4 */ {40, "abc", "line 19: group 40 value \"abc\" is not a number"},
      /* 5 */ {40, "inf", "line 19: group 40 value \"inf\" is not a number"},
      /* 6 */ {40, "-1e999", "line 19: group 40 value \"-1e999\" is not a number"},
      /* 7 */ {40, "12abc", "line 19: group 40 value \"12abc\" is not a number"},
      /* 8 */ {62, "inf", "line 11: group 62 value \"inf\" is not an integer"},
      /* 9 */ {62, ".5e30", "line 11: group 62 value \".5e30\" is not an integer"},
      /* 10 */ {62, "-1e300", "line 11: group 62 value \"-1e300\" is not an integer"},
      /* 11 */ {62, "grey", "line 11: group 62 value \"grey\" is not an integer"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    std::vector<Tag> circle{{0, "CIRCLE"}, {5, "A1"}, {8, "0"}, {62, "1"}, {10, "1"},
                            {20, "2"},     {30, "0"}, {40, "3"}};
    for (auto& [code, value] : circle)
      if (code == row.code) value = row.value;
    AcDbDatabase db(false, true);
    std::vector<cad::AuditEntry> audit;
    EXPECT_EQ(cad::readDxfText(&db, dxf(file({section("ENTITIES", circle)})), &audit), Acad::eDxfReadAborted);
    ASSERT_FALSE(audit.empty());
    EXPECT_EQ(audit.back().code, 111);
    EXPECT_FALSE(audit.back().fixed);
    EXPECT_EQ(audit.back().message, row.said);
  }
  // The header's variables, the classes' numbers, groups of types this host does not know and
  // true colours alike.
  const struct {
    const char* name;
    std::vector<Tag> tags;
    const char* said;
  } places[] = {
      {"header", section("HEADER", {{9, "$LTSCALE"}, {40, "nan"}}), "line 7: group 40 value \"nan\" is not a number"},
      {"class", section("CLASSES", {{0, "CLASS"}, {1, "X"}, {2, "X"}, {3, "A"}, {90, "1,5"}, {281, "0"}}),
       "line 13: group 90 value \"1,5\" is not an integer"},
      {"a group between a point and its z",
       section("ENTITIES", {{0, "VENDORTHING"}, {8, "0"}, {11, "1"}, {21, "2"}, {40, "x"}, {31, "7"}}),
       "line 13: group 40 value \"x\" is not a number"},
      {"a true colour", section("ENTITIES", {{0, "LINE"}, {8, "0"}, {420, "grey"}, {62, "3"}}),
       "line 9: group 420 value \"grey\" is not an integer"},
  };
  for (const auto& place : places) {
    SCOPED_TRACE(place.name);
    AcDbDatabase db(false, true);
    std::vector<cad::AuditEntry> audit;
    EXPECT_EQ(cad::readDxfText(&db, dxf(file({place.tags})), &audit), Acad::eDxfReadAborted);
    ASSERT_FALSE(audit.empty());
    EXPECT_EQ(audit.back().message, place.said);
  }
}

// Names and texts in the drawing's code page: characters it holds are written as themselves,
// others as \U+XXXX; both read back, and so does UTF-8 from writers that use it regardless.
TEST(DxfFidelityTest, TextsInTheDrawingsCodePage) {
  AcDbDatabase db(true);
  AcDbLayerTable* lt = nullptr;
  db.getLayerTable(lt, AcDb::kForWrite);
  for (const char* name : {"Gr\xc3\xbc\xc3\x9f" "e", "\xce\xa9-ohm"}) {
    auto* l = new AcDbLayerTableRecord;
    l->setName(name);
    lt->add(l);
    l->close();
  }
  lt->close();
  std::string out;
  ASSERT_EQ(cad::writeDxfText(&db, out), Acad::eOk);
  EXPECT_NE(out.find("\n  2\nGr\xfc\xdf" "e\n"), std::string::npos);
  EXPECT_NE(out.find("\n  2\n\\U+03A9-ohm\n"), std::string::npos);
  AcDbDatabase back(false, true);
  ASSERT_EQ(cad::readDxfText(&back, out), Acad::eOk);
  EXPECT_FALSE(layerId(&back, "GR\xc3\xbc\xc3\x9f" "E").isNull());
  EXPECT_FALSE(layerId(&back, "\xce\xa9-ohm").isNull());

  struct Case {
    const char* codePage;
    const char* bytes;
    const char* utf8;
  };
  const Case cases[] = {
      {"ANSI_1251", "\xcf\xe0\xf0", "\xd0\x9f\xd0\xb0\xd1\x80"},        // Cyrillic bytes
      {"ANSI_1252", "Stra\xc3\x9f" "e", "Stra\xc3\x9f" "e"},           // UTF-8 in a 1252 file
      {"ANSI_1250", "\x8a" "koda", "\xc5\xa0koda"},                     // Central European
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    std::string text = dxf(file({section("HEADER", {{9, "$ACADVER"}, {1, "AC1015"}, {9, "$DWGCODEPAGE"}, {3, c.codePage}}),
                                 section("TABLES", {{0, "TABLE"}, {2, "LAYER"}, {70, "1"}, {0, "LAYER"}, {5, "20"},
                                                    {2, c.bytes}, {70, "0"}, {62, "7"}, {6, "CONTINUOUS"},
                                                    {0, "ENDTAB"}})}));
    AcDbDatabase d(false, true);
    ASSERT_EQ(cad::readDxfText(&d, text), Acad::eOk);
    EXPECT_FALSE(layerId(&d, c.utf8).isNull());
    std::string again;
    ASSERT_EQ(cad::writeDxfText(&d, again), Acad::eOk);
    EXPECT_NE(again.find(std::string("\n  2\n") + (std::string(c.codePage) == "ANSI_1252" ? "Stra\xdf" "e" : c.bytes) + "\n"),
              std::string::npos);
  }
}

// Texts of the double-byte code pages (Japanese, Chinese, Korean) are read as their characters,
// also where a second byte is "\" or "^" or the bytes happen to form UTF-8, and written back as the
// same bytes; a character the code page lacks is written as \U+XXXX. A byte that starts no
// character of the code page stands for the code point of its value.
TEST(DxfFidelityTest, TextsInDoubleByteCodePages) {
  auto encoded = [](const std::string& utf8, const char* charset) {
    iconv_t cd = iconv_open(charset, "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << charset;
    std::string out(utf8.size() * 2, '\0');
    char* in = const_cast<char*>(utf8.data());
    char* to = out.data();
    size_t inLeft = utf8.size(), outLeft = out.size();
    EXPECT_NE(iconv(cd, &in, &inLeft, &to, &outLeft), static_cast<size_t>(-1)) << utf8;
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
  };
  // whether a record of the type has the value in the group
  auto holds = [](const std::string& text, const char* type, int code, const std::string& value) {
    const auto r = records(text, type);
    return std::any_of(r.begin(), r.end(), [&](const Record& one) { return values(one, code) == std::vector<std::string>{value}; });
  };
  // a file of AC1015 with the text as a layer, style and block name, a TEXT on that layer in that
  // style, a long MTEXT (more than one group) and an attribute
  auto drawing = [](const char* codePage, const std::string& t, const std::string& mtext) {
    return dxf(file(
        {section("HEADER", {{9, "$ACADVER"}, {1, "AC1015"}, {9, "$DWGCODEPAGE"}, {3, codePage}}),
         section("TABLES", {{0, "TABLE"}, {2, "LAYER"}, {70, "1"}, {0, "LAYER"}, {5, "20"}, {2, t}, {70, "0"}, {62, "7"},
                            {6, "CONTINUOUS"}, {0, "ENDTAB"}, {0, "TABLE"}, {2, "STYLE"}, {70, "1"}, {0, "STYLE"},
                            {5, "21"}, {2, t}, {70, "0"}, {40, "0"}, {41, "1"}, {3, "txt.shx"}, {0, "ENDTAB"}}),
         section("BLOCKS", {{0, "BLOCK"}, {5, "30"}, {8, "0"}, {2, t}, {70, "2"}, {10, "0"}, {20, "0"}, {30, "0"},
                            {0, "ATTDEF"}, {5, "31"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1"}, {1, t},
                            {3, t}, {2, "TAG"}, {70, "0"}, {0, "ENDBLK"}, {5, "32"}, {8, "0"}}),
         section("ENTITIES", {{0, "TEXT"}, {5, "40"}, {8, t}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1"}, {1, t}, {7, t},
                              {0, "MTEXT"}, {5, "41"}, {8, "0"}, {10, "0"}, {20, "5"}, {30, "0"}, {40, "1"}, {1, mtext},
                              {0, "INSERT"}, {5, "42"}, {8, "0"}, {66, "1"}, {2, t}, {10, "5"}, {20, "5"}, {30, "0"},
                              {0, "ATTRIB"}, {5, "43"}, {8, "0"}, {10, "5"}, {20, "5"}, {30, "0"}, {40, "1"}, {1, t},
                              {2, "TAG"}, {70, "0"}, {0, "SEQEND"}, {5, "44"}, {8, "0"}})}));
  };
  const struct {
    const char* codePage;
    const char* charset;
    std::string text;
  } pages[] = {
      {"ANSI_932", "CP932", "日本語テキスト ソ表／"},  // second bytes "\", "\", "^"
      {"ANSI_936", "GBK", "中文文本"},                 // its bytes are valid UTF-8 as well
      {"ANSI_949", "CP949", "한국어 텍스트"},
      {"ANSI_950", "CP950", "繁體中文 許功蓋"},         // second bytes "\"
      {"DOS932", "CP932", "日本語テキスト ソ表／"},
      {"BIG5", "BIG5", "繁體中文 許功蓋"},
      {"GB2312", "GB2312", "中文文本"},
      {"KSC5601", "EUC-KR", "한국어 텍스트"},
      {"JOHAB", "JOHAB", "한국어 텍스트"},            // second bytes ASCII letters
      {"ANSI_1361", "JOHAB", "한국어 텍스트"},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.codePage);
    const std::string bytes = encoded(page.text, page.charset);
    std::string mtextBytes;
    while (mtextBytes.size() < 600) mtextBytes += bytes;
    AcDbDatabase db(false, true);
    const std::string out = readAndSave(db, drawing(page.codePage, bytes, mtextBytes));
    EXPECT_FALSE(layerId(&db, page.text.c_str()).isNull());
    EXPECT_FALSE(blockId(&db, page.text.c_str()).isNull());
    for (const auto& [type, code] : {std::pair{"LAYER", 2}, {"STYLE", 2}, {"BLOCK", 2}, {"TEXT", 1}, {"TEXT", 7},
                                     {"TEXT", 8}, {"ATTDEF", 1}, {"ATTDEF", 3}, {"ATTRIB", 1}, {"INSERT", 2}}) {
      EXPECT_TRUE(holds(out, type, code, bytes)) << type << " " << code;
    }
    const auto m = records(out, "MTEXT");
    ASSERT_EQ(m.size(), 1u);
    std::string joined;
    for (const auto& [code, v] : m[0])
      if (code == 3 || code == 1) joined += v;
    EXPECT_EQ(joined, mtextBytes);
    EXPECT_GT(values(m[0], 3).size(), 0u);

    // a character the code page lacks, between ones it has
    AcDbDatabase thai(false, true);
    const std::string both = readAndSave(thai, drawing(page.codePage, bytes + "\\U+0E01" + bytes, "x"));
    EXPECT_FALSE(layerId(&thai, (page.text + "\u0E01" + page.text).c_str()).isNull());
    EXPECT_TRUE(holds(both, "LAYER", 2, bytes + "\\U+0E01" + bytes));
  }

  // Bytes that start no character: read as the code points of their values, written back as
  // \U+00XX (where the code page lacks that character), and a second save writes the same.
  const struct {
    const char* codePage;
    std::string text;
    std::string written;
  } broken[] = {
      {"ANSI_932", "a\x93", "a\\U+0093"},          // a first byte at the end
      {"ANSI_932", "\x81 b", "\\U+0081 b"},        // a first byte before a blank
      {"ANSI_936", "\xff\xd6\xd0", "\\U+00FF\xd6\xd0"},  // a byte of none, then a character
      {"ANSI_949", "x\xc7", "x\\U+00C7"},
      {"ANSI_950", "\xb3", "\\U+00B3"},
  };
  for (const auto& c : broken) {
    SCOPED_TRACE(c.codePage + (" " + c.written));
    const std::string in = drawing(c.codePage, c.text, c.text);
    const std::string once = roundTrip(in);
    EXPECT_EQ(once, roundTrip(in, 2));
    EXPECT_EQ(values(records(once, "TEXT").at(0), 1), std::vector<std::string>{c.written});
    EXPECT_EQ(values(records(once, "MTEXT").at(0), 1), std::vector<std::string>{c.written});
  }

  // A file of a version whose texts are UTF-8 keeps them, whatever code page it names (the UTF-8
  // bytes of "日本" are "鏃ユ湰" in GBK).
  AcDbDatabase utf8(false, true);
  std::string text = drawing("ANSI_936", "日本", "日本");
  text.replace(text.find("AC1015"), 6, "AC1021");
  const std::string out = readAndSave(utf8, text);
  EXPECT_FALSE(layerId(&utf8, "日本").isNull());
  EXPECT_TRUE(holds(out, "LAYER", 2, encoded("日本", "GBK")));
}

// Every byte beyond ASCII of every single-byte code page a drawing can name reads as the
// character the system's iconv gives for it and is written back as that byte; a byte the code
// page leaves out keeps its value (and the text written for it reads back the same).
TEST(DxfFidelityTest, EveryByteOfEverySingleByteCodePage) {
  std::vector<std::pair<std::string, std::string>> pages = {{"ANSI_874", "WINDOWS-874"}, {"MACINTOSH", "MACINTOSH"},
                                                            {"ASCII", "ASCII"}};
  for (int n = 1250; n <= 1258; ++n) pages.push_back({"ANSI_" + std::to_string(n), "WINDOWS-" + std::to_string(n)});
  for (int n : {437, 850, 852, 855, 857, 860, 861, 863, 864, 865, 866, 869})
    pages.push_back({"DOS" + std::to_string(n), "CP" + std::to_string(n)});
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16})
    pages.push_back({"ISO8859-" + std::to_string(n), "ISO-8859-" + std::to_string(n)});
  auto utf8 = [](uint32_t code) {
    std::string s;
    win::utf8Append(s, code);
    return s;
  };
  for (const auto& [name, charset] : pages) {
    SCOPED_TRACE(name);
    iconv_t cd = iconv_open("UTF-32LE", charset.c_str());
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << charset;
    cad::CodePage cp;
    cp.set(name);
    std::string wrong;  // "byte: what was read / written" of each byte that went wrong
    for (int b = 0x80; b < 0x100; ++b) {
      const std::string byte(1, static_cast<char>(b));
      // what iconv reads the byte as, the character it holds back for a mark included
      uint32_t out[2] = {0, 0};
      char* ip = const_cast<char*>(byte.data());
      char* op = reinterpret_cast<char*>(out);
      size_t il = 1, ol = sizeof out;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      const bool read = iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) &&
                        iconv(cd, nullptr, nullptr, &op, &ol) != static_cast<size_t>(-1) && ol == 4;
      const std::string text = cad::decodeControl(byte, cp);
      const std::string written = cad::encodeControl(text, &cp);
      std::ostringstream k;
      k << std::hex << b << ": ";
      if (read && (text != utf8(out[0]) || written != byte)) wrong += k.str() + text + " / " + written + "\n";
      if (!read && (text != utf8(static_cast<uint32_t>(b)) || cad::decodeControl(written, cp) != text))
        wrong += k.str() + "(none) " + text + " / " + written + "\n";
    }
    iconv_close(cd);
    EXPECT_EQ(wrong, "");
  }
}

// Words of the code pages of DOS, the Macintosh and ISO, and of the Windows ones whose marks join
// the letter before them (Hebrew points, Vietnamese tones: read as the one character iconv gives,
// written as the letter and the mark).
TEST(DxfFidelityTest, WordsOfTheCodePagesOfOtherSystems) {
  const struct {
    const char* codePage;
    std::string bytes;
    std::string text;
  } words[] = {
      /*  1 */ {"DOS437", "St\x81" "ck", "Stück"},
      /*  2 */ {"dos850", "Gr\x94\xe1" "e", "Größe"},
      /*  3 */ {"DOS866", "\x8f\xe0\xa8\xa2\xa5\xe2", "Привет"},
      /*  4 */ {"DOS852", "\x9d\xa2" "d\xab", "Łódź"},
      /*  5 */ {"MACINTOSH", "Caf\x8e", "Café"},
      /*  6 */ {"ISO8859-7", "\xc5\xeb\xeb\xdc\xe4\xe1", "Ελλάδα"},
      /*  7 */ {"ANSI_1255", "\xf9\xec\xe5\xed", "שלום"},
      /*  8 */ {"ANSI_1255", "\xf9\xd1", "\xef\xac\xaa"},  // shin and its dot: U+FB2A
      /*  9 */ {"ANSI_1258", "\xc3\xd0\xd5\xdd", "ĂĐƠƯ"},
      /* 10 */ {"ANSI_1258", "Ti\xea\xecng Vi\xea\xf2t", "Tiếng Việt"},
      /* 11 */ {"ANSI_1258", "a\xf2 \xf4\xf2", "ạ ộ"},  // an ASCII letter and a mark
      /* 12 */ {"ANSI_1258", "\xcc" "a", "\xcc\x80" "a"},   // a mark before its letter stays a mark
  };
  for (const auto& w : words) {
    SCOPED_TRACE(std::string(w.codePage) + " " + w.text);
    cad::CodePage cp;
    cp.set(w.codePage);
    EXPECT_EQ(cad::decodeControl(w.bytes, cp), w.text);
    EXPECT_EQ(cad::encodeControl(w.text, &cp), w.bytes);
  }
  // a drawing in UTF-8: its texts read as such, written with \U+XXXX beyond ASCII (as every
  // reader takes them, whatever code page it knows)
  cad::CodePage utf8;
  utf8.set("UTF8");
  EXPECT_TRUE(utf8.known());
  EXPECT_EQ(cad::decodeControl("Caf\xc3\xa9 \xe2\x82\xac", utf8), "Café €");
  EXPECT_EQ(cad::encodeControl("Café €", &utf8), "Caf\\U+00E9 \\U+20AC");
}

// A code page this host does not know: the bytes of the texts beyond ASCII are kept as read, also
// where they form UTF-8, and saved unchanged; the open notes it once. A character given in the
// session is written as \U+XXXX.
TEST(DxfFidelityTest, TextsOfACodePageNotKnownKeepTheirBytes) {
  std::string all;
  for (int b = 0x80; b < 0x100; ++b) all += static_cast<char>(b);
  const std::string name = "\xe3\xa9\xa0\xef", utf8 = "caf\xc3\xa9";
  const std::string text = dxf(file(
      {section("HEADER", {{9, "$ACADVER"}, {1, "AC1015"}, {9, "$DWGCODEPAGE"}, {3, "DOS720"}}),
       section("TABLES", {{0, "TABLE"}, {2, "LAYER"}, {70, "1"}, {0, "LAYER"}, {5, "20"}, {2, name}, {70, "0"},
                          {62, "7"}, {6, "CONTINUOUS"}, {0, "ENDTAB"}}),
       section("ENTITIES", {{0, "TEXT"}, {5, "40"}, {8, name}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1"}, {1, all},
                            {0, "TEXT"}, {5, "41"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1"}, {1, utf8}})}));
  AcDbDatabase db(false, true);
  std::vector<cad::AuditEntry> audit;
  ASSERT_EQ(cad::readDxfText(&db, text, &audit), Acad::eOk);
  auto noted = [](const std::vector<cad::AuditEntry>& log) {
    return std::count_if(log.begin(), log.end(), [](const cad::AuditEntry& e) {
      return e.code == 115 && e.message.find("\"DOS720\" is not known") != std::string::npos;
    });
  };
  EXPECT_EQ(noted(audit), 1);
  AcDbLayerTable* lt = nullptr;
  db.getLayerTable(lt, AcDb::kForWrite);
  auto* l = new AcDbLayerTableRecord;
  l->setName("Caf\xc3\xa9");  // given in the session
  lt->add(l);
  l->close();
  lt->close();
  std::string out;
  ASSERT_EQ(cad::writeDxfText(&db, out), Acad::eOk);
  const auto texts = records(out, "TEXT");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(values(texts[0], 1), std::vector<std::string>{all});
  EXPECT_EQ(values(texts[0], 8), std::vector<std::string>{name});
  EXPECT_EQ(values(texts[1], 1), std::vector<std::string>{utf8});
  EXPECT_NE(out.find("\n  2\n" + name + "\n"), std::string::npos);
  EXPECT_NE(out.find("\n  2\nCaf\\U+00E9\n"), std::string::npos);
  EXPECT_NE(out.find("$DWGCODEPAGE\n  3\nDOS720\n"), std::string::npos);
  EXPECT_EQ(roundTrip(out), roundTrip(roundTrip(out)));

  // a file of a UTF-8 version has UTF-8 texts whatever code page it names: nothing to say
  std::string later = text;
  later.replace(later.find("AC1015"), 6, "AC1024");
  AcDbDatabase utf8Db(false, true);
  std::vector<cad::AuditEntry> quiet;
  ASSERT_EQ(cad::readDxfText(&utf8Db, later, &quiet), Acad::eOk);
  EXPECT_EQ(noted(quiet), 0);
}

// Bytes that only look like UTF-8 (an overlong form, a surrogate) are code-page characters, and a
// text longer than a group is cut between characters: the text written is the text read, and a
// second save writes it again the same.
TEST(DxfFidelityTest, TextsKeepTheirBytesOverSaves) {
  const std::string a249(249, 'a');
  const struct {
    const char* name;
    std::string text;     // in the file, ANSI_1252
    std::string written;  // when not the same
  } cases[] = {
      {"an overlong form", "x\xc1\xa4y", ""},
      {"a surrogate's bytes", "\xed\xa0\x80", ""},
      {"an escaped surrogate", "\\U+D800", ""},
      {"a character where the pieces are cut", a249 + "\x9e" "b", ""},
      {"UTF-8 across the cut", a249 + "\xc5\xbe" "b", a249 + "\x9e" "b"},
      {"a caret before an escaped character", "^ \\U+0100", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = dxf(file({section("ENTITIES", {{0, "MTEXT"}, {5, "A0"}, {8, "0"}, {10, "1"}, {20, "2"},
                                                         {30, "0"}, {40, "2.5"}, {1, c.text}})}));
    const std::string once = roundTrip(in), twice = roundTrip(in, 2);
    EXPECT_EQ(once, twice);
    const auto m = records(once, "MTEXT");
    ASSERT_EQ(m.size(), 1u);
    std::string joined;
    for (const auto& [code, v] : m[0])
      if (code == 3 || code == 1) joined += v;
    EXPECT_EQ(joined, c.written.empty() ? c.text : c.written);
  }
}

// Files whose parts contradict each other, or whose dimensions the host draws anew, are read into
// one consistent drawing: its first save is what every later save writes.
TEST(DxfFidelityTest, TheFirstSaveIsWhatLaterSavesWrite) {
  struct Case {
    const char* name;
    std::vector<Tag> input;
    std::function<void(const std::string&)> check;
  };
  const std::vector<Tag> block = {{0, "BLOCK"}, {8, "0"}, {2, "NUT"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}};
  std::vector<Tag> xrefBlock = block;
  xrefBlock[3].second = "4";
  xrefBlock.push_back({1, "nut.dwg"});
  const std::vector<Case> cases = {
      {"a block given twice, the first with a path",
       [&] {
         std::vector<Tag> body = xrefBlock;
         body.push_back({0, "ENDBLK"});
         body.insert(body.end(), block.begin(), block.end());
         body.push_back({0, "ENDBLK"});
         return file({section("BLOCKS", body)});
       }(),
       [](const std::string& out) {
         const auto b = records(out, "BLOCK");
         const auto nut = std::find_if(b.begin(), b.end(), [](const Record& r) { return values(r, 2) == std::vector<std::string>{"NUT"}; });
         ASSERT_NE(nut, b.end());
         EXPECT_EQ(values(*nut, 70), std::vector<std::string>{"0"});
         EXPECT_EQ(values(*nut, 1), std::vector<std::string>{""});
       }},
      {"a class list after the entities that says they are none",
       file({section("ENTITIES", {{0, "VENDORPART"}, {5, "A0"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "0"}, {1, "key"}}),
             section("CLASSES", {{0, "CLASS"}, {1, "VENDORPART"}, {2, "VendorPart"}, {3, "vendor"}, {90, "0"},
                                 {280, "0"}, {281, "0"}})}),
       [](const std::string& out) {
         ASSERT_EQ(records(out, "VENDORPART").size(), 1u);
         ASSERT_EQ(records(out, "CLASS").size(), 1u);
         EXPECT_EQ(values(records(out, "CLASS")[0], 281), std::vector<std::string>{"1"});
       }},
      {"a type both among the entities and the objects",
       file({section("CLASSES", {{0, "CLASS"}, {1, "VENDORPART"}, {2, "VendorPart"}, {3, "vendor"}, {90, "0"},
                                 {280, "0"}, {281, "0"}}),
             section("ENTITIES", {{0, "VENDORPART"}, {5, "A0"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "0"}}),
             section("OBJECTS", {{0, "VENDORPART"}, {5, "B0"}, {330, "0"}, {1, "key"}})}),
       [](const std::string& out) {
         ASSERT_EQ(records(out, "VENDORPART").size(), 2u);
         EXPECT_EQ(values(records(out, "CLASS").at(0), 281), std::vector<std::string>{"1"});
       }},
      {"a dimension style whose text style is a layer",
       file({section("TABLES", {{0, "TABLE"}, {2, "LAYER"}, {70, "1"}, {0, "LAYER"}, {5, "30"}, {2, "DIMS"}, {70, "0"},
                                {62, "7"}, {6, "CONTINUOUS"}, {0, "ENDTAB"}, {0, "TABLE"}, {2, "DIMSTYLE"}, {70, "1"},
                                {0, "DIMSTYLE"}, {105, "31"}, {2, "Standard"}, {70, "0"}, {340, "30"},
                                {0, "ENDTAB"}}),
             section("ENTITIES", {{0, "DIMENSION"}, {8, "0"}, {100, "AcDbDimension"}, {10, "10"}, {20, "5"},
                                  {30, "0"}, {70, "1"}, {3, "Standard"}, {100, "AcDbAlignedDimension"}, {13, "0"},
                                  {23, "0"}, {33, "0"}, {14, "10"}, {24, "0"}, {34, "0"}})}),
       [](const std::string& out) {
         const auto m = records(out, "MTEXT");
         ASSERT_EQ(m.size(), 1u);
         EXPECT_NE(values(m[0], 7), std::vector<std::string>{""});  // Standard, written or not
       }},
      {"an angular dimension whose arc starts at an angle no degrees read back to",
       file({section("ENTITIES", {{0, "DIMENSION"}, {8, "0"}, {100, "AcDbDimension"}, {10, "10"}, {20, "5"},
                                  {30, "0"}, {11, "0.3035785528560705"}, {21, "-0.33876579090936954"}, {31, "0"},
                                  {70, "2"}, {100, "AcDb2LineAngularDimension"}, {13, "0"}, {23, "0.1"}, {33, "0"},
                                  {14, "11"}, {24, "0.1"}, {34, "0.7"}})}),
       [](const std::string& out) { EXPECT_EQ(records(out, "ARC").size(), 1u); }},
      {"a dimension measured to a point at the edge of a drawing's reach",
       file({section("ENTITIES", {{0, "DIMENSION"}, {8, "0"}, {100, "AcDbDimension"}, {11, "0"}, {21, "0"}, {31, "0"},
                                  {70, "1"}, {100, "AcDbAlignedDimension"}, {14, "1e+10"}, {24, "-1e10"}, {34, "1e10"}})}),
       [](const std::string& out) { EXPECT_EQ(out.find("nan"), std::string::npos); }},
      {"a point's z parted from it by a group the entity takes",
       file({section("ENTITIES", {{0, "VENDORTHING"}, {8, "0"}, {11, "1"}, {21, "2"}, {62, "5"}, {31, "7"}})}),
       [](const std::string& out) { EXPECT_NE(out.find("$EXTMAX\n 10\n1.0\n 20\n2.0\n 30\n7.0\n"), std::string::npos); }},
      {"a polyline's flags given twice",
       file({section("ENTITIES", {{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "1"}, {10, "0"}, {20, "0"}, {30, "0"},
                                  {70, "17"}, {0, "SEQEND"}, {8, "0"}})}),
       [](const std::string& out) {
         const auto p = records(out, "POLYLINE");
         ASSERT_EQ(p.size(), 1u);
         EXPECT_EQ(values(p[0], 100).back(), "AcDbPolygonMesh");
         EXPECT_EQ(values(p[0], 70), std::vector<std::string>{"17"});
       }},
      {"a point without its y",
       file({section("ENTITIES", {{0, "LINE"}, {8, "0"}, {10, "1"}, {30, "5"}, {11, "2"}, {21, "3"}, {31, "4"}})}),
       [](const std::string& out) {
         const auto l = records(out, "LINE");
         ASSERT_EQ(l.size(), 1u);
         EXPECT_EQ(values(l[0], 20), std::vector<std::string>{"0.0"});
         EXPECT_EQ(values(l[0], 30), std::vector<std::string>{"5.0"});
       }},
      {"a solid without a layer whose linetype is named 0, which the file does not define",
       file({section("ENTITIES", {{0, "3DSOLID"}, {6, "0"}, {100, "AcDbEntity"}, {100, "AcDbModelerGeometry"},
                                  {70, "1"}, {1, "abc"}})}),
       [](const std::string& out) {
         const auto s = records(out, "3DSOLID");
         ASSERT_EQ(s.size(), 1u);
         EXPECT_EQ(values(s[0], 6), std::vector<std::string>{"0"});
       }},
      {"a line without a layer, with a linetype and a colour of its own",
       file({section("HEADER", {{9, "$CLAYER"}, {8, "WALLS"}, {9, "$CECOLOR"}, {62, "1"}}),
             section("TABLES", {{0, "TABLE"}, {2, "LAYER"}, {70, "1"}, {0, "LAYER"}, {2, "WALLS"}, {70, "0"},
                                {62, "3"}, {6, "CONTINUOUS"}, {0, "ENDTAB"}}),
             section("ENTITIES", {{0, "LINE"}, {6, "CONTINUOUS"}, {62, "5"}, {10, "0"}, {20, "0"}, {30, "0"},
                                  {11, "1"}, {21, "1"}, {31, "0"}})}),
       [](const std::string& out) {
         const auto l = records(out, "LINE");
         ASSERT_EQ(l.size(), 1u);
         EXPECT_EQ(values(l[0], 6), std::vector<std::string>{"CONTINUOUS"});
         EXPECT_EQ(values(l[0], 62), std::vector<std::string>{"5"});
         const auto layer = values(l[0], 8);
         EXPECT_TRUE(layer.empty() || layer == std::vector<std::string>{"0"});
       }},
      {"an aligned dimension measured across its plane",
       file({section("ENTITIES", {{0, "DIMENSION"}, {8, "0"}, {100, "AcDbDimension"}, {10, "10"}, {20, "5"}, {30, "0"},
                                  {70, "1"}, {100, "AcDbAlignedDimension"}, {13, "0"}, {23, "0"}, {33, "0.4"},
                                  {14, "0"}, {24, "0"}, {34, "0"}})}),
       [](const std::string& out) {
         const auto m = records(out, "MTEXT");
         ASSERT_EQ(m.size(), 1u);
         EXPECT_EQ(values(m[0], 10).at(0).find("nan"), std::string::npos);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string once = roundTrip(dxf(c.input));
    EXPECT_EQ(once, roundTrip(dxf(c.input), 2));
    c.check(once);
  }
  // Beyond the reach the drawing is refused by the entity's line, as a number that does not read.
  AcDbDatabase db(false, true);
  std::vector<cad::AuditEntry> audit;
  EXPECT_EQ(cad::readDxfText(&db, dxf(file({section("ENTITIES", {{0, "DIMENSION"}, {8, "0"}, {100, "AcDbDimension"},
                                                                 {11, "0"}, {21, "0"}, {31, "0"}, {70, "1"},
                                                                 {100, "AcDbAlignedDimension"}, {14, "1e+167"},
                                                                 {24, "0"}, {34, "0"}})})),
                              &audit),
            Acad::eDxfReadAborted);
  ASSERT_FALSE(audit.empty());
  EXPECT_NE(audit.back().message.find("the DIMENSION's group 14 (1e+167, 0, 0) lies beyond a drawing's reach"),
            std::string::npos)
      << audit.back().message;
}

// A dictionary entry is written only with the object it names. Found by the DXF fuzz run: a file
// whose dictionaries repeat one handle and whose entry PARTS names an object owned by a dropped
// dictionary; and entries naming objects the file lacks or drops. The open names what it drops
// (audit 118 for objects, 120 for entries), and its first save is what later saves write.
TEST(DxfFidelityTest, DictionaryEntriesAreWrittenWithTheirObjectsOrDroppedAtTheOpen) {
  std::ifstream in(sourceDir() + "/platform/cad/tests/dxf/drifts-between-saves.dxf", std::ios::binary);
  const std::string fuzzed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(fuzzed.empty());
  const auto entryTo = [](const char* dict, const char* key, const char* handle, const char* owner) {
    return std::vector<Tag>{{0, "DICTIONARY"}, {5, dict}, {330, owner}, {100, "AcDbDictionary"}, {3, key},
                            {350, handle}};
  };
  const auto plus = [](std::vector<Tag> a, const std::vector<Tag>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<Tag> xrecord = {{0, "XRECORD"}, {5, "B0"}, {330, "A1"}, {100, "AcDbXrecord"}, {1, "kept"}};
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> dropped;  // handles of audit 118 and 120, in order
  } cases[] = {
      {"the fuzzed file", fuzzed, {"C", "2B", "2C", "2E"}},
      {"an entry naming a handle the file lacks",
       dxf(file({section("OBJECTS", entryTo("A0", "GONE", "77", "0"))})), {"A0"}},
      {"a dictionary no one holds takes what it holds along",
       dxf(file({section("OBJECTS", plus(plus(entryTo("A0", "NOTE", "A2", "0"), entryTo("A1", "PART", "B0", "99")),
                                         plus(xrecord, {{0, "XRECORD"}, {5, "A2"}, {330, "A0"}})))})),
       {"A1", "B0"}},
      {"an object of a dropped dictionary that a kept one names stays with the kept one",
       dxf(file({section("OBJECTS", plus(plus(entryTo("A0", "PART", "B0", "0"), entryTo("A1", "PART", "B0", "99")),
                                         xrecord))})),
       {"A1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbDatabase db(false, true);
    std::vector<cad::AuditEntry> audit;
    ASSERT_EQ(cad::readDxfText(&db, c.text, &audit), Acad::eOk);
    std::vector<std::string> dropped;
    for (const auto& e : audit)
      if (e.code == 118 || e.code == 120) dropped.push_back(e.handle);
    EXPECT_EQ(dropped, c.dropped);
    std::string once;
    ASSERT_EQ(cad::writeDxfText(&db, once), Acad::eOk);
    EXPECT_EQ(roundTrip(once), once);
    // every entry names a record the save holds
    std::set<std::string> written;
    for (const char* type : {"DICTIONARY", "XRECORD", "ACMPARTREF"})
      for (const Record& r : records(once, type))
        for (const std::string& h : values(r, 5)) written.insert(h);
    for (const Record& d : records(once, "DICTIONARY"))
      for (const std::string& h : values(d, 350)) EXPECT_TRUE(written.count(h)) << h;
  }
}

// A block holding a reference to itself (directly or through another block) is measured once:
// saving and the drawing's extents finish, and count the block's other contents.
TEST(DxfFidelityTest, BlocksThatHoldThemselvesAreMeasuredOnce) {
  auto insert = [](const char* handle, const char* owner, const char* block, const char* x, const char* angle) {
    return std::vector<Tag>{{0, "INSERT"}, {5, handle}, {330, owner}, {8, "0"}, {2, block}, {10, x}, {20, "0"},
                            {30, "0"}, {50, angle}};
  };
  auto block = [&](const char* name, const char* handle, std::vector<Tag> body) {
    std::vector<Tag> t{{0, "BLOCK"}, {5, handle}, {8, "0"}, {2, name}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}};
    t.insert(t.end(), body.begin(), body.end());
    t.insert(t.end(), {{0, "ENDBLK"}, {5, std::string(handle) + "1"}, {8, "0"}});
    return t;
  };
  std::vector<Tag> line{{0, "LINE"}, {5, "B1"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "2"}, {21, "1"}, {31, "0"}};
  for (const char* angle : {"0", "30"}) {  // the box of the contents, and entity by entity
    SCOPED_TRACE(angle);
    std::vector<Tag> self = line;
    auto ref = insert("B2", "0", "SELF", "5", angle);
    self.insert(self.end(), ref.begin(), ref.end());
    auto toOther = insert("B3", "0", "OTHER", "0", angle);
    self.insert(self.end(), toOther.begin(), toOther.end());
    std::vector<Tag> blocks = block("SELF", "C0", self);
    auto other = block("OTHER", "D0", insert("D5", "0", "SELF", "1", angle));
    blocks.insert(blocks.end(), other.begin(), other.end());
    std::string text = dxf(file({section("BLOCKS", blocks), section("ENTITIES", insert("E1", "0", "SELF", "10", "0"))}));
    AcDbDatabase db(false, true);
    const std::string out = readAndSave(db, text);
    EXPECT_EQ(records(out, "INSERT").size(), 4u);
    EXPECT_NEAR(db.extmin().x, 10, 1e-9);
    EXPECT_NEAR(db.extmax().x, 12, 1e-9);
    EXPECT_NEAR(db.extmax().y, 1, 1e-9);
  }
  // a dimension whose block holds a dimension drawn by that block
  auto dimension = [](const char* handle) {
    return std::vector<Tag>{{0, "DIMENSION"}, {5, handle}, {8, "0"}, {100, "AcDbDimension"}, {2, "*D1"}, {10, "10"},
                            {20, "5"}, {30, "0"}, {70, "1"}, {100, "AcDbAlignedDimension"}, {13, "0"}, {23, "0"},
                            {33, "0"}, {14, "10"}, {24, "0"}, {34, "0"}};
  };
  std::vector<Tag> body = line;
  auto inner = dimension("B2");
  body.insert(body.end(), inner.begin(), inner.end());
  std::string text = dxf(file({section("BLOCKS", block("*D1", "C0", body)), section("ENTITIES", dimension("E1"))}));
  AcDbDatabase db(false, true);
  const std::string out = readAndSave(db, text);
  EXPECT_EQ(records(out, "DIMENSION").size(), 2u);
  EXPECT_NEAR(db.extmin().x, 0, 1e-9);
  EXPECT_NEAR(db.extmax().x, 10, 1e-9);
}
