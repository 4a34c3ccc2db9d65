// Tests of the message log: when it keeps entries, blocks and repeated texts, removal by text and
// control id, the texts for a control, the protocol section and its read-back (escaped fields,
// the limit, the block start), and the log file (whole entries, one a line, failure told once).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assistant/frm_iwnd.h"
#include "assistant/info_wnd.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/wizard.h"
#include "log_fixture.h"
#include "win/files.h"

using InfoWndTest = LogTest;

TEST_F(InfoWndTest, KeepsEntriesOnlyWhileActive) {
    struct Row {
        int line;
        bool available;
        int mode;
        int wizard;
        bool kept;
    } rows[] = {
        {1, true, 1, 2, true}, {2, true, 2, 1, true}, {3, false, 2, 2, false}, {4, true, 0, 2, false},
        {5, true, 2, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        state.available = r.available;
        state.mode = r.mode;
        Wizard::ResetWizardMode();
        if (r.wizard) Wizard::SetWizardMode(r.wizard, false);
        log.ClearInfowndMessagesfromClass();
        EXPECT_EQ(Add("Diameter too small", "ZM2"), r.kept);
        EXPECT_EQ(log.Entries().size(), r.kept ? 1u : 0u);
    }
}

TEST_F(InfoWndTest, BlocksOpenUndatedAndRepeatedTextsAreKeptOncePerBlock) {
    log.SetOnStartCalculation();
    EXPECT_TRUE(log.GetIsCalcProcess());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].Mess, "Calculation started");
    EXPECT_EQ(log.Entries()[0].MessDate, "");
    EXPECT_EQ(log.Entries()[0].TextColor, state.options.lineSepColor);
    EXPECT_TRUE(Add("Load missing"));
    EXPECT_FALSE(Add("Load missing"));
    EXPECT_TRUE(Add("load missing"));  // case counts
    const std::string& date = log.Entries()[1].MessDate;
    ASSERT_GE(date.size(), 2u);
    EXPECT_EQ(date.substr(date.size() - 2), ": ");
    log.SetOnEndCalculation();
    EXPECT_FALSE(log.GetIsCalcProcess());

    log.SetOnStartCalculation();  // the next block logs the text again
    EXPECT_EQ(log.BlockStart(), 4);
    EXPECT_TRUE(Add("Load missing"));
    EXPECT_EQ(log.Entries().size(), 5u);

    Wizard::SetWizardMode(1, false);  // at level 1 every calculation starts an empty log
    log.SetOnStartCalculation();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Calculation started"});
    EXPECT_EQ(log.BlockStart(), 1);
}

TEST_F(InfoWndTest, RemovesByTextAndControlIdInTheCurrentBlock) {
    Add("Old", "A");
    log.SetOnStartCalculation();
    Add("Old", "A");
    Add("Three", "A, B ,C");
    Add("One", "A");
    EXPECT_TRUE(log.RemoveMessageID("three", "b"));
    EXPECT_EQ(log.Entries()[3].ControlID, "A,C");
    EXPECT_FALSE(log.RemoveMessageID("One", "A"));  // the only id stays
    EXPECT_EQ(log.Entries()[4].ControlID, "A");
    EXPECT_FALSE(log.RemoveMessage("one", "B"));
    EXPECT_TRUE(log.RemoveMessage("OLD", "a"));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Old", "Calculation started", "Three", "One"}));
    EXPECT_TRUE(log.RemoveMessage("One", "A"));  // the last entry too
    EXPECT_EQ(log.Entries().size(), 3u);
}

TEST_F(InfoWndTest, TextsForAControl) {
    Add("Before", "ZM2");
    log.SetOnStartCalculation();
    Add("Too short", "ZM2,ZQ0");
    Add("Twice", "zm2,ZM2");
    Add("Other", "ZQ1");
    const std::string tags = "\\Ctx=\"\"E-mail\"\"\\\\Pau=2500\\";
    EXPECT_EQ(log.GetErrorMessageEx("ZM2"), "Too short\r\nTwice\r\nTwice" + tags);
    EXPECT_EQ(log.GetErrorMessageEx("none"), tags);
    state.options.showToolTip = true;
    EXPECT_EQ(log.GetErrorMessageEx("none"), "");
    EXPECT_EQ(log.GetErrorMessageEx("zq0"), "Too short");

    std::string texts = "x";
    EXPECT_TRUE(log.GetMessagesfromCycle(texts, false));
    EXPECT_EQ(texts, "x\r\nToo short\r\nTwice\r\nOther");
}

