// Tests of the marker records (free records reused, one marker a variable, look-ups by index)
// and of the input error dialog (modal over a disabled main window, Help and F1, keys dropped).

#include <gtest/gtest.h>

#include <string>

#include "assistant/frm_input_error.h"
#include "assistant/info_pics.h"
#include "forms/keys.h"
#include "forms/uiscript.h"
#include "shell/multimsg.h"
#include "shell_fixture.h"
#include "win/recorder.h"

// Checks the bookkeeping of marker records, then the input error dialog in a full run. The records
// are added, removed and looked up by number, with the help list kept apart from the error list.
// For the dialog a script is installed before ShowMe, which returns once the dialog has closed;
// the main window's state is caught on activation and the help calls are read from the recorder
// afterwards.
TEST(CInfoPicsTest, FreedRecordsAreReusedAndNamesAreUniqueInAnyCase) {
    CInfoPics pics;
    // 77 is a number that no call here hands out, so it shows whether a refused call left the
    // index alone.
    int16_t a = 0, b = 0, c = 0, index = 77;
    ASSERT_TRUE(pics.AddErrorPic(a, "A", nullptr, "ZM2", nullptr));
    ASSERT_TRUE(pics.AddErrorPic(b, "B", nullptr, "ZQ0", nullptr));
    EXPECT_FALSE(pics.AddErrorPic(index, "a", nullptr, "x", nullptr));  // the first one stays
    EXPECT_EQ(index, 77);
    EXPECT_EQ(pics.GetPicErrorCount(), 2);
    ASSERT_TRUE(pics.RemoveErrorPic("a", index));
    EXPECT_EQ(index, 1);
    index = 77;
    EXPECT_FALSE(pics.RemoveErrorPic("none", index));
    EXPECT_EQ(index, 77);
    ASSERT_TRUE(pics.AddErrorPic(c, "C", nullptr, "ZM3", nullptr));
    EXPECT_EQ(c, 1);  // the freed record, no new one
    EXPECT_EQ(pics.GetPicErrorCount(), 2);

    struct Row {
        int line;
        int16_t index;
        bool found;
        const char* id;
        const char* var;
    } rows[] = {
        {1, 1, true, "ZM3", "C"},
        {2, 2, true, "ZQ0", "B"},
        {3, 0, false, "", ""},  // never a freed record
        {4, 3, false, "", ""},
    };
    // B is taken out and put back. Record 2 is then the only free one, so B returns to it and the
    // rows find C at 1 and B at 2.
    ASSERT_TRUE(pics.RemoveErrorPic("B", index));
    ASSERT_TRUE(pics.AddErrorPic(index, "B", nullptr, "ZQ0", nullptr));
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        forms::Control *control = nullptr, *frame = nullptr;
        // Fresh strings for each row: a failed look-up must leave them empty, and nothing from an
        // earlier row can hide that.
        std::string id, var;
        EXPECT_EQ(pics.GetPicErrorPropertyByIndex(r.index, control, id, var, frame), r.found);
        EXPECT_EQ(id, r.id);
        EXPECT_EQ(var, r.var);
    }

    // The help list is a list of its own.
    EXPECT_TRUE(pics.AddHelpPic(index, "C", nullptr, "h", nullptr));
    // Number 1 is given although the error list uses it, and "C" is accepted although an error
    // marker has that name.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(pics.GetPicHelpCount(), 1);
    EXPECT_TRUE(pics.RemoveAll());
    EXPECT_EQ(pics.GetPicErrorCount(), 0);
    EXPECT_EQ(pics.GetPicHelpCount(), 0);
    int32_t proc = 5;
    EXPECT_FALSE(pics.GetProcOldItemPic(0, proc));
    pics.TerminateAllPicProcesses();  // no windows kept: nothing changes
}

namespace {

class InputErrorTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MultiMsg::LoadMessages();
        program.MainForm().SetCaption("Shaft test");
        program.MainForm().Show();
        root.write("bin/calcassistant_tests.chm", "");  // the program's help file
    }
};

}  // namespace

TEST_F(InputErrorTest, ModalOverADisabledMainWindow) {
    struct Row {
        int line;
        const char* script;
        size_t helps;
    } rows[] = {
        {1, "expect frmInputError.cmdOk.Caption OK\nclick frmInputError.cmdOk\n", 0},
        {2, "keys {F1}\nkeys x\nkeys {ENTER}\n", 1},  // Enter: the default button
        {3, "click frmInputError.cmdHelp\nclose frmInputError\n", 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        frmInputError dialog;
        forms::UiScript script(runtime);
        script.Load(r.script);
        // The script must be in place before ShowMe, since its steps have to run while the dialog
        // is open.
        script.Install();
        // Starts as true, so the check below also fails when OnActivate never runs.
        bool enabledWhileShown = true;
        dialog.OnActivate = [&] { enabledWhileShown = program.MainForm().Enabled(); };
        win::recorder().clear();
        dialog.ShowMe("input.htm#d", "Diameter too small", "The diameter must be above 5 mm.");
        // No step may be left over. In row 3 the close step comes after Help, so the dialog has to
        // stay open after showing it.
        EXPECT_EQ(script.Remaining(), 0u);
        EXPECT_FALSE(enabledWhileShown);
        EXPECT_TRUE(program.MainForm().Enabled());
        EXPECT_FALSE(dialog.IsLoaded());
        // In row 2 F1 gives the one help call, while "x" and Enter add none.
        EXPECT_EQ(win::recorder().events("help").size(), r.helps);
        for (const win::Event& e : win::recorder().events("help")) EXPECT_EQ(e.field("data"), "input.htm#d");
    }
}
