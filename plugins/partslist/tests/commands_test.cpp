// The commands that hand a bill to the list editor, run in this process against the recording
// fake store: the request each sends, the editor's open window brought to the front instead, and
// window handles that name no window.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cad/commandline.h"
#include "fakestore.h"
#include "gearbox.h"
#include "partsfixture.h"
#include "partslist/bomcommands.h"
#include "partslist/exchangeprotocol.h"
#include "partslist/module.h"
#include "partslist/ownanswer.h"
#include "partslist/partcollector.h"
#include "partslist/settings.h"
#include "partslist/partreader.h"
#include "testsupport/process.h"

namespace {

using bomtest::FakeStore;
using bomtest::FolderService;
using bomtest::rowsOf;

class BomCommandsTest : public bomtest::PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    savedStore = tqXavFunctions();
    FakeStore::install();
    serveFolder();
    gearbox::makeDrawing(db);
    EXPECT_EQ(tqCreateBom("GEARBOX", "ISO_BOM.dft", bomId), Acad::eOk);
    tqSetDocProtocolName("");
  }
  void TearDown() override {
    tqXavFunctions() = savedStore;
    PartsTest::TearDown();
  }
  static const std::map<std::string, std::string>& globals(const std::string& name) {
    return FakeStore::section(name, "Globals");
  }
  // The last request's protocol names this window as the list editor's.
  static void editorWindow(const std::string& handle) {
    FakeStore::keys["REQ|Globals"]["hwnd"] = handle;
    tqSetDocProtocolName("REQ");
  }
  static std::string text(HWND window) { return std::to_string(reinterpret_cast<uintptr_t>(window)); }

  CTQXavFunctions savedStore;
  AcDbObjectId bomId;
};

TEST_F(BomCommandsTest, EditingSendsTheBillAndKeepsTheProtocolOfTheDrawing) {
  tqGetDocKeyMap().SetAt("1", "2");
  tqCmdEditBom();
  ASSERT_EQ(FolderService::sent.size(), 1u);
  const std::string name = FolderService::sent[0];
  EXPECT_EQ(globals(name).at("BomName"), "GEARBOX");
  EXPECT_EQ(globals(name).at("ActionType"), "1");
  EXPECT_EQ(globals(name).at("BOMActionType"), "0");
  EXPECT_EQ(std::string(tqGetDocProtocolName()), name);
  EXPECT_TRUE(tqGetDocKeyMap().IsEmpty());

  tqCmdRefreshPartsList();
  ASSERT_EQ(FolderService::sent.size(), 2u);
  EXPECT_EQ(globals(FolderService::sent[1]).at("ActionType"), "2");
  EXPECT_EQ(globals(FolderService::sent[1]).at("BOMActionType"), "1");
}

TEST_F(BomCommandsTest, WithoutThePartsProgramTheRequestIsWrittenAndNotSent) {
  TQRhSrv* service = tqRhSrv();
  ASSERT_TRUE(tqDelSrvFromList("TQRhSrv"));
  ASSERT_EQ(tqRhSrv(), nullptr);
  tqCmdEditBom();
  EXPECT_TRUE(FolderService::sent.empty());
  EXPECT_EQ(globals("P1").at("BomName"), "GEARBOX");
  EXPECT_TRUE(tqGetDocProtocolName().IsEmpty());
  delete service;
}

TEST_F(BomCommandsTest, PropertiesAskOnlyForTheCommonItems) {
  tqGetDocKeyMap().SetAt("1", "2");
  tqCmdBomProperties();
  ASSERT_EQ(FolderService::sent.size(), 1u);
  const std::string name = FolderService::sent[0];
  EXPECT_EQ(globals(name).at("ActionType"), "4");
  EXPECT_EQ(globals(name).count("BomName"), 0u);
  EXPECT_EQ(globals(name).at("Language"), "NO");
  EXPECT_EQ(FakeStore::section(name, "Main").at("DataFile"), "vornel");
  EXPECT_FALSE(tqGetDocKeyMap().IsEmpty());   // the properties request keeps the row keys
}

