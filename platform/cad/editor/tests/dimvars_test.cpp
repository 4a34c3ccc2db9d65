// Setting the dimension variables: the arrow-block variables (DIMBLK, DIMBLK1, DIMBLK2,
// DIMLDRBLK) take "", ".", a built-in arrow or a block of the drawing and refuse any other name,
// keeping their value; the numbers keep to their published ranges.
#include "cad/dimensions.h"
#include "cad/lisp.h"
#include "cad/sysvars.h"
#include "editor_fixture.h"

namespace {

using editortest::EditorTest;
class DimVarsTest : public EditorTest {
 protected:
  AcDbObjectId blockIdOf(const char* name) {
    AcDbBlockTable* table = nullptr;
    AcDbObjectId id;
    if (db->getSymbolTable(table, AcDb::kForRead) != Acad::eOk) return id;
    table->getAt(name, id);
    table->close();
    return id;
  }
};

resbuf value(const char* s) {
  resbuf rb;
  rb.rbnext = nullptr;
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<char*>(s);
  return rb;
}
resbuf value(double v) {
  resbuf rb;
  rb.rbnext = nullptr;
  rb.restype = RTREAL;
  rb.resval.rreal = v;
  return rb;
}
resbuf value(int v) {
  resbuf rb;
  rb.rbnext = nullptr;
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(v);
  return rb;
}

}  // namespace

TEST_F(DimVarsTest, ArrowBlockVariablesTakeArrowsAndBlocksOnly) {
  auto* mine = new AcDbBlockTableRecord;
  mine->setName("MYARROW");
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db->getSymbolTable(table, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(table->add(mine), Acad::eOk);
  mine->close();
  table->close();
  struct Row {
    const char* set;
    int rc;
    const char* reads;
  } rows[] = {
      /*0*/ {"_DOT", RTNORM, "_DOT"},
      /*1*/ {"", RTNORM, ""},             // the default arrowhead
      /*2*/ {"open30", RTNORM, "_OPEN30"},  // a built-in arrow by its short name
      /*3*/ {".", RTNORM, ""},            // "." sets the default
      /*4*/ {"MyArrow", RTNORM, "MYARROW"},  // a block of the drawing
      /*5*/ {"NOSUCH", RTREJ, "MYARROW"},  // refused: the value stays
      /*6*/ {"_NOSUCH", RTREJ, "MYARROW"},
  };
  for (const char* var : {"DIMBLK", "DIMBLK1", "DIMBLK2", "DIMLDRBLK"}) {
    for (size_t i = 0; i < std::size(rows); ++i) {
      SCOPED_TRACE(std::string(var) + " row " + std::to_string(i));
      resbuf v = value(rows[i].set);
      EXPECT_EQ(acedSetVar(var, &v), rows[i].rc);
      EXPECT_EQ(cad::getSysVarText(var), rows[i].reads);
    }
  }
  EXPECT_FALSE(blockIdOf("_OPEN30").isNull());  // a built-in arrow's block is made when named
  EXPECT_TRUE(blockIdOf("NOSUCH").isNull());
  // AutoLISP's setvar reports the refusal
  std::string printed;
  EXPECT_FALSE(cad::evalLisp("(setvar \"DIMBLK\" \"NOSUCH\")", &printed));
  EXPECT_NE(transcript().find("AutoCAD variable setting rejected: \"DIMBLK\" \"NOSUCH\""), std::string::npos)
      << transcript();
}

TEST_F(DimVarsTest, NumbersKeepToTheirRanges) {
  struct Row {
    const char* name;
    resbuf v;
    int rc;
  } rows[] = {
      /* 0*/ {"DIMTMOVE", value(3), RTREJ},  // 0-2
      /* 1*/ {"DIMTMOVE", value(2), RTNORM},
      /* 2*/ {"DIMATFIT", value(4), RTREJ},
      /* 3*/ {"DIMTAD", value(5), RTREJ},
      /* 4*/ {"DIMTAD", value(4), RTNORM},
      /* 5*/ {"DIMJUST", value(5), RTREJ},
      /* 6*/ {"DIMDEC", value(9), RTREJ},
      /* 7*/ {"DIMADEC", value(-1), RTNORM},
      /* 8*/ {"DIMLUNIT", value(6), RTNORM},
      /* 9*/ {"DIMLUNIT", value(7), RTREJ},
      /*10*/ {"DIMTOLJ", value(3), RTREJ},
      /*11*/ {"DIMLFAC", value(0.0), RTREJ},  // any factor but 0
      /*12*/ {"DIMLFAC", value(-2.0), RTNORM},
      /*13*/ {"DIMTXT", value(0.0), RTREJ},
      /*14*/ {"DIMTFAC", value(0.7), RTNORM},
      /*15*/ {"DIMGAP", value(-1.0), RTNORM},  // a framed text
      /*16*/ {"DIMSCALE", value(-1.0), RTREJ},
      /*17*/ {"DIMUPT", value(2), RTREJ},
      /*18*/ {"DIMTXSTY", value("NOSUCHSTYLE"), RTREJ},
      /*19*/ {"DIMTXSTY", value("Standard"), RTNORM},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i) + " " + rows[i].name);
    EXPECT_EQ(acedSetVar(rows[i].name, &rows[i].v), rows[i].rc);
  }
  EXPECT_EQ(cad::getSysVarInt("DIMTMOVE"), 2);
  EXPECT_EQ(cad::getSysVarReal("DIMLFAC"), -2.0);
  EXPECT_EQ(cad::getSysVarText("DIMTXSTY"), "STANDARD");
}
