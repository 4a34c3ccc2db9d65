// The toolbar's actions as a user works them (the stand-in's UI lines): buttons and keyword
// buttons send their texts, a set combo box remembers its choice per section and NAME and sends
// nothing, a send combo box sends its action with its value, typed text is remembered with index
// text "0" and sent on Enter, ^E closes the toolbar, the close box sends the title's tail, keys
// typed on the toolbar go to the command line as typed, and without the utility service nothing
// is sent while choices are still remembered.
#include <string>
#include <vector>

#include "mfc/uiscript.h"
#include "optbarfixture.h"
#include "win/registry.h"

namespace {

using optbartest::OptbarTest;

const char kActionsLayout[] =
    "***LINE\n[Line]^C\n"
    "[Close]_close;\n"
    "[_ComboSet(\"Angle\",ANGLES)]ANGLE\n"
    "[_ComboSendE(\"Length\",LENGTHS)]@~<$(ANGLE);\n"
    "[Undo and stop]_u;^E_c;\n"
    "***ARC\n[Arc]~;#;\n"
    "[_ComboSend(\"Radius\",LENGTHS)]_r;~;\n";

class OptbarActionTest : public OptbarTest {
 protected:
  void SetUp() override {
    OptbarTest::SetUp();
    utils = new optbartest::SentCommands;
    layout(kActionsLayout);
    service->setValue("ANGLES", CString("0|30|45|90"));
    service->setValue("LENGTHS", CString("10|25|40"));
  }
  // A UI line against the toolbar; false when it failed.
  static bool user(const std::string& line) { return bar() && mfc::runUiLine(*bar(), line); }
  static std::string remembered(const std::string& section, const std::string& name) {
    CString value;
    if (!tqKernelSrv()->getRegStringAbs(HKEY_CURRENT_USER, ("Software\\Dulmo\\OptionMenu\\" + section).c_str(),
                                        name.c_str(), value))
      return "(none)";
    return value.str();
  }
  optbartest::SentCommands* utils = nullptr;
};

TEST_F(OptbarActionTest, ButtonsSendTheirActionTexts) {
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "LINE", "<Yes>/No", nullptr, 0));
  ASSERT_TRUE(user("click 10000"));   // keyword Yes
  ASSERT_TRUE(user("click 10002"));   // Close
  EXPECT_EQ((std::vector<std::string>{"Yes\n", "_close\n"}), utils->sent);
  EXPECT_TRUE(utils->newlines.empty());
  // ^E sends what comes before it and closes the toolbar.
  ASSERT_TRUE(user("click 10005"));
  EXPECT_EQ("_u\n", utils->sent.back());
  EXPECT_EQ(nullptr, bar());
}

TEST_F(OptbarActionTest, CombosRememberTheirChoicePerSectionAndSendTheirActions) {
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "LINE", nullptr, nullptr, 0));
  ASSERT_TRUE(user("select 10001 45"));
  EXPECT_TRUE(utils->sent.empty());   // a set combo box sends nothing
  EXPECT_EQ("45", remembered("LINE", "ANGLE"));
  EXPECT_EQ("3", bar()->items()[1].indexText);
  ASSERT_TRUE(user("select 10002 25"));
  EXPECT_EQ(std::vector<std::string>{"@25<45\n"}, utils->sent);
  EXPECT_EQ("25", remembered("LINE", "@~<$(ANGLE);"));
  // Typed text: index text "0", remembered, sent with Enter.
  ASSERT_TRUE(user("set 10002 12.5"));
  EXPECT_EQ("0", bar()->items()[2].indexText);
  EXPECT_EQ("12.5", remembered("LINE", "@~<$(ANGLE);"));
  ASSERT_TRUE(user("char 10002 {Enter}"));
  EXPECT_EQ("@12.5<45\n", utils->sent.back());
  // The next toolbar of the section chooses the remembered values again.
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "LINE", nullptr, nullptr, 0));
  EXPECT_EQ("45", bar()->items()[1].value);
  EXPECT_EQ("3", bar()->items()[1].indexText);
  EXPECT_EQ("12.5", bar()->items()[2].value);
  EXPECT_EQ("12.5", text(2));
  // The same NAME in another section is remembered apart.
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "ARC", nullptr, nullptr, 0));
  ASSERT_TRUE(user("select 10000 40"));
  EXPECT_EQ("_r\n40\n", utils->sent.back());
  EXPECT_EQ("40", remembered("ARC", "_r;~;"));
  EXPECT_EQ("(none)", remembered("ARC", "ANGLE"));
}

