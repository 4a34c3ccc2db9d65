// itemroll.arx under cadhost: the starts it refuses (no core, a core without the message
// service, no link library), each said once and leaving nothing of the module behind; under the
// core its commands registered once over two drawings; the old-format question asked for a saved
// drawing that holds an old dictionary, answered No and not asked again; the module unloaded
// with its commands and classes; and the parts program played by the test module fakeparts.arx.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <cstdio>
#include <filesystem>
#include <map>
#include <cstdlib>
#include <string>
#include <vector>

#include "bomfixture.h"
#include "gearbox.h"
#include "cad/sysvars.h"
#include "partslist/exchangeprotocol.h"
#include "partslist/module.h"
#include "testsupport/locks.h"
#include "testsupport/probe.h"
#include "testsupport/terminal.h"
#include "testsupport/users.h"

namespace {

using testsupport::env;
using testsupport::readText;
using bomtest::occurrences;

class ItemrollHostTest : public bomtest::BomTest {
 protected:
  void SetUp() override {
    BomTest::SetUp();
    const std::string bin = env("TORQVANE_INSTALL") + "/bin/";
    for (const char* file : {"torqvane.arx", "torqvane.msg", "torqvane.lin", "torqvane.ini", "torqvane.cfg",
                             "torqvane.mnu", "torqvane.lsp", "torqvane.rx", "Help/torqvane.htm", "itemroll.arx",
                             "itemroll.msg"})
      ASSERT_TRUE(root.write(std::string("bin/") + file, readText(bin + file))) << file;
    for (const char* library : {"xavcomm.dll", "XavLink.dll"})
      ASSERT_TRUE(root.write(std::string("tools/") + library,
                             readText(env("TORQVANE_INSTALL") + "/tools/" + library)));
    ASSERT_TRUE(root.write("bin/fakeparts.arx", readText(env("TORQVANE_BUILD") + "/tests-bin/fakeparts.arx")));
  }

  // cadhost with the modules, then the drawing arguments and the script; the exit status and the
  // transcript.
  int session(const std::vector<std::string>& modules, const std::vector<std::string>& drawing,
              const std::string& script, std::string& transcript) {
    if (!root.write("session.scr", script)) return -1;
    std::vector<std::string> args = {env("TORQVANE_INSTALL") + "/bin/cadhost", "--root", root.path()};
    for (const std::string& module : modules) {
      args.push_back("--load");
      args.push_back(root.native("bin/" + module));
    }
    args.insert(args.end(), drawing.begin(), drawing.end());
    for (const std::string& a : {std::string("--script"), root.native("session.scr"), std::string("--transcript"),
                                 root.native("session.txt")})
      args.push_back(a);
    const int status = testsupport::runProgram(args);
    transcript = readText(root.native("session.txt"));
    return status;
  }

