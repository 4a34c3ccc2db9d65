// The module's dialogs as controllers driven by UI lines (what "%" lines of a host script say):
// the new bill's name and format, the list choices, the deletion, the attributes of a position,
// the changed-key question, and the value written into a chosen attribute.
#include <string>

#include "cad/commandline.h"
#include "cad/curves.h"
#include "gearbox.h"
#include "partsfixture.h"
#include "partslist/dialogs.h"

namespace {

using bomtest::PartsTest;
using bomtest::RowView;
using bomtest::rowsOf;
using bomtest::viewRow;

// Builds the expected text of a message box by putting one argument into the numbered message, so
// the tests compare whole texts. It suits messages whose text takes a single string.
std::string format(int number, const char* argument) {
  CString text;
  text.Format(bomtest::message(number).c_str(), argument);
  return text.GetString();
}

// Reads the rows by index from 0, so the result keeps the order shown in the list box and an empty
// list gives an empty vector.
std::vector<std::string> listed(const CListBox& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.GetCount(); ++i) {
    CString text;
    list.GetText(i, text);
    out.push_back(text.GetString());
  }
  return out;
}

// Copies the array into a vector so that it can be compared with a literal list, order included.
std::vector<int> indices(const CArray<int, int>& array) {
  std::vector<int> out;
  for (int i = 0; i < array.GetSize(); ++i) out.push_back(array[i]);
  return out;
}

class DialogsTest : public PartsTest {};

// --- 101 -----------------------------------------------------------------------------------------

TEST_F(DialogsTest, NewBillAcceptsANameDifferingOnlyInCaseAfterRefusingTheSameName) {
  serveFolder();
  writeFormat("a.dft", "[General]\nDescription=Alpha list\n");
  writeFormat("b.dft", "[General]\nDescription=Beta list\n");
  writeFormat("c.dft", "[General]\nStdName=ISO\n");   // no description: not offered
  CTQBomNameDlg dialog;
  dialog.name = "Gearbox";
  for (const char* f : {"b.dft", "c.dft", "a.dft"}) dialog.formats.AddTail(f);
  dialog.bomNames.AddTail("Gearbox");
  // The first OK meets the preset "Gearbox", which is already in bomNames, so message 75 appears
  // and the dialog stays open. The second OK passes because "GEARBOX" differs in case and a format
  // is now selected by its description.
  uiLines({"click 1", "set 1000 GEARBOX", "select 1003 Beta list", "click 1"});
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.name, "GEARBOX");
  EXPECT_EQ(dialog.format, "b.dft");
  // Exactly one message: the refusal of the first OK. A second entry would mean that the name in
  // capitals was refused too.
  EXPECT_EQ(messageBoxes(), std::vector<std::string>{format(75, "Gearbox")});
}

TEST_F(DialogsTest, NewBillStaysOpenWithoutAFormatAndIgnoresAnEmptyName) {
  serveFolder();
  CTQBomNameDlg dialog;
  // No file of this name is written, so the dialog has no format to select.
  dialog.formats.AddTail("missing.dft");
  // The first OK meets an empty name and the second a name without a format. Neither closes the
  // dialog, so the last line has to cancel it.
  uiLines({"set 1000 ", "click 1", "set 1000 Drive", "click 1", "click 2"});
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(messageBoxes(), std::vector<std::string>{bomtest::message(82)});   // the empty name asked nothing
  EXPECT_TRUE(dialog.format.IsEmpty());
}

