// The list interface: make, get and modify every entity type through lists (one table row per
// type), complex entities, block definitions with ENDBLK, walking entities and symbol tables.
#include <cmath>
#include <cstring>
#include <functional>

#include "cad/blocks.h"
#include "cad/dxf.h"
#include "cad/tables.h"
#include "support.h"

using namespace cadtest;

namespace {

// One case of the entity table. make is a function, so a row's list is built when the loop reaches
// that row and not while the table is set up.
struct Row {
  const char* type;
  std::function<resbuf*()> make;       // the list given to acdbEntMake
  int checkCode;                        // a group read back after making
  // A value of -1e300 tells the loop to skip the comparison after making; the HATCH row uses it.
  double expect;                        // its value (reals, shorts; first coordinate of points)
  int modCode;                          // a group changed through acdbEntMod
  double modValue;
};

// Turns a numeric group into a double so that one table column can hold reals, shorts and longs. A
// missing group or a kind without a number gives -1e300, far from the values in the table, so a
// comparison with a real expectation fails instead of passing by chance.
double valueOf(const resbuf* rb, int code) {
  const resbuf* g = group(rb, code);
  if (!g) return -1e300;
  switch (cad::groupValueKind(code)) {
    case cad::RbKind::Point: return g->resval.rpoint[0];
    case cad::RbKind::Real: return g->resval.rreal;
    case cad::RbKind::Short: return g->resval.rint;
    case cad::RbKind::Long: return static_cast<double>(g->resval.rlong);
    default: return -1e300;
  }
}

// Changes the first item with this code in place and leaves later ones alone, which matters for
// codes that repeat, such as the vertices under group 10 of a LWPOLYLINE. Of a point only X
// changes. A modCode must be a point, real or short group; for another kind, or a code not in the
// list, nothing is written.
void setValue(resbuf* rb, int code, double v) {
  for (; rb; rb = rb->rbnext)
    if (rb->restype == code) {
      // The group code decides which member of the resval union is in use, so the write has to go
      // through the same kind that valueOf reads by.
      switch (cad::groupValueKind(code)) {
        case cad::RbKind::Point: rb->resval.rpoint[0] = v; break;
        case cad::RbKind::Real: rb->resval.rreal = v; break;
        case cad::RbKind::Short: rb->resval.rint = static_cast<short>(v); break;
        default: break;
      }
      return;
    }
}

// Corners of a 10 by 10 square in drawing order. Their X values are 1, 11, 11 and 1, which is
// where the table's expected 1s and 11s for point groups come from.
const double p0[3] = {1, 2, 0}, p1[3] = {11, 2, 0}, p2[3] = {11, 12, 0}, p3[3] = {1, 12, 0};
const double nz[3] = {0, 0, 1};

}  // namespace

class EntListTest : public DbTest {};

