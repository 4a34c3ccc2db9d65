// Find: the search order through the report tree (start item, children skipped after a hit,
// wrap only when nothing follows, case), and the Find and Find Next commands with their dialog,
// messages, accelerators and reentrancy rule.
#include "diagnostics/resources.h"
#include "fixture.h"
#include "mfc/uiscript.h"
#include "win/recorder.h"

namespace {

class FindOrderTest : public ::testing::Test {
protected:
  void SetUp() override {
    parent.CreateEx(0, "Test", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0);
    tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &parent, 1000);
    HTREEITEM os = tree.InsertItem("Operating System");
    tree.InsertItem("OS Folder: C:\\WINDOWS", os);
    tree.InsertItem("PATH: C:\\bin", os);
    HTREEITEM hw = tree.InsertItem("Hardware");
    tree.InsertItem("Processor: 586", hw);
    HTREEITEM drives = tree.InsertItem("Drives", hw);
    tree.InsertItem("Fixed C:\\ 100 KB Free", drives);
    HTREEITEM tq = tree.InsertItem("Torqvane");
    HTREEITEM kb = tree.InsertItem("Veldaris", tq);
    tree.InsertItem("Veldaris: Rundholm.exe 1.0", kb);
    HTREEITEM reg = tree.InsertItem("Registry");
    tree.InsertItem("Veldaris=1", reg);
  }
  CWnd parent;
  CTreeCtrl tree;
};

TEST_F(FindOrderTest, SearchTable) {
  struct Row {
    const char* selected;   // "" = nothing selected
    const char* text;
    bool matchCase;
    const char* hit;        // "" = nothing found
  };
  const Row rows[] = {
      /* 1 */ {"", "drives", false, "Hardware>Drives"},
      /* 2 */ {"", "drives", true, ""},                              // case matters when asked
      /* 3 */ {"Hardware", "Processor", false, "Hardware>Processor: 586"},   // starts at the selection
      /* 4 */ {"Hardware>Drives", "fixed", false, "Hardware>Drives>Fixed C:\\ 100 KB Free"},
      /* 5 */ {"Torqvane>Veldaris", "veldaris", false, "Registry>Veldaris=1"},   // a hit's children are skipped
      /* 6 */ {"Registry>Veldaris=1", "veldaris", false, "Torqvane>Veldaris"},   // nothing follows: from the top
      /* 7 */ {"Operating System>OS Folder: C:\\WINDOWS", "OS Folder", false, ""},   // later items do not hold it
      /* 8 */ {"Operating System", "c:\\", false, "Operating System>OS Folder: C:\\WINDOWS"},
      /* 9 */ {"Operating System>PATH: C:\\bin", "C:\\", true, "Hardware>Drives>Fixed C:\\ 100 KB Free"},
      /* 10 */ {"", "", false, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.selected) + " / " + r.text);
    tree.SelectItem(*r.selected ? tree.FindPath(r.selected) : nullptr);
    HTREEITEM expected = *r.hit ? tree.FindPath(r.hit) : nullptr;
    if (*r.hit) {
      ASSERT_NE(expected, nullptr);
    }
    EXPECT_EQ(findInTree(tree, r.text, r.matchCase), expected);
  }
}

TEST_F(DiagnosticsTest, FindSearchesSectionsNotYetGatheredAndUnfoldsTheHit) {
  open();
  // Nothing expanded yet: the search gathers each section it enters, in tree order, up to the hit.
  for (const char* line : {"set 1004 filled hardware", "click 1"}) mfc::uiInput().push(line);
  ui("key Ctrl+F");
  EXPECT_EQ(dialog->m_tree.GetSelectedItem(), dialog->m_tree.FindPath("Hardware>filled hardware"));
  EXPECT_EQ(log.sections(), (std::vector<std::string>{"operatingSystem", "installShield", "installer", "fileVersions",
                                                      "system", "system32", "hardware"}));
  EXPECT_TRUE(dialog->m_tree.GetItemState(dialog->m_tree.FindPath("Hardware"), TVIS_EXPANDED) & TVIS_EXPANDED);
  EXPECT_TRUE(dialog->m_tree.IsWindowEnabled());
  // A section is still gathered once: the next search goes on without gathering it again.
  ui("key F3");
  EXPECT_EQ(log.sections().size(), 13u);   // every other section was searched too; no hit
  EXPECT_EQ(dialog->m_tree.GetSelectedItem(), dialog->m_tree.FindPath("Hardware>filled hardware"));
}

TEST_F(DiagnosticsTest, FindRemembersTheTextSelectsTheHitAndReportsMisses) {
  open();
  for (const char* line : {"set 1004 cad", "click 1"}) mfc::uiInput().push(line);
  ui("click 32786");
  EXPECT_EQ(dialog->m_tree.GetSelectedItem(), dialog->m_tree.FindPath("CAD Systems"));
  EXPECT_EQ(CWnd::GetFocus(), &dialog->m_tree);
  EXPECT_STREQ(dialog->m_findText, "cad");
  // Find Next goes on from the hit; nothing after it holds the text.
  win::answers().push("OK");
  ui("key F3");
  auto boxes = win::recorder().events("messagebox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].field("text"), "Cannot find \"cad\"");
  EXPECT_EQ(boxes[0].field("caption"), "Diagnostics");
  EXPECT_EQ(boxes[0].field("icon"), "Information");
  EXPECT_EQ(dialog->m_tree.GetSelectedItem(), dialog->m_tree.FindPath("CAD Systems"));
  // The dialog opens with the last text and flag; Cancel leaves both.
  mfc::uiInput().push("show");
  mfc::uiInput().push("click 2");
  ui("key Ctrl+F");
  EXPECT_NE(out.str().find("Edit 1004: \"cad\""), std::string::npos);
  EXPECT_NE(out.str().find("Check 1005: [ ] Match &case"), std::string::npos);
  EXPECT_STREQ(dialog->m_findText, "cad");
  EXPECT_FALSE(dialog->m_inModal);
}

TEST_F(DiagnosticsTest, FindNextWithoutATextActsAsFindAndReentryIsRefused) {
  open();
  // While the Find dialog is open, Find Next and Help reach the main window through the
  // accelerators and are refused; the dialog's own help key shows its help.
  for (const char* line : {"key F3", "key Ctrl+F", "key F1", "set 1004 Registry", "check 1005 1", "click 1"})
    mfc::uiInput().push(line);
  ui("key F3");
  auto boxes = win::recorder().events("messagebox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].field("text"),
            "Find what: Type the information you want to search for.\n"
            "Find Next: Finds and selects new occurrence of text specified in the Find what box.");
  EXPECT_EQ(dialog->m_tree.GetSelectedItem(), dialog->m_tree.FindPath("Registry"));
  EXPECT_TRUE(dialog->m_matchCase);
  EXPECT_EQ(out.str(), "");
  // Match case: the lower-case text is not found in "Registry".
  dialog->m_tree.SelectItem(nullptr);
  dialog->m_findText = "registry";
  win::answers().push("OK");
  ui("key F3");
  EXPECT_EQ(dialog->m_tree.GetSelectedItem(), nullptr);
}

}  // namespace