  static void expectNothingLeft(const std::string& transcript) {
    EXPECT_NE(transcript.find("TQPBOMSrv 0"), std::string::npos) << transcript;
    for (const char* name : {"ZelkoBom", "ZelkoBomRow", "TQPBom", "TQPBomRow"})
      EXPECT_NE(transcript.find(std::string("[fakeparts] class ") + name + " 0"), std::string::npos) << name;
    EXPECT_NE(transcript.find("Unknown command \"TQCREATEBOM\""), std::string::npos) << transcript;
  }
};

TEST_F(ItemrollHostTest, RefusedStartsSayWhyOnceAndLeaveNothing) {
  struct Row {
    const char* line;
    const char* core;           // the core module's file: "" none loaded, else under tests-bin
    bool withoutLinkLibrary;
  };
  const Row rows[] = {
      /* 0 */ {"\nService error !", "", false},
      /* 1 */ {"\nKernel not loaded !", "corestub/torqvane.arx", false},
      /* 2 */ {"\nInitialization error !", "installed", true},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const Row& r = rows[i];
    std::vector<std::string> modules;
    if (std::string(r.core) == "corestub/torqvane.arx") {
      ASSERT_TRUE(root.write("bin/torqvane.arx", readText(env("TORQVANE_BUILD") + "/tests-bin/" + r.core)));
    }
    if (*r.core) modules.push_back("torqvane.arx");
    // The installed core loads itemroll.arx from its module list; the others are given it.
    if (std::string(r.core) != "installed") modules.push_back("itemroll.arx");
    modules.push_back("fakeparts.arx");
    if (r.withoutLinkLibrary) {
      ASSERT_EQ(std::remove(root.native("tools/XavLink.dll").c_str()), 0);
    }
    std::string transcript;
    session(modules, {"--new", "D"}, "FPCHECK\nTQCREATEBOM\n", transcript);
    EXPECT_EQ(occurrences(transcript, r.line), 1) << transcript;
    expectNothingLeft(transcript);
    ASSERT_TRUE(root.write("bin/torqvane.arx", readText(env("TORQVANE_INSTALL") + "/bin/torqvane.arx")));
  }
}

// A drawing saved with an old-format dictionary asks once; No is kept in the configuration.
// The module then goes with its command group and classes; the saved drawing passes the audit.
TEST_F(ItemrollHostTest, OldFormatQuestionAndUnload) {
  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
  auto* old = new AcDbDictionary;
  AcDbObjectId oldId, billId;
  ASSERT_EQ(nod->setAt(kOldBomModelDictionary, old, oldId), Acad::eOk);
  nod->close();
  auto* bill = new ZelkoBom;
  ASSERT_EQ(old->setAt("*P", bill, billId), Acad::eOk);
  bill->close();
  old->close();
  const std::string fixture = root.native("Old.dxf");
  ASSERT_EQ(db->saveAs(fixture.c_str()), Acad::eOk);

  const std::string saved = root.native("Saved.dxf");
  // The drawing is closed without saving (when the host asks) and opened again.
  const std::string script = "HELP\nNEW\nSecond\nHELP\n%answer No\nOPEN\n" + fixture + "\nCLOSE\nNo\nOPEN\n" +
                             fixture + "\n(arxunload \"itemroll.arx\")\nFPCHECK\nTQCREATEBOM\n";
  std::string transcript;
  session({"torqvane.arx", "fakeparts.arx"}, {"--new", "D", "--save", saved}, script, transcript);
  // Two HELP listings, each naming every command once.
  std::string listings;
  for (size_t at = transcript.find("Commands:"); at != std::string::npos; at = transcript.find("Commands:", at + 1))
    listings += transcript.substr(at, transcript.find("A line in parentheses", at) - at);
  for (int i = 0; i < kBomCommandCount; ++i) {
    const std::string name = std::string(" ") + tqBomCommandName(i);
    EXPECT_EQ(occurrences(listings, name + " ") + occurrences(listings, name + "\n"), 2) << name;
  }
  EXPECT_EQ(occurrences(transcript, "[messagebox"), 1) << transcript;
  EXPECT_NE(transcript.find("previous format"), std::string::npos) << transcript;
  EXPECT_NE(readText(root.native("bin/torqvane.cfg")).find("CONVBOM=0"), std::string::npos);
  expectNothingLeft(transcript);
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string report = saved + ".txt";
  const std::string check = "/usr/bin/python3 " + env("TORQVANE_SOURCE") + "/plugins/partslist/tests/check_bills.py " +
                            saved + " > " + report;
  EXPECT_EQ(std::system(check.c_str()), 0) << readText(report);
  EXPECT_EQ(readText(report).rfind("errors 0\n", 0), 0u) << readText(report);
}

// The parts program's service as the core and the module's callers reach it: a drawing with an
// old information mark reaches slot 2 with 0 when the configuration converts such drawings, and
// the list-format folder comes back with its separator.
TEST_F(ItemrollHostTest, PartsProgramServiceAsTheCoreCallsIt) {
  resbuf mark{};
  mark.restype = RTSHORT;
  mark.resval.rint = 11;   // an old information mark of torqvane.ini [Compactibility]
  ASSERT_EQ(acedSetVar("USERI2", &mark), RTNORM);
  const std::string fixture = root.native("Info.dxf");
  ASSERT_EQ(db->saveAs(fixture.c_str()), Acad::eOk);
  std::string config = readText(root.native("bin/torqvane.cfg"));
  const size_t at = config.find("infoLTAutoConvert=0");
  ASSERT_NE(at, std::string::npos);
  config.replace(at, std::string("infoLTAutoConvert=0").size(), "infoLTAutoConvert=1");
  ASSERT_TRUE(root.write("bin/torqvane.cfg", config));

  std::string transcript;
  session({"torqvane.arx", "fakeparts.arx"}, {"--new", "D"}, "FPFOLDER\nOPEN\n" + fixture + "\n", transcript);
  EXPECT_NE(transcript.find("[fakeparts] folder \"C:\\Rundholm\\Formats\\\""), std::string::npos) << transcript;
  EXPECT_EQ(occurrences(transcript, "[fakeparts] slot 2 (0)"), 1) << transcript;
  EXPECT_EQ(occurrences(transcript, "[fakeparts] slot 1"), 0) << transcript;
}

}  // namespace

