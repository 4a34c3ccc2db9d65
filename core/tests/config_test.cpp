// The drawing's copy of the configuration (which lines enter it, changes, merges, storage on the
// layer record "0", a copy too large for the drawing, the exchange file) and the kernel's paths:
// the module list, the file search, the per-user folder and the registry values.
#include <string>
#include <vector>

#include "cad/commandline.h"
#include "cad/sysvars.h"
#include "common/records.h"
#include "common/rhsrv.h"
#include "common/zelkoxdata.h"
#include "core/eventhandler.h"
#include "kernelfixture.h"
#include "win/files.h"
#include "win/registry.h"

namespace {

using kerneltest::KernelTest;
using Lines = std::vector<std::string>;

const char kCfg[] =
    "[General]\n"
    "Standards=ISO,DIN\n"
    "$Default=ISO\n";

Lines linesOf(const CTQLinesXData& copy) {
  Lines out;
  for (int i = 0; i < copy.lines.GetSize(); ++i) out.push_back(copy.lines[i].str());
  return out;
}

TEST_F(KernelTest, LinesTakenFromTheConfigurationFile) {
  struct Row {
    std::string file;
    Lines lines;
  };
  // clang-format off
  const Row rows[] = {
      /* 1 plain keys only: nothing */      {"[General]\nA=1\nB=2\n",                  {}},
      /* 2 one "$" key: section + line */   {"[General]\nA=1\n$B=2\n",                 {"[General]", "$B=2"}},
      /* 3 empty brackets, no "]" */        {"[]\n$A=1\n[Open\n$B=2\n",                {"", "$A=1", "$B=2"}},
      /* 4 "$=" and "$" without "=" */      {"[S]\n$=1\n$A\n$B=\n",                    {"[S]", "$B="}},
      /* 5 blanks around "=" kept */        {"[S]\n  $len = 3  \n",                    {"[S]", "$len = 3"}},
      /* 6 comments skipped, text after ]*/ {"; c\n[S] x\n;$A=1\n$A=2\n[T]\n$C=3\n",   {"[S]", "$A=2", "[T]", "$C=3"}},
      /* 7 a tail of NULs (a crash) */     {std::string("[S]\n$A=1\n\0\0\0\n\0\0\n", 16), {"[S]", "$A=1"}},
      /* 8 a line cut at its NUL */        {std::string("[S]\n$A=1\0junk\n$B=2\n", 19),    {"[S]", "$A=1", "$B=2"}},
  };
  // clang-format on
  ASSERT_TRUE(start(kCfg));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    root.write("bin/other.cfg", rows[i].file);
    CTQLinesXData copy;
    ASSERT_TRUE(copy.loadFromCfgFile(root.native("bin/other.cfg").c_str()));
    EXPECT_EQ(linesOf(copy), rows[i].lines);
  }
}

TEST_F(KernelTest, ValuesFoundAndSetBySection) {
  ASSERT_TRUE(start(kCfg));
  CTQLinesXData copy;
  for (const char* line : {"[A]", "$x=1", "[B]", "$y=2", "$len =3"}) copy.lines.Add(line);
  CString value;
  EXPECT_FALSE(copy.getValue("A", "y", value));        // only in a later section
  EXPECT_TRUE(copy.getValue("b", "Y", value));         // names without case
  EXPECT_EQ(value, "2");
  EXPECT_FALSE(copy.getValue("B", "len", value));      // the key is "len " with its blank
  EXPECT_TRUE(copy.getValue("B", "len ", value));

  copy.setValue("A", "z", "3");   // inserted before the next section
  copy.setValue("B", "w", "4");   // the last section: appended
  copy.setValue("B", "Y", "5");   // replaced in place
  copy.setValue("C", "v", "6");   // a new section at the end
  EXPECT_EQ(linesOf(copy), (Lines{"[A]", "$x=1", "$z=3", "[B]", "$Y=5", "$len =3", "$w=4", "[C]", "$v=6"}));
}

