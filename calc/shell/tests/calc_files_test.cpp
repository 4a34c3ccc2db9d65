// Tests of loading and saving a calculation, calculation files (.cal) with the file dialogs, a
// file of another program, the clipboard protocol, the parts program's object and the hand-back.

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "shell/calc_files.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/refusal.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/wizard.h"
#include "shell_fixture.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/recorder.h"
#include "xavcomm/store.h"

namespace {

// Starts each test on a running calculation: a new protocol gets a data file, a standard, a unit,
// the value 21, the Drawn mark and one link, and is then loaded into the program's form. The tests
// change the form or the stored items, call the shell, and read the result back from the protocol,
// the form's controls and the recorded events. Answers for dialogs and message boxes must be
// queued before the call that asks.
class CalcFilesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MultiMsg::LoadMessages();
        current = NewCurrentProtocol();
        Protocol::PutDataFile(current, "XavData|test.cbf");
        Protocol::PutGlobalData(current, "Standard", "ISO");
        Protocol::PutGlobalData(current, "Unit", "mm");
        Protocol::PutDataParam(current, "Value", "21", "mm");
        Protocol::PutKeyWord(current, "ACAD", "Drawn", "1");
        Protocol::PutKeyWord(current, "LinksFrom", "E", "SHAFT1|E");
        Common::LoadFromProtocol(Common::GlobalProtocolName);
        // Cleared last, after the load, so that the counts of boxes, beeps and automation calls in
        // a test hold only what the test itself caused.
        win::recorder().clear();
    }
    std::string Text(const std::string& protocol) { return Protocol::GetWholeProtocol(protocol); }
    // The items of a whole-protocol text ("[section]key=value"), sorted: the content without
    // the order of its sections.
    static std::vector<std::string> Items(const std::string& text) {
        // Each item carries its section, so equal keys of two sections stay apart: "[Data]"
        // followed by "Value=7" gives "[Data]Value=7". A section header alone gives no item, so an
        // empty section does not show in a comparison.
        std::vector<std::string> items;
        std::string section, line;
        std::istringstream in(text);
        while (std::getline(in, line)) {
            // The texts end their lines with CR LF and getline removes only the LF. Without this
            // step a blank line would still hold a CR and be taken for an item.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            if (line[0] == '[')
                section = line;
            else
                items.push_back(section + line);
        }
        std::sort(items.begin(), items.end());
        return items;
    }
    // The answer of the next file dialog.
    static void Choose(const std::string& answer) { win::answers().push(answer); }

    std::string current;
};

}  // namespace

// A protocol whose file was cut while the calculation ran (inside a key) takes no save: the save
// fails and says why, and the file stays as it was.
TEST_F(CalcFilesTest, ASaveIntoAProtocolThatDoesNotReadFails) {
    const std::string file = xavcomm::ProtocolStore::atRoot().filePath(current);
    const std::string cut = "[Data]\nValue=21\nRes";
    ASSERT_TRUE(win::writeFileAtomic(file, cut));
    try {
        Common::SaveToProtocol(current);
        // A non-fatal failure, so the check below, that the file kept its text, still runs when
        // the save wrongly succeeds.
        ADD_FAILURE() << "the save did not fail";
    } catch (const Common::ProtocolWriteError& e) {
        EXPECT_EQ(e.Description(), "The calculation cannot be saved in the protocol " + current +
                                       ": it cannot be read (line 3: \"=\" expected).");
    }
    EXPECT_EQ(win::readFile(file).value_or(""), cut);
}

// A protocol removed while the calculation ran takes no save and is not made anew.
TEST_F(CalcFilesTest, ASaveIntoAProtocolThatWasRemovedFails) {
    ASSERT_TRUE(xavcomm::ProtocolStore::atRoot().erase(current));
    try {
        Common::SaveToProtocol(current);
        ADD_FAILURE() << "the save did not fail";
    } catch (const Common::ProtocolWriteError& e) {
        EXPECT_EQ(e.Description(), "The calculation cannot be saved in the protocol " + current +
                                       ": it no longer exists (it was removed while the calculation ran).");
    }
    EXPECT_FALSE(ProtocolExists(current));
}

