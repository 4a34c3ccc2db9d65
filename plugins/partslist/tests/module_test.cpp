// The module's own pieces in this process: the standards map and the parts program's standard
// name, the exchange record per document, the question about old-format bills, the command
// table, the previous product line's settings read by the converter, and the list-format folder.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bomfixture.h"
#include "oldbills.h"
#include "partslist/formatfile.h"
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
  // An old entry of the named-object dictionary, empty.
  void addOldEntry(const char* entry) {
    AcDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
    auto* old = new AcDbDictionary;
    AcDbObjectId id;
    ASSERT_EQ(nod->setAt(entry, old, id), Acad::eOk);
    old->close();
    nod->close();
  }
  // An old list (no rows) in the old paper-space entry.
  AcDbObjectId addOldList() { return oldbills::addList(db, kOldBomPaperDictionary, "SHEET", "Main", {}); }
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

  addOldList();
  win::answers().push("No");
  EXPECT_TRUE(app().onLoadDrawing());
  ASSERT_EQ(messageBoxes().size(), 1u);
  EXPECT_EQ(messageBoxes()[0], app().getMessage(73));
  EXPECT_EQ(setting("BomVariables", "CONVBOM"), "0");
  EXPECT_EQ(setting("BomVariables", "BOMMASS"), "MASS");

  EXPECT_TRUE(app().onLoadDrawing());
  EXPECT_EQ(messageBoxes().size(), 1u);
}

// Old entries with nothing to convert (empty, or their list erased) ask nothing at any load;
// a live list in them does.
TEST_F(ModuleTest, OldEntriesWithoutListsAreNotAskedAbout) {
  configure("[General]\nStandards=ISO\n");
  addOldEntry(kOldBomPaperDictionary);
  addOldEntry(kOldBomModelDictionary);
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE("load " + std::to_string(load));
    EXPECT_TRUE(app().onLoadDrawing());
    EXPECT_TRUE(messageBoxes().empty());
  }
  AcDbObject* erased = nullptr;
  ASSERT_EQ(acdbOpenObject(erased, addOldList(), AcDb::kForWrite), Acad::eOk);
  erased->erase();
  erased->close();
  EXPECT_TRUE(app().onLoadDrawing());
  EXPECT_TRUE(messageBoxes().empty());
  EXPECT_EQ(setting("BomVariables", "CONVBOM"), "");

  addOldList();
  win::answers().push("No");
  EXPECT_TRUE(app().onLoadDrawing());
  ASSERT_EQ(messageBoxes().size(), 1u);
  EXPECT_EQ(messageBoxes()[0], app().getMessage(73));
}

TEST_F(ModuleTest, UnreadableStandardsListSkipsTheOldFormatQuestion) {
  configure("[BomVariables]\nCONVBOM=1\n");
  addOldList();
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
  const CString old = oldFile("[BomKey]\nKey1=NAME\n");
  ASSERT_TRUE(root.write("registry/HKCU.reg", oldbills::registry({{"Zelko6.3", "CfgName", old.GetString()}})));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    configure(std::string("[General]\nStandards=ISO\n[BomVariables]\n") + rows[i].variables);
    win::recorder().clear();
    win::answers().push("No");
    tqCheckIniConversion();
    EXPECT_EQ(messageBoxes().size(), rows[i].searched ? 1u : 0u);
    // Once asked, the key says so whatever the answer.
    EXPECT_EQ(setting("BomVariables", "CONVINIFILE"), "1");
    win::answers().clear();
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

// --- The older installation's configuration -----------------------------------------------------

class OldConfigurationTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    app().m_msgHandle = bomtest::testApp().m_msgHandle;   // the module's texts, as the host loads them
    ASSERT_TRUE(root.write("drive_c/Formats/readme.txt", "list formats\n"));
  }
  static constexpr const char* kActive =
      "[General]\nStandards=ISO,ANSI\n"
      "[BomAttribs]\nNAME=B,C\n[BomAttribsPrompt]\nNAME=Name\n"
      "[BomAttribsDef]\nMATERIAL=Steel,Iron\n"
      "[BomKey]\nKey1=X\nKey2=Y\n"
      "[BomVariables]\nCONVINIFILE=\nBOMMASS=MASS\nBOMCOUNT=QTY\n";
  static std::string format(const char* file, const char* section, const char* key) {
    CString value;
    tqKernelSrv()->getProfileString(section, key, value, ("C:\\Formats\\" + std::string(file)).c_str());
    return value.GetString();
  }
  std::vector<std::string> formatFiles() const { return tqListFormatFiles("C:\\Formats\\"); }
};

