// Automation objects by name and the scripted parts program "Rundholm.CBase".
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <string>
#include <vector>

#include "automation/automation.h"
#include "automation/rundholm.h"
#include "forms/error.h"
#include "testsupport/users.h"
#include "win/recorder.h"
#include "win/testing.h"
#include "xavcomm/store.h"

using automation::Value;

namespace {

// Answers the number of the forms error that f raises, or 0 when it raises none. Other exceptions
// pass through and fail the test.
int errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const forms::Error& e) {
    return e.Number();
  }
  return 0;
}

// A small class for the registry tests: Add changes its argument and answers how often it was
// called, so the two results can be told apart. Its member names are compared with case, unlike
// those of Rundholm.
class Counter : public automation::Object {
 public:
  std::string className() const override { return "Test.Counter"; }
  Value call(std::string_view member, std::vector<Value>& args) override {
    if (member == "Add") {
      args[0] = automation::toNumber(args[0]) + 1;   // arguments go by reference
      return ++calls;
    }
    throw forms::Error(forms::kObjectDoesntSupport, "no " + std::string(member));
  }
  int32_t calls = 0;
};

class AutomationTest : public win::test::RootTest {
 protected:
  // The assertion ends only this helper, not the calling test. Objects already created follow the
  // new text, because the script is read at each call.
  void script(const std::string& text) { ASSERT_TRUE(root.write("tools/Rundholm.CBase.ini", text)); }
};

}  // namespace

TEST_F(AutomationTest, ClassesByNameAndRunningObjects) {
  EXPECT_EQ(errorOf([] { automation::CreateObject("No.Such"); }), 429);
  // The registry belongs to the process, so this registration outlasts the test.
  automation::registerClass("Test.Counter", [] { return std::make_shared<Counter>(); });
  auto counter = automation::CreateObject("test.counter");
  std::vector<Value> args{Value(int32_t{41})};
  // The answer is the count of calls, 1, while the argument goes from 41 to 42. It is a double by
  // then and still prints as "42".
  EXPECT_EQ(automation::toNumber(counter->call("Add", args)), 1);
  EXPECT_EQ(automation::toText(args[0]), "42");
  std::vector<Value> none;
  EXPECT_EQ(errorOf([&] { counter->call("Frobnicate", none); }), 438);

  // Registering a class and creating an object do not make it a running one; only setRunningObject
  // does.
  EXPECT_EQ(errorOf([] { automation::GetObject("Test.Counter"); }), 429);   // none runs
  automation::setRunningObject("Test.Counter", counter);
  // Compares pointers: the announced object itself comes back, not a new one.
  EXPECT_EQ(automation::GetObject("TEST.COUNTER"), counter);
  // Also releases the registry's share of the object, so nothing is left running for later tests.
  automation::setRunningObject("Test.Counter", nullptr);
  EXPECT_EQ(errorOf([] { automation::GetObject("Test.Counter"); }), 429);
}

TEST_F(AutomationTest, RundholmAnswersFromItsScriptAndRecordsEveryCall) {
  // Without a script: it can be created, none runs, it answers its defaults.
  EXPECT_EQ(errorOf([] { automation::GetObject(automation::kRundholmClass); }), 429);
  // Creation works without a script because Available defaults to 1, while Running defaults to 0.
  auto cbase = automation::CreateObject("Rundholm.CBase");
  std::vector<Value> none;
  EXPECT_EQ(automation::toNumber(cbase->call("GetShowType", none)), 0);

  // ShowType 48 is 32 + 16, two flags in one number.
  script("[CBase]\nRunning = 1\nShowType = 48\nValidViews = MODEL,CUT1\n");
  // Nothing was announced with setRunningObject; Running = 1 in the script is enough.
  auto running = automation::GetObject("rundholm.cbase");
  EXPECT_EQ(automation::toNumber(running->call("getshowtype", none)), 48);
  std::vector<Value> protocol{Value(std::string("SHAFT1"))};
  EXPECT_EQ(automation::toText(running->call("GetValidViewsFor", protocol)), "MODEL,CUT1");
  std::vector<Value> page{Value(std::string("#XavData|ROOT#XavData|KEYS"))};
  running->call("ShowPage", page);
  running->call("ShowDialog", protocol);
  EXPECT_EQ(errorOf([&] { running->call("Print", none); }), 438);

  auto calls = win::recorder().events("automation");
  // Counted are GetShowType on both objects, GetValidViewsFor, ShowPage, ShowDialog and the
  // refused Print. Creating or getting an object is not recorded.
  ASSERT_EQ(calls.size(), 6u);   // the unknown member too
  EXPECT_EQ(calls[3].field("member"), "ShowPage");
  EXPECT_EQ(calls[3].field("arg1"), "#XavData|ROOT#XavData|KEYS");
  EXPECT_EQ(calls[4].field("member"), "ShowDialog");
  EXPECT_EQ(calls[4].field("arg1"), "SHAFT1");

  // Both ways to an object must fail, since unavailability outweighs Running = 1.
  script("[CBase]\nAvailable = 0\nRunning = 1\n");
  EXPECT_EQ(errorOf([] { automation::CreateObject(automation::kRundholmClass); }), 429);
  EXPECT_EQ(errorOf([] { automation::GetObject(automation::kRundholmClass); }), 429);
}