// Follows the items in both directions. The load also writes the main window's handle into the
// protocol, and the first save adds Ready, which turns the calculation from a new one into a
// stored one: GlobalNewCalc is true after the first load and false after the load at the end.
TEST_F(CalcFilesTest, LoadReadsTheShellItemsAndSaveWritesThem) {
    EXPECT_EQ(Common::GlobalDataFile, "XavData|test.cbf");
    EXPECT_EQ(Common::GlobalStandard, "ISO");
    EXPECT_EQ(Common::GlobalLanguage, "");
    EXPECT_EQ(Common::GlobalUnit, "mm");
    EXPECT_TRUE(Common::GlobalNewCalc);
    EXPECT_EQ(program.frmMain.txtValue.Text(), "21");
    EXPECT_EQ(Key(current, "Globals", "OwnerHWND"), std::to_string(program.frmMain.hWnd()));

    Common::SaveToProtocol(current);
    std::string first = Text(current);
    EXPECT_EQ(Key(current, "Object", "Object"), "TESTCALC");
    EXPECT_EQ(Key(current, "Calc", "Optim"), "1");
    EXPECT_EQ(Key(current, "Calc", "WizardMode"), "2");
    EXPECT_EQ(Key(current, "Acad", "ReCalc"), "0");
    // The form's value 21 gives the result 42; the save stores calculated results along with the
    // inputs.
    EXPECT_EQ(DataParam(current, "Result"), "42");
    EXPECT_EQ(DataParam(current, "Ready"), "0");
    Common::SaveToProtocol(current);
    EXPECT_EQ(Text(current), first);  // saving twice writes the same items
    // With the flag set the save writes ReCalc as 2 instead of 0. The save after it must leave the
    // 2 in place, so the mark is not used up by being written once.
    Common::GlobalRecalc = true;
    Common::SaveToProtocol(current);
    EXPECT_EQ(Key(current, "Acad", "ReCalc"), "2");
    Common::SaveToProtocol(current);
    EXPECT_EQ(Key(current, "Acad", "ReCalc"), "2");

    // An empty unit becomes "mm".
    Protocol::PutGlobalData(current, "Unit", "");
    Common::LoadFromProtocol(current);
    EXPECT_EQ(Common::GlobalUnit, "mm");
    EXPECT_FALSE(Common::GlobalNewCalc);
}