namespace {

// The list editor played by fakeparts.arx: a bill made from every part of a saved gearbox and sent
// for editing; while the editor's window is open the commands only bring it to the front; after
// it closed they run again; the bill is deleted at the end and the saved drawing audits clean.
TEST_F(ItemrollHostTest, BillsSentToTheListEditorAndItsWindow) {
  gearbox::makeDrawing(db);
  const std::string drawing = root.native("gearbox.dxf");
  ASSERT_EQ(db->saveAs(drawing.c_str()), Acad::eOk);
  ASSERT_TRUE(root.write("drive_c/Rundholm/Formats/ISO_BOM.dft",
                         readText(env("TORQVANE_SOURCE") + "/data/drive_c/Rundholm/Formats/ISO_BOM.dft")));
  const std::string saved = root.native("out.dxf");
  std::string transcript;
  session({"torqvane.arx", "itemroll.arx", "fakeparts.arx"}, {"--open", drawing},
          "TQCREATEBOM\nAll\n%set 1000 GEARBOX\n%click 1\n"
          "TQEDITBOM\n"                      // the editor is open: only brought to the front
          "TQBOMPROP\n"
          "FPCLOSE\n"
          "TQBOMPROP\n"                      // the editor closed: the request is sent
          "FPCLOSE\n"
          "TQDELBOM\n%click 1\n"
          "TQEDITBOM\n"
          "SAVEAS\n" + saved + "\n",
          transcript);
  EXPECT_EQ(occurrences(transcript, "[fakeparts] list editor open for \"GEARBOX\""), 1) << transcript;
  EXPECT_EQ(occurrences(transcript, "[fakeparts] list editor open for \"\""), 1) << transcript;
  EXPECT_EQ(occurrences(transcript, "[fakeparts] runRequest"), 2) << transcript;
  EXPECT_NE(transcript.find("holds no bill of materials"), std::string::npos) << transcript;
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string audit = "/usr/bin/python3 -c 'import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); a=d.audit(); "
                            "sys.exit(1 if a.has_errors else 0)' " + saved;
  EXPECT_EQ(std::system(audit.c_str()), 0);
}

}  // namespace