TEST_F(OldConfigurationTest, FoundThroughTheRegistryInOrder) {
  const std::string longPath = "C:\\" + std::string(300, 'Z') + "\\old.ini";   // beyond 260 bytes
  struct Row {
    std::vector<oldbills::RegEntry> entries;
    int found;
    std::string path;
  };
  const Row rows[] = {
      /* 0 */ {{{"Torqvane", "CfgName", "C:\\Zelko\\zelko.ini"}}, 1, "C:\\Zelko\\zelko.ini"},
      // A value of the current product that does not name the older one is passed over.
      /* 1 */ {{{"Torqvane", "CfgName", "C:\\Torqvane\\torqvane.cfg"}, {"Zelko6.3", "CfgName", "C:\\a.ini"}},
               1, "C:\\a.ini"},
      /* 2 */ {{{"Torqvane", "CfgName", "C:\\zelko\\x.ini"}, {"ZelkoMD3", "CfgName", "C:\\md3.ini"}}, 1,
               "C:\\md3.ini"},
      /* 3 */ {{{"Zelko6.2", "localCfg", "C:\\62.ini"}, {"Zelko6.14", "localCfg", "C:\\614.ini"}}, 1, "C:\\62.ini"},
      // The first older key that opens decides, even without the value.
      /* 4 */ {{{"ZelkoMD2", "", ""}, {"Zelko6.2", "localCfg", "C:\\62.ini"}}, 0, ""},
      /* 5 */ {{{"Zelko6.3", "localCfg", "C:\\wrong-value.ini"}}, 0, ""},
      /* 6 */ {{}, 0, ""},
      /* 7 */ {{{"ZelkoMD3", "CfgName", longPath}}, 1, longPath},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    ASSERT_TRUE(root.write("registry/HKCU.reg", oldbills::registry(rows[i].entries)));
    win::resetRegistry();
    CTQBomConverter converter;
    EXPECT_EQ(converter.findOldConfiguration(), rows[i].found);
    EXPECT_EQ(std::string(converter.m_oldConfigFile), rows[i].path);
  }
}

