// The module's start with recording stand-ins for svcadapt's kernel and message services: when
// a check fails nothing is registered (no host service, no XLinks class, no reactor, no command)
// and the loaded message file is given back; a start that succeeds registers all of it, its
// unload takes it away again (the services stay), and each drawing's functions are defined at
// its load and undefined at its unload.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "adapter/kernelrxsrv.h"
#include "cad/commands.h"
#include "cad/editorreactors.h"
#include "cad/entity.h"
#include "cad/lisp.h"
#include "cad/services.h"
#include "commandtable.h"
#include "lispfunctions.h"
#include "pinconfig.h"
#include "solidlinkapp.h"
#include "startup.h"
#include "testsupport/drawing.h"

namespace {

// The kernel: findFile answers as the test sets; the profile reads answer the values the test
// sets (a key it did not set leaves the value) and are recorded with the writes of booleans.
class RecordingKernel final : public TQKernelRxSrv {
 public:
  // Both getProfileInt and getProfileBool read from here and writeProfileBool stores here, so a
  // boolean written by the code under test is what its next read of that key gets.
  std::map<std::string, int> ints;
  std::map<std::string, double> reals;
  // Both lists keep call order, so a test can compare sequences and not just contents.
  std::vector<std::string> read, written;
  int readInt(const char* key, int* value) {
    // The key is recorded before the lookup, so a read that finds nothing still shows up in the
    // list; the test of the reading order sets one key and expects six reads.
    read.push_back(key);
    auto it = ints.find(key);
    if (it == ints.end()) return 0;
    *value = it->second;
    return 1;
  }
  int readReal(const char* key, double* value) {
    read.push_back(key);
    auto it = reals.find(key);
    if (it == reals.end()) return 0;
    *value = it->second;
    return 1;
  }
  // Serves as the return value of findFile and also decides whether the path is filled in.
  int found = 0;
  std::string foundPath;
  std::vector<std::string> searched;
  int findFileAnswer(const char* name, CString& path) {
    searched.push_back(name);
    // On a miss the caller's path keeps whatever it held, just as an unset key leaves the value
    // alone.
    if (found) path = foundPath.c_str();
    return found;
  }
  // The overrides that return {} answer 0, an empty string or, for getMessage, a null pointer;
  // they satisfy the interface and record nothing.
  int isMcad() override { return {}; }
  CString getStandardName() override { return {}; }
  double getScale() override { return {}; }
  int setScale(double) override { return {}; }
  double getDimScale() override { return {}; }
  double setDimFactor(double) override { return {}; }
  int reserved12(int) override { return {}; }
  int getDwgMark() override { return {}; }
  int notInitialize() override { return {}; }
  int isDwgInitialized() override { return {}; }
  int isDesktopHost() override { return {}; }
  CString getDdeString() override { return {}; }
  CString getDdeTopic() override { return {}; }
  int reserved19() override { return {}; }
  int getProfileString(const char*, const char*, CString&, const char*) override { return {}; }
  // Section and file name are ignored, so the same key in two sections would share one value here.
  int getProfileInt(const char*, const char* key, int* value, const char*) override { return readInt(key, value); }
  int getProfileDist(const char*, const char* key, double* value, const char*) override { return readReal(key, value); }
  int getProfileAngle(const char*, const char*, double*, const char*) override { return {}; }
  int getProfileBool(const char*, const char* key, int* value, const char*) override { return readInt(key, value); }
  int getProfilePoint(const char*, const char*, AcGePoint3d*, const char*) override { return {}; }
  int getProfileList(const char*, const char*, CStringList*, const char*) override { return {}; }
  int getSectionKeys(const char*, CStringList*, const char*) override { return {}; }
  int getSectionValues(const char*, const char*, CStringList*, const char*) override { return {}; }
  int writeProfileString(const char*, const char*, const char*, const char*) override { return {}; }
  int writeProfileInt(const char*, const char*, int, const char*) override { return {}; }
  int writeProfileReal(const char*, const char*, double, const char*) override { return {}; }
  // Records the write as "key=value" and then applies it, so both the sequence of writes and the
  // resulting state can be checked: writing 1 to pinDraw adds "pinDraw=1" and makes the next read
  // give 1.
  int writeProfileBool(const char*, const char* key, int value, const char*) override {
    written.push_back(std::string(key) + "=" + std::to_string(value));
    ints[key] = value;
    return 1;
  }
  int writeProfilePoint(const char*, const char*, AcGePoint3d, const char*) override { return {}; }
  int getRegString(HKEY, const char*, const char*, CString&) override { return {}; }
  int getRegStringAbs(HKEY, const char*, const char*, CString&) override { return {}; }
  int setRegString(HKEY, const char*, const char*, const char*) override { return {}; }
  int setRegStringAbs(HKEY, const char*, const char*, const char*) override { return {}; }
  const char* getMessage(int) override { return {}; }
  CString getHomeDir() override { return {}; }
  CString getLocalDir() override { return {}; }
  CString getTempDir() override { return {}; }
  CString getEmptyString() override { return {}; }
  int findFile(const char* name, CString& path) override { return findFileAnswer(name, path); }
  CString getCfgFile() override { return {}; }
  CString getEmptyStringAgain() override { return {}; }
  int showHelp(int, const char*) override { return {}; }
  int reserved47() override { return {}; }
  int loadMenuGroup(CString, CString&) override { return {}; }
};

// The message service: hands out the handle the test sets and records loads and unloads.
class RecordingMessages final : public CTQRxMessageSrv {
 public:
  // The failure test sets -1 to stand for a message file that could not be loaded.
  int handle = 5;
  std::vector<std::string> loaded;
  std::vector<int> unloaded;
  int loadMessageFile(const char* path) override {
    loaded.push_back(path);
    return handle;
  }
  int unloadMessageFile(int h) override {
    unloaded.push_back(h);
    return 1;
  }
  int getMessage(int, int, const char**) override { return 0; }
};

// The linker gets the addresses of these two objects, so they must outlive every test, which
// static storage ensures. Their state carries over from one test to the next, so a test clears the
// records it is going to compare.
RecordingKernel gKernel;
RecordingMessages gMessages;

// ASSERT_NE needs a function returning void, and on failure it leaves this function alone: the
// calling test carries on without the services.
void registerFakes() {
  AcRxDynamicLinker* linker = acrxDynamicLinker;
  ASSERT_NE(linker, nullptr);
  linker->registerService("TQKernelService", &gKernel);
  linker->registerService("TQMessageSrv", &gMessages);
}

// The sixteen global names looked up by registeredCommands; the successful start expects exactly
// that number, so a new command has to be added here and to the expected counts.
const char* const kCommands[] = {"TQPIN2D",   "TQTOPIN",   "TQEPIN",     "TQREF",    "TQREFH",    "TQREFL",
                                 "TQREFE",    "TQREFHL",   "TQREFCH",    "TQREFDW",  "TQELINK",   "TQBLINK",
                                 "TQPINLIST", "TQSHOWTOPS", "TQSETEXP", "TQPINONOFF"};

int registeredCommands() {
  AcEdCommandStack* stack = acedRegCmds;
  int n = 0;
  // Without a command stack each name counts as 0, so the result is 0 rather than a crash. The
  // count is of names found, so it would not reveal a name registered twice.
  for (const char* name : kCommands) n += stack && stack->lookupGlobalCmd(name) ? 1 : 0;
  return n;
}

::testing::AssertionResult nothingRegistered(std::size_t reactorsBefore) {
  if (acrxServiceIsRegistered("TQPinService")) return ::testing::AssertionFailure() << "TQPinService";
  if (acrxServiceIsRegistered("TQUI3DService")) return ::testing::AssertionFailure() << "TQUI3DService";
  if (acrxFindAcRxClass("XLinks")) return ::testing::AssertionFailure() << "XLinks class";
  // Compared with the count taken before the start, because other reactors may already exist.
  if (cad::editorReactorCount() != reactorsBefore) return ::testing::AssertionFailure() << "editor reactor";
  if (int n = registeredCommands()) return ::testing::AssertionFailure() << n << " commands";
  return ::testing::AssertionSuccess();
}

class SolidlinkStart : public testsupport::DrawingTest {
 protected:
  // The pin class must not outlive the test that registered it: a later start would find it and
  // get past the check that the failing rows depend on. It goes before the base fixture is torn
  // down.
  void TearDown() override {
    if (AcRxClass* pin = acrxFindAcRxClass("CPin")) deleteAcRxClass(pin);
    DrawingTest::TearDown();
  }
  static void registerPinClass() {
    // The factory returns null because the tests need the class to be found by name and never
    // create an object of it. The cast gives the lambda its return type.
    newAcRxClass("CPin", "AcDbEntity", AcDb::kDHL_1800, 0, 0, [] { return static_cast<AcRxObject*>(nullptr); },
                 "ASSEMBLYPIN", "TESTAPP");
  }
};

TEST_F(SolidlinkStart, WithoutHostServicesNothingIsRegistered) {
  const std::size_t reactors = cad::editorReactorCount();
  EXPECT_EQ(solidlinkStart(nullptr), AcRx::kRetError);
  EXPECT_TRUE(nothingRegistered(reactors));
}

TEST_F(SolidlinkStart, FailedChecksRegisterNothingAndGiveTheMessageFileBack) {
  registerFakes();
  struct Row {
    int handle;           // of the message file
    int found;            // whether findFile finds the pin enabler
    bool unloadsMessages;
  };
  // 1 no message file; 2 no pin enabler; 3 an enabler that does not load
  const Row rows[] = {{-1, 0, false}, {5, 0, true}, {5, 1, true}};
  for (std::size_t r = 0; r < std::size(rows); ++r) {
    SCOPED_TRACE("row " + std::to_string(r + 1));
    // The fakes are shared by the rows, so each row sets its answers and empties the records
    // first; otherwise the size check below would count earlier loads.
    gMessages.handle = rows[r].handle;
    gMessages.loaded.clear();
    gMessages.unloaded.clear();
    gKernel.found = rows[r].found;
    // Set for every row, but findFile hands it out just when found is nonzero, so row 3 gets a
    // path with no file behind it and the load fails.
    gKernel.foundPath = "/nonexistent/zelkpin.dbx";
    const std::size_t reactors = cad::editorReactorCount();
    EXPECT_EQ(solidlinkStart(nullptr), AcRx::kRetError);
    EXPECT_TRUE(nothingRegistered(reactors));
    // Must be an ASSERT, since the next line indexes the first element.
    ASSERT_EQ(gMessages.loaded.size(), 1u);
    EXPECT_EQ(gMessages.loaded[0].substr(gMessages.loaded[0].size() - 4), ".msg");
    // In row 1 the handle is -1, so there is nothing to give back; rows 2 and 3 must unload handle
    // 5 exactly once.
    EXPECT_EQ(gMessages.unloaded, rows[r].unloadsMessages ? std::vector<int>{5} : std::vector<int>{});
  }
}

TEST_F(SolidlinkStart, StartRegistersAndUnloadRemovesAllButTheServices) {
  registerFakes();
  // Has to come before the start, which then finds the pin class present and does not search for
  // the enabler.
  registerPinClass();
  gMessages.handle = 3;
  gKernel.searched.clear();
  const std::size_t reactors = cad::editorReactorCount();
  ASSERT_EQ(solidlinkStart(nullptr), AcRx::kRetOK);
  // The pin class was there: only the flip cursor was looked for in the installation.
  EXPECT_EQ(gKernel.searched, std::vector<std::string>{"lmflip.ani"});
  EXPECT_TRUE(acrxServiceIsRegistered("TQPinService"));
  EXPECT_TRUE(acrxServiceIsRegistered("TQUI3DService"));
  AcRxClass* links = acrxFindAcRxClass("XLinks");
  // Stops the test here on null, because the following checks dereference the class.
  ASSERT_NE(links, nullptr);
  EXPECT_STREQ(links->dxfName(), "XLINKS");
  EXPECT_STREQ(links->myParent()->name(), "AcDbObject");
  EXPECT_EQ(links->dwgVersion(), AcDb::kDHL_1800);
  EXPECT_EQ(cad::editorReactorCount(), reactors + 1);
  EXPECT_EQ(registeredCommands(), 16);

  solidlinkUnload();
  EXPECT_EQ(acrxFindAcRxClass("XLinks"), nullptr);
  EXPECT_EQ(registeredCommands(), 0);
  EXPECT_TRUE(acrxServiceIsRegistered("TQPinService"));
  EXPECT_TRUE(acrxServiceIsRegistered("TQUI3DService"));
  // a second start registers the commands again
  ASSERT_EQ(solidlinkStart(nullptr), AcRx::kRetOK);
  EXPECT_EQ(registeredCommands(), 16);
  // Leaves the class and the commands out of the tests that follow.
  solidlinkUnload();
}

TEST_F(SolidlinkStart, FunctionsAreDefinedPerDrawingAndUndefinedAtItsUnload) {
  registerFakes();
  solidlinkLoadDwg();
  // defined with their table codes: undefining them here succeeds
  for (int code = 0; code < kLispFunctionCount; ++code)
    EXPECT_EQ(acedUndef(kLispFunctionNames[code], static_cast<short>(code)), RTNORM) << kLispFunctionNames[code];
  // The loop above has just undefined the functions, so they are loaded again; the RTERROR results
  // below then show that solidlinkUnloadDwg removed them.
  solidlinkLoadDwg();
  solidlinkUnloadDwg();
  for (int code = 0; code < kLispFunctionCount; ++code)
    EXPECT_EQ(acedUndef(kLispFunctionNames[code], static_cast<short>(code)), RTERROR) << kLispFunctionNames[code];
}

TEST_F(SolidlinkStart, PinSettingsAreReadInOrderAndKeepTheCloneSwitch) {
  registerFakes();
  gKernel.read.clear();
  // The other five keys stay unset, so their reads are recorded but supply no value.
  gKernel.ints = {{"isCloneReactorOn", 0}};
  // Starts at the opposite of the configured 0, so the 0 expected below can come from nothing but
  // the key.
  solidlinkApp().cloneLinksEnabled = 1;
  applyPinConfig();
  EXPECT_EQ(gKernel.read, (std::vector<std::string>{"pinFactor3d", "pinFactor2d", "pinDraw", "pinColor",
                                                    "pinArrowSideFactor", "isCloneReactorOn"}));
  EXPECT_EQ(solidlinkApp().cloneLinksEnabled, 0);
  gKernel.ints.clear();  // a configuration without the key keeps links following clones
  applyPinConfig();
  // The previous step left the switch at 0, so 1 here shows that a missing key restores the
  // default instead of keeping the last value.
  EXPECT_EQ(solidlinkApp().cloneLinksEnabled, 1);
}

TEST_F(SolidlinkStart, HiddenPinsAreShownForTheScopeOnly) {
  registerFakes();
  struct Row {
    int pinDraw;
    std::vector<std::string> writes;
  };
  // 1 hidden: shown on entry, hidden again on leaving; 2 shown: nothing is written
  const Row rows[] = {{0, {"pinDraw=1", "pinDraw=0"}}, {1, {}}};
  for (const Row& row : rows) {
    SCOPED_TRACE("pinDraw " + std::to_string(row.pinDraw));
    // Replaces the whole map, so nothing written in the previous row is left.
    gKernel.ints = {{"pinDraw", row.pinDraw}};
    gKernel.written.clear();
    {
      PinsVisibleScope scope;
      // Checked while the scope is alive: with pinDraw 0 its entry has written 1 through
      // writeProfileBool, and with pinDraw 1 the value was already right.
      EXPECT_EQ(gKernel.ints["pinDraw"], 1);
    }
    // Compared after the closing brace, because the second write of row 1 comes from the
    // destructor.
    EXPECT_EQ(gKernel.written, row.writes);
    EXPECT_EQ(gKernel.ints["pinDraw"], row.pinDraw);
  }
}

TEST_F(SolidlinkStart, OnlyTheFourFunctionCodesRun) {
  // Codes -1 and 4 lie directly outside the range 0 to 3 on either side, so an off-by-one in the
  // range check would fail here; 38 lies well beyond it.
  for (int code : {-1, 4, 38}) EXPECT_FALSE(runLispFunction(code)) << code;
}

}  // namespace