// A store that refuses the global items: the request is not sent, and the command says the
// system's reason.
TEST_F(BomCommandsTest, AGlobalItemTheStoreRefusesIsToldWithTheSystemsReason) {
  const struct {
    const char* name;
    void (*command)();
  } commands[] = {{"edit", tqCmdEditBom}, {"properties", tqCmdBomProperties}};
  for (const auto& c : commands) {
    SCOPED_TRACE(c.name);
    FolderService::sent.clear();
    FakeStore::refuseGlobals = ENOSPC;
    cad::commandLine().clearTranscript();
    c.command();
    FakeStore::refuseGlobals = 0;
    EXPECT_TRUE(FolderService::sent.empty());
    EXPECT_NE(transcript().find(std::strerror(ENOSPC)), std::string::npos) << transcript();
    EXPECT_EQ(transcript().find(std::strerror(0)), std::string::npos) << transcript();
  }
}

// Without a parts program the properties request has no one to answer it: the command says so and
// writes no request.
TEST_F(BomCommandsTest, WithoutThePartsProgramPropertiesSayWhyNothingHappens) {
  TQRhSrv* service = tqRhSrv();
  ASSERT_TRUE(tqDelSrvFromList("TQRhSrv"));
  cad::commandLine().clearTranscript();
  tqCmdBomProperties();
  EXPECT_NE(transcript().find(bomtest::message(149)), std::string::npos) << transcript();
  for (const auto& [key, values] : FakeStore::keys) EXPECT_EQ(values.count("ActionType"), 0u) << key;
  delete service;
}

TEST_F(BomCommandsTest, AnOpenListEditorIsBroughtToTheFrontInstead) {
  HWND editor = win::createWindow(nullptr);
  ShowWindow(editor, SW_HIDE);
  editorWindow(text(editor));
  const struct {
    const char* name;
    void (*body)();
  } commands[] = {{"edit", tqCmdEditBom},          {"exedit", tqCmdExEditBom},   {"add", tqCmdAddBomPart},
                  {"remove", tqCmdDelBomPart},     {"delete", tqCmdDelBom},      {"properties", tqCmdBomProperties},
                  {"refresh", tqCmdRefreshPartsList}, {"exrefresh", tqCmdRefreshExPartsList}};
  for (const auto& c : commands) {
    SCOPED_TRACE(c.name);
    win::recorder().clear();
    c.body();
    EXPECT_TRUE(FolderService::sent.empty());
    EXPECT_EQ(GetForegroundWindow(), editor);
    EXPECT_TRUE(IsWindowVisible(editor));
    EXPECT_EQ(win::recorder().events("windowcall").size(), 2u);
  }
  EXPECT_EQ(rowsOf(bomId).size(), 0u);
  AcDbObjectId found;
  EXPECT_TRUE(tqFindBomByName("GEARBOX", found));

  // Once the editor has closed the commands run.
  win::destroyWindow(editor);
  tqCmdEditBom();
  EXPECT_EQ(FolderService::sent.size(), 1u);
}

TEST_F(BomCommandsTest, AnEditorLeftOpenAfterItsAnswerStillStopsTheCommands) {
  // The applied answer takes the request out of the store; the editor's window stays open.
  HWND editor = win::createWindow(nullptr);
  editorWindow(text(editor));
  tqEraseDocRequest();
  FolderService::sent.clear();
  tqCmdEditBom();
  EXPECT_TRUE(FolderService::sent.empty());
  EXPECT_EQ(GetForegroundWindow(), editor);

  win::destroyWindow(editor);
  tqCmdEditBom();
  EXPECT_EQ(FolderService::sent.size(), 1u);
}

TEST_F(BomCommandsTest, AHandleThatNamesNoWindowIsNeverUsed) {
  HWND closed = win::createWindow(nullptr);
  win::destroyWindow(closed);
  for (const std::string& handle : {std::string("abc"), std::string("0"), text(closed)}) {
    SCOPED_TRACE(handle);
    FolderService::sent.clear();
    editorWindow(handle);
    win::recorder().clear();
    tqCmdEditBom();
    EXPECT_EQ(FolderService::sent.size(), 1u);
    EXPECT_TRUE(win::recorder().events("windowcall").empty());
  }
}

