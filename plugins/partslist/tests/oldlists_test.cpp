// Old drawing lists converted in this process: bills in both spaces with their rows, one format file
// per settings name and standard (the old records copied by meaning), the old dictionaries removed
// only when every list converted whole, the balloon groups kept unless their balloon was rebuilt,
// the "ZELKPP" prefix, the run without a list-format folder, a format file that cannot be written
// and ITEMROLLCONVERT's answer.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bomfixture.h"
#include "oldbills.h"
#include "common/zelkoxdata.h"
#include "partslist/formatfile.h"
#include "partslist/module.h"
#include "partslist/oldlists.h"
#include "win/recorder.h"

namespace {

using bomtest::BomTest;
using bomtest::FolderService;
using bomtest::testApp;

class OldListsTest : public BomTest {
 protected:
  void SetUp() override {
    BomTest::SetUp();
    ASSERT_TRUE(root.write("drive_c/Formats/readme.txt", "list formats\n"));
    ASSERT_TRUE(root.write("bin/active.cfg",
                           "[General]\nStandards=ISO\n[BomVariables]\nBOMCOUNT=QTY\n[BomKey]\nKey1=NAME\n"));
    tqKernel().cfgFile = win::windowsPath(root.native("bin/active.cfg")).c_str();
    tqKernel().standardName = "ISO";
  }
  void TearDown() override {
    tqDeleteService("TQRhSrv");
    BomTest::TearDown();
  }