// Ready decides where the level comes from. When it is empty the calculation is new and the stored
// level is ignored: row 3 stores 0 but gets the setting's 2. When it is "0" the stored level wins
// over the setting: row 4 has the setting 0 but gets the stored 1. A stored level that is out of
// range or empty, as in rows 6 and 7, gives 2.
TEST_F(CalcFilesTest, WizardLevelOfALoadedCalculation) {
    struct Row {
        int line;
        const char* ready;     // data parameter Ready
        const char* setting;   // program setting WizMode ("" not set)
        const char* stored;    // [Calc] WizardMode
        int level;
    } rows[] = {
        /* 1 */ {1, "", "", "1", 2},      // new: the program's default (2)
        /* 2 */ {2, "", "0.6", "", 1},    // new: the setting, rounded
        /* 3 */ {3, "", "2", "0", 2},
        /* 4 */ {4, "0", "0", "1", 1},    // stored
        /* 5 */ {5, "0", "", "0", 0},
        /* 6 */ {6, "0", "", "7", 2},
        /* 7 */ {7, "0", "", "", 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // Each row writes all three sources, also the empty ones, so that nothing of the row
        // before it decides the level.
        Protocol::PutDataParam(current, "Ready", row.ready, "");
        Settings::SaveSetting("WizMode", row.setting);
        Protocol::PutKeyWord(current, "Calc", "WizardMode", row.stored);
        Common::LoadFromProtocol(current);
        EXPECT_EQ(Wizard::GetWizardMode(), row.level);
    }
    // Row 7 left the level at 2 and Ready at "0", so this load would take the stored 0. The
    // program refuses the change and the level is still 2.
    program.refuseLevelChange = true;
    Protocol::PutKeyWord(current, "Calc", "WizardMode", "0");
    Common::LoadFromProtocol(current);
    EXPECT_EQ(Wizard::GetWizardMode(), 2);
}

// Saves the calculation to a file, changes the running one, and opens the file again. The inputs
// come back from the file, while the links, the Drawn mark and the protocol name stay those of the
// running calculation, since they belong to its place in the host and not to the file.
TEST_F(CalcFilesTest, SavedFileOpensWithTheCurrentLinksAndDrawnMark) {
    const std::string path = AppFolder() + "one.cal";
    Choose(path);
    Common::SaveCalcFile(program.frmMain.CmDialog1);
    EXPECT_EQ(program.frmMain.CmDialog1.FileName, path);
    EXPECT_EQ(program.frmMain.CmDialog1.Flags, 0x8802);
    std::string saved = root.read("bin/one.cal");
    ASSERT_FALSE(saved.empty());
    // The file is the whole protocol text with one more line end; Items skips the blank line this
    // adds.
    EXPECT_EQ(saved, Text(current) + "\r\n");

    // The calculation changes meanwhile, with other links and no Drawn mark.
    program.frmMain.txtValue.SetText("5");
    Common::SaveToProtocol(current);
    // Removes the link E first, so that afterwards G alone is present. An E found after the open
    // could then only have come from the file.
    Common::EraseLinkSections(current);
    Protocol::PutKeyWord(current, "LinksFrom", "G", "SHAFT2|G");
    Protocol::PutKeyWord(current, "ACAD", "Drawn", "0");
    Common::GlobalRecalc = true;

    std::string opened = path;  // an existing file needs no dialog
    ASSERT_TRUE(Common::OpenCalcFile(program.frmMain.CmDialog1, opened));
    EXPECT_EQ(program.frmMain.txtValue.Text(), "21");
    EXPECT_EQ(Key(current, "LinksFrom", "G"), "SHAFT2|G");
    EXPECT_EQ(Key(current, "LinksFrom", "E"), "");
    EXPECT_EQ(Key(current, "ACAD", "Drawn"), "0");
    EXPECT_TRUE(Common::GlobalRecalc);
    EXPECT_EQ(Common::GlobalProtocolName, current);
    // Apart from those, the protocol holds what the file holds.
    Protocol::PutKeyWord(current, "ACAD", "Drawn", "1");
    Common::EraseLinkSections(current);
    Protocol::PutKeyWord(current, "LinksFrom", "E", "SHAFT1|E");
    EXPECT_EQ(Items(Text(current)), Items(saved));
}

// A calculation file comes from anywhere: the report file it names never reaches the user's
// protocol, which keeps its own (or none).
TEST_F(CalcFilesTest, AnOpenedFileBringsNoReportFile) {
    root.write("bin/sent.cal", "[Object]\r\nObject=TESTCALC\r\n\r\n[ACAD]\r\nReportFile=" +
                                   root.native("protocols/VICTIM.txt") + "\r\n\r\n[Data]\r\nValue=7\r\n");
    std::string path = AppFolder() + "sent.cal";
    ASSERT_TRUE(Common::OpenCalcFile(program.frmMain.CmDialog1, path));
    EXPECT_EQ(program.frmMain.txtValue.Text(), "7");
    EXPECT_EQ(Key(current, "ACAD", "ReportFile"), "");

    // The second open starts with a report file of the user's own, which must survive; the first
    // open showed that none is added where there was none.
    Protocol::PutKeyWord(current, "ACAD", "ReportFile", root.native("tmp/mine.txt"));
    ASSERT_TRUE(Common::OpenCalcFile(program.frmMain.CmDialog1, path));
    EXPECT_EQ(Key(current, "ACAD", "ReportFile"), root.native("tmp/mine.txt"));

    // An empty protocol name asks for a new protocol, whose name comes back in the variable. The
    // path names an existing file, so no dialog opens and no answer is queued.
    std::string other, otherPath = path;
    ASSERT_TRUE(Common::OpenCalcFileToProtocol(program.frmMain.CmDialog1, other, otherPath));
    EXPECT_EQ(DataParam(other, "Value"), "7");
    EXPECT_EQ(Key(other, "ACAD", "ReportFile"), "");
}

// A file of another program answered No: the previous calculation goes on in the protocol the
// host knows, with its content as it was; no copy is left behind.
TEST_F(CalcFilesTest, FileOfAnotherProgramAnsweredNo) {
    root.write("bin/beam.cal", "[Object]\r\nObject=RUDO\r\n\r\n[Data]\r\nValue=99\r\n");
    // The form is saved first so that the protocol already holds all that a save writes. Otherwise
    // a save during the refused open would add items and the comparison with the earlier text
    // would fail.
    Common::SaveToProtocol(current);
    const std::string before = Text(current);

    win::answers().push("No");
    std::string path = AppFolder() + "beam.cal";
    EXPECT_FALSE(Common::OpenCalcFile(program.frmMain.CmDialog1, path));
    EXPECT_EQ(Common::GlobalProtocolName, current);
    EXPECT_EQ(Text(current), before);
    EXPECT_EQ(program.frmMain.txtValue.Text(), "21");
    auto boxes = win::recorder().events("messagebox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].field("text"), MultiMsg::GetCalcMessage(189));
    EXPECT_EQ(boxes[0].field("buttons"), "YesNo");

    win::answers().push("Yes");
    EXPECT_TRUE(Common::OpenCalcFile(program.frmMain.CmDialog1, path));
    EXPECT_EQ(program.frmMain.txtValue.Text(), "99");
    // The file has no link section, so this link can only be the protocol's own, kept through the
    // accepted open.
    EXPECT_EQ(Key(current, "LinksFrom", "E"), "SHAFT1|E");
}

// A question whose Yes changes stored data takes only a person's Yes. Nobody answers it here (no
// answer queued, no terminal): it is answered No, by its default button, and the data stay as
// they are; a host's protocol of another program refused so fails the run, as a quiet run does.
TEST_F(CalcFilesTest, AQuestionNobodyAnswersChangesNoStoredData) {
    root.write("bin/beam.cal", "[Object]\r\nObject=RUDO\r\n\r\n[Data]\r\nValue=99\r\n");
    // With this setting the hand-back of a new calculation at level 2 asks whether it becomes a
    // shared part, which row 2 needs.
    Settings::SaveCommonSetting("KDXList\\TESTCALC", "1");
    std::string beam = "FOREIGN";
    Protocol::OpenProtocol(beam);
    Protocol::PutKeyWord(beam, "Object", "Object", "RUDO");
    // Each row pairs an action that asks one question with a check that the data are as before.
    // The rows run in order on the same protocols, so a row sets the level and flags it depends on
    // itself.
    const struct {
        const char* question;
        std::function<void()> ask;
        std::function<bool()> unchanged;
    } rows[] = {
        /* 1 */ {"open a file of another program",
                 [&] {
                     std::string path = AppFolder() + "beam.cal";
                     Common::OpenCalcFile(program.frmMain.CmDialog1, path);
                 },
                 [&] { return program.frmMain.txtValue.Text() == "21" && DataParam(current, "Value") == "21"; }},
        /* 2 */ {"hand a new calculation back as a shared part",
                 [&] {
                     Wizard::SetWizardMode(2, false);
                     Common::GlobalNewCalc = true;
                     WizUtils::ReturnToHost();
                 },
                 [&] { return Key(current, "CalcData", "IsKDX") == "0"; }},
        /* 3 */ {"change the level of a linked calculation",
                 [&] {
                     // The link makes this a linked calculation. The first level change only sets
                     // the starting point 2; the second one, to 0, is the change that must be
                     // asked about.
                     Protocol::PutKeyWord(current, "LinksFrom", "Value", "1;0;21;SHAFT1|E");
                     Wizard::SetWizardMode(2, false);
                     Wizard::SetWizardMode(0, true);
                 },
                 [&] { return Wizard::GetWizardMode() == 2; }},
        /* 4 */ {"take the host's protocol of another program",
                 [&] {
                     // Refusals of earlier steps are cleared, so the text and the exit code
                     // checked below come from this row alone. HandBackRefusal runs only when the
                     // protocol was not taken.
                     Common::ResetRefusals();
                     if (!Common::TakeForeignProtocol(beam)) Common::HandBackRefusal(beam);
                 },
                 [&] {
                     return Key(beam, "Object", "Object") == "RUDO" &&
                            Common::CalculationRefusal().find("another kind of calculation") != std::string::npos &&
                            Common::RunExitCode() == Common::kRefusedExitCode;
                 }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.question);
        win::recorder().clear();
        row.ask();
        EXPECT_TRUE(row.unchanged());
        auto boxes = win::recorder().events("messagebox");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].field("buttons"), "YesNo");
        EXPECT_EQ(boxes[0].field("answer"), "No");
        // The source of the answer matters as much as the "No": "default" shows that the box's
        // default button gave it, not an answer left in the queue.
        EXPECT_EQ(boxes[0].field("from"), "default");
    }
}

