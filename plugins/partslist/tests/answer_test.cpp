// The list editor's answer applied: answers of other drawings or without their items, the action
// bits in their order, row fields, deletions, merges and user parts, the editor's window given
// back on every path, and the service's part-reference slots as other modules call them.
#include <string>
#include <vector>

#include "common/pbomsrv.h"
#include "partslist/module.h"
#include "tablefixture.h"
#include "win/windows.h"

namespace {

using bomtest::FakeStore;
using bomtest::TableTest;

class AnswerTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    serveFolder();
    FakeStore::keys[kAnswer + "|Globals"] = {{"UTDrawingName", "GB-100"}, {"BomName", "GEARBOX"},
                                             {"FormatFile", "ISO_BOM.dft"}, {"ActionType", "1"},
                                             {"BOMActionType", "0"}};
    for (size_t i = 0; i < rows.size(); ++i) {
      FakeStore::keys[kAnswer + "|BOMRows"][key(rows[i])] = "x";
      auto& section = FakeStore::keys[kAnswer + "|" + key(rows[i])];
      section["rank"] = std::to_string(i + 1);
      section["editNumItem"] = "0";
      section["userNumItem"] = "";
      section["position"] = std::to_string(i + 1);
    }
    tqGetDocKeyMap().RemoveAll();
    tqGetDocKeyList().RemoveAll();
    win::recorder().clear();
  }
  void TearDown() override {
    tqGetDocKeyMap().RemoveAll();
    tqGetDocKeyList().RemoveAll();
    TableTest::TearDown();
  }
  void global(const std::string& item, const char* value) {
    if (value)
      FakeStore::keys[kAnswer + "|Globals"][item] = value;
    else
      FakeStore::keys[kAnswer + "|Globals"].erase(item);
  }
  int run(const std::string& script = "") {
    cad::commandLine().addScript(script);
    CTQPartsList worker(kAnswer.c_str());
    return worker.run();
  }
  static std::vector<std::string> windowCalls() {
    std::vector<std::string> calls;
    for (const win::Event& e : win::recorder().events("windowcall")) calls.push_back(e.field("call") + " " + e.field("arg"));
    return calls;
  }
  void setKey(AcDbObjectId rowId, const char* value) {
    TQPBomRow* row = nullptr;
    ASSERT_EQ(acdbOpenObject(row, rowId, AcDb::kForWrite), Acad::eOk);
    row->setKey(value);
    row->close();
  }
};

