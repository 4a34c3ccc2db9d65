// The in-place editing lists and the key/value dialog, driven in-process: fitting texts to a
// column, the keys that start an edit, the free in-place edit that deletes itself, and the
// key/value dialog's focus, double-click and Copy/Paste rules.
#include <gtest/gtest.h>

#include "core/coreresources.h"
#include "core/listdialogs.h"
#include "mfc/uiscript.h"

namespace {

// No module is loaded behind this handle. It only ties the registered resources to the current
// resource handle, so both calls in SetUp must use the same value for the dialog templates to be
// found.
const HINSTANCE kCore = reinterpret_cast<HINSTANCE>(0x7100);

// Tests that open windows or run UI lines share process-wide state: the resource handle, the
// scripted input and the key/value clipboard. SetUp empties the last two, so leftovers from an
// earlier test cannot leak in; TearDown puts the handle back and unregisters the resources.
class ListDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mfc::registerResources(kCore, &tqCoreResources());
    // Must be read before the handle is replaced, or TearDown would restore kCore just before
    // unregistering its resources.
    saved = AfxGetResourceHandle();
    AfxSetResourceHandle(kCore);
    mfc::uiInput().clear();
    tqStringMapClipboard().RemoveAll();
  }
  void TearDown() override {
    AfxSetResourceHandle(saved);
    mfc::registerResources(kCore, nullptr);
  }
  HINSTANCE saved = nullptr;
};

// The last argument of tqFitText is the margin, which counts against the width even when a single
// character is left: row 4 needs 6 + 4 = 10 of 26, row 5 has only 9. Row 6 needs 12 + 18 + 4 = 34;
// counting the two bytes of the first letter separately would make it 40.
TEST(FitText, LongestPrefixWithEllipsisThenFirstCharacterThenNothing) {
  CDC dc;   // 6 pixels per character, "..." is 18
  struct Row {
    const char* text;
    int width;
    const char* shown;
  };
  const Row rows[] = {
      /* 0 */ {"", 0, ""},
      /* 1 */ {"abc", 22, "abc"},              // 18 + margin 4 fits exactly
      /* 2 */ {"abcde", 28, "a..."},           // "a..." is 6 + 18 + 4 = 28 exactly
      /* 3 */ {"abcdef", 39, "ab..."},         // "abc..." would need 40
      /* 4 */ {"abcdef", 26, "a"},             // no prefix with "..." fits; the first character does
      /* 5 */ {"abcdef", 9, ""},               // not even the first character fits
      /* 6 */ {"\xC3\x9C" "bersicht", 34, "\xC3\x9C" "b..."},   // characters, not bytes
  };
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_STREQ(tqFitText(&dc, rows[i].text, rows[i].width, 4), rows[i].shown);
  }
}

// The rows pin both sides of each boundary: 47 and 48, 135 and 136, 165 and 166. F2 is accepted
// although its neighbours F1 and F3 are not.
TEST(KeyStartsEdit, OnlyCharacterKeysAndF2) {
  struct Row {
    UINT key;
    bool starts;
  };
  const Row rows[] = {
      {VK_SPACE, false}, {VK_TAB, false}, {VK_RETURN, false}, {VK_ESCAPE, false}, {VK_BACK, false},
      {VK_DOWN, false},  {VK_DELETE, false}, {47, false},      {VK_F1, false},     {VK_F2, true},
      {VK_F3, false},    {135, false},    {136, true},        {160, false},      {165, false},
      {166, true},       {'A', true},     {'5', true},        {48, true},        {144, false},
  };
  for (const Row& r : rows) EXPECT_EQ(tqKeyStartsEdit(r.key), r.starts) << "key " << r.key;
}

// A list view that hosts free in-place edits.
class HostList : public CListCtrl, public CTQFlyEditHost {};

TEST_F(ListDialogsTest, FreeEditClosesItselfWhenItLosesTheFocus) {
  CDialog dialog(IDD_TQ_LISTSELECT);
  ASSERT_TRUE(dialog.Create(IDD_TQ_LISTSELECT));
  HostList list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 100), &dialog, 77));
  list.editClosed = 0;
  // Allocated with new and never deleted here, because the edit deletes itself on losing the
  // focus. It must not be a local object.
  auto* edit = new CTQFlyEdit;
  const CRect cell(10, 20, 110, 36);
  ASSERT_TRUE(edit->create(&list, &cell, "Layer A", 5));
  // Kept separately because the edit pointer dangles once the focus has moved to the list.
  const HWND handle = edit->m_hWnd;
  EXPECT_EQ(edit->GetWindowText(), "Layer A");
  // The limit does not shorten the initial text: "Layer A" has seven characters and stays whole
  // under a limit of 5.
  EXPECT_EQ(edit->GetLimitText(), 5u);
  edit->SetFocus();
  EXPECT_EQ(edit->active, 1);
  list.SetFocus();   // the edit goes away with its object (ASan reports a leak or a double free)
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(list.editClosed, 1);
  dialog.DestroyWindow();
}