TEST_F(EntListTest, MakeGetModPerEntityType) {
  const double pi = 3.14159265358979323846;
  // a block for the INSERT row
  {
    // The lists go in as a sequence: BLOCK opens the definition, CIRCLE becomes part of it, ENDBLK
    // closes it. It has to be done before the rows run, because an INSERT that names a missing
    // block is refused.
    Chain b(acutBuildList(RTDXF0, "BLOCK", 2, "PIN", 70, 0, 10, p0, 0));
    Chain c(acutBuildList(RTDXF0, "CIRCLE", 10, p0, 40, 1.0, 0));
    Chain e(acutBuildList(RTDXF0, "ENDBLK", 0));
    ASSERT_EQ(acdbEntMake(b), RTNORM);
    ASSERT_EQ(acdbEntMake(c), RTNORM);
    // Closing a definition answers RTKWORD, not RTNORM, as the block's name is then waiting as
    // pending input.
    ASSERT_EQ(acdbEntMake(e), RTKWORD);
  }
  // Reading a row: LINE is made from p0 to p1, so group 11 must give X = 11; then the X of group
  // 10 is changed from 1 to 5. In the DIMENSION row group 42 is not in the list given: it is the
  // measured length between p0 and p1, 11 - 1 = 10. SOLID and TRACE take p3 before p2 because
  // their third and fourth corners run crosswise, unlike those of 3DFACE. The ARC row captures pi
  // by reference, which holds because pi outlives the table.
  const std::vector<Row> rows = {
      // 1 type       make                                                                                   check  expect  mod   value
      {"LINE", [] { return acutBuildList(RTDXF0, "LINE", 10, p0, 11, p1, 0); }, 11, 11, 10, 5},
      {"CIRCLE", [] { return acutBuildList(RTDXF0, "CIRCLE", 10, p0, 40, 2.5, 0); }, 40, 2.5, 40, 4},
      {"ARC", [&] { return acutBuildList(RTDXF0, "ARC", 10, p0, 40, 3.0, 50, 0.0, 51, pi / 2, 0); }, 51, pi / 2, 50, 0.25},
      {"ELLIPSE", [] { const double maj[3] = {4, 0, 0}; return acutBuildList(RTDXF0, "ELLIPSE", 10, p0, 11, maj, 40, 0.5, 41, 0.0, 42, 6.283185307179586, 0); }, 40, 0.5, 40, 0.25},
      {"XLINE", [] { const double d[3] = {1, 0, 0}; return acutBuildList(RTDXF0, "XLINE", 10, p0, 11, d, 0); }, 10, 1, 10, 3},
      {"RAY", [] { const double d[3] = {0, 1, 0}; return acutBuildList(RTDXF0, "RAY", 10, p0, 11, d, 0); }, 10, 1, 10, 7},
      {"POINT", [] { return acutBuildList(RTDXF0, "POINT", 10, p2, 0); }, 10, 11, 10, 2},
      {"TEXT", [] { return acutBuildList(RTDXF0, "TEXT", 10, p0, 40, 2.5, 1, "Shaft", 0); }, 40, 2.5, 40, 3.5},
      {"MTEXT", [] { return acutBuildList(RTDXF0, "MTEXT", 10, p0, 40, 2.0, 41, 30.0, 71, 1, 1, "Two\\Plines", 0); }, 71, 1, 71, 5},
      {"SOLID", [] { return acutBuildList(RTDXF0, "SOLID", 10, p0, 11, p1, 12, p3, 13, p2, 0); }, 12, 1, 13, 9},
      {"TRACE", [] { return acutBuildList(RTDXF0, "TRACE", 10, p0, 11, p1, 12, p3, 13, p2, 0); }, 11, 11, 11, 8},
      {"3DFACE", [] { return acutBuildList(RTDXF0, "3DFACE", 10, p0, 11, p1, 12, p2, 13, p3, 70, 1, 0); }, 70, 1, 70, 4},
      {"SHAPE", [] { return acutBuildList(RTDXF0, "SHAPE", 10, p0, 40, 2.0, 2, "BOX", 0); }, 40, 2, 40, 1},
      {"LWPOLYLINE", [] { return acutBuildList(RTDXF0, "LWPOLYLINE", 100, "AcDbEntity", 100, "AcDbPolyline", 90, 3, 70, 1, 10, p0, 10, p1, 42, 0.5, 10, p2, 0); }, 70, 1, 70, 0},
      {"SPLINE", [] { return acutBuildList(RTDXF0, "SPLINE", 70, 8, 71, 3, 11, p0, 11, p1, 11, p2, 11, p3, 0); }, 71, 3, 70, 9},
      {"LEADER", [] { return acutBuildList(RTDXF0, "LEADER", 3, "STANDARD", 71, 1, 72, 0, 73, 3, 10, p0, 10, p1, 10, p2, 0); }, 71, 1, 71, 0},
      {"HATCH", [] { return acutBuildList(RTDXF0, "HATCH", 10, nz, 2, "SOLID", 70, 1, 71, 0, 91, 1, 92, 3, 72, 0, 73, 1, 93, 4, 10, p0, 10, p1, 10, p2, 10, p3, 97, 0, 75, 0, 76, 1, 98, 0, 0); }, 91, -1e300, 75, 1},
      {"VIEWPORT", [] { return acutBuildList(RTDXF0, "VIEWPORT", 67, 1, 10, p2, 40, 20.0, 41, 10.0, 68, 1, 69, 2, 0); }, 40, 20, 41, 12},
      {"REGION", [] { return acutBuildList(RTDXF0, "REGION", 70, 1, 1, "modeler data line", 0); }, 70, 1, 70, 1},
      {"3DSOLID", [] { return acutBuildList(RTDXF0, "3DSOLID", 70, 1, 1, "solid data", 3, "more", 0); }, 70, 1, 70, 1},
      {"BODY", [] { return acutBuildList(RTDXF0, "BODY", 70, 1, 1, "body data", 0); }, 70, 1, 70, 1},
      {"ATTDEF", [] { return acutBuildList(RTDXF0, "ATTDEF", 10, p0, 40, 2.0, 1, "M8", 3, "Size?", 2, "SIZE", 70, 0, 0); }, 40, 2, 70, 8},
      {"INSERT", [] { return acutBuildList(RTDXF0, "INSERT", 2, "PIN", 10, p2, 41, 2.0, 42, 2.0, 43, 2.0, 0); }, 41, 2, 50, 0.5},
      {"DIMENSION", [] { return acutBuildList(RTDXF0, "DIMENSION", 100, "AcDbEntity", 100, "AcDbDimension", 10, p1, 11, p3, 70, 1, 3, "STANDARD", 100, "AcDbAlignedDimension", 13, p0, 14, p1, 0); }, 42, 10, 13, 3},
      {"ACMPARTREF", [] { return acutBuildList(RTDXF0, "ACMPARTREF", 100, "AcDbEntity", 8, "0", 100, "AcmPartRef", 10, p0, 40, 7.5, 0); }, 40, 7.5, 40, 8.5},
  };
  // An ASSERT that fails leaves the whole test, so the rows after it do not run; a failed EXPECT
  // lets the loop go on.
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    // Rows are counted from 1 here, so the number in a failure message matches counting down the
    // table.
    SCOPED_TRACE(std::string("row ") + std::to_string(i + 1) + " " + r.type);
    Chain made(r.make());
    ads_name ent;
    ASSERT_EQ(acdbEntMakeX(made, ent), RTNORM);
    Chain got(acdbEntGet(ent));
    ASSERT_NE(got.rb, nullptr);
    EXPECT_EQ(str(got, 0), r.type);
    // Only the ACMPARTREF row gives a layer, and it gives 0, so for the other rows this shows the
    // default layer being filled in.
    EXPECT_EQ(str(got, 8), "0");
    EXPECT_FALSE(str(got, 5).empty());
    if (r.expect != -1e300) {
      EXPECT_NEAR(valueOf(got, r.checkCode), r.expect, 1e-9);
    }
    // a list read back makes the same entity again, field for field
    Chain again(acdbEntGet(ent));
    // The change is made in a second copy of the list, so that got still holds the state before it
    // for the comparison below.
    setValue(again.rb, r.modCode, r.modValue);
    // The list carries the entity name in group -1, which is how acdbEntMod knows what to change
    // without a separate argument.
    ASSERT_EQ(acdbEntMod(again), RTNORM);
    Chain changed(acdbEntGet(ent));
    EXPECT_NEAR(valueOf(changed, r.modCode), r.modValue, 1e-9);
    // every other group unchanged
    int n = 0;
    // Walks both lists in step and compares group codes and their order, not values. It stops at
    // the first difference, since after one inserted or dropped group the items no longer line up
    // and each further message would be noise. The walk ends with the shorter list.
    for (const resbuf *a = got.rb, *b = changed.rb; a && b; a = a->rbnext, b = b->rbnext, ++n) {
      EXPECT_EQ(a->restype, b->restype) << "item " << n;
      if (a->restype != b->restype) break;
    }
  }
}