TEST_F(OldConfigurationTest, MergedIntoTheActiveConfigurationWithAFormatPerStructure) {
  configure(kActive);
  new FolderService("C:\\Formats\\");
  CTQBomConverter converter;
  converter.m_oldConfigFile = oldFile(oldbills::configuration());
  converter.convertOldConfiguration();

  // BOM variables: the active tags first, then the old ones it lacks, under BOM<n>.
  EXPECT_EQ(setting("BomAttribs", "BOM1"), "B,C,A");
  EXPECT_EQ(setting("BomAttribsPrompt", "BOM1"), "Name of the part");
  EXPECT_EQ(setting("BomAttribs", "BOM2"), "MAT");
  EXPECT_EQ(setting("BomAttribs", "NAME"), "B,C");
  // Key1 and Key3 copy Key1 alone; the active keys go.
  EXPECT_EQ(setting("BomKey", "Key1"), "NAME");
  CString missing;
  EXPECT_FALSE(tqKernelSrv()->getProfileString("BomKey", "Key2", missing, nullptr));
  EXPECT_FALSE(tqKernelSrv()->getProfileString("BomKey", "Key3", missing, nullptr));
  EXPECT_EQ(setting("BomAttribsDef", "MATERIAL"), "Steel,Iron,Brass");
  EXPECT_EQ(setting("BomAttribsDef", "FINISH"), "Painted,Zinc");
  EXPECT_EQ(setting("BomVariables", "BOMMASS"), "WEIGHT");
  EXPECT_EQ(setting("PartListBlock.ISO", "ROW"), "ISO_ROW,ISO_HEAD,ISO_FOOT");
  EXPECT_EQ(setting("PartListBlock.ANSI", "ROW"), "ANSI_ROW,ANSI_HEAD,ANSI_FOOT");

  // One file per standard's structure, found again by its convert string on a second run.
  const std::vector<std::string> files = formatFiles();
  ASSERT_EQ(files.size(), 2u);
  std::string iso, ansi;
  for (const std::string& f : files) (format(f.c_str(), "General", "StdName") == "ANSI" ? ansi : iso) = f;
  EXPECT_EQ(format(iso.c_str(), "General", "ConvertString"), "Convert_Main.ISO");
  EXPECT_EQ(format(ansi.c_str(), "General", "ConvertString"), "Convert_Main.ANSI");
  EXPECT_EQ(format(iso.c_str(), "General", "Inches"), "0");
  EXPECT_EQ(format(ansi.c_str(), "General", "Inches"), "1");
  EXPECT_EQ(format(iso.c_str(), "General", "Description"), std::string(app().getMessage(106)) + "Main list");
  // The position, a column with a variable and a tag (the tag), the count variable, and a column of
  // three items whose missing ones stay empty so that every list keeps one item per column.
  EXPECT_EQ(format(iso.c_str(), "General", "Columns"), "4");
  EXPECT_EQ(format(iso.c_str(), "Columns", "SourceType"), "3,2,4,2");
  EXPECT_EQ(format(iso.c_str(), "Columns", "Source"), ",PARTNAME,PIECES,MAT");
  EXPECT_EQ(format(iso.c_str(), "Heading", "Text"), "Item,Name,Qty,Material");
  EXPECT_EQ(format(iso.c_str(), "Columns", "Width"), "10,60,15,");
  EXPECT_EQ(format(iso.c_str(), "Columns", "Format"), "1,0,2,2");
  EXPECT_EQ(format(iso.c_str(), "Heading", "ColumnNames"), "POS,NAME,QTY,MAT");
  EXPECT_EQ(format(iso.c_str(), "Title", "Text"), "Parts list");
  EXPECT_EQ(format(iso.c_str(), "Print", "Margins"), "10,12,10,10");

  CTQBomConverter again;
  again.m_oldConfigFile = converter.m_oldConfigFile;
  again.convertOldConfiguration();
  EXPECT_EQ(formatFiles(), files);
  EXPECT_EQ(setting("BomAttribs", "BOM1"), "B,C,A");
  tqDeleteService("TQRhSrv");
}

// Old sections with missing or garbled keys convert with the settings' defaults.
TEST_F(OldConfigurationTest, GarbledOldSectionsConvertWithDefaults) {
  configure(kActive);
  new FolderService("C:\\Formats\\");
  CTQBomConverter converter;
  converter.m_oldConfigFile = oldFile(
      "[BomKey]\nKey2=ORPHAN\n"
      "[BOMPRINTSET]\nLINEBORDER=thick\nMARGLEFT=wide\n"
      "[BomStructName.ISO]\nPlain=\n"
      "[Plain.ISO]\nA=\nB=,,,x,,y\n");
  converter.convertOldConfiguration();
  EXPECT_EQ(setting("BomKey", "Key1"), "X");
  EXPECT_EQ(setting("BomKey", "Key2"), "Y");
  const std::vector<std::string> files = formatFiles();
  ASSERT_EQ(files.size(), 1u);
  const char* f = files[0].c_str();
  EXPECT_EQ(format(f, "General", "ConvertString"), "Convert_Plain.ISO");
  std::string prefix = app().getMessage(106);
  prefix.erase(prefix.find_last_not_of(' ') + 1);   // an empty description leaves the prefix, read trimmed
  EXPECT_EQ(format(f, "General", "Description"), prefix);
  EXPECT_EQ(format(f, "Print", "LineWidth"), "0,3,3,2,2");
  EXPECT_EQ(format(f, "Print", "Margins"), "0,10,10,10");
  EXPECT_EQ(format(f, "DXF", "HeadLocated"), "1");
  EXPECT_EQ(format(f, "Heading", "RowHeight"), "6.000000");
  // The column without a readable list is skipped; the other keeps its place in every list.
  EXPECT_EQ(format(f, "General", "Columns"), "1");
  EXPECT_EQ(format(f, "Heading", "ColumnNames"), "B");
  EXPECT_EQ(format(f, "Columns", "Size"), "");
  tqDeleteService("TQRhSrv");
}