TEST_F(InfoWndTest, ProtocolSectionRoundTripsEveryText) {
    std::string p = NewCurrentProtocol();
    log.SetOnStartCalculation();
    Add("Tilde ~ and caret ^ and ^- kept", "ZM2");
    std::string longText(400, 'x');
    Add(longText, "A,B");
    state.lastCheckOK = false;
    ASSERT_TRUE(log.SaveMessagesToProtocol(""));
    EXPECT_EQ(Key(p, "CalcData", "CalcResult"), "False");
    EXPECT_EQ(Key(p, "LOGS", "1"), "~Calculation started~-2147483640~~~");
    EXPECT_NE(Key(p, "LOGS", "3"), "");
    EXPECT_EQ(Key(p, "LOGS", "4"), "");

    CInfoWnd other(state);
    ASSERT_TRUE(other.ReadLastMessages(p));
    ASSERT_EQ(other.Entries().size(), 3u);
    EXPECT_EQ(other.Entries()[1].Mess, "Tilde ~ and caret ^ and ^- kept");
    EXPECT_EQ(other.Entries()[1].ControlID, "ZM2");
    EXPECT_EQ(other.Entries()[2].Mess, longText);
    EXPECT_EQ(other.Entries()[2].ControlID, "A,B");
    const std::string& date = other.Entries()[1].MessDate;
    EXPECT_EQ(date.back(), ':');  // fields are trimmed
    EXPECT_EQ(static_cast<uint32_t>(other.Entries()[0].TextColor), 0x80000008u);
}

TEST_F(InfoWndTest, ReadBackKeepsTheNewestAndStopsAtABrokenValue) {
    std::string p = NewCurrentProtocol();
    for (int i = 1; i <= 15; ++i)
        Protocol::PutKeyWord(p, "LOGS", std::to_string(i), "d~m" + std::to_string(i) + "~255~~~");
    state.options.maximumLogs = 10;
    for (int i = 0; i < 20; ++i) Add("e" + std::to_string(i));
    log.SetOnStartCalculation();
    ASSERT_GT(log.BlockStart(), 10);
    ASSERT_TRUE(log.ReadLastMessages(p));
    ASSERT_EQ(log.Entries().size(), 10u);
    EXPECT_EQ(log.Entries().front().Mess, "m6");  // sorted by number, not as text
    EXPECT_EQ(log.Entries().back().Mess, "m15");
    EXPECT_LE(log.BlockStart(), 10);  // the block start never points past the entries
    EXPECT_TRUE(Add("new"));
    EXPECT_FALSE(Add("new"));

    Protocol::PutKeyWord(p, "LOGS", "14", "d~m14~not a colour~~~");
    EXPECT_FALSE(log.ReadLastMessages(p));
    EXPECT_EQ(log.Entries().size(), 8u);  // the entries before the broken one

    Protocol::EraseSection(p, "LOGS");
    EXPECT_FALSE(log.ReadLastMessages(p));
    EXPECT_EQ(log.Entries().size(), 8u);  // an empty section leaves the log as it is
}

TEST_F(InfoWndTest, LogFileHoldsWholeEntriesOneALine) {
    program.MainForm().SetCaption("&Shaft test");
    std::string path = root.native("tmp/messages.txt");
    log.SetOnStartCalculation();
    log.SetLogFile(path);
    std::string longText(600, 'y');
    Add("Two\r\nlines");
    Add(longText + " \xC5\xBE");  // UTF-8 kept as it is
    std::string text = win::readFile(path).value_or("");
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1].find("Shaft test  (Version "), 12u);
    EXPECT_EQ(lines[1][2], '-');
    EXPECT_EQ(lines[0], std::string(lines[1].size(), '-'));
    EXPECT_EQ(lines[2], lines[0]);
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "Calculation started");
    EXPECT_EQ(lines[5].substr(lines[5].size() - 9), "Two lines");
    EXPECT_EQ(lines[6].substr(lines[6].size() - 603), longText + " \xC5\xBE");
    EXPECT_TRUE(reports.empty());
}

// The input check's summary follows the errors it sums up and is logged for every check, so that
// the log, its file and its open window end with the last check's result; the file's header
// names the program when its window has no caption yet.
TEST_F(InfoWndTest, TheLogEndsWithTheLastChecksResult) {
    const std::string failed = MultiMsg::GetCalcMessage(108), passed = MultiMsg::GetCalcMessage(109);
    std::string path = root.native("tmp/messages.txt");
    root.write("tmp/messages.txt", "earlier run\r\n");
    log.SetLogFile(path);
    Add("first error");
    ASSERT_TRUE(log.ShowLogWnd(false, false));
    EXPECT_TRUE(log.SetCheckSummary(failed, 1, "txtcheck"));
    Add("second error");
    EXPECT_TRUE(log.SetCheckSummary(failed, 1, "txtcheck"));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"first error", "second error", failed}));
    EXPECT_TRUE(log.SetCheckSummary(passed, 2, "txtcheck"));
    EXPECT_TRUE(log.SetCheckSummary(failed, 1, "txtcheck"));
    EXPECT_TRUE(log.SetCheckSummary(passed, 2, "txtcheck"));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"first error", "second error", passed}));

    // The file is appended, one record a write: every check's summary, the last one at its end.
    std::string text = win::readFile(path).value_or("");
    EXPECT_EQ(text.rfind("earlier run\r\n", 0), 0u) << text;
    EXPECT_NE(text.find(failed), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - passed.size() - 2), passed + "\r\n") << text;
    EXPECT_NE(text.find(MultiMsg::GetProgramMessage(0) + "  (Version "), std::string::npos) << text;
    EXPECT_EQ(text.find(program.MainForm().Name() + "  ("), std::string::npos) << text;

    const std::string shown = log.LogWindow().txtLogs.Text();
    EXPECT_NE(shown.find("second error"), std::string::npos) << shown;
    EXPECT_EQ(shown.substr(shown.size() - passed.size() - 2), passed + "\r\n") << shown;
}