// A modeler data line longer than a group holds, with characters of several bytes around the
// cuts, reads back whole, and a drawing saved, read and saved again is the same text.
TEST_F(EntListTest, LongModelerLinesAreCutBetweenCharacters) {
  // 513 bytes in all: 254 letters, two characters of two bytes, one of three, 250 letters, and a
  // last character of two bytes. The first two-byte character takes bytes 255 and 256, so a cut
  // after exactly 255 bytes would split it.
  const std::string line = std::string(254, 'a') + "\xC3\xA4\xC3\xB6\xE2\x82\xAC" + std::string(250, 'b') + "\xC3\xBC";
  Chain made(acutBuildList(RTDXF0, "REGION", 70, 1, 1, line.c_str(), 0));
  ads_name ent;
  ASSERT_EQ(acdbEntMakeX(made, ent), RTNORM);
  std::string first, second;
  ASSERT_EQ(cad::writeDxfText(db, first), Acad::eOk);
  // Made with false, the database starts without the default drawing, as one that is to be filled
  // from a file must.
  AcDbDatabase reopened(false);
  ASSERT_EQ(cad::readDxfText(&reopened, first), Acad::eOk);
  ASSERT_EQ(cad::writeDxfText(&reopened, second), Acad::eOk);
  // Compared from the first "ENTITIES" on, so differences in the text before it do not count.
  EXPECT_EQ(second.substr(second.find("ENTITIES")), first.substr(first.find("ENTITIES")));
  Chain got(acdbEntGet(ent));
  std::string joined;
  // The pieces lie in groups 1 and 3, so both codes are joined in list order; taking one code
  // alone would lose part of a line that was cut.
  for (resbuf* rb = got.rb; rb; rb = rb->rbnext)
    if (rb->restype == 1 || rb->restype == 3) joined += rb->resval.rstring;
  EXPECT_EQ(joined, line);
}