TEST_F(KernelTest, MergeAddsNewKeysKeepsTheDrawingsAndDropsKeysTheFileNowHoldsPlainly) {
  ASSERT_TRUE(start(kCfg));
  CTQLinesXData copy;
  for (const char* line : {"[General]", "$Default=DIN", "$Old=1", "$isMcad=1", "[Dim]", "$len=4"}) copy.lines.Add(line);
  root.write("bin/new.cfg",
             "[General]\n$Default=ISO\nOld=2\nisMcad=0\n$New = 7\n"
             "[Dim]\n$len=9\n$wid=2\n[Fresh]\n$a=1\n");
  ASSERT_TRUE(copy.mergeFromCfgFile(root.native("bin/new.cfg").c_str()));
  EXPECT_EQ(linesOf(copy), (Lines{"[General]", "$Default=DIN", "$isMcad=1", "$New= 7", "[Dim]", "$len=4", "$wid=2",
                                  "[Fresh]", "$a=1"}));
}

TEST_F(KernelTest, CopyKeptOnLayerZeroBesideOtherData) {
  ASSERT_TRUE(start(kCfg));
  // Another block of the product's data on the layer record stays.
  CTQLayer layer;
  ASSERT_TRUE(layer.open("0"));
  CTQZelkoXData other;
  other.load(layer.getEntityName());
  other.setInt(250, 42);
  ASSERT_TRUE(other.saveTo(layer.getEntityName()));

  setCopy({"[General]", "$Default=DIN"});
  EXPECT_EQ(copyLines(), (Lines{"[General]", "$Default=DIN"}));
  CTQZelkoXData again;
  again.load(layer.getEntityName());
  int value = 0;
  EXPECT_TRUE(again.getInt250(value));
  EXPECT_EQ(value, 42);
}

TEST_F(KernelTest, CopyTooLargeForTheDrawingIsRefusedNotCut) {
  ASSERT_TRUE(start(kCfg));
  setCopy({"[General]", "$Default=ISO"});
  CTQLinesXData copy;
  ASSERT_TRUE(copy.loadFromDrawing());
  copy.setValue("Big", "first", "1");
  for (int i = 0; i < 200; ++i) copy.setValue("Big", ("k" + std::to_string(i)).c_str(), std::string(80, 'x').c_str());
  EXPECT_EQ(copy.saveToDrawing(), 0);
  // The drawing keeps its whole earlier copy; no part of the new one arrived.
  EXPECT_EQ(copyLines(), (Lines{"[General]", "$Default=ISO"}));
}

TEST_F(KernelTest, FirstUseCreatesTheCopyAndLaterOpensMergeIt) {
  ASSERT_TRUE(start("[General]\nStandards=ISO\n$Default=ISO\n[Dim]\n$len=5\n"));
  EXPECT_TRUE(tqKernel().syncDrawingCopy());
  EXPECT_EQ(tqKernel().copyCreated, 1);
  EXPECT_EQ(copyLines(), (Lines{"[General]", "$Default=ISO", "[Dim]", "$len=5"}));
  setCopy({"[General]", "$Default=DIN", "[Dim]", "$len=4"});

  // The drawing is opened again under a configuration with a new key.
  root.write("bin/torqvane.cfg", "[General]\nStandards=ISO\n$Default=ISO\n[Dim]\n$len=5\n$wid=1\n");
  tqKernel().resetDrawingCopyState();
  EXPECT_TRUE(tqKernel().syncDrawingCopy());
  EXPECT_EQ(tqKernel().copyCreated, 0);
  EXPECT_EQ(copyLines(), (Lines{"[General]", "$Default=DIN", "[Dim]", "$len=4", "$wid=1"}));
}

TEST_F(KernelTest, HostEventsKeepTheRecordOfTheDrawingStart) {
  ASSERT_TRUE(start(kCfg));
  setCopy({"[General]", "$Default=DIN"});
  CTQKernel& k = tqKernel();
  k.copyCreated = 0;
  k.copyFirstUse = 0;
  CTQCoreEventHandler handler;
  // Another document became current: its standard is read again and shown; the record stays.
  handler.documentBecameCurrent(nullptr, 0, 0);
  EXPECT_EQ(k.standardName, "DIN");
  EXPECT_NE(std::string(acDocManagerPtr()->curDocument()->docTitle()).find("- DIN M1:1"), std::string::npos);
  EXPECT_EQ(k.copyCreated, 0);
  EXPECT_EQ(k.copyFirstUse, 0);
  // A drawing begins to open: its first use of the copy will be recorded again.
  handler.beginDwgOpen(nullptr);
  EXPECT_EQ(k.copyCreated, 1);
  EXPECT_EQ(k.copyFirstUse, 1);
}