// A file that is not protocol text changes nothing and is named in a warning, in both opens.
TEST_F(CalcFilesTest, FileThatIsNoCalculation) {
    root.write("bin/noise.cal", std::string("\x89PNG\r\n\x1a\n\x9e\xe8 random bytes\n[half", 24));
    Common::SaveToProtocol(current);
    const std::string before = Text(current);
    // The number of stored protocols is taken before the opens. A refused open that had made a
    // protocol for the file and not removed it would raise the number.
    const size_t protocols = xavcomm::ProtocolStore::atRoot().list().size();
    const std::string said = "The file '" + root.native("bin/noise.cal") + "' is not a calculation.";

    std::string path = AppFolder() + "noise.cal";
    EXPECT_FALSE(Common::OpenCalcFile(program.frmMain.CmDialog1, path));
    EXPECT_EQ(Text(current), before);
    EXPECT_EQ(program.frmMain.txtValue.Text(), "21");
    std::string other;
    EXPECT_FALSE(Common::OpenCalcFileToProtocol(program.frmMain.CmDialog1, other, path));
    EXPECT_EQ(other, "");
    EXPECT_EQ(xavcomm::ProtocolStore::atRoot().list().size(), protocols);  // no copy left behind
    auto boxes = win::recorder().events("messagebox");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].field("text"), said);
    EXPECT_EQ(boxes[1].field("text"), said);
}