// Without a list-format folder the settings still merge; the format files are skipped, said once.
TEST_F(OldConfigurationTest, WithoutAFormatFolderTheFilesAreSkippedAndSaidOnce) {
  configure(kActive);
  CTQBomConverter converter;
  converter.m_oldConfigFile = oldFile(oldbills::configuration());
  converter.convertOldConfiguration();
  EXPECT_EQ(setting("BomAttribs", "BOM1"), "B,C,A");
  EXPECT_TRUE(formatFiles().empty());
  EXPECT_TRUE(tqListFormatFiles("").empty());
  const std::string said = app().getMessage(133);
  const std::string text = transcript();
  EXPECT_EQ(text.find(said.substr(1)), text.rfind(said.substr(1))) << text;
  EXPECT_NE(text.find(said.substr(1)), std::string::npos) << text;
}

// A structure's format file that cannot be written (its folder is gone) is said with the file and
// the reason; nothing is left, the settings still merge, and the conversion stays on offer: after
// Yes the offer is made again, and once the file can be written it is not.
TEST_F(OldConfigurationTest, AFormatFileThatCannotBeWrittenIsSaidWithItsReason) {
  configure(kActive);
  new FolderService("C:\\Formats\\Gone\\");
  CTQBomConverter converter;
  converter.m_oldConfigFile = oldFile(oldbills::configuration());
  EXPECT_FALSE(converter.convertOldConfiguration());
  EXPECT_EQ(setting("BomAttribs", "BOM1"), "B,C,A");
  CString said;
  said.Format(app().getMessage(74), "C:\\Formats\\Gone\\BOMDEF.dft", std::strerror(ENOENT));
  const std::string text = transcript();
  EXPECT_NE(text.find(said.GetString()), std::string::npos) << text;
  EXPECT_NE(text.find(std::string(app().getMessage(139)).substr(1)), std::string::npos) << text;
  EXPECT_FALSE(std::filesystem::exists(root.native("drive_c/Formats/Gone")));

  ASSERT_TRUE(root.write("registry/HKCU.reg", oldbills::registry({{"Zelko6.3", "CfgName", std::string(converter.m_oldConfigFile)}})));
  win::resetRegistry();
  for (const char* flag : {"", "1"}) {
    SCOPED_TRACE(std::string("flag after the offer: ") + flag);
    if (*flag) {
      ASSERT_TRUE(std::filesystem::create_directories(root.native("drive_c/Formats/Gone")));
    }
    win::recorder().clear();
    win::answers().push("Yes");
    tqCheckIniConversion();
    win::answers().clear();
    EXPECT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(setting("BomVariables", "CONVINIFILE"), flag);
  }
  tqDeleteService("TQRhSrv");
}

// The offer: message 105 with the path; Yes merges and both answers write CONVINIFILE "1"; a path
// that names no file asks nothing and writes nothing.
TEST_F(OldConfigurationTest, OfferedOnceWithThePath) {
  struct Row {
    const char* answer;
    bool fileExists;
    bool merged;
    const char* flag;
  };
  const Row rows[] = {
      /* 0 */ {"Yes", true, true, "1"},
      /* 1 */ {"No", true, false, "1"},
      /* 2 */ {"Yes", false, false, ""},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const Row& r = rows[i];
    configure(kActive);
    const CString old = oldFile(oldbills::configuration());
    const std::string path = r.fileExists ? std::string(old) : "C:\\nowhere\\zelko.ini";
    ASSERT_TRUE(root.write("registry/HKCU.reg", oldbills::registry({{"Zelko6.3", "CfgName", path}})));
    win::resetRegistry();
    win::recorder().clear();
    win::answers().push(r.answer);
    tqCheckIniConversion();
    win::answers().clear();
    const std::vector<std::string> boxes = messageBoxes();
    ASSERT_EQ(boxes.size(), r.fileExists ? 1u : 0u);
    if (r.fileExists) {
      CString question;
      question.Format(app().getMessage(105), path.c_str());
      EXPECT_EQ(boxes[0], question.GetString());
    }
    EXPECT_EQ(setting("BomAttribs", "BOM1"), r.merged ? "B,C,A" : "");
    EXPECT_EQ(setting("BomVariables", "CONVINIFILE"), r.flag);
    win::recorder().clear();
    tqCheckIniConversion();
    EXPECT_TRUE(messageBoxes().empty());
  }
}

}  // namespace