namespace {

// The parts program's service as its own module would register it, recording the slots called.
class FakeRundholm : public TQRhSrv {
 public:
  FakeRundholm() { registerAs("TQRhSrv"); }
  int reserved1(int) override { return record(1); }
  int convertInfo(int mode) override {
    this->mode = mode;
    return record(2);
  }
  int runRequest(const char*) override { return record(3); }
  void getFormatFolder(CString*) override { record(4); }
  std::vector<int> slots;
  int mode = -1;

 private:
  int record(int slot) {
    slots.push_back(slot);
    return 1;
  }
};

}  // namespace

// A drawing of an old information mark, with the conversion switched on, goes to the parts
// program's service: its slot 2 with mode 0, and nothing else.
TEST_F(KernelTest, AnOldInformationMarkReachesSlotTwoOfThePartsProgram) {
  ASSERT_TRUE(start(kCfg));
  auto* rundholm = new FakeRundholm;
  CTQKernel& k = tqKernel();
  k.oldInfoAppDwgMarks.Add(9);
  k.infoLTAutoConvert = 1;
  ASSERT_TRUE(utils->setVarInt("USERI2", 9));
  k.initDrawing();
  EXPECT_EQ(rundholm->slots, std::vector<int>{2});
  EXPECT_EQ(rundholm->mode, 0);
  // Switched off: the service is not called.
  rundholm->slots.clear();
  k.infoLTAutoConvert = 0;
  ASSERT_TRUE(utils->setVarInt("USERI2", 9));
  k.initDrawing();
  EXPECT_TRUE(rundholm->slots.empty());
}

TEST_F(KernelTest, ExchangeFileRoundTrip) {
  ASSERT_TRUE(start(kCfg));
  CTQLinesXData copy;
  for (const char* line : {"[General]", "$Default=ISO"}) copy.lines.Add(line);
  ASSERT_TRUE(copy.exportToFile());
  EXPECT_EQ(root.read("tmp/tmpdwg.ini"), "[General]\n$Default=ISO\n");
  root.write("tmp/tmpdwg.ini", "[General]\r\n; edited\r\n\r\n$Default=DIN\r\n");
  ASSERT_TRUE(copy.importFromFile());
  EXPECT_EQ(linesOf(copy), (Lines{"[General]", "$Default=DIN"}));
  EXPECT_FALSE(copy.importFromFile(root.native("tmp/none.ini").c_str()));
}

TEST_F(KernelTest, ListingAsksForAKeyEvery22Lines) {
  ASSERT_TRUE(start(kCfg));
  CTQLinesXData copy;
  for (int i = 1; i <= 50; ++i) copy.lines.Add(("$line" + std::to_string(i) + "=x").c_str());
  struct Row {
    const char* answers;  // to the "Press any key..." prompts
    int prompts, last;    // prompts shown, number of the last line printed
  };
  const Row rows[] = {{"\n\n", 2, 50}, {"^C\n", 1, 22}, {"\n^C\n", 2, 44}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answers);
    cad::commandLine().clearTranscript();
    cad::commandLine().addScript(row.answers);
    copy.printLines();
    const std::string said = cad::commandLine().transcript();
    int prompts = 0;
    for (size_t at = said.find("Press any key..."); at != std::string::npos; at = said.find("Press any key...", at + 1))
      ++prompts;
    EXPECT_EQ(prompts, row.prompts);
    const std::string last = "$line" + std::to_string(row.last) + "=x";
    EXPECT_NE(said.find(last), std::string::npos);
    EXPECT_EQ(said.find("$line" + std::to_string(row.last + 1) + "="), std::string::npos);
  }
}

// --- Paths, module list, registry ------------------------------------------------------------------

TEST_F(KernelTest, ModuleListChoosesTheVariantOfTheHost) {
  ASSERT_TRUE(start(kCfg));
  root.write("bin/torqvane.rx", "one.arx\r\n\ndesk0.arx,desk1.arx,desk2.arx\nx.arx,y.arx\n,\nlast.arx\n");
  struct Row {
    int desktop, mechanical;
    Lines names;
  };
  const Row rows[] = {
      /* 1 plain host: item 0 */       {0, 0, {"one.arx", "desk0.arx", "x.arx", "last.arx"}},
      /* 2 desktop host: item 1 */     {1, 0, {"one.arx", "desk1.arx", "y.arx", "last.arx"}},
      /* 3 mechanical: item 2, a line of two names loads nothing */
                                       {0, 1, {"one.arx", "desk2.arx", "last.arx"}},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    tqKernel().desktopHost = rows[i].desktop;
    tqKernel().mechanicalHost = rows[i].mechanical;
    CStringList names;
    ASSERT_TRUE(tqKernel().readModuleList(names));
    Lines got;
    for (POSITION pos = names.GetHeadPosition(); pos;) got.push_back(names.GetNext(pos).str());
    EXPECT_EQ(got, rows[i].names);
  }
}