  bool hasEntry(const char* name) const {
    AcDbDictionary* nod = nullptr;
    EXPECT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForRead), Acad::eOk);
    const bool found = nod->has(name);
    nod->close();
    return found;
  }
  struct Bill {
    std::string name;
    AcDbObjectId id;
    std::vector<AcDbObjectId> rows;
  };
  // The bills of a dictionary entry in its order.
  std::vector<Bill> bills(const char* entry) const {
    std::vector<Bill> out;
    AcDbDictionary* nod = nullptr;
    db->getNamedObjectsDictionary(nod, AcDb::kForRead);
    AcDbObjectId id;
    const bool found = nod->getAt(entry, id) == Acad::eOk;
    nod->close();
    AcDbDictionary* dict = nullptr;
    if (!found || acdbOpenObject(dict, id, AcDb::kForRead) != Acad::eOk) return out;
    std::vector<AcDbObjectId> ids;
    for (const auto& [key, billId] : dict->entries()) ids.push_back(billId);
    dict->close();
    for (const AcDbObjectId& billId : ids) {
      TQPBom* bill = nullptr;
      if (acdbOpenObject(bill, billId, AcDb::kForRead) != Acad::eOk) continue;
      const std::string name = bill->name();
      bill->close();
      out.push_back({name, billId, bomtest::rowsOf(billId)});
    }
    return out;
  }
  static std::string format(const char* section, const char* key) {
    CString value;
    tqKernelSrv()->getProfileString(section, key, value, "C:\\Formats\\BOMDEF.dft");
    return value.GetString();
  }
  static bool live(AcDbObjectId id) { return !id.isNull() && id.isValid() && !id.isErased(); }
  static int said(int message) {
    const std::string text = transcript();
    const std::string what = std::string(testApp().getMessage(message)).substr(1);
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(OldListsTest, ListsOfBothSpacesBecomeBillsSharingOneFormat) {
  new FolderService("C:\\Formats\\");
  const oldbills::Drawing old = oldbills::makeDrawing(db);
  EXPECT_EQ(tqConvertOldDrawingLists(), 1);

  const auto model = bills(kBomModelDictionary);
  ASSERT_EQ(model.size(), 1u);
  EXPECT_EQ(model[0].name, "GEARBOX");
  ASSERT_EQ(model[0].rows.size(), 3u);
  const auto paper = bills(kBomPaperDictionary);
  ASSERT_EQ(paper.size(), 1u);
  EXPECT_EQ(paper[0].name, "SHEET");
  EXPECT_EQ(paper[0].rows.size(), 1u);
  // The rows keep their parts and their balloons' type references.
  bool linked = false;
  for (const AcDbObjectId& rowId : model[0].rows) {
    const bomtest::RowView row = bomtest::viewRow(rowId);
    if (row.key != "SHAFT") continue;
    linked = true;
    ASSERT_EQ(row.links.size(), 1u);
    EXPECT_EQ(row.links[0].idLink, old.parts[0]);
    EXPECT_TRUE(row.idsB.contains(old.typeRefs[0]));
  }
  EXPECT_TRUE(linked);
  EXPECT_FALSE(hasEntry(kOldBomModelDictionary));
  EXPECT_FALSE(hasEntry(kOldBomPaperDictionary));
  EXPECT_EQ(said(104), 1) << transcript();
  EXPECT_EQ(tqLastOldListsRun().listsConverted, 2);

  // One file for the settings "Main" of ISO: written first for the paper list, its description
  // kept, the model list's columns, layout and print set written over it.
  EXPECT_EQ(tqListFormatFiles("C:\\Formats\\"), std::vector<std::string>{"BOMDEF.dft"});
  TQPBom* bill = nullptr;
  ASSERT_EQ(acdbOpenObject(bill, model[0].id, AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(bill->format(), "BOMDEF.dft");
  bill->close();
  EXPECT_EQ(format("General", "ConvertString"), "Convert_Main.ISO");
  EXPECT_EQ(format("General", "Description"), "Convert_Main.ISO");
  EXPECT_EQ(format("General", "StdName"), "ISO");
  EXPECT_EQ(format("Heading", "ColumnNames"), "POS,NAME,QTY");
  EXPECT_EQ(format("Columns", "SourceType"), "3,2,4");
  EXPECT_EQ(format("Columns", "Format"), "1,0,2");
  EXPECT_EQ(format("Columns", "TextJustify"), "0,0,1");
  // The old layout and page setup by meaning.
  EXPECT_EQ(format("DXF", "HeadingTextStyle"), "HEAD");
  EXPECT_EQ(format("DXF", "RowsTextStyle"), "ROWS");
  EXPECT_EQ(format("DXF", "HeadLocated"), "1");
  EXPECT_EQ(format("DXF", "InsertType"), "0");
  EXPECT_EQ(format("Heading", "TextHeight"), "4.000000");
  EXPECT_EQ(format("Columns", "TextHeight"), "3.000000");
  EXPECT_EQ(format("Columns", "RowHeight"), "8.000000");
  EXPECT_EQ(format("Heading", "RowHeight"), "10.000000");
  EXPECT_EQ(format("Title", "Text"), "Gearbox");
  EXPECT_EQ(format("Print", "Margins"), "5,6,7,8");
  EXPECT_EQ(format("Print", "HeadFont"), "TIMES,10,1,0");
  EXPECT_EQ(format("Print", "RowsFont"), "COURIER,7,0,0");
  EXPECT_EQ(format("Print", "TitleHeight"), "18");
}

// A list with a row that cannot be converted keeps that row, its entry and the other old entry;
// the number of failed rows is said and the run is not reported done.
TEST_F(OldListsTest, AListWithAFailedRowKeepsItsDictionary) {
  new FolderService("C:\\Formats\\");
  oldbills::DrawingOptions options;
  options.unreadableRow = true;
  const oldbills::Drawing old = oldbills::makeDrawing(db, options);
  EXPECT_EQ(tqConvertOldDrawingLists(), 1);
  EXPECT_TRUE(hasEntry(kOldBomModelDictionary));
  EXPECT_TRUE(hasEntry(kOldBomPaperDictionary));
  EXPECT_TRUE(live(old.modelList));
  ZelkoBom* list = nullptr;
  ASSERT_EQ(acdbOpenObject(list, old.modelList, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(list->numEntries(), 1);
  list->close();
  EXPECT_FALSE(live(old.paperList));
  CString failed;
  failed.Format("%d row(s)", 1);
  EXPECT_NE(transcript().find(failed.GetString()), std::string::npos) << transcript();
  EXPECT_EQ(said(104), 0);
  EXPECT_EQ(tqLastOldListsRun().listsIncomplete, 1);
  for (const AcDbObjectId& group : old.groups) EXPECT_TRUE(live(group));
}

// Without balloon settings no balloon is rebuilt and no group goes; the groups keep their members.
TEST_F(OldListsTest, BalloonGroupsStayUnlessTheirBalloonWasRebuilt) {
  new FolderService("C:\\Formats\\");
  oldbills::DrawingOptions options;
  options.balloonWithoutType = true;
  const oldbills::Drawing old = oldbills::makeDrawing(db, options);
  tqConvertOldDrawingLists();
  EXPECT_GE(said(44), 1) << transcript();
  for (const AcDbObjectId& group : old.groups) {
    ASSERT_TRUE(live(group));
    AcDbGroup* g = nullptr;
    ASSERT_EQ(acdbOpenObject(g, group, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(g->numEntityIds(), 3);
    g->close();
  }
  for (const AcDbObjectId& id : old.leaders) EXPECT_TRUE(live(id));
  for (const AcDbObjectId& id : old.balloons) EXPECT_TRUE(live(id));
}

// With the balloon settings each old balloon is rebuilt: its group, leader entities and old type
// reference go, a leader joins the balloon and the row's link holds the new type reference. A
// balloon block without a type reference cannot be rebuilt: its group stays with its entities.
TEST_F(OldListsTest, BalloonGroupsRebuiltAsBalloons) {
  new FolderService("C:\\Formats\\");
  ASSERT_TRUE(root.write("bin/BLK/BALLOON_ISO.dwg",
                         testsupport::readText(testsupport::env("TORQVANE_SOURCE") + "/data/bin/BLK/BALLOON_ISO.dwg")));
  ASSERT_TRUE(root.write("bin/active.cfg",
                         "[General]\nStandards=ISO\n[BomVariables]\nBOMCOUNT=QTY\n[BomKey]\nKey1=NAME\n"
                         "[BallonVariables]\nBallonTypeActual=CIRCLE\nposcale=1\n"
                         "[BallonsType]\nCIRCLE=BALLOON_ISO,_DOT,Layer6,Layer5\n"));
  oldbills::DrawingOptions options;
  options.balloonWithoutType = true;
  const oldbills::Drawing old = oldbills::makeDrawing(db, options);
  EXPECT_EQ(tqConvertOldDrawingLists(), 1);
  EXPECT_EQ(said(44), 0) << transcript();
  EXPECT_EQ(said(104), 1) << transcript();

  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE("balloon " + std::to_string(i));
    EXPECT_FALSE(live(old.groups[i]));
    EXPECT_FALSE(live(old.leaders[2 * i]));
    EXPECT_FALSE(live(old.leaders[2 * i + 1]));
    EXPECT_FALSE(live(old.typeRefs[i]));
    EXPECT_TRUE(live(old.balloons[i]));
  }
  EXPECT_TRUE(live(old.groups[2]));
  AcDbGroup* kept = nullptr;
  ASSERT_EQ(acdbOpenObject(kept, old.groups[2], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(kept->numEntityIds(), 3);
  kept->close();
  EXPECT_TRUE(live(old.leaders[4]));
  EXPECT_TRUE(live(old.leaders[5]));

  int relinked = 0;
  const auto model = bills(kBomModelDictionary);
  ASSERT_EQ(model.size(), 1u);
  for (const AcDbObjectId& rowId : model[0].rows) {
    const bomtest::RowView row = bomtest::viewRow(rowId);
    if (row.key != "SHAFT" && row.key != "NUT") continue;
    ASSERT_EQ(row.links.size(), 1u) << row.key;
    ASSERT_EQ(row.links[0].balloonIds.length(), 1) << row.key;
    const AcDbObjectId clone = row.links[0].balloonIds[0];
    EXPECT_TRUE(live(clone)) << row.key;
    EXPECT_FALSE(row.idsB.contains(old.typeRefs[row.key == "NUT" ? 1 : 0])) << row.key;
    ++relinked;
  }
  EXPECT_EQ(relinked, 2);
  int leaders = 0;
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  for (const AcDbObjectId& id : space->entityIds()) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    leaders += e->isKindOf(AcDbLeader::desc()) ? 1 : 0;
    e->close();
  }
  space->close();
  EXPECT_EQ(leaders, 2);
}

TEST_F(OldListsTest, OldBalloonBlocksBeginWithSixCharacters) {
  struct Row {
    const char* name;
    bool old;
  };
  const Row rows[] = {
      {"ZELKPP", true}, {"ZELKPP0042", true}, {"ZELKPPX", true},
      {"ZELKP", false}, {"ZELKP1", false},    {"zelkpp1", false}, {"XZELKPP1", false}, {"", false},
  };
  for (const Row& r : rows) EXPECT_EQ(tqIsOldBalloonBlockName(r.name), r.old) << r.name;

  // A group holding two old balloons is taken once; one with a five-character name not at all.
  const AcDbObjectId a = insert(makeBlock("ZELKPP1"), AcGePoint3d(0, 0, 0));
  const AcDbObjectId b = insert(makeBlock("ZELKPP2"), AcGePoint3d(10, 0, 0));
  const AcDbObjectId c = insert(makeBlock("ZELKP"), AcGePoint3d(20, 0, 0));
  const AcDbObjectId twice = oldbills::addGroup(db, "TWO", {a, b});
  oldbills::addGroup(db, "FIVE", {c});
  CTQBomConverter converter;
  converter.collectOldBalloonGroups();
  ASSERT_EQ(converter.m_oldBalloonGroups.length(), 1);
  EXPECT_EQ(converter.m_oldBalloonGroups[0], twice);
}

TEST_F(OldListsTest, WithoutAFormatFolderTheListsConvertWithoutFormats) {
  oldbills::makeDrawing(db);
  EXPECT_EQ(tqConvertOldDrawingLists(), 1);
  EXPECT_EQ(bills(kBomModelDictionary).size(), 1u);
  EXPECT_EQ(bills(kBomPaperDictionary).size(), 1u);
  EXPECT_EQ(said(133), 1) << transcript();
  EXPECT_FALSE(hasEntry(kOldBomModelDictionary));
}

// A format file that cannot be written (its folder is gone) makes no bill: every old list, entry
// and group stays, the file and the reason are said with the run not complete, and nothing is
// left in the folder. Once the folder is there, the next run converts all.
TEST_F(OldListsTest, AFormatFileThatCannotBeWrittenLeavesEveryOldList) {
  new FolderService("C:\\Formats\\Gone\\");
  const oldbills::Drawing old = oldbills::makeDrawing(db);
  EXPECT_EQ(tqConvertOldDrawingLists(), 1);
  EXPECT_TRUE(bills(kBomModelDictionary).empty());
  EXPECT_TRUE(bills(kBomPaperDictionary).empty());
  EXPECT_TRUE(hasEntry(kOldBomModelDictionary));
  EXPECT_TRUE(hasEntry(kOldBomPaperDictionary));
  for (const AcDbObjectId& id : {old.modelList, old.paperList}) EXPECT_TRUE(live(id));
  for (const AcDbObjectId& group : old.groups) EXPECT_TRUE(live(group));
  CString notWritten;
  notWritten.Format(testApp().getMessage(74), "C:\\Formats\\Gone\\BOMDEF.dft", std::strerror(ENOENT));
  EXPECT_NE(transcript().find(notWritten.GetString()), std::string::npos) << transcript();
  EXPECT_EQ(said(138), 1) << transcript();
  EXPECT_EQ(said(104), 0);
  EXPECT_FALSE(std::filesystem::exists(root.native("drive_c/Formats/Gone")));

  ASSERT_TRUE(root.write("drive_c/Formats/Gone/readme.txt", "list formats\n"));
  EXPECT_EQ(tqConvertOldDrawingLists(), 1);
  EXPECT_EQ(said(104), 1) << transcript();
  EXPECT_EQ(bills(kBomModelDictionary).size(), 1u);
  EXPECT_EQ(bills(kBomPaperDictionary).size(), 1u);
  EXPECT_EQ(tqListFormatFiles("C:\\Formats\\Gone\\"), std::vector<std::string>{"BOMDEF.dft"});
}

TEST_F(OldListsTest, ConvertCommandAndTheLoadQuestion) {
  new FolderService("C:\\Formats\\");
  tqCmdConvertOldLists();
  std::vector<std::string> boxes;
  for (const win::Event& e : win::recorder().events("messagebox")) boxes.push_back(e.field("text"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], testApp().getMessage(103));

  // Only model-space lists: converted with model space as the space block.
  const oldbills::Drawing old = oldbills::makeDrawing(db);
  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId paperEntry;
  ASSERT_EQ(nod->getAt(kOldBomPaperDictionary, paperEntry), Acad::eOk);
  nod->remove(kOldBomPaperDictionary);
  nod->close();
  win::answers().push("Yes");
  EXPECT_EQ(tqCheckBomConversion(), 1);
  EXPECT_EQ(bills(kBomModelDictionary).size(), 1u);
  EXPECT_TRUE(bills(kBomPaperDictionary).empty());
  EXPECT_FALSE(hasEntry(kOldBomModelDictionary));
  EXPECT_EQ(said(104), 1);

  win::recorder().clear();
  tqCmdConvertOldLists();
  EXPECT_EQ(win::recorder().events("messagebox").size(), 1u);
}

// A list keeping a row it cannot convert is offered again; every run adds what it can to the one
// bill of the list's name, and no second bill of that name is made.
TEST_F(OldListsTest, ConvertedAgainTheListKeepsOneBillAndAddsTheRowsItCanNow) {
  new FolderService("C:\\Formats\\");
  oldbills::DrawingOptions options;
  options.unreadableRow = true;
  const oldbills::Drawing old = oldbills::makeDrawing(db, options);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    EXPECT_EQ(tqConvertOldDrawingLists(), 1);
    const auto model = bills(kBomModelDictionary);
    ASSERT_EQ(model.size(), 1u);
    EXPECT_EQ(model[0].name, "GEARBOX");
    EXPECT_EQ(model[0].rows.size(), 3u);   // shaft, nut, grease; the unreadable entry stays old
    EXPECT_TRUE(live(old.modelList));
  }
  // The entry becomes a row that converts: the third run adds it to the same bill and finishes.
  ZelkoBom* list = nullptr;
  ASSERT_EQ(acdbOpenObject(list, old.modelList, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId entry;
  ASSERT_EQ(list->getAt("R9", entry), Acad::eOk);
  list->remove("R9");
  AcDbObjectId rowId;
  ZelkoBomRow* bolt = oldbills::row("BOLT", "9", 9);
  bolt->listOnly = true;
  ASSERT_EQ(list->setAt("R9", bolt, rowId), Acad::eOk);
  bolt->close();
  list->close();
  erase(entry);
  EXPECT_EQ(tqConvertOldDrawingLists(), 1);
  const auto model = bills(kBomModelDictionary);
  ASSERT_EQ(model.size(), 1u);
  ASSERT_EQ(model[0].rows.size(), 4u);
  EXPECT_EQ(bomtest::viewRow(model[0].rows[3]).key, "BOLT");
  EXPECT_FALSE(hasEntry(kOldBomModelDictionary));
  EXPECT_EQ(bills(kBomPaperDictionary).size(), 1u);
}

// The rebuilt balloon's leader starts at the part's point of the old group and ends at the
// balloon, whichever way the old polyline ran; a row linked from an external reference gets the
// rebuilt mark on its link as the others do.
TEST_F(OldListsTest, RebuiltLeadersRunFromThePartToTheBalloon) {
  new FolderService("C:\\Formats\\");
  ASSERT_TRUE(root.write("bin/BLK/BALLOON_ISO.dwg",
                         testsupport::readText(testsupport::env("TORQVANE_SOURCE") + "/data/bin/BLK/BALLOON_ISO.dwg")));
  for (const bool fromPart : {false, true}) {
    SCOPED_TRACE(fromPart ? "polyline from the part" : "polyline from the balloon");
    cad::closeAllDocuments();
    cad::newDocument(fromPart ? "Forward.dwg" : "Backward.dwg");
    db = acdbHostApplicationServices()->workingDatabase();
    ASSERT_TRUE(root.write("bin/active.cfg",
                           "[General]\nStandards=ISO\n[BomVariables]\nBOMCOUNT=QTY\n[BomKey]\nKey1=NAME\n"
                           "[BallonVariables]\nBallonTypeActual=CIRCLE\nposcale=1\n"
                           "[BallonsType]\nCIRCLE=BALLOON_ISO,_DOT,Layer6,Layer5\n"));
    oldbills::DrawingOptions options;
    options.polylineFromPart = fromPart;
    options.nutFromXref = true;
    const oldbills::Drawing old = oldbills::makeDrawing(db, options);
    ASSERT_EQ(tqConvertOldDrawingLists(), 1);
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE("balloon " + std::to_string(i));
      const double x = 60.0 * i;
      ads_name name;
      ASSERT_EQ(acdbGetAdsName(name, old.balloons[i]), Acad::eOk);
      CTQZelkoXData xdata(CTQEname{name});
      CString handle;
      ASSERT_TRUE(xdata.getHandle700(handle));
      AcDbObjectId leaderId;
      ASSERT_EQ(db->getAcDbObjectId(leaderId, false, AcDbHandle(handle.GetString())), Acad::eOk);
      AcDbLeader* leader = nullptr;
      ASSERT_EQ(acdbOpenObject(leader, leaderId, AcDb::kForRead), Acad::eOk);
      std::vector<AcGePoint3d> points;
      for (int v = 0; v < leader->numVertices(); ++v) points.push_back(leader->vertexAt(v));
      leader->close();
      ASSERT_EQ(points.size(), 3u);
      EXPECT_TRUE(points[0].isEqualTo(AcGePoint3d(x + 2, 6, 0))) << points[0].x << "," << points[0].y;
      EXPECT_TRUE(points[1].isEqualTo(AcGePoint3d(x + 4, 20, 0)));
      // The last point at the balloon, where the old balloon's centre was; no point doubles back.
      EXPECT_TRUE(points[2].isEqualTo(AcGePoint3d(x + 20, 40, 0))) << points[2].x << "," << points[2].y;
    }
    const auto model = bills(kBomModelDictionary);
    ASSERT_EQ(model.size(), 1u);
    int marked = 0;
    for (const AcDbObjectId& rowId : model[0].rows) {
      const bomtest::RowView row = bomtest::viewRow(rowId);
      if (row.key != "NUT") continue;
      ASSERT_EQ(row.links.size(), 1u);
      EXPECT_TRUE(row.links[0].fromXref);
      EXPECT_EQ(row.links[0].balloonIds.length(), 1);
      EXPECT_TRUE(row.idsB.isEmpty());
      ++marked;
    }
    EXPECT_EQ(marked, 1);
  }
}

}  // namespace
