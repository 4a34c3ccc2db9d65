// Message boxes, input boxes, the common dialog and the printer: answered from the answer queue
// and recorded; App and Screen.
#include <gtest/gtest.h>

#include "forms/app.h"
#include "forms/dialogs.h"
#include "forms/error.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "win/recorder.h"
#include "win/testing.h"

namespace {

using namespace forms;

// Drives modal dialogs without a person at the screen. A test pushes a reply, calls the dialog,
// and checks both the returned value and the event left in the recorder. A reply goes to the next
// dialog that asks, so it must be queued before that call. Recorded events pile up in call order
// and are read by kind and index, which is why a test clears the recorder when it wants to count
// from zero.
class Dialogs : public win::test::RootTest {
 protected:
  // App(), Screen() and Printer() are called without this object, yet it must exist: AppAndScreen
  // sets the pointer through Screen() and reads it back here.
  Runtime rt;
};

TEST_F(Dialogs, MessageAndInputBoxes) {
  // Becomes the caption of a box that passes no title of its own, and the title of the input boxes
  // further down.
  App().SetTitle("Shaft");
  win::answers().push("No");
  EXPECT_EQ(MsgBox("Save changes?", vbYesNo + vbQuestion), vbNo);
  EXPECT_EQ(MsgBox("Done."), vbOK);  // nothing queued: the default button
  // With nothing queued the second of the Yes and No buttons is the default, hence vbNo.
  EXPECT_EQ(MsgBox("Delete?", vbYesNo + vbDefaultButton2, "Elements"), vbNo);
  const auto boxes = win::recorder().events("messagebox");
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].field("caption"), "Shaft");
  EXPECT_EQ(boxes[0].field("text"), "Save changes?");
  EXPECT_EQ(boxes[0].field("answer"), "No");
  EXPECT_EQ(boxes[2].field("caption"), "Elements");

  struct Row {
    const char* queued;  // nullptr: nothing queued
    const char* result;
    const char* recorded;
  };
  // Rows 2 and 4 both return an empty string; only the recorded answer tells a cancel from an
  // empty entry.
  const Row rows[] = {
      /* 1 */ {"Beam 7", "Beam 7", "Beam 7"},
      /* 2 */ {"{Cancel}", "", "{Cancel}"},
      /* 3 */ {nullptr, "default", "default"},
      /* 4 */ {"", "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.queued ? r.queued : "(none)");
    win::recorder().clear();
    if (r.queued) win::answers().push(r.queued);
    EXPECT_EQ(InputBox("Name:", "", "default"), r.result);
    const auto events = win::recorder().events("inputbox");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].field("answer"), r.recorded);
    EXPECT_EQ(events[0].field("title"), "Shaft");
  }
  win::recorder().clear();
  Beep();
  EXPECT_EQ(win::recorder().events("beep").size(), 1u);
}

TEST_F(Dialogs, CommonDialogFilesAndCancel) {
  Form f("frmMain");
  CommonDialog dlg(f, "CmDialog1");
  dlg.FileName = "*.cal";
  dlg.Filter = "*.cal|*.cal";
  dlg.DefaultExt = "cal";
  dlg.Flags = 0x8802;
  // A Cancel without CancelError leaves the name (the callers test for the "*").
  win::answers().push("{Cancel}");
  dlg.ShowSave();
  EXPECT_EQ(dlg.FileName, "*.cal");
  // With nothing queued the dialog is cancelled too; with CancelError that raises 32755.
  dlg.CancelError = true;
  try {
    dlg.ShowOpen();
    ADD_FAILURE();
  } catch (const CancelError& e) {
    EXPECT_EQ(e.Number(), 32755);
  }
  // An answer without an extension gets the default one.
  win::answers().push("C:\\Calc\\shaft1");
  dlg.ShowSave();
  EXPECT_EQ(dlg.FileName, "C:\\Calc\\shaft1.cal");
  EXPECT_EQ(dlg.FileTitle, "shaft1.cal");
  win::answers().push("/tmp/x.txt");
  dlg.ShowOpen();
  EXPECT_EQ(dlg.FileName, "/tmp/x.txt");
  // The four calls so far in order: save, open, save, open. Entry 2 keeps the answer as typed,
  // before ".cal" was appended.
  const auto events = win::recorder().events("filedialog");
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].field("dialog"), "save");
  EXPECT_EQ(events[0].field("answer"), "Cancel");
  EXPECT_EQ(events[0].field("flags"), "0x8802");
  EXPECT_EQ(events[2].field("answer"), "C:\\Calc\\shaft1");
  // Print dialog: OK when nothing is queued; it hands out the printer's device context.
  dlg.Flags = cdlPDReturnDC;
  dlg.ShowPrinter();
  EXPECT_EQ(dlg.hDC, Printer().hDC());
  // CancelError is still True from above, so this cancel raises instead of returning quietly.
  win::answers().push("Cancel");
  EXPECT_THROW(dlg.ShowPrinter(), CancelError);
  win::answers().push("255");
  dlg.ShowColor();
  EXPECT_EQ(dlg.color, vbRed);
  win::answers().push("Courier New,10,Bold");
  dlg.ShowFont();
  EXPECT_EQ(dlg.FontName, "Courier New");
  EXPECT_EQ(dlg.FontSize, 10);
  EXPECT_TRUE(dlg.FontBold);
}

TEST_F(Dialogs, PrinterRecordsEndedDocuments) {
  Printer().Print("Line 1");
  Printer().Print("Line 2");
  Printer().NewPage();
  // False leaves out the line break, so the expected text ends right after "Page 2", while NewPage
  // shows up as a form feed.
  Printer().Print("Page 2", false);
  EXPECT_EQ(Printer().Page(), 2);
  EXPECT_TRUE(win::recorder().events("print").empty());
  Printer().EndDoc();
  const auto prints = win::recorder().events("print");
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0].field("pages"), "2");
  EXPECT_EQ(prints[0].field("text"), "Line 1\r\nLine 2\r\n\fPage 2");
  EXPECT_FALSE(Printer().Printing());
  Printer().EndDoc();  // nothing printed: no document
  EXPECT_EQ(win::recorder().events("print").size(), 1u);
}

TEST_F(Dialogs, AppAndScreen) {
  EXPECT_EQ(Screen().TwipsPerPixelX(), 15);
  EXPECT_EQ(Screen().Width(), 1280 * 15);
  App().SetVersion(9, 1, 27);
  EXPECT_EQ(App().Major(), 9);
  EXPECT_EQ(App().Revision(), 27);
  EXPECT_FALSE(App().EXEName().empty());
  // Holds only while no title has been set; it then falls back to the program name.
  EXPECT_EQ(App().Title(), App().EXEName());
  Screen().SetMousePointer(11);
  EXPECT_EQ(rt.MousePointer(), 11);
  Clipboard().SetText("PROTO1");
  EXPECT_TRUE(Clipboard().GetFormat(vbCFText));
  EXPECT_EQ(Clipboard().GetText(), "PROTO1");
  Clipboard().Clear();
  EXPECT_FALSE(Clipboard().GetFormat(vbCFText));
}

}  // namespace