// Answers that are not for this drawing and bill, or lack their items, change nothing.
TEST_F(AnswerTest, ForeignOrIncompleteAnswersChangeNothing) {
  const struct {
    const char* item;
    const char* value;   // null: the item is missing
    int actionType;
    int result;
  } cases[] = {
      /* 0 */ {"ActionType", nullptr, 3, 0},
      /* 1 */ {"UTDrawingName", "OTHER", 3, 1},
      /* 2 */ {"UTDrawingName", nullptr, 3, 1},
      /* 3 */ {"BomName", nullptr, 3, 1},
      /* 4 */ {"BomName", "NOSUCH", 3, 0},
      // Rekeying without a bill's name still waits for the drawing check.
      /* 5 */ {"UTDrawingName", "OTHER", 8, 1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    const auto& c = cases[i];
    SetUp();
    global("ActionType", std::to_string(c.actionType).c_str());
    if (c.actionType == 8) global("BomName", nullptr);
    FakeStore::keys[kAnswer + "|" + key(rows[0])]["position"] = "77";
    setKey(rows[1], "STALE");
    global(c.item, c.value);
    EXPECT_EQ(run("0,0\n\n"), c.result);
    EXPECT_EQ(bomtest::viewRow(rows[0]).position, "1");
    EXPECT_EQ(bomtest::viewRow(rows[1]).key, "STALE");
    EXPECT_TRUE(tables().empty());
    TearDown();
  }
}

// ActionType 3 with BOMActionType 0 applies the rows (new ranks reorder them) and then inserts a
// list in that order; with BOMActionType 1 the bits give way to a rebuild, then the rows.
TEST_F(AnswerTest, BitsApplyRowsThenInsert) {
  global("ActionType", "3");
  for (size_t i = 0; i < rows.size(); ++i) {
    auto& section = FakeStore::keys[kAnswer + "|" + key(rows[i])];
    section["rank"] = std::to_string(rows.size() - i);
    section["position"] = std::to_string(10 * (i + 1));
  }
  FakeStore::keys[kAnswer + "|" + key(rows[1])]["editNumItem"] = "1";
  FakeStore::keys[kAnswer + "|" + key(rows[1])]["userNumItem"] = "12";
  ASSERT_EQ(run("0,0\n\n"), 1) << transcript();
  EXPECT_EQ(bomtest::viewRow(rows[0]).position, "10");
  EXPECT_EQ(bomtest::viewRow(rows[0]).rank, static_cast<Adesk::Int16>(rows.size()));
  EXPECT_FALSE(bomtest::viewRow(rows[1]).autoNumber);
  EXPECT_EQ(bomtest::viewRow(rows[1]).userNumItem, "12");
  EXPECT_TRUE(bomtest::viewRow(rows[2]).autoNumber);
  ASSERT_EQ(tables().size(), 1u);
  const std::string dump = bomtest::dumpBlock(blockOf(tables()[0].tableId));
  // Rows go upwards from the heading: the last row of the old order now comes first.
  const size_t last = dump.find("\"Shaft\""), first = dump.find("\"Hexagon head screw\"");
  ASSERT_NE(last, std::string::npos);
  EXPECT_LT(last, first);

  // A rebuild first: the table takes the new cells, the rows their new fields.
  global("BOMActionType", "1");
  global("ActionType", "2");   // ignored
  setCells(rows[4], "5#1#Shaft, ground#GB-100-01#C45E#1.973");
  FakeStore::keys[kAnswer + "|" + key(rows[4])]["position"] = "55";
  ASSERT_EQ(run(), 1);
  EXPECT_EQ(tables().size(), 1u);
  EXPECT_NE(bomtest::dumpBlock(blockOf(tables()[0].tableId)).find("\"Shaft, ground\""), std::string::npos)
      << bomtest::dumpBlock(blockOf(tables()[0].tableId)) << transcript();
  EXPECT_EQ(bomtest::viewRow(rows[4]).position, "55");
}

// What lies on a locked layer is left as it is and said, layer and count; the rest is written. A
// parts list whose reference or objects lie on one is not drawn again; a part reference on one
// keeps its values.
TEST_F(AnswerTest, WhatLiesOnALockedLayerIsLeftAndSaid) {
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db->getSymbolTable(layers, AcDb::kForWrite), Acad::eOk);
  for (const char* name : {"KEPT", "HELD"}) {
    auto* record = new AcDbLayerTableRecord;
    record->setName(name);
    ASSERT_EQ(layers->add(record), Acad::eOk);
    record->close();
  }
  layers->close();
  auto setLayer = [](AcDbObjectId id, const char* layer) {
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
    entity->setLayer(layer);
    entity->close();
  };
  auto lock = [this](bool locked) {
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db->getSymbolTable(table, AcDb::kForRead), Acad::eOk);
    for (const char* name : {"KEPT", "HELD"}) {
      AcDbObjectId id;
      ASSERT_EQ(table->getAt(name, id), Acad::eOk);
      AcDbLayerTableRecord* layer = nullptr;
      ASSERT_EQ(acdbOpenObject(layer, id, AcDb::kForWrite), Acad::eOk);
      layer->setIsLocked(locked);
      layer->close();
    }
    table->close();
  };
  // Three tables: one on KEPT, one with a line on KEPT among its objects, one free.
  global("ActionType", "2");
  for (const char* at : {"0,0\n\n", "300,0\n\n", "600,0\n\n"}) ASSERT_EQ(run(at), 1) << transcript();
  const TQPBomEntryList made = tables();
  ASSERT_EQ(made.size(), 3u);
  setLayer(made[0].tableId, "KEPT");
  {
    AcDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(acdbOpenObject(block, blockOf(made[1].tableId), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    line->setLayer("KEPT");
    AcDbObjectId lineId;
    ASSERT_EQ(block->appendAcDbEntity(lineId, line), Acad::eOk);
    line->close();
    block->close();
  }
  // The screw's part references take the row's values (its idsA); the first lies on HELD.
  const bomtest::RowView screw = bomtest::viewRow(rows[0]);
  ASSERT_GE(screw.links.size(), 2u);
  TQPBomRow* row = nullptr;
  ASSERT_EQ(acdbOpenObject(row, rows[0], AcDb::kForWrite), Acad::eOk);
  for (const TQPBomLink& link : screw.links) row->appendIdA(link.idLink);
  row->close();
  setLayer(screw.links[0].idLink, "HELD");
  lock(true);
  const std::string before0 = bomtest::dumpBlock(blockOf(made[0].tableId)),
                    before1 = bomtest::dumpBlock(blockOf(made[1].tableId));

  answerRows();
  setCells(rows[0], "1#4#Hexagon head screw, long#ISO 4017 - M10 x 45 - 8.8#Steel 8.8#0.0389");
  global("BOMActionType", "1");
  cad::commandLine().clearTranscript();
  ASSERT_EQ(run(), 1);
  const std::string said = transcript();
  for (const char* left : {"\n2 parts list(s) on a locked layer (KEPT) were not drawn again.",
                           "\n1 part(s) or balloon(s) on a locked layer (HELD) were not numbered"})
    EXPECT_NE(said.find(left), std::string::npos) << said;
  EXPECT_EQ(bomtest::dumpBlock(blockOf(made[0].tableId)), before0);
  EXPECT_EQ(bomtest::dumpBlock(blockOf(made[1].tableId)), before1);
  EXPECT_NE(bomtest::dumpBlock(blockOf(made[2].tableId)).find("\"Hexagon head screw, long\""), std::string::npos);
  for (size_t i = 0; i < screw.links.size(); ++i) {
    CMapStringToString values;
    ASSERT_EQ(tqReadAttributes(screw.links[i].idLink, values), 1);
    CString designation;
    values.Lookup("DESIGNATION", designation);
    EXPECT_STREQ(designation, i == 0 ? "ISO 4017 - M10 x 40 - 8.8" : "ISO 4017 - M10 x 45 - 8.8") << i;
  }

  // Unlocked, everything is written and nothing said of a lock.
  lock(false);
  cad::commandLine().clearTranscript();
  ASSERT_EQ(run(), 1);
  EXPECT_EQ(transcript().find("locked layer"), std::string::npos) << transcript();
  EXPECT_NE(bomtest::dumpBlock(blockOf(made[0].tableId)).find("\"Hexagon head screw, long\""), std::string::npos);
}

// Bit 4 writes the weight into the attribute the user picks; bit 8 keys every row again from its
// parts' attributes.
TEST_F(AnswerTest, WeightAndNewKeys) {
  global("ActionType", "12");
  global("WeightValue", "2.9282");
  setKey(rows[0], "STALE");
  uiLines({"select 1004 MASS", "click 1"});
  ASSERT_EQ(run("125,80\n"), 1) << transcript();
  EXPECT_EQ(bomtest::viewRow(rows[0]).key, "HEXAGONHEADSCREWISO4017-M10X40-88");
  CMapStringToString values;
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  const AcDbObjectId keyInsert = space->entityIds()[12];
  space->close();
  ASSERT_EQ(tqReadAttributes(keyInsert, values), 1);
  CString mass;
  values.Lookup("MASS", mass);
  EXPECT_STREQ(mass, "2.9282");

  // Rekeying alone needs no bill's name once the answer is this drawing's.
  setKey(rows[4], "STALE");
  global("ActionType", "8");
  global("BomName", nullptr);
  ASSERT_EQ(run(), 1);
  EXPECT_EQ(bomtest::viewRow(rows[4]).key, "SHAFTGB-100-01");
}

// [BOMChange]: code 2 deletes, code 3 merges rows of this bill (another bill's row and numbers of
// nothing are passed over), a new user part becomes a row with a placeholder occurrence, and one
// made earlier in this exchange takes codes like any row.
TEST_F(AnswerTest, DeletionsMergesAndUserParts) {
  AcDbObjectId otherBill, foreignRow;
  ASSERT_EQ(tqCreateBom("OTHER", "ISO_BOM.dft", otherBill), Acad::eOk);
  TQPBom* other = nullptr;
  ASSERT_EQ(acdbOpenObject(other, otherBill, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(other->addRow("1", "FOREIGN", 1, foreignRow), Acad::eOk);
  other->close();
  auto& change = FakeStore::keys[kAnswer + "|BOMChange"];
  change[key(rows[4])] = "2";
  change[key(rows[0])] = "3," + key(rows[1]) + "," + key(foreignRow) + ",99999";
  change["123456"] = "2";
  change[key(foreignRow)] = "2";
  // A user part typed into the editor: its section, its part protocol attached under its key.
  change["USERPART1"] = "1";
  auto& user = FakeStore::keys[kAnswer + "|USERPART1"];
  user = {{"rank", "9"}, {"editNumItem", "1"}, {"userNumItem", "2"}, {"position", "9"}};
  FakeStore::putProtocol(kAnswer.c_str(), "PART9", "USERPART1");
  FakeStore::keys["PART9|PartData"] = {{"NAME", "Gasket"}, {"DESIGNATION", "GB-100-03"}, {"QTY", "2"}};
  // The merge's part data: the row's values again.
  FakeStore::putProtocol(kAnswer.c_str(), "PART1", key(rows[0]).c_str());
  FakeStore::keys["PART1|PartData"] = {{"NAME", "Hexagon head screw"}, {"DESIGNATION", "ISO 4017 - M10 x 40 - 8.8"}};
  const size_t screws = bomtest::viewRow(rows[0]).links.size(), washers = bomtest::viewRow(rows[1]).links.size();
  ASSERT_EQ(run(), 1) << transcript();

  const std::vector<AcDbObjectId> after = bomtest::rowsOf(bomId);
  EXPECT_EQ(after.size(), rows.size());   // one deleted, the user part made
  EXPECT_EQ(bomtest::viewRow(rows[0]).links.size(), screws + washers);
  EXPECT_TRUE(bomtest::viewRow(rows[1]).links.empty());   // merged away, left to the editor to delete
  EXPECT_EQ(bomtest::rowsOf(otherBill).size(), 1u);
  ASSERT_EQ(tqGetDocKeyList().GetCount(), 1);
  CString idText;
  ASSERT_TRUE(tqGetDocKeyMap().Lookup("USERPART1", idText));
  AcDbObjectId userRow;
  for (AcDbObjectId id : after)
    if (std::to_string(id.asOldId()) == idText.GetString()) userRow = id;
  ASSERT_FALSE(userRow.isNull());
  const bomtest::RowView made = bomtest::viewRow(userRow);
  EXPECT_EQ(made.key.rfind("ZELKBROW", 0), 0u) << made.key;
  EXPECT_EQ(made.rank, 9);
  EXPECT_FALSE(made.autoNumber);
  EXPECT_EQ(made.userNumItem, "2");
  ASSERT_EQ(made.links.size(), 1u);
  CMapStringToString values;
  ASSERT_EQ(tqReadAttributes(made.links[0].idLink, values), 1);
  CString name;
  values.Lookup("NAME", name);
  EXPECT_STREQ(name, "Gasket");
  AcDbBlockReference* carrier = nullptr;
  ASSERT_EQ(acdbOpenObject(carrier, made.links[0].idLink, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecord* block = nullptr;
  ASSERT_EQ(acdbOpenObject(block, carrier->blockTableRecord(), AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(block->name(), "SOUCAST");
  block->close();
  carrier->close();

  // The same key in a later answer of this exchange names the row made: code 2 deletes it.
  change.clear();
  change["USERPART1"] = "2";
  ASSERT_EQ(run(), 1);
  EXPECT_EQ(bomtest::rowsOf(bomId).size(), rows.size() - 1);
}

// The editor's window is hidden and disabled while the answer is applied and given back after,
// also when the bill named is missing; a handle of no live window is never used.
TEST_F(AnswerTest, TheEditorWindowComesBackOnEveryPath) {
  HWND editor = win::createWindow(nullptr);
  const std::string handle = std::to_string(reinterpret_cast<uintptr_t>(editor));
  global("hwnd", handle.c_str());
  const std::vector<std::string> expected = {"EnableWindow FALSE", "ShowWindow 0", "ShowWindow 5",
                                             "EnableWindow TRUE", "SetForegroundWindow "};
  for (const char* bill : {"GEARBOX", "NOSUCH"}) {
    SCOPED_TRACE(bill);
    global("BomName", bill);
    win::recorder().clear();
    run();
    EXPECT_EQ(windowCalls(), expected);
    EXPECT_TRUE(IsWindowVisible(editor));
    EXPECT_TRUE(IsWindowEnabled(editor));
  }
  HWND closed = win::createWindow(nullptr);
  win::destroyWindow(closed);
  global("BomName", "GEARBOX");
  for (const std::string& text : {std::string("abc"), std::to_string(reinterpret_cast<uintptr_t>(closed))}) {
    SCOPED_TRACE(text);
    global("hwnd", text.c_str());
    win::recorder().clear();
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(windowCalls().empty());
  }
  win::destroyWindow(editor);
}

// The service as other modules reach it through the registry: a part linked by no row, a part in
// two bills (the first wins), a part inside an external reference (null carrier), erased rows.
TEST_F(AnswerTest, ServiceFindsAndReplacesPartReferences) {
  new CTQPBOMSrv;
  auto* service = static_cast<TQPBOMSrv*>(tqGetSrv("TQPBOMSrv"));
  ASSERT_NE(service, nullptr);
  const bomtest::RowView screw = bomtest::viewRow(rows[0]);
  const AcDbObjectId insert = screw.links[0].idReference;

  AcDbObjectId carrier = rows[3];   // left alone when nothing is found
  AcDbObjectId unlinked = bomId;
  EXPECT_EQ(service->findPartReference(&unlinked, &carrier), 0);
  EXPECT_EQ(carrier, rows[3]);
  EXPECT_EQ(service->replacePartReference(&unlinked, &carrier, &unlinked), 1);

  // The same insert in a second bill, found in the first.
  AcDbObjectId second, secondRow;
  ASSERT_EQ(tqCreateBom("SECOND", "ISO_BOM.dft", second), Acad::eOk);
  TQPBom* bill = nullptr;
  ASSERT_EQ(acdbOpenObject(bill, second, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(bill->addPart(place("X", insert, insert), "1", 1), Acad::eOk);
  secondRow = bill->rowIds()[0];
  bill->close();
  AcDbObjectId found;
  AcDbObjectId query = insert;
  ASSERT_EQ(service->findPartReference(&query, &found), 1);
  EXPECT_EQ(found, screw.links[0].idLink);

  // A new insert takes the link of the first bill only.
  const AcDbObjectId successor = gearbox::insert(db, db->modelSpaceId(), gearbox::kScrew.block, AcGePoint3d(20, 200, 0), 0, &gearbox::kScrew);
  AcDbObjectId oldInsert = insert, link = found, newInsert = successor;
  EXPECT_EQ(service->replacePartReference(&oldInsert, &link, &newInsert), 1);
  bool moved = false;
  for (const TQPBomLink& l : bomtest::viewRow(rows[0]).links) moved = moved || (l.idReference == successor && l.idLink == successor);
  EXPECT_TRUE(moved);
  EXPECT_EQ(bomtest::viewRow(secondRow).links[0].idReference, insert);

  // A link inside an external reference: null carrier, found and moved like any other.
  const AcDbObjectId xrefInsert = gearbox::insert(db, db->modelSpaceId(), gearbox::kNut.block, AcGePoint3d(60, 200, 0), 0, &gearbox::kNut);
  ASSERT_EQ(acdbOpenObject(bill, second, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(bill->addPart(place("XREF", AcDbObjectId::kNull, xrefInsert, true), "2", 2), Acad::eOk);
  bill->close();
  AcDbObjectId xrefCarrier = rows[3];
  query = xrefInsert;
  ASSERT_EQ(service->findPartReference(&query, &xrefCarrier), 1);
  EXPECT_TRUE(xrefCarrier.isNull());
  AcDbObjectId xrefSuccessor = gearbox::insert(db, db->modelSpaceId(), gearbox::kNut.block, AcGePoint3d(60, 220, 0), 0, &gearbox::kNut);
  EXPECT_EQ(service->replacePartReference(&query, &xrefCarrier, &xrefSuccessor), 1);
  bool xrefMoved = false;
  for (AcDbObjectId id : bomtest::rowsOf(second))
    for (const TQPBomLink& l : bomtest::viewRow(id).links) xrefMoved = xrefMoved || l.idReference == xrefSuccessor;
  EXPECT_TRUE(xrefMoved);

  // An erased row is never matched.
  erase(secondRow);
  const AcDbObjectId washer = bomtest::viewRow(rows[1]).links[0].idReference;
  erase(rows[1]);
  query = washer;
  AcDbObjectId none = rows[3];
  EXPECT_EQ(service->findPartReference(&query, &none), 0);
  tqDeleteService("TQPBOMSrv");
}

// A reference holding several parts (the unit: the shaft and the cover) replaced by another: every
// part's link moves to it, each with its own carrier.
TEST_F(AnswerTest, ReplacementMovesEveryPartOfTheReference) {
  new CTQPBOMSrv;
  auto* service = static_cast<TQPBOMSrv*>(tqGetSrv("TQPBOMSrv"));
  ASSERT_NE(service, nullptr);
  ASSERT_EQ(rows.size(), 6u);
  const TQPBomLink shaft = bomtest::viewRow(rows[4]).links.at(0);
  const TQPBomLink cover = bomtest::viewRow(rows[5]).links.at(0);
  ASSERT_EQ(shaft.idReference, cover.idReference);
  AcDbObjectId oldUnit = shaft.idReference, carrier = shaft.idLink;
  AcDbObjectId newUnit = gearbox::insert(db, db->modelSpaceId(), gearbox::kUnitBlock, AcGePoint3d(400, 100, 0));
  EXPECT_EQ(service->replacePartReference(&oldUnit, &carrier, &newUnit), 1);
  for (const auto& [row, idLink] : {std::pair{rows[4], shaft.idLink}, std::pair{rows[5], cover.idLink}}) {
    const TQPBomLinkList links = bomtest::viewRow(row).links;
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].idReference, newUnit);
    EXPECT_EQ(links[0].idLink, idLink);
  }
  tqDeleteService("TQPBOMSrv");
}

}  // namespace
