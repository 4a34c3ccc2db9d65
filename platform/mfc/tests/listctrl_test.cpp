// List views and list boxes of the headless model, and the focus messages: selection rules,
// texts cut to the caller's buffer, the notifications a user's actions send, a focused child
// that is hidden handing the focus to its parent, and owner-drawn rows printed as drawn.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "mfc/controls.h"
#include "mfc/dialog.h"
#include "mfc/listctrl.h"
#include "sample_resources.h"

namespace {

// Tests list controls, an edit box and a drawing context under a parent dialog built from the
// sample template. The tests create their controls as extra children with ids the template does
// not use, act on them through program calls or ByUser calls, and read back state, printed text or
// the lines the parent recorded. The parent writes each notification as a string, so one
// comparison checks kind, sender, code and order together.
const HINSTANCE kListModule = reinterpret_cast<HINSTANCE>(0x4400);

// A window that records the notifications of its children.
class ListParent : public CDialog {
 public:
  std::vector<std::string> seen;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The low word is the control's id and the high word its notification code, so "command 31 1"
    // is code 1 from the list box.
    seen.push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
    return CDialog::OnCommand(wParam, lParam);
  }
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT*) override {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // The code field is unsigned while these codes are negative; the cast makes them readable, as
    // in -7.
    std::string line = "notify " + std::to_string(header->idFrom) + " " + std::to_string(static_cast<int>(header->code));
    // The larger structure is read only for LVN_KEYDOWN, the code that sends one. It begins with
    // the NMHDR, so the same pointer serves for both.
    if (header->code == LVN_KEYDOWN) line += " key " + std::to_string(reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey);
    seen.push_back(line);
    return TRUE;
  }
};

// Draws each row's two texts, the second grey.
class DrawnList : public CListCtrl {
 public:
  // The row prints from these calls: each DrawText adds a text, and the colour set before it
  // decides whether it is marked as grey. That is why the colour is set anew for each text,
  // although both share one rectangle.
  void DrawItem(LPDRAWITEMSTRUCT item) override {
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect r = item->rcItem;
    dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc->DrawText(GetItemText(static_cast<int>(item->itemID), 0), -1, &r, DT_SINGLELINE);
    dc->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    dc->DrawText(GetItemText(static_cast<int>(item->itemID), 1), -1, &r, DT_SINGLELINE);
  }
};

class ListCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources = sampleResources();
    mfc::registerResources(kListModule, &resources);
    AfxSetResourceHandle(kListModule);
    ASSERT_TRUE(parent.Create(200));
  }
  // The controls local to a test are already gone here, because the test body ends before TearDown
  // runs.
  void TearDown() override { parent.DestroyWindow(); }
  mfc::ResourceSet resources;
  ListParent parent;
};

TEST_F(ListCtrlTest, ASingleSelectionListKeepsOneRowSelectedAndCutsTextsToTheBuffer) {
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 200, 120), &parent, 30));
  list.InsertColumn(0, "Key", LVCFMT_LEFT, 60);
  list.InsertColumn(1, "Value", LVCFMT_LEFT, 80);
  // InsertItem returns the index of the new row, which SetItemText then uses for the second
  // column; inserting at the current count appends.
  for (const char* key : {"a", "b", "c"}) list.SetItemText(list.InsertItem(list.GetItemCount(), key), 1, "value");
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  // Selecting row 2 by program has to clear row 0, since the list has LVS_SINGLESEL.
  list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(list.GetItemState(0, LVIS_SELECTED), 0u);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
  // Filled with 'x' so that a missing terminating zero would show. Four bytes hold "val" and the
  // zero, and the call answers 3, the characters without it.
  char buffer[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(list.GetItemText(1, 1, buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "val");
  CRect label;
  ASSERT_TRUE(list.GetItemRect(1, &label, LVIR_LABEL));
  // Row 1 begins below the header and one row and ends a row height further down; 60 is the width
  // of the first column.
  EXPECT_EQ(label, CRect(0, mfc::kListHeaderHeight + mfc::kListRowHeight, 60, mfc::kListHeaderHeight + 2 * mfc::kListRowHeight));
  EXPECT_FALSE(list.GetItemRect(3, &label, LVIR_LABEL));
}

TEST_F(ListCtrlTest, UserActionsSendTheirNotifications) {
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 120), &parent, 30));
  list.InsertColumn(0, "Key", LVCFMT_LEFT, 60);
  list.InsertItem(0, "a");
  list.InsertItem(1, "b");
  CListBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 50, 50), &parent, 31));
  box.AddString("one");
  box.AddString("two");
  ASSERT_TRUE(list.ClickRowByUser(1));       // the focus: NM_SETFOCUS
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
  // The key goes to the parent and is passed to the focused child, so this works only after the
  // click above.
  parent.PressKeyByUser('Q');                // the focused list: LVN_KEYDOWN
  ASSERT_TRUE(list.DoubleClickRowByUser(0)); // NM_DBLCLK
  ASSERT_TRUE(box.SelectByUser(box.FindRow("two")));
  ASSERT_TRUE(box.SelectByUser(1));          // no change, no LBN_SELCHANGE
  ASSERT_TRUE(box.DoubleClickByUser());
  // The complete sequence: focus, key 'Q' (81), double click, then selection change and double
  // click of the box. The second selection of row 1 adds nothing.
  EXPECT_EQ(parent.seen, (std::vector<std::string>{"notify 30 -7", "notify 30 -155 key 81", "notify 30 -3",
                                                   "command 31 1", "command 31 2"}));
  list.EnableWindow(FALSE);
  EXPECT_FALSE(list.ClickRowByUser(0));
}