TEST_F(DialogsTest, NewBillListsTheFormatsSortedWithTheFirstSelected) {
  serveFolder();
  writeFormat("z.dft", "[General]\nDescription=Zulu\n");
  writeFormat("y.dft", "[General]\nDescription=Yankee\n");
  CTQBomNameDlg dialog;
  dialog.formats.AddTail("z.dft");
  dialog.formats.AddTail("y.dft");
  // Create is used instead of DoModal so that the controls can be inspected between single UI
  // lines.
  ASSERT_TRUE(dialog.Create(IDD_TQ_BOMNAME));
  EXPECT_EQ(listed(dialog.formatList), (std::vector<std::string>{"Yankee", "Zulu"}));
  EXPECT_EQ(dialog.formatList.GetCurSel(), 0);
  EXPECT_EQ(dialog.GetWindowText(), bomtest::message(58));
  ASSERT_TRUE(mfc::runUiLine(dialog, "set 1000 Drive"));
  ASSERT_TRUE(mfc::runUiLine(dialog, "dblclick 1003"));   // a double click is OK
  EXPECT_TRUE(dialog.IsEnded());
  // The selected row has to lead back to its own file: row 0 is "Yankee" after sorting, while
  // entry 0 of formats is z.dft.
  EXPECT_EQ(dialog.format, "y.dft");
  dialog.DestroyWindow();
}

// --- 102 and 166 ---------------------------------------------------------------------------------

TEST_F(DialogsTest, ListChoiceAnswersTheIndexInTheGivenOrder) {
  // One run of the dialog: the template, the lines fed to it, and the expected return value and
  // index into items, with -1 when nothing was chosen.
  struct Row {
    UINT templateId;
    std::vector<const char*> lines;
    INT_PTR result;
    int chosen;
  };
  // The items are Zeta 0, Alpha 1, Mid 2, an order that is not alphabetical, so an index taken
  // from a sorted list would show up: Zeta would give 2 instead of 0. In row 2 the first OK comes
  // before any selection and must leave the dialog open for the next two lines. In row 3 a
  // selection followed by Cancel still answers -1.
  const Row rows[] = {
      /* 0 */ {IDD_TQ_BOMCHOOSE, {"select 1001 Zeta", "click 1"}, IDOK, 0},
      /* 1 */ {IDD_TQ_BOMCHOOSE, {"select 1001 Mid", "dblclick 1001"}, IDOK, 2},
      /* 2 */ {IDD_TQ_ATTRCHOOSE, {"click 1", "select 1004 Alpha", "click 1"}, IDOK, 1},
      /* 3 */ {IDD_TQ_ATTRCHOOSE, {"select 1004 Alpha", "click 2"}, IDCANCEL, -1},
  };
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    CTQListChoiceDlg dialog(rows[i].templateId);
    for (const char* item : {"Zeta", "Alpha", "Mid"}) dialog.items.AddTail(item);
    // The lines are queued before DoModal, which takes them while it runs and returns once one of
    // them closes the dialog.
    for (const char* line : rows[i].lines) mfc::uiInput().push(line);
    EXPECT_EQ(dialog.DoModal(), rows[i].result);
    EXPECT_EQ(dialog.chosen, rows[i].chosen);
  }
}

TEST_F(DialogsTest, AnEmptyChoiceStillOpensAndOkDoesNothing) {
  CTQListChoiceDlg dialog(IDD_TQ_BOMCHOOSE);
  ASSERT_TRUE(dialog.Create(IDD_TQ_BOMCHOOSE));
  EXPECT_EQ(dialog.GetWindowText(), bomtest::message(11));
  EXPECT_EQ(dialog.list.GetCount(), 0);
  ASSERT_TRUE(mfc::runUiLine(dialog, "click 1"));
  EXPECT_FALSE(dialog.IsEnded());
  ASSERT_TRUE(mfc::runUiLine(dialog, "click 2"));
  EXPECT_TRUE(dialog.IsEnded());
  EXPECT_EQ(dialog.chosen, -1);
  dialog.DestroyWindow();
}

// --- 103 -----------------------------------------------------------------------------------------

TEST_F(DialogsTest, DeleteStartsWithBothBoxesCheckedAndKeepsWhatOkSaw) {
  CTQBomDeleteDlg dialog;
  dialog.bomName = "Gearbox";
  // One box is cleared and the other left untouched, so the two results differ and a mix-up of the
  // boxes would be noticed.
  uiLines({"check 1005 0", "click 1"});
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.deleteLists, 0);
  EXPECT_EQ(dialog.deletePositions, 1);
  // A second dialog, created but not run, shows the initial state before any input.
  CTQBomDeleteDlg shown;
  shown.bomName = "Gearbox";
  ASSERT_TRUE(shown.Create(IDD_TQ_BOMDELETE));
  EXPECT_EQ(shown.GetWindowText(), "TQPBOM");
  EXPECT_EQ(shown.GetDlgItemText(IDC_TQ_DELETETEXT).str(), format(100, "Gearbox"));
  EXPECT_EQ(shown.IsDlgButtonChecked(IDC_TQ_DELETELISTS), 1u);
  EXPECT_EQ(shown.IsDlgButtonChecked(IDC_TQ_DELETEPOSITIONS), 1u);
  shown.DestroyWindow();
}