TEST_F(BomCommandsTest, AddedPartsAreCountedAndNoneSendsNothing) {
  // Two screws picked: one row with two occurrences.
  cad::commandLine().addScript("25,20\n65,20\n\n");
  tqCmdAddBomPart();
  char expected[128];
  std::snprintf(expected, sizeof expected, bomtest::message(66).c_str(), 2);
  EXPECT_NE(transcript().find(expected), std::string::npos);
  ASSERT_EQ(rowsOf(bomId).size(), 1u);
  EXPECT_TRUE(FolderService::sent.empty());   // the bill has no parts list to refresh

  // Nothing selected: no count.
  cad::commandLine().clearTranscript();
  cad::commandLine().addScript("\n");
  tqCmdAddBomPart();
  EXPECT_EQ(transcript().find("part(s) added"), std::string::npos);
  EXPECT_EQ(rowsOf(bomId).size(), 1u);

  cad::commandLine().clearTranscript();
  cad::commandLine().addScript("25,20\n\n");
  tqCmdDelBomPart();
  std::snprintf(expected, sizeof expected, bomtest::message(67).c_str(), 1);
  EXPECT_NE(transcript().find(expected), std::string::npos);
  EXPECT_TRUE(FolderService::sent.empty());
}

// Parts the bill holds already are said as such and not counted as added.
TEST_F(BomCommandsTest, PartsAlreadyInTheBillAreSaidNotCounted) {
  const auto said = [](int message, int number) {
    char expected[160];
    std::snprintf(expected, sizeof expected, bomtest::message(message).c_str(), number);
    return transcript().find(expected) != std::string::npos;
  };
  cad::commandLine().addScript("25,20\n\n");
  tqCmdAddBomPart();
  ASSERT_TRUE(said(66, 1));
  cad::commandLine().clearTranscript();
  cad::commandLine().addScript("25,20\n25,25\n\n");   // the screw again and a washer
  tqCmdAddBomPart();
  EXPECT_TRUE(said(66, 1));
  EXPECT_TRUE(said(136, 1));
  cad::commandLine().clearTranscript();
  cad::commandLine().addScript("25,20\n\n");
  tqCmdAddBomPart();
  EXPECT_TRUE(said(136, 1));
  EXPECT_EQ(transcript().find("part(s) added"), std::string::npos);
  EXPECT_EQ(rowsOf(bomId).size(), 2u);
}

TEST_F(BomCommandsTest, DeletingABillErasesItAndCancelKeepsIt) {
  uiLines({"click 2"});
  tqCmdDelBom();
  AcDbObjectId found;
  EXPECT_TRUE(tqFindBomByName("GEARBOX", found));

  uiLines({"click 1"});
  tqCmdDelBom();
  EXPECT_FALSE(tqFindBomByName("GEARBOX", found));
  AcDbObject* bill = nullptr;
  EXPECT_EQ(acdbOpenObject(bill, bomId, AcDb::kForRead), Acad::eWasErased);
}

TEST_F(BomCommandsTest, NoBillSaysSoAndPickingEmptySpaceFallsBackToTheList) {
  // The commands that choose by a parts list ask for it in words; a pick of empty space or Enter
  // falls back to the list (one bill: chosen without a question).
  for (void (*command)() : {tqCmdExEditBom, tqCmdRefreshExPartsList})
    for (const char* answer : {"900,900\n", "\n"}) {
      SCOPED_TRACE(answer);
      const size_t sent = FolderService::sent.size();
      cad::commandLine().clearTranscript();
      cad::commandLine().addScript(answer);
      command();
      EXPECT_NE(transcript().find(bomtest::message(148)), std::string::npos) << transcript();
      EXPECT_EQ(FolderService::sent.size(), sent + 1);
    }

  uiLines({"click 1"});
  tqCmdDelBom();
  cad::commandLine().clearTranscript();
  tqCmdEditBom();
  EXPECT_NE(transcript().find(bomtest::message(76)), std::string::npos);
  EXPECT_EQ(FolderService::sent.size(), 4u);
}