TEST_F(AutomationTest, CopyFromClipboardFillsTheProtocol) {
  auto store = xavcomm::ProtocolStore::atRoot();
  xavcomm::Protocol shaft;
  // An entry that clip.txt does not have, to show later that the merge leaves it alone.
  shaft.put("Acad", "ReCalc", "0");
  ASSERT_TRUE(store.write("SHAFT1", shaft));
  ASSERT_TRUE(root.write("tools/clip.txt", "[Return]\nUsedLinkage=\"GRP_BEARS~GRP_SHAFTS\"\n"));
  auto cbase = automation::CreateObject(automation::kRundholmClass);
  std::vector<Value> args{Value(std::string("ROTACALC")), Value(std::string("XavData|rotacalc.cbf")),
                          Value(std::string("SHAFT1"))};
  // There is no script yet, so Result is 0 and the call returns before it touches the protocol or
  // the arguments.
  EXPECT_EQ(automation::toNumber(cbase->call("CopyFromClipboard", args)), 0);   // nothing copied
  EXPECT_FALSE(store.read("SHAFT1")->get("Return", "UsedLinkage"));

  script("[CopyFromClipboard]\nResult = 1\nProtocol = clip.txt\nDataFile = XavData|bearings.cbf\n");
  // The same arguments are used again: the second still names rotacalc.cbf and is replaced only by
  // this call.
  EXPECT_EQ(automation::toNumber(cbase->call("CopyFromClipboard", args)), 1);
  auto p = store.read("SHAFT1");
  EXPECT_EQ(p->value("Return", "UsedLinkage"), "GRP_BEARS~GRP_SHAFTS");
  EXPECT_EQ(p->value("Acad", "ReCalc"), "0");   // merged, not replaced
  EXPECT_EQ(automation::toText(args[1]), "XavData|bearings.cbf");
  // Looks for the one line only, so other content of the side file does not matter.
  EXPECT_NE(root.read("tmp/XAVCLIP.tmp").find("DataFile=XavData|bearings.cbf"), std::string::npos);
}

// On a root a group shares, a member's clipboard side file lies in the member's own temporary
// folder, where their calculation programs read it, never in the administrator's tmp/.
TEST_F(AutomationTest, AMembersClipboardSideFileIsTheirOwn) {
  // Needs other user accounts to switch to, so the test is skipped with the reason where they are
  // not available.
  if (const std::string why = testsupport::whyNoOtherUsers(); !why.empty()) GTEST_SKIP() << why;
  ASSERT_TRUE(xavcomm::ProtocolStore::atRoot().write("SHAFT1", xavcomm::Protocol{}));
  ASSERT_TRUE(root.write("tools/clip.txt", "[Return]\nUsedLinkage=\"GRP_BEARS\"\n"));
  script("[CopyFromClipboard]\nResult = 1\nProtocol = clip.txt\nDataFile = XavData|bearings.cbf\n");
  // Shared only after the protocol, the clip text and the script are written, so the member finds
  // them all in place.
  ASSERT_TRUE(testsupport::shareRoot(root.path(), testsupport::kOfficeGroup));
  if (const std::string why = testsupport::whyUnreachable(testsupport::kMemberA, root.path()); !why.empty())
    GTEST_SKIP() << why;
  // The outcome is handed back as a value and checked here, because an expectation that failed
  // inside a child process would not be counted in this one.
  const int copied = testsupport::inChildAs(testsupport::kMemberA, 022, [] {
    auto cbase = automation::CreateObject(automation::kRundholmClass);
    std::vector<Value> args{Value(std::string("ROTACALC")), Value(std::string("XavData|rotacalc.cbf")),
                            Value(std::string("SHAFT1"))};
    return automation::toNumber(cbase->call("CopyFromClipboard", args)) == 1;
  });
  EXPECT_EQ(copied, 0);
  EXPECT_NE(root.read("users/uid-47101/tmp/XAVCLIP.tmp").find("DataFile=XavData|bearings.cbf"), std::string::npos);
  // Both checks are needed: the first alone would also pass if the file were written to the shared
  // tmp as well.
  EXPECT_FALSE(std::filesystem::exists(root.native("tmp/XAVCLIP.tmp")));
}