// A calculation file beyond the budget of a protocol text (a sparse 3 GiB one) is refused by its
// size before it is read, in both opens, and changes nothing.
TEST_F(CalcFilesTest, AFileBeyondTheBudgetIsRefusedBeforeItIsRead) {
    root.write("bin/huge.cal", "");
    // Extending the empty file gives it its size without writing data. The shift is done in off_t
    // because 3 << 30 = 3221225472 does not fit a 32-bit int.
    ASSERT_EQ(::truncate(root.native("bin/huge.cal").c_str(), off_t{3} << 30), 0);
    Common::SaveToProtocol(current);
    const std::string before = Text(current);
    const std::string said = "The file '" + root.native("bin/huge.cal") +
                             "' holds 3221225472 bytes, more than a calculation may (16777216): it is not read.";
    std::string path = AppFolder() + "huge.cal";
    EXPECT_FALSE(Common::OpenCalcFile(program.frmMain.CmDialog1, path));
    EXPECT_EQ(Text(current), before);
    std::string other;
    EXPECT_FALSE(Common::OpenCalcFileToProtocol(program.frmMain.CmDialog1, other, path));
    EXPECT_EQ(other, "");
    auto boxes = win::recorder().events("messagebox");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].field("text"), said);
    EXPECT_EQ(boxes[1].field("text"), said);
}

