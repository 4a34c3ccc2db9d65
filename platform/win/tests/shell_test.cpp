// What the user sees: message boxes answered from the queue or by their default button, the
// recorder and its transcript, help calls, beeps and shell requests.
#include <gtest/gtest.h>

#include <algorithm>

#include "win/files.h"
#include "win/recorder.h"
#include "win/shell.h"
#include "win/testing.h"

namespace {

using ShellTest = win::test::RootTest;

// Each row shows one box and checks the returned value against the event recorded for it. Queued
// text is matched to a button with spaces trimmed and case ignored: " no " gives IDNO in row 4,
// "RETRY" gives IDRETRY in row 7. A default button the box lacks falls back to the first, so
// MB_DEFBUTTON3 on the two buttons of row 9 gives IDOK.
TEST_F(ShellTest, MessageBoxesTakeQueuedAnswersElseTheirDefault) {
  struct Row {
    int row;
    UINT type;
    const char* queued;   // null: nothing queued
    int answer;
    const char* buttons;
    // Where the record says the answer came from; a queued text that names none of the box's
    // buttons is quoted here.
    const char* from;
  } rows[] = {
      {1, MB_OK, nullptr, IDOK, "OK", "default"},
      {2, MB_YESNO | MB_ICONQUESTION, nullptr, IDYES, "YesNo", "default"},
      {3, MB_YESNO | MB_DEFBUTTON2, nullptr, IDNO, "YesNo", "default"},
      {4, MB_YESNO, " no ", IDNO, "YesNo", "answer"},
      {5, MB_YESNO, "Cancel", IDYES, "YesNo", "default (unusable answer \"Cancel\")"},
      {6, MB_YESNOCANCEL | MB_DEFBUTTON3, nullptr, IDCANCEL, "YesNoCancel", "default"},
      {7, MB_RETRYCANCEL, "RETRY", IDRETRY, "RetryCancel", "answer"},
      {8, MB_ABORTRETRYIGNORE, "Ignore", IDIGNORE, "AbortRetryIgnore", "answer"},
      {9, MB_OKCANCEL | MB_DEFBUTTON3, nullptr, IDOK, "OKCancel", "default"},   // no third button
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("row " + std::to_string(row.row));
    win::recorder().clear();
    if (row.queued) win::answers().push(row.queued);
    EXPECT_EQ(MessageBox(nullptr, "Delete the part?", "Torqvane", row.type), row.answer);
    // Row 5 leaves the queue empty too: "Cancel" fits no button of a YesNo box, yet it is used up
    // and cannot answer the next row's box.
    EXPECT_TRUE(win::answers().empty());
    auto shown = win::recorder().events("messagebox");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].field("text"), "Delete the part?");
    EXPECT_EQ(shown[0].field("caption"), "Torqvane");
    EXPECT_EQ(shown[0].field("buttons"), row.buttons);
    EXPECT_EQ(shown[0].field("answer"), win::answerName(row.answer));
    EXPECT_EQ(shown[0].field("from"), row.from);
  }
  // The record was cleared before each row, so event 0 is row 9's box, whose type has no icon
  // flag. The next box is added without a clear, hence back().
  EXPECT_EQ(win::recorder().events("messagebox")[0].field("icon"), "");
  win::messageBox("x", "y", MB_ICONERROR);
  EXPECT_EQ(win::recorder().events("messagebox").back().field("icon"), "Error");
}