namespace {

// The gearbox bill answered by the list editor played by fakeparts.arx from prepared answers
// (imported with calchost): the table placed at a picked point, a second point on the wrong side
// (80) and one too close (81) asked again, then a height that makes two pages; a refresh with a
// changed row rebuilds the tables in place and writes the row's part data into its parts. The
// saved drawing, opened again here, holds the same table records and texts; ezdxf reads them.
TEST_F(ItemrollHostTest, ListEditorAnswersPlaceAndRefreshTheTables) {
  gearbox::makeDrawing(db);
  const std::string drawing = root.native("gearbox.dxf");
  ASSERT_EQ(db->saveAs(drawing.c_str()), Acad::eOk);
  ASSERT_TRUE(root.write("drive_c/Rundholm/Formats/ISO_BOM.dft",
                         readText(env("TORQVANE_SOURCE") + "/data/drive_c/Rundholm/Formats/ISO_BOM.dft")));
  const std::string fixtures = env("TORQVANE_SOURCE") + "/plugins/partslist/tests/fixtures/";
  for (const auto& [name, file] : {std::pair<const char*, const char*>{"GBANSWER", "gearbox_answer.txt"},
                                   {"GBREFRESH", "gearbox_refresh.txt"}})
    ASSERT_EQ(testsupport::runProgram({env("TORQVANE_INSTALL") + "/bin/calchost", "--root", root.path(), "protocol",
                                       "import", name, fixtures + file}),
              0)
        << name;
  const std::string saved = root.native("out.dxf");
  std::string transcript;
  session({"torqvane.arx", "itemroll.arx", "fakeparts.arx"}, {"--open", drawing},
          "TQCREATEBOM\nAll\n%set 1000 GEARBOX\n%click 1\n"
          "FPANSWER\nGBANSWER\n"
          "300,20\n300,10\n300,25\n300,55\n"   // wrong side, too close, a page of 35
          "500,20\n\n"                         // the second page takes the rest
          "FPCLOSE\nTQREFRPARTLIST\nFPANSWER\nGBREFRESH\n"
          "SAVEAS\n" + saved + "\n",
          transcript);
  EXPECT_EQ(occurrences(transcript, "[fakeparts] answer \"GBANSWER\" applied: 1"), 1) << transcript;
  EXPECT_EQ(occurrences(transcript, "[fakeparts] answer \"GBREFRESH\" applied: 1"), 1) << transcript;
  EXPECT_EQ(occurrences(transcript, std::string(bomtest::testApp().getMessage(80))), 1) << transcript;
  EXPECT_EQ(occurrences(transcript, std::string(bomtest::testApp().getMessage(81))), 1) << transcript;

  // The saved drawing read again in this process: two pages of one bill, rows 1-2 and 3 to the end.
  AcDbDatabase reopened(false, true);
  ASSERT_EQ(reopened.readDwgFile(saved.c_str()), Acad::eOk);
  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(reopened.getNamedObjectsDictionary(nod, AcDb::kForRead), Acad::eOk);
  AcDbObject* found = nullptr;
  ASSERT_EQ(nod->getAt(kBomModelDictionary, found, AcDb::kForRead), Acad::eOk);
  AcDbDictionary* bills = AcDbDictionary::cast(found);
  ASSERT_NE(bills, nullptr);
  nod->close();
  ASSERT_EQ(bills->numEntries(), 1);
  AcDbObjectId billId = bills->entries().begin()->second;
  bills->close();
  TQPBom* bill = nullptr;
  ASSERT_EQ(acdbOpenObject(bill, billId, AcDb::kForRead), Acad::eOk);
  const TQPBomEntryList tables = bill->tables();
  bill->close();
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0].word2, 1);
  EXPECT_EQ(tables[0].word3, 2);
  EXPECT_EQ(tables[1].word2, 3);
  EXPECT_EQ(tables[1].word3, 0);
  std::string texts;
  for (const TQPBomEntry& entry : tables) {
    AcDbBlockReference* ref = nullptr;
    ASSERT_EQ(acdbOpenObject(ref, entry.tableId, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(acdbOpenObject(block, ref->blockTableRecord(), AcDb::kForRead), Acad::eOk);
    ref->close();
    for (const AcDbObjectId& id : block->entityIds()) {
      AcDbMText* text = nullptr;
      if (acdbOpenObject(text, id, AcDb::kForRead) != Acad::eOk) continue;
      texts += std::string(text->contentsConst()) + "|";
      text->close();
    }
    block->close();
  }
  EXPECT_NE(texts.find("|6|Hexagon nut|ISO 4032 - M10 - 10|Steel 10|"), std::string::npos) << texts;
  EXPECT_NE(texts.find("|4|Hexagon head screw|"), std::string::npos) << texts;

  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string report = saved + ".txt";
  const std::string read =
      "/usr/bin/python3 " + env("TORQVANE_SOURCE") + "/plugins/partslist/tests/read_tables.py " + saved + " > " + report;
  ASSERT_EQ(std::system(read.c_str()), 0) << readText(report);
  const std::string listing = readText(report);
  EXPECT_NE(listing.find("cell Hexagon nut\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("cell ISO 4032 - M10 - 10\n"), std::string::npos) << listing;
  // The four nuts carry the row's new part data.
  EXPECT_EQ(occurrences(listing, "part ISO4032_M10 MATERIAL=Steel 10 DESIGNATION=ISO 4032 - M10 - 10\n"), 4)
      << listing;
  if (!testsupport::haveProgram("librecad")) GTEST_SKIP() << "librecad is not installed";
  const std::string pdf = root.native("out.pdf");
  const std::string plot = "cd " + root.native("") + " && QT_QPA_PLATFORM=offscreen librecad dxf2pdf " + saved +
                           " >/dev/null 2>&1";
  std::system(plot.c_str());
  EXPECT_GT(readText(pdf).size(), 1000u);
}

}  // namespace

namespace {

// The protocols in the root's store, by name (the store's own dot files left out).
std::vector<std::string> storedProtocols(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name[0] != '.') names.push_back(name.substr(0, name.rfind('.')));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The sessions' records of their requests in a temporary folder.
int requestRecords(const std::string& folder) {
  int count = 0;
  for (const std::string& name : storedProtocols(folder)) count += name.rfind("TQBOMREQUESTS-", 0) == 0;
  return count;
}

// The requests bill commands write leave the store once done with: at once where the module
// answers itself or nothing is sent, after the answer where the parts program (fakeparts.arx)
// answers, and however the drawing or the session ends while the editor still works on one (a
// closed drawing, QUIT, the end of the script, a new request after the editor closed).
TEST_F(ItemrollHostTest, RequestsLeaveTheProtocolStoreWhenDone) {
  gearbox::makeDrawing(db);
  const std::string drawing = root.native("gearbox.dxf");
  ASSERT_EQ(db->saveAs(drawing.c_str()), Acad::eOk);
  ASSERT_TRUE(root.write("drive_c/Rundholm/Formats/ISO_BOM.dft",
                         readText(env("TORQVANE_SOURCE") + "/data/drive_c/Rundholm/Formats/ISO_BOM.dft")));
  const std::string create = "TQCREATEBOM\nAll\n%set 1000 GEARBOX\n%click 1\n";
  const std::vector<std::string> withEditor = {"torqvane.arx", "itemroll.arx", "fakeparts.arx"};
  struct Case {
    const char* what;
    std::vector<std::string> modules;
    std::string script;
  };
  const Case cases[] = {
      {"the module answers", {"torqvane.arx", "itemroll.arx"}, create + "300,100\n\nTQREFRPARTLIST\nTQBOMPROP\n"},
      {"the parts program answers", withEditor, create + "FPANSWER\nGBANSWER\n300,20\n\nFPCLOSE\n"},
      {"the editor closed unanswered, then a new request", withEditor, create + "FPCLOSE\nTQEDITBOM\n"},
      {"the script ends", withEditor, create},
      {"the drawing closes", withEditor, create + "CLOSE\nNo\n"},
      {"QUIT", withEditor, create + "QUIT\nNo\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(root.native("protocols"));
    ASSERT_EQ(testsupport::runProgram({env("TORQVANE_INSTALL") + "/bin/calchost", "--root", root.path(), "protocol",
                                       "import", "GBANSWER",
                                       env("TORQVANE_SOURCE") + "/plugins/partslist/tests/fixtures/gearbox_answer.txt"}),
              0);
    std::string transcript;
    session(c.modules, {"--open", drawing}, c.script, transcript);
    EXPECT_EQ(transcript.find("Unknown command"), std::string::npos) << transcript;
    EXPECT_EQ(storedProtocols(root.native("protocols")), std::vector<std::string>{"GBANSWER"}) << transcript;
  }
}

// A session ended by a signal while the editor works on its request removes the request first.
TEST_F(ItemrollHostTest, ASessionEndedByASignalRemovesItsRequest) {
  gearbox::makeDrawing(db);
  const std::string drawing = root.native("gearbox.dxf");
  ASSERT_EQ(db->saveAs(drawing.c_str()), Acad::eOk);
  ASSERT_TRUE(root.write("drive_c/Rundholm/Formats/ISO_BOM.dft",
                         readText(env("TORQVANE_SOURCE") + "/data/drive_c/Rundholm/Formats/ISO_BOM.dft")));
  const std::string cadhost = env("TORQVANE_INSTALL") + "/bin/cadhost";
  const std::vector<std::string> args = {cadhost, "--root", root.path(), "--load", root.native("bin/torqvane.arx"),
                                         "--load", root.native("bin/fakeparts.arx"), "--open", drawing};
  testsupport::Terminal host(args);
  ASSERT_TRUE(host.started());
  ASSERT_TRUE(host.waitFor("Command: ")) << host.screen();
  // At the terminal a dialog takes its lines without the "%".
  for (const char* line : {"TQCREATEBOM", "All", "set 1000 GEARBOX", "click 1"}) host.line(line);
  // The request is sent when the host asks for the next command.
  ASSERT_TRUE(host.waitFor("Command: ")) << host.screen();
  EXPECT_EQ(requestRecords(root.native("tmp")), 1) << host.screen();
  EXPECT_GT(storedProtocols(root.native("protocols")).size(), 2u);
  host.signal(SIGTERM);
  EXPECT_EQ(host.exitStatus(), 128 + SIGTERM) << host.screen();
  EXPECT_EQ(host.endSignal(), SIGTERM);  // ended by the signal itself, not an exit of 143
  EXPECT_EQ(storedProtocols(root.native("protocols")), std::vector<std::string>{});
  EXPECT_EQ(requestRecords(root.native("tmp")), 0);
}

// A session that ended without removing its request (killed outright) leaves it in its record;
// the next session removes it with its parts, and keeps a live session's request.
TEST_F(ItemrollHostTest, RequestsOfEndedSessionsLeaveAtTheNextStart) {
  const std::string calchost = env("TORQVANE_INSTALL") + "/bin/calchost";
  auto import = [&](const std::string& name, const std::string& text) {
    ASSERT_TRUE(root.write("import.txt", text));
    ASSERT_EQ(testsupport::runProgram({calchost, "--root", root.path(), "protocol", "import", name,
                                       root.native("import.txt")}),
              0);
  };
  import("XAV90000001", "[Globals]\nBomName=OLD\n\n[SubProtocols]\nXAV90000001-1=1\n");
  import("XAV90000001-1", "[PartData]\nNAME=Screw\n");
  import("XAV90000001-2", "[PartData]\nNAME=Nut\n");   // made after the request was cut off
  import("XAV90000003", "[Globals]\nBomName=LIVE\n");
  import("XAV90000004", "[Globals]\nBomName=DONE\n");
  ASSERT_TRUE(root.write("tmp/TQBOMREQUESTS-ended0.txt", "request XAV90000004\ndone XAV90000004\nrequest XAV90000001\n"
                                                        "part XAV90000001-1\npart XAV90000001-2\n"));
  ASSERT_TRUE(root.write("tmp/TQBOMREQUESTS-living.txt", "request XAV90000003\n"));
  ASSERT_EQ(::chmod(root.native("tmp/TQBOMREQUESTS-ended0.txt").c_str(), 0600), 0);
  const pid_t living = testsupport::holdLock(root.native("tmp/TQBOMREQUESTS-living.txt"), std::nullopt, "request XAV90000003\n");
  ASSERT_GT(living, 0);
  std::string transcript;
  session({"torqvane.arx", "itemroll.arx"}, {"--new", "A"}, "", transcript);
  EXPECT_EQ(storedProtocols(root.native("protocols")), (std::vector<std::string>{"XAV90000003", "XAV90000004"})) << transcript;
  EXPECT_FALSE(std::filesystem::exists(root.native("tmp/TQBOMREQUESTS-ended0.txt")));
  EXPECT_TRUE(std::filesystem::exists(root.native("tmp/TQBOMREQUESTS-living.txt")));
  ::kill(living, SIGKILL);
  ::waitpid(living, nullptr, 0);
}

// A list format another member replaced by a link in the group's Formats folder is not read: the
// command says which link and whose it is, and the run fails (exit status 1).
TEST_F(ItemrollHostTest, AMembersLinkAtAListFormatIsNamedAndFailsTheRun) {
  if (const std::string why = testsupport::whyNoOtherUsers(); !why.empty()) GTEST_SKIP() << why;
  gearbox::makeDrawing(db);
  const std::string drawing = root.native("gearbox.dxf");
  ASSERT_EQ(db->saveAs(drawing.c_str()), Acad::eOk);
  const std::string shipped = readText(env("TORQVANE_SOURCE") + "/data/drive_c/Rundholm/Formats/ISO_BOM.dft");
  ASSERT_TRUE(root.write("drive_c/Rundholm/Formats/ISO_BOM.dft", shipped));
  ASSERT_TRUE(testsupport::shareRoot(root.path(), testsupport::kOfficeGroup));
  if (const std::string why = testsupport::whyUnreachable(testsupport::kMemberB, root.path()); !why.empty())
    GTEST_SKIP() << why;
  const std::string format = root.native("drive_c/Rundholm/Formats/ISO_BOM.dft"), copy = root.native("drive_c/mine.dft");
  ASSERT_EQ(testsupport::runProgram(testsupport::asUser(
                testsupport::kMemberB, {"/bin/sh", "-c", "cp '" + format + "' '" + copy + "' && ln -sf '" + copy + "' '" + format + "'"})),
            0);
  std::string transcript;
  EXPECT_EQ(session({"torqvane.arx", "fakeparts.arx"}, {"--open", drawing}, "TQCREATEBOM\nAll\n", transcript), 1);
  EXPECT_NE(transcript.find("Permission denied (the link " + format + " is uid 47102's"), std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("[fakeparts] runRequest"), std::string::npos) << transcript;
}

// What a colleague wrote is no record of the administrator's sessions: neither the list of open
// requests earlier versions kept in the store, nor a record, a link or a FIFO another member put
// in the administrator's temporary folder (the root's tmp/), makes the next session remove
// anything, however it names the administrator's or a third member's protocols; and nothing the
// member put there under the names of the bill's files takes part names or fails a request.
TEST_F(ItemrollHostTest, AColleaguesRecordRemovesNothingAndTakesNothing) {
  namespace fs = std::filesystem;
  if (const std::string why = testsupport::whyNoOtherUsers(); !why.empty()) GTEST_SKIP() << why;
  gearbox::makeDrawing(db);
  const std::string drawing = root.native("gearbox.dxf");
  ASSERT_EQ(db->saveAs(drawing.c_str()), Acad::eOk);
  ASSERT_TRUE(root.write("drive_c/Rundholm/Formats/ISO_BOM.dft",
                         readText(env("TORQVANE_SOURCE") + "/data/drive_c/Rundholm/Formats/ISO_BOM.dft")));
  ASSERT_TRUE(testsupport::shareRoot(root.path(), testsupport::kOfficeGroup));
  if (const std::string why = testsupport::whyUnreachable(testsupport::kMemberB, root.path()); !why.empty())
    GTEST_SKIP() << why;
  const testsupport::TestUser a = testsupport::kMemberA, b = testsupport::kMemberB;
  const std::string protocols = root.native("protocols"), tmp = root.native("tmp");
  // A third member's private protocol, and the administrator's own ones.
  for (const char* name : {"VICTIM", "MINE", "MINE-1"}) ASSERT_TRUE(root.write(std::string("protocols/") + name + ".txt", "[Globals]\nUnit=mm\n"));
  ASSERT_EQ(::chown((protocols + "/VICTIM.txt").c_str(), a.uid, a.gid), 0);
  ASSERT_EQ(::chmod((protocols + "/VICTIM.txt").c_str(), 0600), 0);
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const std::string plant =
      "umask 0 && printf '[Requests]\\nVICTIM=" + std::to_string(ended) + "\\nMINE=" + std::to_string(ended) + "\\n' >'" +
      protocols + "/TQBOMREQUESTS.txt' && printf '" + "request VICTIM\\nrequest MINE\\npart MINE-1\\n" + "' >'" + tmp +
      "/TQBOMREQUESTS-forged.txt' && printf '" + "request MINE\\n" + "' >'" + tmp + "/mine.txt' && ln -s '" + tmp +
      "/mine.txt' '" + tmp + "/TQBOMREQUESTS-linked.txt' && mkfifo '" + tmp + "/TQBOMREQUESTS-fifo00.txt' && "
      "for n in 1 2 3 4 5; do printf '' >'" + tmp + "/TQBOMPARTS-XAV0000000'$n'.txt'; done && chmod 444 '" + tmp +
      "/TQBOMPARTS-XAV00000001.txt'";
  ASSERT_EQ(testsupport::runProgram(testsupport::asUser(b, {"/bin/sh", "-c", plant})), 0);

  std::string transcript;
  session({"torqvane.arx", "itemroll.arx", "fakeparts.arx"}, {"--open", drawing},
          "TQCREATEBOM\nAll\n%set 1000 GEARBOX\n%click 1\n", transcript);
  EXPECT_NE(transcript.find("[fakeparts] runRequest"), std::string::npos) << transcript;   // the request went
  for (const char* name : {"VICTIM", "MINE", "MINE-1"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fs::exists(protocols + "/" + name + ".txt"));
  }
  EXPECT_EQ(readText(protocols + "/VICTIM.txt"), "[Globals]\nUnit=mm\n");
  for (const char* name : {"TQBOMREQUESTS-forged.txt", "TQBOMREQUESTS-linked.txt", "mine.txt", "TQBOMREQUESTS-fifo00.txt"})
    EXPECT_TRUE(fs::exists(fs::symlink_status(tmp + "/" + name))) << name;
  for (int n = 1; n <= 5; ++n) {
    const std::string planted = tmp + "/TQBOMPARTS-XAV0000000" + std::to_string(n) + ".txt";
    EXPECT_TRUE(fs::exists(planted)) << n;
    EXPECT_EQ(readText(planted), "") << n;
  }
  EXPECT_EQ(transcript.find("Input/output error"), std::string::npos) << transcript;
  EXPECT_EQ(requestRecords(tmp), 3);   // the member's, and none of the session's
}

}  // namespace

namespace {

// The gearbox with `screws` more screws: a request of that many more parts. Its path.
std::string bigGearbox(AcDbDatabase* db, const win::test::TempRoot& root, int screws) {
  gearbox::makeDrawing(db);
  for (int i = 0; i < screws; ++i)
    gearbox::insert(db, db->modelSpaceId(), gearbox::kScrew.block, AcGePoint3d(20.0 * (i % 100), -20.0 - 10 * (i / 100), 0),
                    0, &gearbox::kScrew);
  const std::string drawing = root.native("big.dxf");
  EXPECT_EQ(db->saveAs(drawing.c_str()), Acad::eOk);
  return drawing;
}

// A request the store cannot take whole (here no file may grow past 16 KB, so the request's own
// file fails after its parts were written) is said, and nothing of it stays in the store: the
// parts it wrote, the request and its entry in the list of open requests go.
TEST_F(ItemrollHostTest, ARequestThatFailsLeavesNothingInTheStore) {
  if (!testsupport::haveProgram("prlimit")) GTEST_SKIP() << "prlimit is not installed";
  const std::string drawing = bigGearbox(db, root, 1500);
  ASSERT_TRUE(root.write("drive_c/Rundholm/Formats/ISO_BOM.dft",
                         readText(env("TORQVANE_SOURCE") + "/data/drive_c/Rundholm/Formats/ISO_BOM.dft")));
  ASSERT_TRUE(root.write("session.scr", "TQCREATEBOM\nAll\n%set 1000 GEARBOX\n%click 1\n"));
  std::string command = "trap '' XFSZ; exec /usr/bin/prlimit --fsize=16384 " + env("TORQVANE_INSTALL") +
                        "/bin/cadhost --root " + root.path();
  for (const char* module : {"torqvane.arx", "itemroll.arx", "fakeparts.arx"})
    command += " --load " + root.native(std::string("bin/") + module);
  command += " --open " + drawing + " --script " + root.native("session.scr") + " --transcript " +
             root.native("session.txt");
  EXPECT_EQ(testsupport::runProgram({"/bin/sh", "-c", command}), 1);
  const std::string transcript = readText(root.native("session.txt"));
  char said[512];
  std::snprintf(said, sizeof said, bomtest::testApp().getMessage(151), std::strerror(EFBIG));
  EXPECT_EQ(occurrences(transcript, said), 1) << transcript;
  EXPECT_EQ(storedProtocols(root.native("protocols")), std::vector<std::string>{}) << transcript;
  EXPECT_EQ(requestRecords(root.native("tmp")), 0);
}

// A session killed outright while it writes a large request leaves parts attached to nothing;
// the next session removes them with the request.
TEST_F(ItemrollHostTest, TheNextSessionRemovesTheWholeRequestOfAKilledOne) {
  const std::string drawing = bigGearbox(db, root, 4000);
  ASSERT_TRUE(root.write("drive_c/Rundholm/Formats/ISO_BOM.dft",
                         readText(env("TORQVANE_SOURCE") + "/data/drive_c/Rundholm/Formats/ISO_BOM.dft")));
  const std::vector<std::string> args = {env("TORQVANE_INSTALL") + "/bin/cadhost", "--root", root.path(), "--load",
                                         root.native("bin/torqvane.arx"), "--load", root.native("bin/fakeparts.arx"),
                                         "--open", drawing};
  testsupport::Terminal host(args);
  ASSERT_TRUE(host.started());
  ASSERT_TRUE(host.waitFor("Command: ")) << host.screen();
  for (const char* line : {"TQCREATEBOM", "All", "set 1000 GEARBOX", "click 1"}) host.line(line);
  // Killed once a few hundred of its parts are in the store.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (storedProtocols(root.native("protocols")).size() < 300 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  host.signal(SIGKILL);
  host.exitStatus();
  EXPECT_EQ(host.endSignal(), SIGKILL);
  ASSERT_GE(storedProtocols(root.native("protocols")).size(), 300u);
  std::string transcript;
  session({"torqvane.arx", "itemroll.arx"}, {"--new", "A"}, "", transcript);
  EXPECT_EQ(storedProtocols(root.native("protocols")), std::vector<std::string>{}) << transcript;
  EXPECT_EQ(requestRecords(root.native("tmp")), 0);
}

// Where the parts program answers, the request it gets counts every element of an array: each
// occurrence's protocol carries its QTY times the elements it places (make_parts.py arrays: 7 pins,
// 6 nuts, 8 washers). The request stays in the store while the editor is open.
TEST_F(ItemrollHostTest, TheRequestCountsEveryElementOfAnArray) {
  if (!testsupport::havePython("ezdxf"))
    GTEST_SKIP() << "python3-ezdxf is not installed (scripts/deps.sh installs it)";
  const std::string drawing = root.native("arrays.dxf");
  ASSERT_EQ(std::system(("/usr/bin/python3 " + env("TORQVANE_SOURCE") + "/plugins/partslist/tests/make_parts.py arrays R2000 " +
                         drawing).c_str()),
            0);
  ASSERT_TRUE(root.write("drive_c/Rundholm/Formats/ISO_BOM.dft",
                         readText(env("TORQVANE_SOURCE") + "/data/drive_c/Rundholm/Formats/ISO_BOM.dft")));
  std::string transcript;
  session({"torqvane.arx", "itemroll.arx", "fakeparts.arx"}, {"--open", drawing},
          "TQCREATEBOM\nAll\n%set 1000 PARTS\n%click 1\nFPPARTS\n", transcript);
  ASSERT_NE(transcript.find("[fakeparts] runRequest"), std::string::npos) << transcript;
  std::map<std::string, long> quantities;   // by NAME, over the occurrences' protocols
  const std::string mark = "[fakeparts] part \"";
  for (size_t at = transcript.find(mark); at != std::string::npos; at = transcript.find(mark, at + 1)) {
    const size_t name = at + mark.size(), quote = transcript.find('"', name);
    quantities[transcript.substr(name, quote - name)] += std::stol(transcript.substr(quote + 2));
  }
  EXPECT_EQ(quantities, (std::map<std::string, long>{{"Nut", 6}, {"Pin", 7}, {"Washer", 8}})) << transcript;
}

}  // namespace