// Escape at the parts-list prompt ends the command there: nothing is sent, no request is written
// into the store, and no word about a bill follows (also without any bill in the drawing).
TEST_F(BomCommandsTest, EscapeAtThePartsListPromptEndsTheCommand) {
  for (bool withBill : {true, false}) {
    if (!withBill) {
      uiLines({"click 1"});
      tqCmdDelBom();
    }
    for (void (*command)() : {tqCmdExEditBom, tqCmdRefreshExPartsList}) {
      SCOPED_TRACE(withBill ? "a bill" : "no bill");
      const size_t sent = FolderService::sent.size();
      const size_t written = FakeStore::keys.size();
      cad::commandLine().clearTranscript();
      command();   // the input has run out: Escape
      EXPECT_NE(transcript().find(bomtest::message(148)), std::string::npos) << transcript();
      EXPECT_EQ(transcript().find(bomtest::message(76)), std::string::npos) << transcript();
      EXPECT_EQ(FolderService::sent.size(), sent);
      EXPECT_EQ(FakeStore::keys.size(), written);
    }
  }
}

}  // namespace

namespace {

class CreateBomTest : public BomCommandsTest {
 protected:
  void SetUp() override {
    BomCommandsTest::SetUp();
    writeFormat("ISO_BOM.dft",
                testsupport::readText(testsupport::env("TORQVANE_SOURCE") + "/data/drive_c/Rundholm/Formats/ISO_BOM.dft"));
  }
};

TEST_F(CreateBomTest, AllPartsMakeANewBillThatIsSentForEditing) {
  cad::commandLine().addScript("All\n");
  uiLines({"set 1000 DRIVE", "click 1"});
  tqCmdCreateBom();
  AcDbObjectId drive;
  ASSERT_TRUE(tqFindBomByName("DRIVE", drive));
  EXPECT_EQ(rowsOf(drive).size(), 6u);
  ASSERT_EQ(FolderService::sent.size(), 1u);
  const std::string name = FolderService::sent[0];
  EXPECT_EQ(globals(name).at("BomName"), "DRIVE");
  EXPECT_EQ(globals(name).at("FormatFile"), "ISO_BOM.dft");
  EXPECT_EQ(FakeStore::section(name, "BOMRows").size(), 6u);
}

TEST_F(CreateBomTest, ExitOrCancelMakesNoBill) {
  for (const char* answer : {"eXit\n", "^C\n"}) {
    SCOPED_TRACE(answer);
    cad::commandLine().addScript(answer);
    tqCmdCreateBom();
    std::vector<std::string> names;
    tqGetBomNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"GEARBOX"}));
    EXPECT_TRUE(FolderService::sent.empty());
    EXPECT_EQ(transcript().find(bomtest::message(3)), std::string::npos);   // leaving is no error
  }
}

TEST_F(CreateBomTest, WithoutThePartsProgramTheCommandSaysSoAndWritesNothing) {
  TQRhSrv* service = tqRhSrv();
  ASSERT_TRUE(tqDelSrvFromList("TQRhSrv"));
  cad::commandLine().addScript("All\n");
  tqCmdCreateBom();
  // Neither the parts program nor the installation names a folder: that is what is said.
  EXPECT_NE(transcript().find(bomtest::message(134)), std::string::npos);
  EXPECT_EQ(transcript().find(bomtest::message(84)), std::string::npos);
  EXPECT_EQ(FakeStore::created, 0);
  std::vector<std::string> names;
  tqGetBomNames(names);
  EXPECT_EQ(names.size(), 1u);
  delete service;
}

