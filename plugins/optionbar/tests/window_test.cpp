// The toolbar window's layout with the stand-in's fixed text metric (6 pixels a character):
// keyword rows, touching controls, gaps and labels, row breaks, the size and the screen clamp,
// the template's own button, the caption, the build state and the entry limit.
#include <string>

#include "optbarfixture.h"

namespace {

using optbartest::OptbarTest;

// Frame allowance of the tool window.
int across() { return 2 * GetSystemMetrics(SM_CXBORDER) + 12; }
// Height the window needs beyond its rows of controls; one 24-pixel row makes it down() + 24.
int down() { return GetSystemMetrics(SM_CYSMCAPTION) + 2 * GetSystemMetrics(SM_CYBORDER) + 12; }

// Brackets and slashes only separate the words; each button sends its word with a newline behind
// it.
TEST_F(OptbarTest, KeywordsBecomeTouchingButtonsSendingTheirWord) {
  ASSERT_EQ(1, service->showForCommand("<Yes>/<No>/<Exit>", "", 0));
  ASSERT_TRUE(bar());
  const int row = bar()->rowHeight();
  EXPECT_EQ(24, row);
  ASSERT_EQ(3u, bar()->items().size());
  const char* words[] = {"Yes", "No", "Exit"};
  // A button is 6 pixels a character plus 12: Yes takes 30, from 4 to 34, No takes 24 and Exit 36.
  // Together that is the 90 in the window's width below.
  const int left[] = {4, 34, 58}, right[] = {34, 58, 94};
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(words[n]);
    EXPECT_EQ(words[n], text(n));
    EXPECT_EQ(std::string(words[n]) + "\n", bar()->items()[n].text);
    EXPECT_EQ(OptbarItem::kButton, bar()->items()[n].kind);
    EXPECT_EQ(CRect(left[n], 4, right[n], 4 + row), place(n));
  }
  EXPECT_EQ("Torqvane", title());
  CRect window;
  bar()->GetWindowRect(&window);
  EXPECT_EQ(CRect(0, 0, across() + 90, down() + row), window);
}

// The keyword K gets a row of its own above the section's controls, and comes first in the item
// list.
TEST_F(OptbarTest, GapsLabelsAndRowBreaksPlaceTheControls) {
  service->setValue("R", CString("1|2|5"));
  layout("***C\n[Circle]_close\n[A]a\n[BB]b\n[--]\n[C]c\n[_ComboSet(\"Radius\",R)]RAD\n[**]\n[D]d\n");
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "C", "K", nullptr, 0));
  const int row = bar()->rowHeight();
  // The top margin of 4, the keyword row and a gap of 4 make 8 more than the row's height, 32
  // here.
  const int second = row + 8;   // below the keyword row
  EXPECT_EQ(CRect(4, 4, 22, 4 + row), place(0));                // K
  EXPECT_EQ(CRect(4, second, 22, second + row), place(1));      // A
  EXPECT_EQ(CRect(22, second, 46, second + row), place(2));     // BB touches A
  // BB ends at 46 and the [--] entry adds 4 pixels.
  EXPECT_EQ(CRect(50, second, 68, second + row), place(3));     // C after the gap
  const CRect combo = place(4);                                  // label "Radius" 36 wide + 4
  EXPECT_EQ(68 + 36 + 4, combo.left);
  EXPECT_EQ(second + 1, combo.top);
  // K, A, BB, C, the combo and D; the title line, the gap and the row break make no item.
  ASSERT_EQ(5u + 1u, bar()->items().size());
  const int third = second + row + 4;
  EXPECT_EQ(CRect(4, third, 22, third + row), place(5));         // D on a new row
  EXPECT_EQ("Circle", title());
  // What follows the bracket on the title line becomes the close action, not a button.
  EXPECT_EQ("_close", bar()->closeAction());
  const OptbarItem& radius = bar()->items()[4];
  EXPECT_EQ(OptbarItem::kSetCombo, radius.kind);
  EXPECT_EQ("RAD", radius.text);
  // With no remembered choice the first value is taken; indexText counts from 1.
  EXPECT_EQ("1", radius.value);
  EXPECT_EQ("1", radius.indexText);
}

// The value is stored in the registry under the section's key with the entry's text as its name,
// so both sections can use RAD and keep different choices.
TEST_F(OptbarTest, RememberedChoiceIsPerSectionAndName) {
  service->setValue("R", CString("1|2|5"));
  layout("***A\n[A]\n[_ComboSet(\"R\",R)]RAD\n***B\n[B]\n[_ComboSetE(\"R\",R)]RAD\n");
  tqKernelSrv()->setRegStringAbs(HKEY_CURRENT_USER, "Software\\Dulmo\\OptionMenu\\A", "RAD", "5");
  tqKernelSrv()->setRegStringAbs(HKEY_CURRENT_USER, "Software\\Dulmo\\OptionMenu\\B", "RAD", "7");
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "A", nullptr, nullptr, 0));
  // 5 is the third value of 1|2|5.
  EXPECT_EQ("3", bar()->items()[0].indexText);
  EXPECT_EQ("5", bar()->items()[0].value);
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "B", nullptr, nullptr, 0));
  // 7 is not in the list; the _ComboSetE entry keeps it as typed text, and index 0 marks that no
  // list value is chosen.
  EXPECT_EQ("0", bar()->items()[0].indexText);   // free text in the edit field
  EXPECT_EQ("7", bar()->items()[0].value);
  EXPECT_EQ("7", text(0));
}

