// CTreeCtrl: insertion order, navigation, deletion, user actions with their notifications, paths
// and printing.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "mfc/treectrl.h"

namespace {

// Exercises a tree control inside a bare parent window that records notification codes and can
// refuse an expansion. The fixture creates the parent first and then the tree as its child,
// because the tree sends its notifications there. Items are built by program calls, changed by
// program or ByUser calls, and checked through handles, the recorded codes or the printed text.
class Parent : public CWnd {
public:
  std::vector<UINT> codes;
  bool refuseExpanding = false;
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    codes.push_back(hdr->code);
    // A nonzero result refuses the expansion. It is written only for this code, the one whose
    // answer the tests rely on.
    if (hdr->code == TVN_ITEMEXPANDING) *result = refuseExpanding ? 1 : 0;
    return TRUE;
  }
};

class TreeTest : public ::testing::Test {
protected:
  void SetUp() override {
    parent.CreateEx(0, "Test", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0);
    tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &parent, 1000);
  }
  // Walks the children from first to last and ends each text with a comma, so "a,b," shows both
  // order and count; TVI_ROOT lists the top level.
  std::string texts(HTREEITEM parentItem) {
    std::string s;
    for (HTREEITEM c = tree.GetChildItem(parentItem); c; c = tree.GetNextSiblingItem(c)) s += tree.GetItemText(c).str() + ",";
    return s;
  }
  Parent parent;
  CTreeCtrl tree;
};

TEST_F(TreeTest, InsertsAtTheEndFirstOrAfterASibling) {
  HTREEITEM b = tree.InsertItem("b");
  tree.InsertItem("d");
  tree.InsertItem("a", TVI_ROOT, TVI_FIRST);
  // A handle as the last argument means "directly after this sibling", so c lands between b and
  // the older d.
  tree.InsertItem("c", TVI_ROOT, b);
  EXPECT_EQ(texts(TVI_ROOT), "a,b,c,d,");
  HTREEITEM b1 = tree.InsertItem("b1", b);
  tree.InsertItem("b2", b);
  EXPECT_EQ(texts(b), "b1,b2,");
  EXPECT_EQ(tree.GetParentItem(b1), b);
  EXPECT_EQ(tree.GetParentItem(b), nullptr);
  EXPECT_EQ(tree.GetPrevSiblingItem(b), tree.GetRootItem());
  EXPECT_TRUE(tree.ItemHasChildren(b));
  EXPECT_EQ(tree.GetCount(), 6u);
  // b1 is a child of b, so it cannot be the preceding sibling under the first root item; the
  // insertion is refused with a null handle.
  EXPECT_EQ(tree.InsertItem("x", tree.GetRootItem() /* not a child of b */, b1), nullptr);
}

TEST_F(TreeTest, DeletingAnItemRemovesItsSubtreeAndSelection) {
  HTREEITEM a = tree.InsertItem("a");
  HTREEITEM a1 = tree.InsertItem("a1", a);
  tree.InsertItem("a11", a1);
  HTREEITEM b = tree.InsertItem("b");
  tree.SelectItem(a1);
  EXPECT_TRUE(tree.DeleteItem(a1));
  EXPECT_EQ(tree.GetSelectedItem(), nullptr);
  EXPECT_FALSE(tree.ItemHasChildren(a));
  // a and b remain of four items: a11 went together with its parent a1.
  EXPECT_EQ(tree.GetCount(), 2u);
  // A handle of a deleted item is recognised and refused.
  EXPECT_FALSE(tree.DeleteItem(a1));
  EXPECT_TRUE(tree.DeleteItem(a));
  EXPECT_EQ(tree.GetRootItem(), b);
  EXPECT_EQ(tree.GetPrevSiblingItem(b), nullptr);
  // Handles are never reused within a tree.
  HTREEITEM c = tree.InsertItem("c");
  EXPECT_NE(c, a);
  EXPECT_NE(c, a1);
}

TEST_F(TreeTest, UserExpansionAsksTheParentAndProgramExpansionDoesNot) {
  HTREEITEM a = tree.InsertItem("a");
  tree.InsertItem("a1", a);
  parent.refuseExpanding = true;
  EXPECT_FALSE(tree.ExpandByUser(a));
  EXPECT_EQ(tree.GetItemState(a, TVIS_EXPANDED), 0u);
  parent.refuseExpanding = false;
  EXPECT_TRUE(tree.ExpandByUser(a));
  EXPECT_EQ(tree.GetItemState(a, TVIS_EXPANDED), TVIS_EXPANDED);
  // The refused attempt sent only the question; the accepted one sent the question and then the
  // confirmation.
  EXPECT_EQ(parent.codes, (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}));
  parent.codes.clear();
  tree.Expand(a, TVE_COLLAPSE);
  tree.SelectItem(a);
  tree.SelectItem(a);   // no change: no notification
  tree.DoubleClickByUser();
  tree.EnableWindow(FALSE);
  EXPECT_FALSE(tree.ExpandByUser(a));
  EXPECT_FALSE(tree.DoubleClickByUser());
  // The collapse by program sent nothing, and neither did the calls on the disabled tree.
  EXPECT_EQ(parent.codes, (std::vector<UINT>{TVN_SELCHANGED, NM_DBLCLK}));
}

TEST_F(TreeTest, PathsAndPrinting) {
  HTREEITEM reg = tree.InsertItem("Registry");
  HTREEITEM hklm = tree.InsertItem("LOCAL_MACHINE", reg);
  tree.InsertItem("Rights: WRITE", hklm);
  tree.InsertItem("Hardware");
  // '>' separates the levels of a path, starting at a top-level item.
  EXPECT_EQ(tree.FindPath("Registry>LOCAL_MACHINE"), hklm);
  EXPECT_EQ(tree.FindPath("Registry>Nothing"), nullptr);
  EXPECT_EQ(tree.FindPath("Hardware"), tree.GetNextSiblingItem(reg));
  tree.Expand(reg, TVE_EXPAND);
  tree.SelectItem(hklm);
  std::ostringstream folded, all;
  tree.Print(folded, false);
  tree.Print(all, true);
  // '-' marks an expanded item, '+' a collapsed one and '>' the selected one. Printing everything
  // shows the hidden child but leaves LOCAL_MACHINE collapsed, so its '+' stays.
  EXPECT_EQ(folded.str(), "  - Registry\n>   + LOCAL_MACHINE\n    Hardware\n");
  EXPECT_EQ(all.str(), "  - Registry\n>   + LOCAL_MACHINE\n        Rights: WRITE\n    Hardware\n");
}

}  // namespace