// Without the parts program the installation's own folder ([BomVariables] FORMATFOLDER) serves
// the formats, and the module answers its own request: the rows keep their numbers, each row's
// cells come from its parts by the format's column sources, and the parts list is placed.
TEST_F(CreateBomTest, WithoutThePartsProgramTheInstallationsFolderServesAndTheModuleAnswers) {
  TQRhSrv* service = tqRhSrv();
  ASSERT_TRUE(tqDelSrvFromList("TQRhSrv"));
  std::string config = bomtest::kPartsConfig;
  config.insert(config.find("UPDPLIST"), "FORMATFOLDER=" + win::windowsPath(root.native("formats")) + "\n");
  configure(config);
  CString installed;
  ASSERT_TRUE(tqGetListFormatFolder(installed));
  cad::commandLine().addScript("All\n300,100\n\n");
  uiLines({"set 1000 DRIVE", "click 1"});
  tqCmdCreateBom();
  EXPECT_NE(transcript().find(bomtest::message(135)), std::string::npos) << transcript();
  AcDbObjectId drive;
  ASSERT_TRUE(tqFindBomByName("DRIVE", drive));
  EXPECT_TRUE(FolderService::sent.empty());
  TQPBom* bill = nullptr;
  ASSERT_EQ(acdbOpenObject(bill, drive, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(bill->countLiveTables(), 1);
  bill->close();
  // The cells the module wrote for its own answer, by the rows' keys.
  std::vector<std::string> cells;
  for (const AcDbObjectId& rowId : rowsOf(drive))
    for (const auto& [key, section] : FakeStore::keys)
      if (key.size() > 1 && key.substr(key.find('|') + 1) == std::string(CTQPartCollector::rowKey(rowId)) &&
          section.count("ColumnValues"))
        cells.push_back(section.at("ColumnValues"));
  EXPECT_EQ(cells, (std::vector<std::string>{
                       "1#4#Hexagon head screw#ISO 4017 - M10 x 40 - 8.8#Steel 8.8#0.036",
                       "2#4#Washer#ISO 7089 - 10 - 200 HV#Steel 200 HV#0.004",
                       "3#4#Hexagon nut#ISO 4032 - M10 - 8#Steel 8#0.009",
                       "4#1#Parallel key#DIN 6885 - A 8 x 7 x 40#C45+C#0.017",
                       "5#1#Shaft#GB-100-01#C45E#1.973",
                       "6#1#Cover#GB-100-02#S235JR#0.888",
                   }));
  delete service;
}

// The quantity cell of a row in the module's own answer: the screw row's four QTY values summed,
// the first two screws given the case's values and the others 1. A value that is no decimal whole
// number from 0 to 2^53 - 1 is named with its part (once per row), a sum past that range is said, and the
// cell says "invalid" instead of a number.
TEST_F(CreateBomTest, AQuantityThatIsNoWholeNumberInRangeIsNamedAndNotSummed) {
  ASSERT_EQ(bomtest::fileModelSpace(db, bomId), 15);
  const AcDbObjectId screwRow = rowsOf(bomId)[0];
  const TQPBomLinkList screws = bomtest::viewRow(screwRow).links;
  ASSERT_EQ(screws.size(), 4u);
  const std::string screw = std::string(gearbox::kScrew.name) + ", " + gearbox::kScrew.designation;
  const long long largest = 9007199254740991LL;
  const struct {
    const char* first;
    const char* second;
    const char* cell;
    int message;   // 144 naming the first value, 145, or 0 for none
  } cases[] = {
      {"2", "3", "7", 0},
      {" 2 ", "", "4", 0},   // blanks around a value; an empty one counts nothing
      {"1e308", "1e308", "invalid", 144},
      {"-2", "1", "invalid", 144},
      {"1.5", "1", "invalid", 144},
      {"two", "1", "invalid", 144},
      {"0x10", "1", "invalid", 144},   // a quantity is written in decimals only
      {"0X1F", "1", "invalid", 144},
      {"99999999999999999999", "1", "invalid", 144},
      {"9007199254740989", "0", "9007199254740991", 0},   // the largest sum, exact
      {"9007199254740990", "9007199254740990", "invalid", 145},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " + " + c.second);
    for (size_t i = 0; i < screws.size(); ++i) {
      CMapStringToString qty;
      qty.SetAt("QTY", i == 0 ? c.first : i == 1 ? c.second : "1");
      ASSERT_TRUE(tqWriteAttributes(screws[i].idLink, qty));
    }
    cad::commandLine().clearTranscript();
    CTQExchangeProtocol protocol;
    ASSERT_TRUE(protocol.createNew());
    const CString name = protocol.name;
    ASSERT_TRUE(protocol.close());
    bool tables = false;
    ASSERT_TRUE(tqWriteOwnAnswer(name, bomId, tables));
    const std::string cells =
        FakeStore::keys[std::string(name.GetString()) + "|" + CTQPartCollector::rowKey(screwRow).GetString()]
                       ["ColumnValues"];
    EXPECT_EQ(cells, std::string("1#") + c.cell + "#Hexagon head screw#ISO 4017 - M10 x 40 - 8.8#Steel 8.8#0.036");
    char said[512] = "";
    if (c.message == 144)
      std::snprintf(said, sizeof said, bomtest::message(144).c_str(), screw.c_str(), c.first, largest);
    if (c.message == 145) std::snprintf(said, sizeof said, bomtest::message(145).c_str(), screw.c_str(), largest);
    const std::string& out = transcript();
    size_t times = 0;
    for (size_t at = out.find(said); c.message && at != std::string::npos; at = out.find(said, at + 1)) ++times;
    EXPECT_EQ(times, c.message ? 1u : 0u) << out;
    // Nothing else of either message.
    for (const int number : {144, 145}) {
      const std::string text = bomtest::message(number), start = text.substr(0, text.find('%'));
      EXPECT_EQ(out.find(start), c.message == number ? out.find(said) : std::string::npos) << out;
    }
  }
}

TEST_F(CreateBomTest, TheProposedNameSkipsNamesOfBills) {
  CString drawing;
  ASSERT_TRUE(tqDefaultBomName(drawing));
  EXPECT_EQ(tqProposeBomName(), drawing);
  AcDbObjectId id;
  ASSERT_EQ(tqCreateBom(drawing, "ISO_BOM.dft", id), Acad::eOk);
  ASSERT_EQ(tqCreateBom(drawing + "_1", "ISO_BOM.dft", id), Acad::eOk);
  EXPECT_EQ(tqProposeBomName(), drawing + "_2");
}

}  // namespace