TEST_F(InfoWndTest, LogFileKeepsTheEarlierRuns) {
    std::string path = root.native("tmp/messages.txt");
    root.write("tmp/messages.txt", "earlier run\r\n");
    log.SetLogFile(path);
    EXPECT_EQ(win::readFile(path).value_or(""), "earlier run\r\n");   // nothing replaced at the start
    Add("this run");
    std::string text = win::readFile(path).value_or("");
    EXPECT_EQ(text.rfind("earlier run\r\n", 0), 0u);
    EXPECT_NE(text.find("this run\r\n"), std::string::npos);
}

// A text given again and again in one block stays one entry; the log file is told how often, at
// each doubling and, with the exact count, when the block ends.
TEST_F(InfoWndTest, ATextGivenManyTimesIsLoggedWithItsCount) {
    const std::string path = root.native("tmp/repeats.txt");
    log.SetLogFile(path);
    log.SetOnStartCalculation();
    for (int i = 0; i < 1500; ++i) Add("Torque out of range", "ZM2");
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[1].Times, 1500);
    std::string text = win::readFile(path).value_or("");
    EXPECT_NE(text.find("Torque out of range (given 1024 times)\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("(given 1500 times)"), std::string::npos) << text;
    size_t lines = 0;
    for (size_t at = text.find("Torque out of range"); at != std::string::npos; at = text.find("Torque out of range", at + 1))
        ++lines;
    EXPECT_EQ(lines, 11u) << text;   // the entry, then 2, 4, ..., 1024
    log.SetOnStartCalculation();
    text = win::readFile(path).value_or("");
    EXPECT_NE(text.find("Torque out of range (given 1500 times)\r\n"), std::string::npos) << text;
    EXPECT_LT(text.find("(given 1500 times)"), text.rfind("Calculation started")) << text;
}

// Two sessions writing one log at the same time (two shafts, two users of a root) keep both
// blocks whole, each entry a record appended; past its limit the file drops its oldest sessions
// whole.
TEST_F(InfoWndTest, SessionsAppendToOneLogAndItStaysBounded) {
    std::string path = root.native("tmp/messages.txt");
    AssistantState other = state;
    CInfoWnd second(other);
    log.SetLogFile(path);
    second.SetLogFile(path);
    Add("first session one");
    ASSERT_TRUE(second.AddNewMessage("second session one", 0, "", "", "", false));
    Add("first session two");
    ASSERT_TRUE(second.AddNewMessage("second session two", 0, "", "", "", false));
    EXPECT_TRUE(log.SetCheckSummary(MultiMsg::GetCalcMessage(108), 1, "txtcheck"));
    std::string text = win::readFile(path).value_or("");
    for (const char* line : {"first session one", "second session one", "first session two", "second session two"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    size_t headers = 0;
    for (size_t at = text.find("  (Version "); at != std::string::npos; at = text.find("  (Version ", at + 1)) ++headers;
    EXPECT_EQ(headers, 2u) << text;

    // Far past the limit: the file keeps within it and starts with a whole session's header.
    std::string big(2000, 'z');
    for (int i = 0; i < 700; ++i) {
        CInfoWnd session(other);
        session.SetLogFile(path);
        ASSERT_TRUE(session.AddNewMessage(big + std::to_string(i), 0, "", "", "", false));
    }
    text = win::readFile(path).value_or("");
    EXPECT_LE(text.size(), kLogFileLimit);
    EXPECT_GT(text.size(), kLogFileLimit / 2);
    EXPECT_EQ(text.find_first_not_of('-'), text.find("\r\n")) << text.substr(0, 200);
    EXPECT_NE(text.find(big + "699\r\n"), std::string::npos);
    EXPECT_EQ(text.find("first session one"), std::string::npos);
    EXPECT_TRUE(reports.empty());
}

TEST_F(InfoWndTest, UnwritableLogFileIsToldOnceAndTheLogGoesOn) {
    std::string file = root.native("tmp/blocker");
    root.write("tmp/blocker", "x");
    std::string path = file + "/log.txt";  // a folder that is a file
    log.SetLogFile(path);
    EXPECT_EQ(log.LogFile(), "");
    EXPECT_FALSE(log.WriteLogFile(path));
    EXPECT_TRUE(Add("still logged"));
    ASSERT_EQ(reports.size(), 1u);
    // The native path and the system's reason.
    EXPECT_NE(reports[0].find(path + ": Not a directory"), std::string::npos) << reports[0];
    EXPECT_EQ(log.Entries().size(), 1u);
}