TEST_F(KernelTest, PerUserFolderAndFileSearch) {
  root.write("bin/torqvane.ini", "[General]\nRegPath=Torqvane\nCfgName=torqvane.cfg\n[Init]\nLocalDir=1\n");
  root.write("bin/both.txt", "home");
  root.write("local/both.txt", "user");
  root.write("bin/home.txt", "home");
  ASSERT_TRUE(start(kCfg));
  CTQKernel& k = tqKernel();
  // The host's per-user root prefix, without its trailing separator.
  EXPECT_EQ(win::nativePath(k.localDir.str()), root.native("local"));
  EXPECT_EQ(win::nativePath(k.homeDir.str()), root.native("bin"));
  // The configuration was copied to the user's folder and is the one used.
  EXPECT_EQ(win::nativePath(k.cfgFile.str()), root.native("local/torqvane.cfg"));
  CString path;
  ASSERT_TRUE(k.findFile("both.txt", path));
  EXPECT_EQ(win::nativePath(path.str()), root.native("local/both.txt"));
  ASSERT_TRUE(k.findFile("home.txt", path));
  EXPECT_EQ(win::nativePath(path.str()), root.native("bin/home.txt"));
  EXPECT_FALSE(k.findFile("none.txt", path));

  CString value;
  EXPECT_TRUE(k.getRegStringAbs(HKEY_CURRENT_USER, "Software\\Dulmo\\Torqvane", "CfgName", value));
  EXPECT_EQ(value, k.cfgFile);
  EXPECT_TRUE(k.getRegString(HKEY_CURRENT_USER, "", "CfgName", value));
  EXPECT_EQ(value, k.cfgFile);
}

TEST_F(KernelTest, RegistryStringsOnlyOfTheirOwnType) {
  ASSERT_TRUE(start(kCfg));
  CTQKernel& k = tqKernel();
  ASSERT_TRUE(k.setRegString(HKEY_CURRENT_USER, "Paths", "Help", "C:\\Help\\"));
  CString value;
  EXPECT_TRUE(k.getRegString(HKEY_CURRENT_USER, "Paths", "Help", value));
  EXPECT_EQ(value, "C:\\Help\\");
  const std::string expand = "%ROOT%\\x";
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Dulmo\\Torqvane\\Paths", 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
  RegSetValueExA(key, "Expand", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expand.c_str()),
                 static_cast<DWORD>(expand.size() + 1));
  RegCloseKey(key);
  EXPECT_FALSE(k.getRegString(HKEY_CURRENT_USER, "Paths", "Expand", value));
  // A value longer than the old 2000-byte buffer arrives whole.
  const std::string longValue(3000, 'v');
  ASSERT_TRUE(k.setRegString(HKEY_CURRENT_USER, "Paths", "Long", longValue.c_str()));
  EXPECT_TRUE(k.getRegString(HKEY_CURRENT_USER, "Paths", "Long", value));
  EXPECT_EQ(value.str(), longValue);
}

TEST_F(KernelTest, ModulePathWithoutExtension) {
  CTQKernel& k = tqKernel();
  k.modulePath = "C:\\Dulmo\\torqvane";
  CString base;
  k.modulePathBase(base);
  EXPECT_EQ(base, "");
  k.initIniName();
  EXPECT_EQ(k.iniFile, ".ini");
}

TEST_F(KernelTest, StartUpFailsWithoutItsRequiredKeys) {
  root.write("bin/torqvane.ini", "[General]\nCfgName=torqvane.cfg\n");
  CTQKernel& k = tqKernel();
  k.modulePath = winPath("bin/torqvane.arx").c_str();
  k.initIniName();
  EXPECT_FALSE(k.initRegPath());
  root.write("bin/torqvane.cfg", "[General]\n$Default=ISO\n");
  EXPECT_TRUE(k.initDirs());
  EXPECT_TRUE(k.initCfgName());
  EXPECT_FALSE(k.initStandards());
}

}  // namespace