namespace {

// A title block whose DX attribute lies at the lower-left and DY at the upper-right corner of
// the sheet's window: the standard parts inside it are chosen, the unit at its corner is not.
TEST_F(CreateBomTest, AFrameChoosesThePartsInsideItsWindow) {
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto* block = new AcDbBlockTableRecord;
  block->setName("SHEET");
  AcDbObjectId blockId;
  ASSERT_EQ(table->add(blockId, block), Acad::eOk);
  table->close();
  for (const auto& [tag, at] : {std::pair<const char*, AcGePoint3d>{"DX", AcGePoint3d(0, -10, 0)},
                                {"DY", AcGePoint3d(195, 95, 0)}}) {
    auto* def = new AcDbAttributeDefinition(at, "", tag, "");
    def->setHeight(2.5);
    block->appendAcDbEntity(def);
    def->close();
  }
  block->close();
  const AcDbObjectId frame = insert(blockId, AcGePoint3d(0, 0, 0));
  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, frame, AcDb::kForWrite), Acad::eOk);
  CMapStringToString values;
  values.SetAt("DX", "200");
  values.SetAt("DY", "100");
  tqAddAttributesFromDefinitions(ref, values, 1.0);
  ref->close();
  char handle[17];
  frame.handle().getIntoAsciiBuffer(handle);

  cad::commandLine().addScript(std::string("Frame\n#") + handle + "\neXit\n");
  uiLines({"set 1000 SHEET", "click 1"});
  tqCmdCreateBom();
  AcDbObjectId sheet;
  ASSERT_TRUE(tqFindBomByName("SHEET", sheet)) << transcript();
  EXPECT_EQ(rowsOf(sheet).size(), 4u);   // screw, washer, nut and key; not the shaft unit
}

}  // namespace
