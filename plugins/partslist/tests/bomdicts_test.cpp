// The two dictionaries of bills: which one is current (TILEMODE and CVPORT), made only when a bill
// is made, an entry of another kind refused, names listed in order, found with case.
#include "bomfixture.h"
#include "cad/sysvars.h"
#include "partslist/bomdicts.h"
#include "partslist/drawing.h"

using namespace bomtest;

namespace {

void setShort(const char* name, int value) {
  resbuf rb;
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  ASSERT_EQ(acedSetVar(name, &rb), RTNORM) << name;
}

}  // namespace

// Paper space is current only with TILEMODE 0 and CVPORT 1.
TEST_F(BomTest, CurrentSpaceFollowsTilemodeAndCvport) {
  struct Case {
    int tilemode, cvport;
    bool paper;
  } cases[] = {
      {1, 1, false},  // 0: model tab, whatever CVPORT holds
      {1, 2, false},  // 1
      {0, 1, true},   // 2: a layout with its paper viewport active
      {0, 2, false},  // 3: a model-space viewport in a layout
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("TILEMODE " + std::to_string(c.tilemode) + " CVPORT " + std::to_string(c.cvport));
    setShort("TILEMODE", c.tilemode);
    setShort("CVPORT", c.cvport);
    EXPECT_EQ(tqIsPaperSpaceActive(), c.paper ? 1 : 0);
    AcDbObjectId space;
    EXPECT_EQ(tqGetCurrentSpaceId(space), 1);
    EXPECT_EQ(space, c.paper ? db->paperSpaceId() : db->modelSpaceId());
    EXPECT_STREQ(tqBomCurrentDictionaryName(), c.paper ? kBomPaperDictionary : kBomModelDictionary);
  }
}

// Listing fails without making the dictionary; making a bill makes it; names keep their order
// and case; the first of two equal names is found.
TEST_F(BomTest, DictionaryMadeByTheFirstBill) {
  std::vector<std::string> names;
  AcDbObjectId id;
  EXPECT_NE(tqGetBomNames(names), Acad::eOk);
  EXPECT_NE(tqBomFindDictionary(id), Acad::eOk);
  AcDbObjectId first, second, third;
  ASSERT_EQ(tqCreateBom("Frame", "A.dft", first), Acad::eOk);
  ASSERT_EQ(tqCreateBom("frame", "B.dft", second), Acad::eOk);
  ASSERT_EQ(tqCreateBom("Frame", "C.dft", third), Acad::eOk);
  EXPECT_EQ(tqBomFindDictionary(id), Acad::eOk);
  AcDbObjectIdArray ids;
  ASSERT_EQ(tqGetBomNamesAndIds(names, ids), Acad::eOk);
  EXPECT_EQ(names, (std::vector<std::string>{"Frame", "frame", "Frame"}));
  ASSERT_EQ(ids.length(), 3);
  EXPECT_EQ(ids[0], first);
  AcDbObjectId found;
  EXPECT_EQ(tqFindBomByName("Frame", found), 1);
  EXPECT_EQ(found, first);
  EXPECT_EQ(tqFindBomByName("frame", found), 1);
  EXPECT_EQ(found, second);
  EXPECT_EQ(tqFindBomByName("FRAME", found), 0);
  // taken out of the dictionary (not erased): no longer listed
  EXPECT_EQ(tqRemoveBom(second), Acad::eOk);
  EXPECT_FALSE(second.isErased());
  AcDbObjectIdArray left;
  ASSERT_EQ(tqGetBomIds(left), Acad::eOk);
  EXPECT_EQ(left.length(), 2);
  // the paper-space bills are apart
  setShort("TILEMODE", 0);
  setShort("CVPORT", 1);
  EXPECT_NE(tqGetBomIds(left), Acad::eOk);
  ASSERT_EQ(tqCreateBom("Sheet", "", id), Acad::eOk);
  names.clear();
  ASSERT_EQ(tqGetBomNames(names), Acad::eOk);
  EXPECT_EQ(names, std::vector<std::string>{"Sheet"});
}

// An entry of the named-object dictionary under the bills' name that is not a dictionary makes
// every operation fail, and nothing is made in its place.
TEST_F(BomTest, EntryOfAnotherKindIsRefused) {
  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
  auto* record = new AcDbXrecord;
  AcDbObjectId recordId;
  ASSERT_EQ(nod->setAt(kBomModelDictionary, record, recordId), Acad::eOk);
  record->close();
  nod->close();
  AcDbObjectId id;
  EXPECT_NE(tqBomGetDictionary(id), Acad::eOk);
  EXPECT_NE(tqCreateBom("A", "", id), Acad::eOk);
  ASSERT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForRead), Acad::eOk);
  AcDbObjectId still;
  nod->getAt(kBomModelDictionary, still);
  nod->close();
  EXPECT_EQ(still, recordId);
}

// Bills are found by their tables; the table look-up and the part reference look-up walk every
// bill of the current dictionary.
TEST_F(BomTest, BillFoundByTable) {
  const AcDbObjectId block = makeBlock("T");
  const AcDbObjectId table = insert(block, {0, 0, 0}), elsewhere = insert(block, {9, 0, 0});
  AcDbObjectId first, second;
  ASSERT_EQ(tqCreateBom("A", "", first), Acad::eOk);
  ASSERT_EQ(tqCreateBom("B", "", second), Acad::eOk);
  TQPBom* bom = nullptr;
  ASSERT_EQ(acdbOpenObject(bom, second, AcDb::kForWrite), Acad::eOk);
  TQPBomEntry e;
  e.tableId = table;
  bom->addTable(e);
  EXPECT_TRUE(bom->hasTable(table));
  EXPECT_FALSE(bom->removeTable(elsewhere));
  bom->close();
  AcDbObjectId found;
  EXPECT_EQ(tqFindBomByTable(table, found), 1);
  EXPECT_EQ(found, second);
  EXPECT_EQ(tqFindBomByTable(elsewhere, found), 0);
}