// The position is set before each show because the toolbar takes its place from lastX and lastY as
// it opens.
TEST_F(OptbarTest, TheToolbarStaysOnTheScreen) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  struct Case {
    int x, y, expectedX, expectedY;
  };
  const Case cases[] = {
      {-50, -1, 0, 0},
      {100, 200, 100, 200},
      {screenWidth + 10, screenHeight, screenWidth - across(), screenHeight - down()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    app().lastX = c.x;
    app().lastY = c.y;
    ASSERT_EQ(1, service->showForCommand("Go", "", 0));
    CRect window;
    bar()->GetWindowRect(&window);
    EXPECT_EQ(c.expectedX, window.left);
    EXPECT_EQ(c.expectedY, window.top);
    // The corrected position is stored back, so -50 leaves 0 in lastX.
    EXPECT_EQ(c.expectedX, app().lastX);
  }
}

TEST_F(OptbarTest, TheTemplateButtonLiesOutsideAndDoesNothing) {
  ASSERT_EQ(1, service->showForCommand("Go", "", 0));
  CWnd* inert = bar()->GetDlgItem(IDC_TQ_OPTBAR_DEFAULT);
  ASSERT_TRUE(inert);
  CRect client, button;
  bar()->GetClientRect(&client);
  inert->GetWindowRect(&button);
  // GetWindowRect answers in screen coordinates, so the button must be converted before it is
  // compared with the client area.
  bar()->ScreenToClient(&button);
  EXPECT_GE(button.left, client.right);
  ASSERT_TRUE(static_cast<CButton*>(inert)->ClickByUser());
  // The click must not close the toolbar.
  EXPECT_TRUE(bar());
}

TEST_F(OptbarTest, CaptionTitleAndBuildState) {
  // T has a title and an entry with empty brackets that makes no control, U lacks the closing
  // bracket of its title, and E has no lines at all.
  layout("***T\n[Title only]\n[]ignored\n***U\n[Untitled\n[x]x\n***E\n");
  // An empty title argument counts as none, so the section's own title shows; a non-empty one, as
  // in the next call for T, wins over it.
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "T", nullptr, "", 0));
  EXPECT_EQ("Title only", title());
  EXPECT_EQ(2, bar()->buildState());   // no control: the template's size and place
  CRect window;
  bar()->GetWindowRect(&window);
  EXPECT_GT(window.Width(), 197);
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "T", nullptr, "Mine", 0));
  EXPECT_EQ("Mine", title());
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "U", nullptr, nullptr, 0));
  EXPECT_EQ("Torqvane", title());   // a title line without ']' sets no title
  // The keyword still gives a toolbar to show although the section is empty.
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "E", "Go", nullptr, 0));
  EXPECT_EQ(1, bar()->buildState());   // the section had no content
}

TEST_F(OptbarTest, EntriesBeyondTheTableAreIgnoredWithOneLine) {
  std::string section = "***MANY\n[Many]\n";
  for (int n = 0; n < 130; ++n) section += "[B" + std::to_string(n) + "]x\n";
  layout(section);
  // Cleared first so that only messages from this show are searched.
  cad::commandLine().clearTranscript();
  ASSERT_EQ(1, service->showMenuForPrompt(nullptr, "MANY", "K1/K2", nullptr, 0));
  EXPECT_EQ(100u, bar()->items().size());
  // The two keywords take places 0 and 1, leaving 98 for B0 to B97; the other 32 entries are
  // dropped.
  EXPECT_EQ("B97", text(99));
  // Control ids run on from kOptbarFirstItemId, so the last one used is 99 above it.
  EXPECT_EQ(nullptr, bar()->GetDlgItem(kOptbarFirstItemId + 100));
  const std::string said = cad::commandLine().transcript();
  const std::string line = "more than 100 entries";
  ASSERT_NE(said.find(line), std::string::npos) << said;
  // The first and last match being the same proves that the message came once, not once per
  // dropped entry.
  EXPECT_EQ(said.find(line), said.rfind(line));
}

TEST_F(OptbarTest, UserClosingTheToolbarLetsTheApplicationForgetIt) {
  ASSERT_EQ(1, service->showForCommand("Go", "", 0));
  // SendMessage returns only after the close has been handled, so bar() can be checked at once.
  bar()->SendMessage(WM_CLOSE);
  EXPECT_EQ(nullptr, bar());
  // Hiding after the user has closed the toolbar must find nothing left to close.
  service->hide();
  EXPECT_EQ(nullptr, bar());
}

}  // namespace