// A queue closed by its gate (the asking command is cancelled) hands out no answer: a box ends as
// Escape ends it, or with its default where Escape does nothing; other dialogs read "Cancel". The
// queued answers and the fallback wait for what is asked once the gate opens.
TEST_F(ShellTest, AClosedQueueCancelsEveryBoxTakingNoAnswer) {
  // The gate captures this flag by reference, so setting it to false further down opens the queue
  // without a new gate.
  bool closed = true;
  int fallbackAsked = 0;
  win::answers().setGate([&] { return closed; });
  win::answers().setFallback([&](const win::Event&) -> std::optional<std::string> {
    ++fallbackAsked;
    return "Yes";
  });
  win::answers().push("Yes");
  struct Row {
    UINT type;
    int answer;
  } rows[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL, IDCANCEL},
      {MB_YESNOCANCEL, IDCANCEL},
      {MB_RETRYCANCEL | MB_DEFBUTTON1, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDABORT},
      {MB_YESNO, IDYES},                   // no Escape: the default
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
  };
  // The rows tell Escape from the default: MB_ABORTRETRYIGNORE with MB_DEFBUTTON2 has Retry as its
  // default but ends as IDABORT. The second YesNo row ends as IDNO although "Yes" is queued.
  for (const Row& row : rows) {
    SCOPED_TRACE("type " + std::to_string(row.type));
    win::recorder().clear();
    EXPECT_EQ(win::messageBox("Replace the part?", "Torqvane", row.type), row.answer);
    const auto shown = win::recorder().events("messagebox");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].field("from"), "cancelled command");
  }
  EXPECT_EQ(win::answers().pop(win::Event{"filedialog", {}}), std::optional<std::string>("Cancel"));
  EXPECT_EQ(win::answers().pending(), std::vector<std::string>{"Yes"});
  EXPECT_EQ(fallbackAsked, 0);
  closed = false;
  // This box defaults to No, so IDYES must come from an answer. It takes the queued "Yes"; the pop
  // after it finds the queue empty and is served by the fallback, which brings the count from 0 to
  // 1.
  EXPECT_EQ(win::messageBox("Replace the part?", "Torqvane", MB_YESNO | MB_DEFBUTTON2), IDYES);
  EXPECT_EQ(win::answers().pop(), std::optional<std::string>("Yes"));
  EXPECT_EQ(fallbackAsked, 1);
  // The gate and the fallback refer to locals of this test, so both are removed before those go
  // out of scope.
  win::answers().setGate({});
  win::answers().setFallback({});
}

// At a terminal a message box reads as a message and a progress meter shows nothing; the record
// stays what transcripts hold.
TEST_F(ShellTest, ATerminalShowsMessagesNotRecords) {
  win::recorder().clear();
  win::messageBox("Cannot open the file!\nNo such file or directory.", "Sysprobe", MB_OK | MB_ICONERROR);
  win::answers().push("No");
  win::messageBox("Delete the part?", "Torqvane", MB_YESNO);
  win::recorder().record("progress", {{"action", "start"}, {"label", ""}, {"min", "0"}, {"max", "100"}});
  win::recorder().record("process", {{"command", "notepad temp.txt"}});
  win::answers().push("Yes");
  win::messageBox("Convert the drawing?", "", MB_YESNO);
  const auto events = win::recorder().events();
  ASSERT_EQ(events.size(), 5u);
  // A box with one button leaves nothing to choose, so no "(answered ...)" line follows as it does
  // for the YesNo box; the text's own line break is kept.
  EXPECT_EQ(win::terminalLine(events[0]), "[Sysprobe] Cannot open the file!\nNo such file or directory.");
  EXPECT_EQ(win::terminalLine(events[1]), "[Torqvane] Delete the part?\n(answered No)");
  EXPECT_EQ(win::terminalLine(events[2]), "");
  EXPECT_EQ(win::terminalLine(events[3]), win::shownLine(events[3]));
  // A box without a caption shows its text alone.
  EXPECT_EQ(win::terminalLine(events[4]), "Convert the drawing?\n(answered Yes)");
  EXPECT_EQ(win::messageBoxQuestion(events[4]), "Convert the drawing?\nanswer (YesNo)? ");
  EXPECT_EQ(win::shownLine(events[0]).rfind("[messagebox caption=\"Sysprobe\"", 0), 0u);
}

