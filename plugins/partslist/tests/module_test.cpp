// The module's own pieces in this process: the standards map and the parts program's standard
// name, the exchange record per document, the question about old-format bills, the command
// table, the previous product line's settings read by the converter, and the list-format folder.
#include <string>
#include <vector>

#include "bomfixture.h"
#include "cad/commands.h"
#include "common/rhsrv.h"
#include "partslist/module.h"
#include "partslist/settings.h"
#include "win/recorder.h"

namespace {

using bomtest::BomTest;

using bomtest::FolderService;

class ModuleTest : public BomTest {
 protected:
  void SetUp() override {
    BomTest::SetUp();
    app().m_stdMap.RemoveAll();
    app().initModule();
  }
  void TearDown() override {
    tqRemoveBomCommands();
    BomTest::TearDown();
  }

  static CTQBomApp& app() {
    static CTQBomApp bomApp;
    return bomApp;
  }

  // Makes the text the active configuration (a file of the root), with the standard current.
  void configure(const std::string& text, const char* standard = "ISO") {
    ASSERT_TRUE(root.write("bin/active.cfg", text));
    tqKernel().cfgFile = win::windowsPath(root.native("bin/active.cfg")).c_str();
    tqKernel().standardName = standard;
  }
  // An old configuration file of the previous product line.
  CString oldFile(const std::string& text) {
    EXPECT_TRUE(root.write("old/zelko.ini", text));
    return win::windowsPath(root.native("old/zelko.ini")).c_str();
  }
  static std::string setting(const char* section, const char* key) {
    CString value;
    tqKernelSrv()->getProfileString(section, key, value, nullptr);
    return value.GetString();
  }
  static std::vector<std::string> messageBoxes() {
    std::vector<std::string> texts;
    for (const win::Event& e : win::recorder().events("messagebox")) texts.push_back(e.field("text"));
    return texts;
  }
  void addOldDictionary() {
    AcDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
    auto* old = new AcDbDictionary;
    AcDbObjectId id;
    ASSERT_EQ(nod->setAt(kOldBomPaperDictionary, old, id), Acad::eOk);
    old->close();
    nod->close();
  }
};

// --- Standards map -------------------------------------------------------------------------------

TEST_F(ModuleTest, StandardsMapSkipsEmptyItemsAndMapsUnmappedToThemselves) {
  struct Row {
    const char* config;
    int loaded;
    std::vector<std::pair<const char*, const char*>> map;   // what the map holds afterwards
  };
  const Row rows[] = {
      /* 0 */ {"[General]\nStandards=ISO,,ANSI\n", 1, {{"ISO", "ISO"}, {"ANSI", "ANSI"}}},
      /* 1 */ {"[General]\nStandards=ISO,ANSI\n[StdRHMapping]\nANSI=ASME\n", 1, {{"ISO", "ISO"}, {"ANSI", "ASME"}}},
      /* 2 */ {"[General]\nStandards= DIN , ISO\n", 1, {{"DIN", "DIN"}, {"ISO", "ISO"}}},
      /* 3 */ {"[Other]\nx=1\n", 0, {}},   // no list: nothing read, nothing set
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    configure(rows[i].config);
    CMapStringToString map;
    EXPECT_EQ(tqLoadStandardsMapping(map), rows[i].loaded);
    EXPECT_EQ(map.GetCount(), static_cast<int>(rows[i].map.size()));
    for (const auto& [standard, mapped] : rows[i].map) {
      CString value;
      EXPECT_TRUE(map.Lookup(standard, value)) << standard;
      EXPECT_STREQ(value, mapped) << standard;
    }
  }
}

TEST_F(ModuleTest, PartsProgramStandardNameFollowsTheMapOfTheLastDrawingLoad) {
  configure("[General]\nStandards=ISO,ANSI\n[StdRHMapping]\nANSI=ASME\n", "ANSI");
  EXPECT_STREQ(tqGetRhStandardName(), "ANSI");   // before a drawing load: the name itself
  EXPECT_TRUE(app().onLoadDrawing());
  EXPECT_STREQ(tqGetRhStandardName(), "ASME");
  tqKernel().standardName = "DIN";                 // not in the map
  EXPECT_STREQ(tqGetRhStandardName(), "DIN");
  // A later load keeps the entries it does not set again.
  configure("[General]\nStandards=ISO\n", "ANSI");
  EXPECT_TRUE(app().onLoadDrawing());
  EXPECT_STREQ(tqGetRhStandardName(), "ASME");
}

// --- The record per document ---------------------------------------------------------------------

TEST_F(ModuleTest, ClosedDrawingLosesItsRecordAndANewOneStartsEmpty) {
  AcApDocument* first = acDocManagerPtr()->curDocument();
  tqSetDocProtocolName("REQ1");
  tqGetDocKeyMap().SetAt("row1", "42");
  tqGetDocKeyList().AddTail("row1");
  const int records = tqDocRecordCount();

  AcApDocument* second = cad::newDocument("Second.dwg");
  EXPECT_STREQ(tqGetDocProtocolName(), "");
  EXPECT_EQ(tqGetDocKeyMap().GetCount(), 0);
  EXPECT_EQ(tqGetDocKeyList().GetCount(), 0);
  tqSetDocProtocolName(nullptr);
  EXPECT_STREQ(tqGetDocProtocolName(), "");

  acDocManagerPtr()->setCurDocument(first);
  EXPECT_STREQ(tqGetDocProtocolName(), "REQ1");
  cad::closeDocument(first);
  EXPECT_EQ(tqDocRecordCount(), records);   // the second's came, the first's went

  acDocManagerPtr()->setCurDocument(second);
  cad::closeDocument(second);
  cad::newDocument("Again.dwg");
  EXPECT_STREQ(tqGetDocProtocolName(), "");
  EXPECT_EQ(tqGetDocKeyMap().GetCount(), 0);
}

// --- Old-format bills ----------------------------------------------------------------------------

TEST_F(ModuleTest, OldFormatQuestionAnsweredNoIsNotAskedAgain) {
  configure("[General]\nStandards=ISO\n[BomVariables]\nBOMMASS=MASS\n");
  EXPECT_TRUE(app().onLoadDrawing());   // no old dictionary: nothing asked
  EXPECT_TRUE(messageBoxes().empty());

  addOldDictionary();
  win::answers().push("No");
  EXPECT_TRUE(app().onLoadDrawing());
  ASSERT_EQ(messageBoxes().size(), 1u);
  EXPECT_EQ(messageBoxes()[0], app().getMessage(73));
  EXPECT_EQ(setting("BomVariables", "CONVBOM"), "0");
  EXPECT_EQ(setting("BomVariables", "BOMMASS"), "MASS");

  EXPECT_TRUE(app().onLoadDrawing());
  EXPECT_EQ(messageBoxes().size(), 1u);
}

TEST_F(ModuleTest, UnreadableStandardsListSkipsTheOldFormatQuestion) {
  configure("[BomVariables]\nCONVBOM=1\n");
  addOldDictionary();
  EXPECT_FALSE(app().onLoadDrawing());
  EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(ModuleTest, OlderConfigurationIsSearchedOnlyWhileNotYetOffered) {
  struct Row {
    const char* variables;   // [BomVariables] body
    bool searched;
  };
  const Row rows[] = {
      /* 0 */ {"", true},
      /* 1 */ {"CONVINIFILE=\n", true},
      /* 2 */ {"CONVINIFILE=1\n", false},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    configure(std::string("[General]\nStandards=ISO\n[BomVariables]\n") + rows[i].variables);
    win::recorder().clear();
    tqCheckIniConversion();
    bool searched = false;
    for (const win::Event& e : win::recorder().events("stub")) searched |= e.field("name") == "tqFindOldConfiguration";
    EXPECT_EQ(searched, rows[i].searched);
    EXPECT_TRUE(messageBoxes().empty());
    // Without an older file found the key is left as it was.
    EXPECT_EQ(setting("BomVariables", "CONVINIFILE"), rows[i].searched ? "" : "1");
  }
}

// --- Command table -------------------------------------------------------------------------------

TEST_F(ModuleTest, CommandsRegisterAtStartNotAtDrawingLoads) {
  configure("[General]\nStandards=ISO\n");
  AcEdCommandStack* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
  ASSERT_NE(stack, nullptr);
  EXPECT_TRUE(app().onLoadDrawing());
  EXPECT_EQ(stack->lookupGlobalCmd("TQCREATEBOM"), nullptr);
  EXPECT_EQ(tqRegisterBomCommands(), kBomCommandCount);
  for (int i = 0; i < kBomCommandCount; ++i) EXPECT_NE(stack->lookupGlobalCmd(tqBomCommandName(i)), nullptr) << i;
  EXPECT_EQ(tqBomCommandName(kBomCommandCount), nullptr);
  tqRemoveBomCommands();
  for (int i = 0; i < kBomCommandCount; ++i) EXPECT_EQ(stack->lookupGlobalCmd(tqBomCommandName(i)), nullptr) << i;
}

// --- The previous product line's settings -------------------------------------------------------

TEST_F(ModuleTest, PrintSetTakesEachPresentKeyOverItsDefault) {
  configure("[General]\nStandards=ISO\n");
  CTQBomConverter converter;
  converter.m_oldConfigFile = oldFile("[BOMPRINTSET]\nMARGTOP=25\n");
  converter.readPrintSet();
  const TQBomPrintSet& p = converter.m_printSet;
  EXPECT_EQ(p.margins[0], 10);
  EXPECT_EQ(p.margins[1], 25);
  EXPECT_EQ(p.margins[2], 10);
  EXPECT_EQ(p.margins[3], 10);
  const TQBomPrintSet defaults;
  EXPECT_EQ(p.borderLineWidth, defaults.borderLineWidth);
  EXPECT_EQ(p.rowFontHeight, 7);
  EXPECT_STREQ(p.titleFont, "ARIAL");
  EXPECT_STREQ(p.titleText, "");

  // Texts longer than the old fields (151 and 31 characters) stay whole; words read as 0.
  const std::string title(400, 'T');
  const std::string face = "A font face whose name is longer than thirty-one characters";
  converter.m_oldConfigFile = oldFile("[BOMPRINTSET]\nTITLETEXT=" + title + "\nHEADERFONT=" + face +
                                      "\nROWHEIGHT=2.7\nLINEBORDER=thick\nMARGLEFT=-3.9\n");
  converter.readPrintSet();
  EXPECT_EQ(std::string(converter.m_printSet.titleText), title);
  EXPECT_EQ(std::string(converter.m_printSet.headingFont), face);
  EXPECT_EQ(converter.m_printSet.rowHeight, 2);
  EXPECT_EQ(converter.m_printSet.borderLineWidth, 0);
  EXPECT_EQ(converter.m_printSet.margins[0], -3);
  EXPECT_EQ(converter.m_printSet.margins[1], 10);   // back to its default: every read starts afresh
  EXPECT_TRUE(transcript().empty());
}

TEST_F(ModuleTest, LayoutMissingKeysTakeTheLoadedDefaultsNotTheConstructedOnes) {
  configure("[General]\nStandards=ISO\n");
  struct Row {
    const char* partsList;   // the old [PartsList] section's body; null: no section at all
    int insertType;
    double rowText, rowHeight, headHeight;
    int headingShown, headingAbove, rowsAscending, boldFrame;
    const char* block;
  };
  const Row rows[] = {
      /* 0 */ {"", 0, 2.5, 6.0, 6.0, 1, 1, 0, 1, ""},
      /* 1 */ {nullptr, 0, 2.5, 6.0, 6.0, 1, 1, 0, 1, ""},
      /* 2 */ {"userBlock=2.7\nrowText=x\nrowHeight=7.5\nheadUp=0\nblockPList=PL1\n", 2, 0.0, 7.5, 6.0, 1, 0, 0, 1,
               "PL1"},
      /* 3 */ {"rowUp=yes\nboltRate=0\nheadHeight=eight\n", 0, 2.5, 6.0, 0.0, 1, 1, 0, 0, ""},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const Row& r = rows[i];
    CTQBomConverter converter;
    const TQPartsListLayout constructed = converter.m_layout;
    EXPECT_EQ(constructed.rowHeight, 5.0);
    EXPECT_EQ(constructed.headingAbove, 0);
    converter.m_oldConfigFile =
        oldFile(r.partsList ? std::string("[PartsList]\n") + r.partsList : std::string("[Other]\nk=v\n"));
    converter.readLayout();
    const TQPartsListLayout& l = converter.m_layout;
    EXPECT_EQ(l.insertType, r.insertType);
    EXPECT_DOUBLE_EQ(l.rowTextHeight, r.rowText);
    EXPECT_DOUBLE_EQ(l.headingTextHeight, 2.5);
    EXPECT_DOUBLE_EQ(l.rowHeight, r.rowHeight);
    EXPECT_DOUBLE_EQ(l.headingRowHeight, r.headHeight);
    EXPECT_EQ(l.headingShown, r.headingShown);
    EXPECT_EQ(l.headingAbove, r.headingAbove);
    EXPECT_EQ(l.rowsAscending, r.rowsAscending);
    EXPECT_EQ(l.boldFrame, r.boldFrame);
    EXPECT_STREQ(l.partsListBlock, r.block);
    EXPECT_STREQ(l.headingTextStyle, "");
  }
}

TEST_F(ModuleTest, BomVariablesCopiedFromTheOldFileWhenPresent) {
  struct Row {
    const char* active;      // [BomVariables] of the active configuration
    const char* old;         // [BomVariables] of the old file
    const char* mass;        // BOMMASS afterwards
    const char* count;       // BOMCOUNT afterwards
    const char* countVariable;
  };
  const Row rows[] = {
      /* 0 */ {"BOMMASS=M0\nBOMCOUNT=C0\n", "BOMCOUNT=PCS\n", "M0", "PCS", "PCS"},
      /* 1 */ {"BOMMASS=M0\nBOMCOUNT=C0\n", "BOMMASS=WEIGHT\n", "WEIGHT", "C0", "C0"},
      /* 2 */ {"", "", "", "", ""},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    configure(std::string("[General]\nStandards=ISO\n[BomVariables]\n") + rows[i].active);
    CTQBomConverter converter;
    converter.m_oldConfigFile = oldFile(std::string("[BomVariables]\n") + rows[i].old);
    converter.copyBomVariables();
    EXPECT_EQ(setting("BomVariables", "BOMMASS"), rows[i].mass);
    EXPECT_EQ(setting("BomVariables", "BOMCOUNT"), rows[i].count);
    EXPECT_STREQ(converter.m_countVariable, rows[i].countVariable);
  }
}

TEST_F(ModuleTest, PerStandardSectionWinsWhileItsStandardIsCurrent) {
  const std::string config =
      "[General]\nStandards=ISO,ANSI\n[BomAttribs]\nNAME=NAME\nMASS=MASS\n[BomAttribs.ANSI]\nNAME=DESCRIPTION\n";
  configure(config, "ANSI");
  EXPECT_EQ(setting("BomAttribs", "NAME"), "DESCRIPTION");
  EXPECT_EQ(setting("BomAttribs", "MASS"), "MASS");
  configure(config, "ISO");
  EXPECT_EQ(setting("BomAttribs", "NAME"), "NAME");
}

// --- The list-format folder ----------------------------------------------------------------------

TEST_F(ModuleTest, ListFormatFolderOnlyFromARegisteredServiceThatAnswersOne) {
  struct Row {
    const char* answer;   // null: no service registered
    int found;
    const char* folder;
  };
  const Row rows[] = {
      /* 0 */ {nullptr, 0, ""},
      /* 1 */ {"", 0, ""},
      /* 2 */ {"C:\\Formats\\", 1, "C:\\Formats\\"},
      /* 3 */ {"C:\\Formats", 1, "C:\\Formats\\"},   // a separator is added for appended names
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    if (rows[i].answer) new FolderService(rows[i].answer);
    CString folder = "stale";
    EXPECT_EQ(tqGetListFormatFolder(folder), rows[i].found);
    EXPECT_STREQ(folder, rows[i].folder);
    tqDeleteService("TQRhSrv");
  }
}

}  // namespace