TEST_F(OptbarActionTest, EnterSendsOnlyFromASendCombo) {
  layout("***EDIT\n[Edit]\n[_ComboSetE(\"Angle\",ANGLES)]ANGLE\n[_ComboSendE(\"Length\",LENGTHS)]~;\n",
         "edit.mnu");
  ASSERT_EQ(1, service->showMenuForPrompt("edit.mnu", "EDIT", nullptr, nullptr, 0));
  ASSERT_TRUE(user("set 10000 60"));
  ASSERT_TRUE(user("char 10000 {Enter}"));
  EXPECT_TRUE(utils->sent.empty());
  EXPECT_EQ(1, bar()->SendMessage(kOptbarFocusQuery));   // the set combo box has the focus
  ASSERT_TRUE(user("char 10001 {Enter}"));
  EXPECT_EQ(std::vector<std::string>{"10\n"}, utils->sent);
  EXPECT_EQ(0, bar()->SendMessage(kOptbarFocusQuery));
}

TEST_F(OptbarActionTest, TheCloseBoxSendsTheTitlesTail) {
  struct Case {
    const char* section;
    const char* sent;   // "(nothing)": no text sent
  };
  // LINE's tail cancels; ARC's tail inserts the first item's value and position.
  const Case cases[] = {{"LINE", "\x03"}, {"ARC", "10\n1\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    utils->sent.clear();
    ASSERT_EQ(1, service->showMenuForPrompt(nullptr, c.section, nullptr, nullptr, 0));
    if (std::string(c.section) == "ARC") {
      ASSERT_TRUE(user("select 10000 #0"));
    }
    utils->sent.clear();
    ASSERT_TRUE(user("close"));
    EXPECT_EQ(std::vector<std::string>{c.sent}, utils->sent);
    EXPECT_EQ(nullptr, bar());
  }
}

TEST_F(OptbarActionTest, KeysTypedOnTheToolbarGoToTheCommandLineAsTyped) {
  ASSERT_EQ(1, service->showForCommand("Yes/No", "", 0));
  ASSERT_TRUE(user("char 0 LINE{Enter}"));
  EXPECT_EQ((std::vector<std::string>{"L", "I", "N", "E", "\n"}), utils->sent);
  EXPECT_TRUE(utils->newlines.empty());   // no line feed after each key
  ASSERT_TRUE(user("char 0 {Esc}"));
  EXPECT_EQ("\x03", utils->sent.back());
}

TEST_F(OptbarActionTest, WithoutTheUtilityServiceNothingIsSentButChoicesAreKept) {
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "LINE", nullptr, nullptr, 0));
  tqDelSrvFromList("TQUtilsSrv");
  delete utils;
  utils = nullptr;
  ASSERT_TRUE(user("select 10002 40"));
  EXPECT_EQ("40", remembered("LINE", "@~<$(ANGLE);"));
  ASSERT_TRUE(user("click 10003"));   // still closes after ^E
  EXPECT_EQ(nullptr, bar());
}

TEST_F(OptbarActionTest, AButtonTakingTheFocusCancelsTheWaitForADistance) {
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "LINE", nullptr, nullptr, 0));
  ASSERT_TRUE(user("mouse 10002 dblclk 4 4"));
  EXPECT_EQ("'_dist\n", utils->sent.back());
  EXPECT_EQ(2, bar()->distanceTarget().item);
  ASSERT_TRUE(user("focus 10000"));
  EXPECT_EQ(-1, bar()->distanceTarget().item);
}

}  // namespace