// A list that allows several selected rows: a plain click selects its row alone, Ctrl adds a row
// or takes it out, Shift adds it; a click on a cell reaches the list at that cell.
class CellList : public CListCtrl {
 public:
  int x = -1;
  // Notes the position before the base class handles the click. The coordinate is a signed 16-bit
  // value in the low word, hence the cast to short.
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_LBUTTONDOWN) x = static_cast<short>(LOWORD(lParam));
    return CListCtrl::WindowProc(msg, wParam, lParam);
  }
};

TEST_F(ListCtrlTest, ClicksWithAndWithoutCtrlAndShift) {
  CellList list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 120), &parent, 30));
  list.InsertColumn(0, "Name", LVCFMT_LEFT, 60);
  list.InsertColumn(1, "On", LVCFMT_LEFT, 20);
  for (const char* name : {"a", "b", "c"}) list.InsertItem(list.GetItemCount(), name);
  // Joins the names of the selected rows in row order, so the order of the clicks does not show: c
  // and then b still reads "abc".
  auto selected = [&] {
    std::string rows;
    for (int i = 0; i < list.GetItemCount(); ++i)
      if (list.GetItemState(i, LVIS_SELECTED)) rows += list.GetItemText(i, 0).str();
    return rows;
  };
  struct Click {
    int row;
    bool control, shift;
    const char* after;
  };
  // Each click builds on the selection left by the one before: a alone, Ctrl adds c, Shift adds b,
  // Ctrl on the selected c takes it out, and a plain click leaves b alone.
  const Click clicks[] = {{0, false, false, "a"}, {2, true, false, "ac"}, {1, false, true, "abc"},
                          {2, true, false, "ab"}, {1, false, false, "b"}};
  for (const Click& click : clicks) {
    mfc::setKeysDown(click.control, click.shift, false);
    ASSERT_TRUE(list.ClickCellByUser(click.row, 0));
    // The key state is shared, so it is released before the next click.
    mfc::setKeysDown(false, false, false);
    EXPECT_EQ(selected(), click.after) << click.row;
  }
  ASSERT_TRUE(list.ClickCellByUser(0, 1));
  CRect label;
  ASSERT_TRUE(list.GetItemRect(0, &label, LVIR_LABEL));
  // The click lands in the middle of the cell: past the first column (60) and half of the second
  // one's 20.
  EXPECT_EQ(list.x, label.left + 60 + 10);
  EXPECT_FALSE(list.ClickCellByUser(0, 2));
}

TEST_F(ListCtrlTest, AHiddenFocusedEditHandsTheFocusToItsParent) {
  auto* tree = parent.GetDlgItem(12);
  CEdit edit;
  // The edit is a child of the tree, not of the dialog, so the focus has to go to the tree when it
  // is hidden.
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 12), tree, 40));
  ASSERT_TRUE(edit.TypeByUser("typed"));
  EXPECT_EQ(CWnd::GetFocus(), &edit);
  edit.ShowWindow(SW_HIDE);
  EXPECT_EQ(CWnd::GetFocus(), tree);
}

TEST_F(ListCtrlTest, OwnerDrawnRowsPrintAsTheyAreDrawn) {
  DrawnList list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 200, 120), &parent, 30));
  list.InsertColumn(0, "Key", LVCFMT_LEFT, 60);
  list.InsertColumn(1, "Value", LVCFMT_LEFT, 60);
  list.SetItemText(list.InsertItem(0, "Length"), 1, "10");
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  std::ostringstream out;
  list.Print(out);
  // '>' marks the selected row, and the column titles come first. "(grey)" follows from the colour
  // DrawItem set before the second text.
  EXPECT_EQ(out.str(), "  | Key | Value\n>  | Length | 10 (grey)\n");
  // An icon prints as its resource id.
  CDC dc;
  EXPECT_TRUE(dc.DrawIcon(0, 0, reinterpret_cast<HICON>(static_cast<uintptr_t>(0x7F000000u + 104))));
  EXPECT_FALSE(dc.DrawIcon(0, 0, nullptr));
  // The null icon was refused and left no text, so only the first call is recorded.
  ASSERT_EQ(dc.texts().size(), 1u);
  EXPECT_EQ(dc.texts()[0].text, "<icon 104>");
}

}  // namespace