// Runs the dialog through cancel, wrong extension, success, remembered path and missing file, all
// on one dialog and one recorder. The counts add up over the test: the single message box at the
// end also proves that none of the earlier steps showed one.
TEST_F(CalcFilesTest, OpenDialogCases) {
    root.write("bin/UPPER.CAL", "[Object]\r\nObject=TESTCALC\r\n");
    root.write("bin/lower.cal", "[Object]\r\nObject=testcalc\r\n\r\n[Data]\r\nValue=3\r\n");
    forms::CommonDialog& dialog = program.frmMain.CmDialog1;

    std::string path;  // no file: the dialog asks; Cancel is silent
    Choose("{Cancel}");
    EXPECT_FALSE(Common::OpenCalcFile(dialog, path));
    EXPECT_EQ(Count("messagebox"), 0u);
    EXPECT_EQ(Count("beep"), 0u);

    // The file exists and belongs to this program, but its extension is "CAL" and not "cal". It is
    // turned down with a beep and no message box.
    Choose(AppFolder() + "UPPER.CAL");  // the extension is compared exactly
    EXPECT_FALSE(Common::OpenCalcFile(dialog, path));
    EXPECT_EQ(Count("beep"), 1u);
    EXPECT_EQ(dialog.DefaultExt, "cal");
    EXPECT_EQ(dialog.Filter, "*.cal|*.cal");
    EXPECT_TRUE(dialog.CancelError);

    // Emptied before each further open, since a path that names an existing file would be opened
    // without asking the dialog.
    path.clear();
    Choose(AppFolder() + "lower.cal");  // the owner is compared without case
    EXPECT_TRUE(Common::OpenCalcFile(dialog, path));
    EXPECT_EQ(program.frmMain.txtValue.Text(), "3");
    path.clear();
    Choose("{Cancel}");
    Common::OpenCalcFile(dialog, path);
    EXPECT_EQ(dialog.FileName, AppFolder() + "lower.cal");  // the remembered path

    std::string other, otherPath;
    Choose(AppFolder() + "lower.cal");
    EXPECT_TRUE(Common::OpenCalcFileToProtocol(dialog, other, otherPath));
    EXPECT_NE(other, current);
    EXPECT_EQ(DataParam(other, "Value"), "3");
    // Opening into another protocol leaves the running calculation attached to its own.
    EXPECT_EQ(Common::GlobalProtocolName, current);

    std::string missing = AppFolder() + "gone\\x.cal";
    Choose(missing);
    std::string none;
    EXPECT_FALSE(Common::OpenCalcFile(dialog, none));
    EXPECT_EQ(Count("messagebox"), 1u);  // the error is shown
    // The failed open leaves the value 3 of the last file that was opened.
    EXPECT_EQ(DataParam(current, "Value"), "3");
}

TEST_F(CalcFilesTest, ClipboardProtocolHoldsTheLastCopy) {
    Common::GlobalClipProtocol = "XAVCLIP";  // set at start-up
    Cbase::CopyToClipboardProtocol("first");
    program.frmMain.txtValue.SetText("8");
    // A key that no copy writes. It must be gone after the second copy, which shows that a copy
    // replaces the clipboard protocol as a whole and does not merge into it.
    Protocol::PutKeyWord("XAVCLIP", "Stale", "Key", "1");
    Cbase::CopyToClipboardProtocol("second");
    EXPECT_EQ(Key("XAVCLIP", "Object", "Description"), "second");
    EXPECT_EQ(Key("XAVCLIP", "Object", "Object"), "TESTCALC");
    EXPECT_EQ(Key("XAVCLIP", "Stale", "Key"), "");
    // The 8 was only typed into the form and not saved by the test, so the copy takes the form's
    // present state.
    EXPECT_EQ(DataParam("XAVCLIP", "Value"), "8");
}

// Both ways back to the host report through DDErrCode: 1 after a hand-back, 0 after a cancel. Only
// the hand-back saves the form, so the 4 is stored with its result 8, while the later 6 is dropped
// and the protocol still says 4.
TEST_F(CalcFilesTest, HandBackAndCancel) {
    program.frmMain.txtValue.SetText("4");
    WizUtils::ReturnToHost();
    EXPECT_EQ(Key(current, "Main", "DDErrCode"), "1");
    EXPECT_EQ(Key(current, "Globals", "OwnerHWND"), "");
    EXPECT_EQ(Key(current, "CalcData", "IsKDX"), "0");
    EXPECT_EQ(DataParam(current, "Result"), "8");
    auto calls = win::recorder().events("automation");
    ASSERT_FALSE(calls.empty());
    // The last automation call gives the host the protocol's name, after which it can read the
    // results.
    EXPECT_EQ(calls.back().field("member"), "ShowDialog");
    EXPECT_EQ(calls.back().field("arg1"), current);

    program.frmMain.txtValue.SetText("6");
    WizUtils::CancelToHost();
    EXPECT_EQ(Key(current, "Main", "DDErrCode"), "0");
    EXPECT_EQ(DataParam(current, "Value"), "4");  // not saved
}