TEST_F(EntListTest, ListsKeepTypesAndMarkers) {
  Chain made(acutBuildList(RTDXF0, "ARC", 10, p0, 40, 3.0, 50, 0.5, 51, 1.5, 0));
  ads_name ent;
  ASSERT_EQ(acdbEntMakeX(made, ent), RTNORM);
  Chain got(acdbEntGet(ent));
  EXPECT_EQ(group(got, -1)->resval.rlname[0], ent[0]);
  // The last argument picks which of the repeated 100 groups to read, counted from 0. The markers
  // run from the base class to the derived one, with the circle part of an arc before its own.
  EXPECT_EQ(str(got, 100, 0), "AcDbEntity");
  EXPECT_EQ(str(got, 100, 1), "AcDbCircle");
  EXPECT_EQ(str(got, 100, 2), "AcDbArc");
  EXPECT_EQ(str(got, 410), "Model");
  EXPECT_NEAR(real(got, 50), 0.5, 1e-12);  // radians in lists
  EXPECT_EQ(group(got, 62), nullptr);       // BYLAYER colour is not listed
  EXPECT_NE(group(got, 210), nullptr);      // the normal is, even when it is the z axis
}

TEST_F(EntListTest, ADimensionWithoutAStyleTakesTheCurrentOne) {
  Chain style(acutBuildList(RTDXF0, "DIMSTYLE", 100, "AcDbSymbolTableRecord", 100, "AcDbDimStyleTableRecord", 2,
                            "ISO35", 70, 0, 140, 3.5, 0));
  ads_name made;
  ASSERT_EQ(acdbEntMakeX(style, made), RTNORM);
  AcDbObjectId styleId;
  ASSERT_EQ(acdbGetObjectId(styleId, made), Acad::eOk);
  // Makes ISO35 the drawing's current style; without this the first case below could not tell the
  // current style from a default.
  ASSERT_EQ(db->setDimstyle(styleId), Acad::eOk);
  for (const char* given : {"", "STANDARD"}) {
    SCOPED_TRACE(given);
    // For the empty case the list is built with no group 3 at all, not with an empty one. The case
    // then expects ISO35, while "STANDARD" must survive although another style is current.
    Chain dim(*given ? acutBuildList(RTDXF0, "DIMENSION", 100, "AcDbEntity", 100, "AcDbDimension", 10, p1, 11, p3, 70, 1,
                                     3, given, 100, "AcDbAlignedDimension", 13, p0, 14, p1, 0)
                     : acutBuildList(RTDXF0, "DIMENSION", 100, "AcDbEntity", 100, "AcDbDimension", 10, p1, 11, p3, 70, 1,
                                     100, "AcDbAlignedDimension", 13, p0, 14, p1, 0));
    ads_name ent;
    ASSERT_EQ(acdbEntMakeX(dim, ent), RTNORM);
    Chain got(acdbEntGet(ent));
    EXPECT_EQ(str(got, 3), *given ? given : "ISO35");  // a given style stays
  }
}

TEST_F(EntListTest, MakeRefusesWhatTheHostRefuses) {
  // 1 no type, 2 an unknown layer is made, 3 an unknown linetype, 4 an unknown style,
  // 5 an insert of a missing block, 6 an attribute without a header
  Chain noType(acutBuildList(10, p0, 0));
  ads_name ent;
  EXPECT_EQ(acdbEntMakeX(noType, ent), RTERROR);
  // An unknown layer is the exception among the names tested here: it is made on the fly, while a
  // missing linetype, text style or block refuses the entity.
  Chain newLayer(acutBuildList(RTDXF0, "LINE", 8, "AXES", 10, p0, 11, p1, 0));
  EXPECT_EQ(acdbEntMakeX(newLayer, ent), RTNORM);
  // Searched in lower case although it was made as AXES, so the lookup must ignore case.
  Chain layer(acdbTblSearch("LAYER", "axes"));
  EXPECT_NE(layer.rb, nullptr);
  Chain badLtype(acutBuildList(RTDXF0, "LINE", 6, "NOSUCH", 10, p0, 11, p1, 0));
  EXPECT_EQ(acdbEntMakeX(badLtype, ent), RTERROR);
  Chain badStyle(acutBuildList(RTDXF0, "TEXT", 7, "NOSUCH", 10, p0, 40, 1.0, 1, "x", 0));
  EXPECT_EQ(acdbEntMakeX(badStyle, ent), RTERROR);
  Chain badBlock(acutBuildList(RTDXF0, "INSERT", 2, "NOSUCH", 10, p0, 0));
  EXPECT_EQ(acdbEntMakeX(badBlock, ent), RTERROR);
  // An ATTRIB is accepted only while an INSERT with group 66 set to 1 is open, and none is here.
  Chain lonely(acutBuildList(RTDXF0, "ATTRIB", 10, p0, 40, 1.0, 1, "v", 2, "TAG", 0));
  EXPECT_EQ(acdbEntMakeX(lonely, ent), RTERROR);
}