// Queued answers go out first in, first out: "first" gets No, "second" gets Yes. With the queue
// used up, the third box turns to the fallback.
TEST_F(ShellTest, AnswersAreTakenInOrderThenFromTheFallback) {
  win::answers().push("No");
  win::answers().push("Yes");
  EXPECT_EQ(win::answers().pending(), (std::vector<std::string>{"No", "Yes"}));
  EXPECT_EQ(win::messageBox("first", "t", MB_YESNO), IDNO);
  EXPECT_EQ(win::messageBox("second", "t", MB_YESNO), IDYES);
  std::vector<std::string> asked;
  win::answers().setFallback([&](const win::Event& question) -> std::optional<std::string> {
    // The question reaches the fallback with its default already filled in: here "third" with
    // "Yes". The "No" returned wins over that default.
    asked.push_back(question.field("text") + "/" + question.field("default"));
    return "No";
  });
  EXPECT_EQ(win::messageBox("third", "t", MB_YESNO), IDNO);
  EXPECT_EQ(asked, std::vector<std::string>{"third/Yes"});
  // Generic answers for other stand-ins' dialogs.
  win::answers().setFallback({});
  win::answers().push("file C:\\x.cal");
  // peek leaves the text queued, so the pop after it returns the same one. The second pop has
  // neither a queued text nor a fallback and returns no value instead of a default.
  EXPECT_EQ(win::answers().peek().value_or(""), "file C:\\x.cal");
  EXPECT_EQ(win::answers().pop().value_or(""), "file C:\\x.cal");
  EXPECT_FALSE(win::answers().pop().has_value());
}

TEST_F(ShellTest, TheRecorderMirrorsEventsToTheTranscript) {
  std::string file = root.native("tmp/transcript.txt");
  win::recorder().setTranscript(file);
  std::vector<std::string> heard;
  win::recorder().setListener([&](const win::Event& e) { heard.push_back(e.kind); });
  win::messageBox("Line one\nsaid \"two\"", "Cap\\tion", MB_OK);
  MessageBeep(MB_ICONINFORMATION);
  Beep(440, 100);
  win::recordStub("GetSysColorBrush");
  EXPECT_EQ(heard, (std::vector<std::string>{"messagebox", "beep", "beep", "stub"}));
  // Each event takes one line, so line breaks, quotes and backslashes inside a field are escaped:
  // the single backslash of the caption is written as two. MB_ICONINFORMATION appears as its
  // number, 64.
  EXPECT_EQ(root.read("tmp/transcript.txt"),
            "messagebox caption=\"Cap\\\\tion\" text=\"Line one\\nsaid \\\"two\\\"\" buttons=\"OK\" icon=\"\" "
            "default=\"OK\" answer=\"OK\" from=\"default\"\n"
            "beep type=\"64\"\n"
            "beep frequency=\"440\" duration=\"100\"\n"
            "stub name=\"GetSysColorBrush\"\n");
  win::recorder().setTranscript("");
  // The empty name has turned the transcript off, so this beep is held in memory but stays out of
  // the file. 0xFFFFFFFF is recorded as a signed number, which makes "-1" a text to search for.
  MessageBeep(0xFFFFFFFF);
  EXPECT_EQ(win::recorder().events("beep").back().field("type"), "-1");
  EXPECT_EQ(root.read("tmp/transcript.txt").find("-1"), std::string::npos);
  // Events not kept in memory still reach the transcript and the listener.
  win::recorder().setTranscript(file);
  // A limit of 0 also drops the events already held, not just those to come.
  win::recorder().keepLast(0);
  EXPECT_EQ(win::recorder().size(), 0u);
  Beep(220, 50);
  // Lifting the limit brings nothing back: the 220 beep was never held, so the size stays 0.
  win::recorder().keepLast(SIZE_MAX);
  win::recorder().setTranscript("");
  EXPECT_EQ(win::recorder().size(), 0u);
  EXPECT_EQ(heard.back(), "beep");
  EXPECT_NE(root.read("tmp/transcript.txt").find("frequency=\"220\""), std::string::npos);
}