TEST_F(ListDialogsTest, FocusSelectsTheFirstRowAndADoubleClickBelowTheRowsEditsNothing) {
  CStringList keys, values;
  for (const char* k : {"A", "B"}) keys.AddTail(k);
  for (const char* v : {"1", "2"}) values.AddTail(v);
  CTQStringMapDlg dialog;
  ASSERT_EQ(dialog.setup("T", "K", "V", &keys, &values, nullptr, 0), 1);
  ASSERT_TRUE(dialog.Create(IDD_TQ_STRINGMAP));
  EXPECT_EQ(dialog.list.getSelectedRow(), -1);
  ASSERT_TRUE(mfc::runUiLine(dialog, "focus 1003"));
  EXPECT_EQ(dialog.list.getSelectedRow(), 0);
  ASSERT_TRUE(mfc::runUiLine(dialog, "dblclick 1003 below"));
  EXPECT_EQ(dialog.list.isEditing(), 0);
  // B is the key of the second pair, hence row 1. Its value "2" is one character long, so a full
  // selection runs from 0 to 1.
  ASSERT_TRUE(mfc::runUiLine(dialog, "dblclick 1003 B"));
  EXPECT_EQ(dialog.list.editRow, 1);
  int start = -1, end = -1;
  dialog.list.edit.GetSel(start, end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 1));   // the whole value selected
  dialog.DestroyWindow();
}

TEST_F(ListDialogsTest, PasteChangesOnlyAsManyRowsAsWereCopied) {
  CStringList shortKeys, shortValues, keys, values;
  for (const char* k : {"A", "B"}) shortKeys.AddTail(k);
  for (const char* v : {"1", "2"}) shortValues.AddTail(v);
  for (const char* k : {"A", "B", "C"}) keys.AddTail(k);
  for (const char* v : {"x", "y", "z"}) values.AddTail(v);
  CArray<int, int> readOnly;
  // Here 0 marks a read-only row and 1 an editable one, despite the array's name, so B is the
  // read-only row. The third row has no entry, and setup still accepts the shorter array.
  readOnly.Add(1);
  readOnly.Add(0);   // read-only rows take pasted values too
  {
    // The first dialog is gone before the second opens, which shows that the copied values outlive
    // the dialog they came from.
    CTQStringMapDlg first;
    ASSERT_EQ(first.setup("T", "K", "V", &shortKeys, &shortValues, nullptr, 1), 1);
    ASSERT_TRUE(first.Create(IDD_TQ_STRINGMAP));
    EXPECT_FALSE(first.pasteButton.IsWindowEnabled());
    ASSERT_TRUE(mfc::runUiLine(first, "click 3"));
    EXPECT_TRUE(first.pasteButton.IsWindowEnabled());
    first.DestroyWindow();
  }
  CTQStringMapDlg second;
  ASSERT_EQ(second.setup("T", "K", "V", &keys, &values, &readOnly, 1), 1);
  ASSERT_TRUE(second.Create(IDD_TQ_STRINGMAP));
  EXPECT_TRUE(second.pasteButton.IsWindowEnabled());
  // Pastes the two copied values over x and y, while z stays. The list is checked only after
  // button 1 has ended the dialog.
  ASSERT_TRUE(mfc::runUiLine(second, "click 4"));
  ASSERT_TRUE(mfc::runUiLine(second, "click 1"));
  EXPECT_TRUE(second.IsEnded());
  CStringList expected;
  POSITION pos = values.GetHeadPosition();
  for (const char* v : {"1", "2", "z"}) EXPECT_EQ(values.GetNext(pos), v);
  second.DestroyWindow();
}

// A missing value list, empty lists and one key against two values each make setup return 0. A
// null flag array is no reason to refuse, as the other tests pass one and get 1.
TEST_F(ListDialogsTest, SetupRefusesEmptyAndMismatchedLists) {
  CStringList keys, values, empty;
  keys.AddTail("A");
  values.AddTail("1");
  values.AddTail("2");
  CTQStringMapDlg dialog;
  EXPECT_EQ(dialog.setup("T", "K", "V", &keys, nullptr, nullptr, 0), 0);
  EXPECT_EQ(dialog.setup("T", "K", "V", &empty, &empty, nullptr, 0), 0);
  EXPECT_EQ(dialog.setup("T", "K", "V", &keys, &values, nullptr, 0), 0);
}

}  // namespace
