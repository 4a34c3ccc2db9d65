// The pieces of block composition and visibility outlines on a drawing of the host: names of
// block copies, and the largest of a set of regions (the first one found may well be it).
#include <string>
#include <vector>

#include "blockcompose.h"
#include "cad/entlist.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/surfaces.h"
#include "cad/tables.h"
#include "common/blockdef.h"
#include "common/curves.h"
#include "common/wrapperarrays.h"
#include "draftfixture.h"
#include "visoutline.h"

namespace {

using drafttest::DraftTest;

class BlockComposeTest : public DraftTest {
 protected:
  static void block(const char* name) {
    CTQBlockDef definition;
    ASSERT_TRUE(definition.begin(name, 0, tqOrigin));
    CTQLine line({0, 0, 0}, {1, 0, 0});
    line.make();
    definition.end();
  }
  // A square region of the side in model space, wrapped.
  static CTQEntity* square(double side) {
    AcDbVoidPtrArray curves, regions;
    const AcGePoint3d corners[] = {{0, 0, 0}, {side, 0, 0}, {side, side, 0}, {0, side, 0}};
    for (int i = 0; i < 4; ++i) curves.append(new AcDbLine(corners[i], corners[(i + 1) % 4]));
    AcDbRegion::createFromCurves(curves, regions);
    for (auto* c : curves) delete static_cast<AcDbEntity*>(c);
    EXPECT_EQ(regions.length(), 1);
    auto* region = static_cast<AcDbEntity*>(regions[0]);
    AcDbBlockTableRecord* space = nullptr;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    EXPECT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(space->appendAcDbEntity(id, region), Acad::eOk);
    region->close();
    space->close();
    ads_name name;
    acdbGetAdsName(name, id);
    return dynamic_cast<CTQEntity*>(CTQObject::createFromName(CTQEname(name)));
  }
  static CTQEntity* line() {
    auto* l = new CTQLine({0, 0, 0}, {5, 0, 0});
    l->make();
    return l;
  }
};

TEST_F(BlockComposeTest, CopyNamesCountOnUntilFreeAndProductNamesKeepTheirKind) {
  for (const char* name : {"PLATE", "PLATE0", "PLATE1", "ZELKSP00000001"}) block(name);
  struct Row {
    const char* base;
    const char* expected;   // null: a product name of the same kind
  };
  const Row rows[] = {
      /* 0 */ {"PLATE", "PLATE2"},
      /* 1 */ {"SHAFT", "SHAFT0"},
      /* 2 */ {"PLATE0", "PLATE00"},
      /* 3 */ {"ZELKSP00000001", nullptr},
      /* 4 */ {"zelkTT12345678", nullptr},
  };
  for (int i = 0; i < static_cast<int>(sizeof rows / sizeof rows[0]); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const CString made = makeUniqueBlockName(rows[i].base);
    EXPECT_FALSE(tqBlockExists(made));
    if (rows[i].expected) {
      EXPECT_EQ(std::string(made), rows[i].expected);
    } else {
      EXPECT_EQ(made.GetLength(), 14);
      EXPECT_EQ(std::string(made.Left(6)), "ZELK" + std::string(CString(rows[i].base).Mid(4, 2)));
      EXPECT_NE(std::string(made), rows[i].base);
    }
  }
}

TEST_F(BlockComposeTest, LargestRegionIsFoundWhereverItStands) {
  struct Row {
    std::vector<double> sides;   // 0: a line, which has no area
    int expected;
  };
  const Row rows[] = {
      /* 0 */ {{}, -1},
      /* 1 */ {{0}, -1},
      /* 2 */ {{9, 2, 3}, 0},   // the first one found is the largest
      /* 3 */ {{0, 2, 3, 3}, 2},   // of equal areas the first
      /* 4 */ {{2, 0, 5}, 2},
  };
  for (int i = 0; i < static_cast<int>(sizeof rows / sizeof rows[0]); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    CTQEntityArray entities;
    for (double side : rows[i].sides) entities.Add(side > 0 ? square(side) : line());
    EXPECT_EQ(findLargestValue(entities), rows[i].expected);
  }
}

}  // namespace