TEST_F(CalcFilesTest, HandBackOfAKdxCalculation) {
    Settings::SaveCommonSetting("KDXList\\TESTCALC", "1");
    Wizard::SetWizardMode(2, false);
    ASSERT_TRUE(Common::GlobalNewCalc);
    win::answers().push("No");
    WizUtils::ReturnToHost();
    EXPECT_EQ(Key(current, "CalcData", "IsKDX"), "0");
    EXPECT_EQ(Count("messagebox"), 1u);

    // After the reset the program, the protocol name and the new-calculation flag are set again,
    // so the second hand-back starts like a fresh run on the same protocol.
    Common::ResetRun();
    Common::SetProgram(&program);
    Common::GlobalProtocolName = current;
    Common::GlobalNewCalc = true;
    // At level 1 the calculation is handed back as a shared part with no answer queued, unlike
    // level 2 above, where the question was answered No.
    Wizard::SetWizardMode(1, false);
    WizUtils::ReturnToHost();
    EXPECT_EQ(Key(current, "CalcData", "IsKDX"), "1");
    std::string view;
    Protocol::GetViewKey(current, view);
    EXPECT_EQ(view, "MODEL");
    EXPECT_EQ(Key(current, "Acad", "ReCalc"), "2");
}

TEST_F(CalcFilesTest, AutomaticRunHandsBackAndEnds) {
    Common::GlobalAutomatic = true;
    Common::GlobalStandalone = true;
    // This load must return normally; the same call without the standalone flag ends the program,
    // which the tests see as a thrown ProgramEnded.
    Common::LoadFromProtocol(current);  // a standalone start is never automatic
    Common::GlobalStandalone = false;
    EXPECT_THROW(Common::LoadFromProtocol(current), ProgramEnded);
    EXPECT_EQ(Key(current, "Main", "DDErrCode"), "1");
    // The three loads are the one in SetUp, the standalone one and the automatic one. Only the
    // last is followed by an exit.
    EXPECT_EQ(program.hookLog, "load " + current + ";load " + current + ";load " + current + ";exit;");
}

TEST_F(CalcFilesTest, PartsProgramObject) {
    EXPECT_FALSE(Cbase::IsMeasureDisabled());
    EXPECT_TRUE(Cbase::IsShowTypeFlag16Clear());
    // 48 is 32 + 16, so flag 16 is set and the check for a clear flag turns false. The answers
    // change as soon as the file does, so they are not kept from the calls before.
    root.write("tools/Rundholm.CBase.ini", "[CBase]\nShowType = 48\nValidViews = MODEL,CUT1\n");
    EXPECT_TRUE(Cbase::IsMeasureDisabled());
    EXPECT_FALSE(Cbase::IsShowTypeFlag16Clear());
    EXPECT_EQ(Cbase::GetValidViewsFor(current), "MODEL,CUT1");
    // Without the object each query falls back to its plain answer: measuring enabled, flag 16
    // clear, no valid views.
    root.write("tools/Rundholm.CBase.ini", "[CBase]\nAvailable = 0\n");
    EXPECT_EQ(Cbase::GetRundholmObject(), nullptr);
    EXPECT_FALSE(Cbase::IsMeasureDisabled());
    EXPECT_TRUE(Cbase::IsShowTypeFlag16Clear());
    EXPECT_EQ(Cbase::GetValidViewsFor(current), "");
    Cbase::ShowPage("#XavData|ROOT#XavData|KEYS");  // nothing happens, no error
    // This file switches measuring off by itself, even while the parts object is unavailable.
    root.write("bin/Rundholm.ini", "[Calc]\nMeasureDisabled=1\n");
    EXPECT_TRUE(Cbase::IsMeasureDisabled());
}