// --- 164 -----------------------------------------------------------------------------------------

TEST_F(DialogsTest, PositionAttributesKeepThePreselectedOrder) {
  CTQPositionAttributesDlg dialog;
  for (const char* n : {"Name", "Quantity", "Material", "Mass"}) dialog.names.Add(n);
  // chosen holds zero-based indices into names: 3 is "Mass" and 1 is "Quantity". They are given in
  // descending order, so sorting them anywhere would be noticed.
  dialog.chosen.Add(3);
  dialog.chosen.Add(1);
  ASSERT_TRUE(dialog.Create(IDD_TQ_POSATTRIBUTES));
  EXPECT_EQ(listed(dialog.allList), (std::vector<std::string>{"Name", "Material"}));
  EXPECT_EQ(listed(dialog.chosenList), (std::vector<std::string>{"Mass", "Quantity"}));
  EXPECT_EQ(dialog.allList.GetCurSel(), 0);
  ASSERT_TRUE(mfc::runUiLine(dialog, "click 1"));
  // OK writes the right list back as indices, and with nothing moved the array must come out as it
  // went in.
  EXPECT_EQ(indices(dialog.chosen), (std::vector<int>{3, 1}));
  dialog.DestroyWindow();
}

TEST_F(DialogsTest, MovingTheLastEntryLeavesTheNewLastSelected) {
  CTQPositionAttributesDlg dialog;
  for (const char* n : {"Name", "Quantity", "Material", "Mass"}) dialog.names.Add(n);
  dialog.chosen.Add(3);
  dialog.chosen.Add(1);
  ASSERT_TRUE(dialog.Create(IDD_TQ_POSATTRIBUTES));
  ASSERT_TRUE(mfc::runUiLine(dialog, "select 1145 Material"));
  // "Material" is row 1, the last of the left list. After the move row 1 no longer exists, so the
  // selection falls back to row 0, and the entry is appended at the end of the right list.
  ASSERT_TRUE(mfc::runUiLine(dialog, "click 1144"));
  EXPECT_EQ(listed(dialog.allList), (std::vector<std::string>{"Name"}));
  EXPECT_EQ(dialog.allList.GetCurSel(), 0);
  EXPECT_EQ(listed(dialog.chosenList), (std::vector<std::string>{"Mass", "Quantity", "Material"}));
  // From the middle of the right list: the entry now at that place is selected.
  ASSERT_TRUE(mfc::runUiLine(dialog, "select 1009 Quantity"));
  ASSERT_TRUE(mfc::runUiLine(dialog, "click 1007"));
  // The right list was Mass, Quantity, Material. With row 1 taken out, "Material" moves up into
  // row 1 and is selected.
  EXPECT_EQ(dialog.chosenList.GetCurSel(), 1);
  EXPECT_EQ(listed(dialog.allList), (std::vector<std::string>{"Name", "Quantity"}));
  ASSERT_TRUE(mfc::runUiLine(dialog, "click 1"));
  EXPECT_EQ(indices(dialog.chosen), (std::vector<int>{3, 2}));
  dialog.DestroyWindow();
}

TEST_F(DialogsTest, MovingWithNothingSelectedDoesNothing) {
  CTQPositionAttributesDlg dialog;
  dialog.names.Add("Name");
  ASSERT_TRUE(dialog.Create(IDD_TQ_POSATTRIBUTES));
  ASSERT_TRUE(mfc::runUiLine(dialog, "click 1007"));   // the right list is empty
  EXPECT_EQ(listed(dialog.allList), (std::vector<std::string>{"Name"}));
  dialog.DestroyWindow();
}