// Bounded, the recorder holds the last events only; the listener and the transcript get them all.
TEST_F(ShellTest, ABoundedRecorderHoldsTheLastEventsOnly) {
  win::recorder().setTranscript(root.native("tmp/transcript.txt"));
  size_t heard = 0;
  win::recorder().setListener([&](const win::Event&) { ++heard; });
  for (int i = 0; i < 5; ++i) win::recorder().record("step", {{"n", std::to_string(i)}});
  // The limit trims at once: of the five events 0 to 4, three are left. Another 95 follow, so 97,
  // 98 and 99 are held at the end while the listener has counted 100.
  win::recorder().keepLast(3);
  EXPECT_EQ(win::recorder().size(), 3u);
  for (int i = 5; i < 100; ++i) win::recorder().record("step", {{"n", std::to_string(i)}});
  const std::vector<win::Event> held = win::recorder().events();
  ASSERT_EQ(held.size(), 3u);
  EXPECT_EQ(held.front().field("n"), "97");
  EXPECT_EQ(held.back().field("n"), "99");
  EXPECT_EQ(heard, 100u);
  const std::string transcript = root.read("tmp/transcript.txt");
  EXPECT_EQ(std::count(transcript.begin(), transcript.end(), '\n'), 100);
  win::recorder().setTranscript("");
}

TEST_F(ShellTest, HelpCallsAreRecorded) {
  // The command decides how the last argument is read: as text for HH_DISPLAY_TOPIC, as a pointer
  // to an HH_FTS_QUERY for HH_DISPLAY_SEARCH, as a number for HH_HELP_CONTEXT.
  EXPECT_NE(HtmlHelp(nullptr, "C:\\App\\rotacalc.chm", HH_DISPLAY_TOPIC,
                     reinterpret_cast<DWORD_PTR>("page.htm#anchor")),
            nullptr);
  HH_FTS_QUERY query{};
  query.cbStruct = sizeof query;
  query.pszSearchQuery = "";
  query.fExecute = TRUE;
  HtmlHelp(nullptr, "Velbrant.chm", HH_DISPLAY_SEARCH, reinterpret_cast<DWORD_PTR>(&query));
  HtmlHelp(nullptr, "x.chm", HH_HELP_CONTEXT, 8002);
  // Closing gives no window to return, hence null, but the call is still one of the five recorded.
  EXPECT_EQ(HtmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0), nullptr);
  EXPECT_TRUE(WinHelp(nullptr, "SOLIDLINK.HLP", HELP_CONTEXT, 8002));
  auto help = win::recorder().events("help");
  ASSERT_EQ(help.size(), 5u);
  EXPECT_EQ(help[0].line(),
            "help api=\"HtmlHelp\" file=\"C:\\\\App\\\\rotacalc.chm\" command=\"HH_DISPLAY_TOPIC\" "
            "data=\"page.htm#anchor\"");
  EXPECT_EQ(help[1].field("command"), "HH_DISPLAY_SEARCH");
  EXPECT_EQ(help[2].field("data"), "8002");
  EXPECT_EQ(help[3].field("command"), "HH_CLOSE_ALL");
  EXPECT_EQ(help[4].field("api"), "WinHelp");
  EXPECT_EQ(help[4].field("command"), "HELP_CONTEXT");
}

TEST_F(ShellTest, ShellExecuteRecordsDocumentsAndUrlsWithoutOpeningThem) {
  root.write("drive_c/Reports/shaft.html", "<html/>");
  struct Row {
    int row;
    const char* file;
    uintptr_t result;
    const char* action;
  } rows[] = {
      {1, "https://www.example.com/cz", 42, "recorded"},
      {2, "C:\\reports\\SHAFT.html", 42, "recorded"},
      {3, "C:\\Reports\\missing.html", SE_ERR_FNF, "not found"},
      {4, "C:\\NoFolder\\missing.html", SE_ERR_PNF, "not found"},
      {5, "notepad.exe", 42, "recorded"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("row " + std::to_string(row.row));
    win::recorder().clear();
    HINSTANCE h = ShellExecute(nullptr, "open", row.file, nullptr, "C:\\", SW_SHOWNORMAL);
    // The HINSTANCE is a status number, not a handle: ShellExecute reports success by a value
    // above 32, such as the 42 here.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(h), row.result);
    auto shell = win::recorder().events("shell");
    ASSERT_EQ(shell.size(), 1u);
    // The record keeps the name as the caller wrote it, not the path it was found under.
    EXPECT_EQ(shell[0].field("file"), row.file);
    EXPECT_EQ(shell[0].field("action"), row.action);
    EXPECT_TRUE(win::recorder().events("process").empty());
  }
}

}  // namespace