// One rule for the layer names a drawing can keep: a name it refuses makes no layer through a
// LAYER list, an entity's group 8 or the API; a name it takes comes back unchanged from the file.
TEST_F(EntListTest, LayerNamesFollowTheHostsOneRule) {
  // Hides the Row of the entity table inside this test. One flag serves acdbSNValid, the LAYER
  // list and group 8 alike, so the three must agree. The first row must stay AXIS, as the renaming
  // below looks that layer up.
  struct Row {
    std::string name;
    bool valid;
  };
  // clang-format off
  const Row rows[] = {
      /* 1 */ {"AXIS",                 true},
      /* 2 */ {"Bolt M8 - 1.5 (ISO)",  true},
      /* 3 */ {"SHAFT$AXIS",           true},
      /* 4 */ {std::string(255, 'L'),  true},    // the longest name
      /* 5 */ {std::string(256, 'L'),  false},   // one too long
      /* 6 */ {"",                     false},
      /* 7 */ {"COMMA;SEMI",           false},
      /* 8 */ {"A,B",                  false},
      /* 9 */ {"A\tB",                 false},
      /* 10 */ {"A<B",                 false},
      /* 11 */ {"XREF|LAYER",          false},   // only external references make such names
      /* 12 */ {"A=B",                 false},
      /* 13 */ {"*A",                  false},
  };
  // clang-format on
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE("row " + std::to_string(i + 1));
    EXPECT_EQ(acdbSNValid(row.name.c_str(), 1), row.valid ? RTNORM : RTERROR);
    // A valid name is made once by a LAYER list and once (another name) by an entity's layer.
    const std::string byGroup = row.valid ? row.name.substr(0, 250) + "-8" : row.name;
    ads_name ent;
    Chain record(acutBuildList(RTDXF0, "LAYER", 2, row.name.c_str(), 70, 0, 62, 7, 6, "CONTINUOUS", 0));
    EXPECT_EQ(acdbEntMakeX(record, ent), row.valid ? RTNORM : RTERROR) << "a LAYER list";
    if (row.name.empty()) continue;  // an empty group 8 stands for layer 0
    // The layer name differs from the one the LAYER list made, so finding it afterwards proves
    // that the LINE made it. Row 4 is cut to 250 letters first: with "-8" it has 252 and stays
    // within the 255 allowed. A refused name is used as it is, and the search must then find
    // nothing.
    Chain line(acutBuildList(RTDXF0, "LINE", 8, byGroup.c_str(), 10, p0, 11, p1, 0));
    EXPECT_EQ(acdbEntMakeX(line, ent), row.valid ? RTNORM : RTERROR) << "group 8";
    Chain found(acdbTblSearch("LAYER", byGroup.c_str()));
    EXPECT_EQ(found.rb != nullptr, row.valid);
  }
  // Renaming a layer to a refused name fails through a list and through the API; the name stays.
  ads_name axis;
  ASSERT_EQ(acdbTblObjName("LAYER", "AXIS", axis), RTNORM);
  Chain axisList(acdbEntGet(axis));
  for (resbuf* rb = axisList.rb; rb; rb = rb->rbnext)
    if (rb->restype == 2) {
      // The list owns its strings on the heap, so the old one is freed and a heap copy put in its
      // place; a literal there would break the later release of the list.
      free(rb->resval.rstring);
      rb->resval.rstring = strdup("A<B");
    }
  EXPECT_EQ(acdbEntMod(axisList), RTERROR);
  AcDbObjectId axisId;
  ASSERT_EQ(acdbGetObjectId(axisId, axis), Acad::eOk);
  AcDbLayerTableRecord* record = nullptr;
  // setName needs the record open for write. It must be closed again before the drawing is
  // written, or it would stay locked to other opens.
  ASSERT_EQ(acdbOpenObject(record, axisId, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(record->setName("COMMA;SEMI"), Acad::eInvalidInput);
  EXPECT_STREQ(record->name(), "AXIS");
  record->close();
  // The pipe of an external reference's names is kept by the rule without the pipe test, and a
  // layer marked as an external reference's takes it.
  EXPECT_EQ(acdbSNValid("XREF|LAYER", 0), RTNORM);
  ads_name ent;
  // The 16 in group 70 is the mark of a layer that depends on an external reference; without it,
  // row 11 shows the same name refused.
  Chain dependent(acutBuildList(RTDXF0, "LAYER", 2, "XREF|LAYER", 70, 16, 62, 7, 6, "CONTINUOUS", 0));
  EXPECT_EQ(acdbEntMakeX(dependent, ent), RTNORM);
  std::string text;
  ASSERT_EQ(cad::writeDxfText(acdbHostApplicationServices()->workingDatabase(), text), Acad::eOk);
  AcDbDatabase reopened(false, true);
  std::vector<cad::AuditEntry> audit;
  ASSERT_EQ(cad::readDxfText(&reopened, text, &audit), Acad::eOk);
  // A successful read does not rule out complaints about single records, so the audit is searched
  // too. Entries with other codes are let through.
  for (const cad::AuditEntry& a : audit) EXPECT_NE(a.code, 112) << a.message;
}

TEST_F(EntListTest, BlockDefinitionEndsWithKeywordAndName) {
  // "*U" asks for an anonymous block; the host adds the number itself, which gives *U1 for the
  // first one.
  Chain blk(acutBuildList(RTDXF0, "BLOCK", 2, "*U", 70, 1, 10, p0, 0));
  ads_name begin;
  ASSERT_EQ(acdbEntMakeX(blk, begin), RTNORM);
  Chain line(acutBuildList(RTDXF0, "LINE", 10, p0, 11, p1, 0));
  ASSERT_EQ(acdbEntMake(line), RTNORM);
  // The attribute definition is what adds 2 to the block's flags: the list gave 70 as 1, and the
  // header reads back 3.
  Chain attdef(acutBuildList(RTDXF0, "ATTDEF", 10, p0, 40, 1.0, 1, "", 2, "TAG", 3, "Prompt", 70, 0, 0));
  ASSERT_EQ(acdbEntMake(attdef), RTNORM);
  Chain end(acutBuildList(RTDXF0, "ENDBLK", 0));
  ASSERT_EQ(acdbEntMake(end), RTKWORD);
  EXPECT_EQ(cad::pendingInput(), "*U1");
  // the BLOCK entity's name stays valid and shows the record
  Chain header(acdbEntGet(begin));
  EXPECT_EQ(str(header, 2), "*U1");
  EXPECT_EQ(shortv(header, 70), 1 | 2);  // anonymous, has attributes
  ads_name first;
  // Walking on from the BLOCK entity enters the definition, so the first step lands on its first
  // member.
  ASSERT_EQ(acdbEntNext(begin, first), RTNORM);
  Chain firstList(acdbEntGet(first));
  EXPECT_EQ(str(firstList, 0), "LINE");
  // the block record lists its references
  Chain ins(acutBuildList(RTDXF0, "INSERT", 2, "*U1", 10, p2, 0));
  ads_name ref;
  ASSERT_EQ(acdbEntMakeX(ins, ref), RTNORM);
  const resbuf* owner = group(header, 330);
  // The header's owner, group 330, is the block record. It is read after the INSERT is made, since
  // its list of references has to contain that insert.
  Chain rec(acdbEntGet(owner->resval.rlname));
  EXPECT_EQ(str(rec, 0), "BLOCK_RECORD");
  EXPECT_EQ(str(rec, 102, 0), "{BLKREFS");
  EXPECT_EQ(group(rec, 331)->resval.rlname[0], ref[0]);
}

TEST_F(EntListTest, InsertWithAttributesAndPolylineWithVertices) {
  Chain blk(acutBuildList(RTDXF0, "BLOCK", 2, "PART", 70, 0, 10, p0, 0));
  ASSERT_EQ(acdbEntMake(blk), RTNORM);
  Chain attdef(acutBuildList(RTDXF0, "ATTDEF", 10, p0, 40, 1.0, 1, "", 2, "POS", 3, "Position", 70, 0, 0));
  ASSERT_EQ(acdbEntMake(attdef), RTNORM);
  Chain end(acutBuildList(RTDXF0, "ENDBLK", 0));
  ASSERT_EQ(acdbEntMake(end), RTKWORD);
  EXPECT_EQ(cad::pendingInput(), "PART");

  // Group 66 set to 1 announces that attributes follow, so the insert stays open and takes the
  // ATTRIB lists until SEQEND closes it.
  Chain ins(acutBuildList(RTDXF0, "INSERT", 66, 1, 2, "PART", 10, p2, 0));
  ads_name header;
  ASSERT_EQ(acdbEntMakeX(ins, header), RTNORM);
  Chain att(acutBuildList(RTDXF0, "ATTRIB", 10, p2, 40, 1.0, 1, "12", 2, "POS", 70, 0, 0));
  ASSERT_EQ(acdbEntMake(att), RTNORM);
  Chain seq(acutBuildList(RTDXF0, "SEQEND", 0));
  ads_name seqend;
  ASSERT_EQ(acdbEntMakeX(seq, seqend), RTNORM);
  Chain seqList(acdbEntGet(seqend));
  // Group -2 of a SEQEND leads back to the header of its sequence.
  EXPECT_EQ(group(seqList, -2)->resval.rlname[0], header[0]);
  // walking: header, attribute, SEQEND
  ads_name last, a, s;
  // acdbEntLast gives the last main entity, so it answers the insert and not the attribute or
  // SEQEND made after it; acdbEntNext does step into those.
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  EXPECT_EQ(last[0], header[0]);
  ASSERT_EQ(acdbEntNext(header, a), RTNORM);
  Chain attList(acdbEntGet(a));
  EXPECT_EQ(str(attList, 0), "ATTRIB");
  EXPECT_EQ(str(attList, 1), "12");
  ASSERT_EQ(acdbEntNext(a, s), RTNORM);
  EXPECT_EQ(s[0], seqend[0]);
  Chain headerList(acdbEntGet(header));
  EXPECT_EQ(shortv(headerList, 66), 1);

  Chain pl(acutBuildList(RTDXF0, "POLYLINE", 66, 1, 70, 1, 10, p0, 0));
  ads_name plName;
  ASSERT_EQ(acdbEntMakeX(pl, plName), RTNORM);
  for (const double* p : {p0, p1, p2}) {
    Chain v(acutBuildList(RTDXF0, "VERTEX", 10, p, 42, 0.0, 0));
    ASSERT_EQ(acdbEntMake(v), RTNORM);
  }
  // The SEQEND list that closed the insert is used again; making an entity reads a list and does
  // not use it up.
  ASSERT_EQ(acdbEntMake(seq), RTNORM);
  int vertices = 0;
  ads_name walk = {plName[0], plName[1]}, next;
  // Starts at the header and counts until SEQEND. Without that stop the walk would go on into
  // whatever follows the polyline. ads_name is an array and cannot be assigned, hence the copy by
  // element.
  while (acdbEntNext(walk, next) == RTNORM) {
    Chain l(acdbEntGet(next));
    if (str(l, 0) != "VERTEX") {
      EXPECT_EQ(str(l, 0), "SEQEND");
      break;
    }
    ++vertices;
    walk[0] = next[0];
    walk[1] = next[1];
  }
  EXPECT_EQ(vertices, 3);
}

TEST_F(EntListTest, DeleteToggleHandlesAndErasedNames) {
  Chain line(acutBuildList(RTDXF0, "LINE", 10, p0, 11, p1, 0));
  ads_name ent;
  ASSERT_EQ(acdbEntMakeX(line, ent), RTNORM);
  Chain got(acdbEntGet(ent));
  std::string handle = str(got, 5);
  ads_name byHandle;
  ASSERT_EQ(acdbHandEnt(handle.c_str(), byHandle), RTNORM);
  EXPECT_TRUE(ads_name_equal(ent, byHandle));
  // acdbEntDel is a toggle: the first call erases, the second brings the entity back. In between,
  // neither its name nor its handle leads to it, but both stay reserved for it and work again
  // afterwards.
  ASSERT_EQ(acdbEntDel(ent), RTNORM);
  EXPECT_EQ(acdbEntGet(ent), nullptr);
  EXPECT_EQ(acdbHandEnt(handle.c_str(), byHandle), RTERROR);
  ASSERT_EQ(acdbEntDel(ent), RTNORM);  // restored
  EXPECT_EQ(acdbHandEnt(handle.c_str(), byHandle), RTNORM);
  EXPECT_EQ(acdbHandEnt("FFFFF", byHandle), RTERROR);
  // a name the host never gave out is refused, not followed
  ads_name forged = {ent[0] + 100000, ent[1]};
  EXPECT_EQ(acdbEntGet(forged), nullptr);
  AcDbObjectId id;
  EXPECT_EQ(acdbGetObjectId(id, forged), Acad::eInvalidAdsName);
  // A number that belongs to no object gives a null id, which the caller can test, and not an id
  // that points nowhere.
  EXPECT_TRUE(id.setFromOldId(123456789).isNull());
}

TEST_F(EntListTest, SymbolTablesWalkAndRecordsChangeThroughLists) {
  Chain layer(acutBuildList(RTDXF0, "LAYER", 100, "AcDbSymbolTableRecord", 100, "AcDbLayerTableRecord", 2, "HIDDEN", 70, 0, 62, 3, 6, "CONTINUOUS", 0));
  ads_name rec;
  ASSERT_EQ(acdbEntMakeX(layer, rec), RTNORM);
  std::vector<std::string> names;
  // The 1 rewinds the table to its first record; calls without it continue from there. Each call
  // returns a new list that the caller must release.
  for (resbuf* t = acdbTblNext("LAYER", 1); t; t = acdbTblNext("LAYER")) {
    names.push_back(str(t, 2));
    acutRelRb(t);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"0", "HIDDEN"}));
  ads_name byName;
  ASSERT_EQ(acdbTblObjName("layer", "hidden", byName), RTNORM);
  EXPECT_TRUE(ads_name_equal(byName, rec));
  Chain l(acdbEntGet(rec));
  // A negative colour number switches the layer off and its size stays the colour, so -3 must read
  // back as off with colour 3.
  const_cast<resbuf*>(group(l, 62))->resval.rint = -3;  // off
  ASSERT_EQ(acdbEntMod(l), RTNORM);
  AcDbObjectId id;
  acdbGetObjectId(id, rec);
  AcDbLayerTableRecord* lr = nullptr;
  ASSERT_EQ(acdbOpenObject(lr, id, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(lr->isOff());
  EXPECT_EQ(lr->color().colorIndex(), 3);
  lr->close();
  // the block table lists model and paper space first; the list functions do not show them
  AcDbBlockTable* bt = nullptr;
  ASSERT_EQ(db->getBlockTable(bt, AcDb::kForRead), Acad::eOk);
  AcDbSymbolTableIterator* it = nullptr;
  bt->newIterator(it);
  AcDbObjectId first, second;
  it->getRecordId(first);
  it->step();
  it->getRecordId(second);
  // newIterator hands over an object that the caller must delete; this is done while the table it
  // walks is still open.
  delete it;
  bt->close();
  EXPECT_EQ(first, db->modelSpaceId());
  EXPECT_EQ(second, db->paperSpaceId());
  EXPECT_EQ(acdbTblSearch("BLOCK", "*Model_Space"), nullptr);
  EXPECT_EQ(acdbRegApp("ZELKO"), RTNORM);
  EXPECT_EQ(acdbRegApp("ZELKO"), RTERROR);  // registered already
}

TEST_F(EntListTest, TextBoxFollowsTheDocumentedRule) {
  Chain text(acutBuildList(RTDXF0, "TEXT", 1, "ABCD", 40, 2.0, 41, 0.5, 0));
  ads_point a, b;
  ASSERT_EQ(acedTextBox(text, a, b), RTNORM);
  // The width is characters x 0.6 x height x width factor: 4 x 0.6 x 2.0 x 0.5 = 2.4. The height
  // of the box is the text height alone.
  EXPECT_DOUBLE_EQ(b[0], 4 * 0.6 * 2.0 * 0.5);
  EXPECT_DOUBLE_EQ(b[1], 2.0);
  Chain special(acutBuildList(RTDXF0, "TEXT", 1, "%%c20", 40, 1.0, 0));
  ASSERT_EQ(acedTextBox(special, a, b), RTNORM);
  // %%c is a code for one character, the diameter sign, so "%%c20" counts as three characters and
  // not five: 3 x 0.6 = 1.8.
  EXPECT_DOUBLE_EQ(b[0], 3 * 0.6);
}

TEST_F(EntListTest, WalkSkipsErasedAndResumesFromAnyEntity) {
  ads_name lines[6];
  for (int k = 0; k < 6; ++k) {
    const double a[3] = {0, double(k), 0}, b[3] = {10, double(k), 0};
    Chain line(acutBuildList(RTDXF0, "LINE", 10, a, 11, b, 0));
    ASSERT_EQ(acdbEntMakeX(line, lines[k]), RTNORM);
  }
  ASSERT_EQ(acdbEntDel(lines[2]), RTNORM);
  ASSERT_EQ(acdbEntDel(lines[4]), RTNORM);
  // The number of the line a walk step lands on; -1 at the end.
  auto index = [&](const ads_name e) {
    for (int k = 0; k < 6; ++k)
      if (ads_name_equal(e, lines[k])) return k;
    // -2 marks an entity that is none of the six, kept apart from the -1 that after gives at the
    // end of the walk.
    return -2;
  };
  auto after = [&](int k) {
    ads_name next;
    // A negative number passes a null name, which starts the walk at the first entity.
    if (acdbEntNext(k < 0 ? nullptr : lines[k], next) != RTNORM) return -1;
    return index(next);
  };
  std::vector<int> walked;
  ads_name e;
  // The same variable is both the place to continue from and the result, so acdbEntNext must be
  // done reading the one before it writes the other.
  for (int rc = acdbEntNext(nullptr, e); rc == RTNORM; rc = acdbEntNext(e, e)) walked.push_back(index(e));
  EXPECT_EQ(walked, (std::vector<int>{0, 1, 3, 5}));
  // Asked out of order (an earlier line, an erased one, the last) after the walk.
  const struct {
    // Starting from an erased line still works: it keeps its place in the order, so 2 leads to 3
    // and 4 leads to 5.
    int from, next;
  } cases[] = {{1, 3}, {0, 1}, {2, 3}, {4, 5}, {5, -1}, {3, 5}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(after(c.from), c.next) << "after line " << c.from;
  // A line erased where the walk stands, and one restored behind it.
  ASSERT_EQ(after(1), 3);
  ASSERT_EQ(acdbEntDel(lines[3]), RTNORM);
  ASSERT_EQ(acdbEntDel(lines[2]), RTNORM);
  EXPECT_EQ(after(3), 5);
  EXPECT_EQ(after(1), 2);
}