// --- 165 -----------------------------------------------------------------------------------------

TEST_F(DialogsTest, KeyChangedAnswersItsRadioStateAlsoOnEscape) {
  // The lines for one run and the expected result: 1 for the initial state or radio button 1098, 2
  // for button 1099.
  struct Row {
    std::vector<const char*> lines;
    int result;
  };
  const Row rows[] = {
      /* 0 */ {{"click 1"}, 1},
      /* 1 */ {{"click 1099", "click 1"}, 2},
      /* 2 */ {{"click 1099", "key Escape"}, 2},
      /* 3 */ {{"click 1099", "click 1098", "key Escape"}, 1},
  };
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    CTQKeyChangedDlg dialog;
    for (const char* line : rows[i].lines) mfc::uiInput().push(line);
    // The return value is not compared, since the rows close the dialog by OK or by Escape and
    // result has to follow the radio buttons in both cases.
    dialog.DoModal();
    EXPECT_EQ(dialog.result, rows[i].result);
  }
}

// --- Writing a value into a chosen attribute -----------------------------------------------------

class WriteValueTest : public PartsTest {
 protected:
  void SetUp() override {
    PartsTest::SetUp();
    gearbox::makeBlocks(db);
    // The insert at (100, 100) is what the scripted pick at 105,100 has to hit in the tests below.
    key = gearbox::insert(db, db->modelSpaceId(), gearbox::kKey.block, AcGePoint3d(100, 100, 0), 0, &gearbox::kKey);
  }
  // Reads the attributes from the drawing on every call, so it sees what the tested function
  // stored. A tag that is not found gives an empty string.
  std::string attribute(const char* tag) {
    CMapStringToString values;
    tqReadAttributes(key, values);
    CString value;
    values.Lookup(tag, value);
    return value.GetString();
  }
  AcDbObjectId key;
};

TEST_F(WriteValueTest, TheChosenAttributeTakesTheValue) {
  // The filter hides the listed tags from the choice; MASS is not among them and can be selected.
  configure("[General]\nAttribFilter=POS,QTY,NAME\n");
  cad::commandLine().addScript("105,100\n");
  uiLines({"select 1004 MASS", "click 1"});
  ASSERT_EQ(tqWriteValueToAttribute("0.0170"), 1) << transcript();
  EXPECT_EQ(attribute("MASS"), "0.0170");
  // A neighbouring attribute keeps its text, so the value went into the chosen tag alone.
  EXPECT_EQ(attribute("NAME"), gearbox::kKey.name);
}

TEST_F(WriteValueTest, EveryTagFilteredOpensEmptyAndOkChangesNothing) {
  configure("[General]\nAttribFilter=POS,QTY,NAME,DESIGNATION,MATERIAL,MASS\n");
  cad::commandLine().addScript("105,100\n");
  // OK has no row to take and leaves the dialog open, so the second line is needed to cancel it.
  uiLines({"click 1", "click 2"});
  EXPECT_EQ(tqWriteValueToAttribute("x"), 0);
  EXPECT_EQ(attribute("MASS"), gearbox::kKey.mass);
  EXPECT_EQ(attribute("NAME"), gearbox::kKey.name);
  // Had OK closed the dialog, "click 2" would still be waiting in the queue.
  EXPECT_TRUE(mfc::uiInput().next() == std::nullopt);   // both lines went to the dialog
}

TEST_F(WriteValueTest, APickThatIsNoBlockShowsMessage71) {
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  // The pick at 10,50 is the midpoint of this line, far from the block inserted at (100, 100).
  auto* line = new AcDbLine(AcGePoint3d(0, 50, 0), AcGePoint3d(20, 50, 0));
  space->appendAcDbEntity(line);
  // Once appended, the line belongs to the database and is closed, not deleted. Both it and the
  // space must be closed before the tested function opens objects itself.
  line->close();
  space->close();
  cad::commandLine().addScript("10,50\n");
  EXPECT_EQ(tqWriteValueToAttribute("x"), 0);
  EXPECT_EQ(messageBoxes(), std::vector<std::string>{bomtest::message(71)});
}

}  // namespace
