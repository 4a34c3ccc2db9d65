// The chamfer text dialog's window driven by UI lines (what "%" lines of a host script say): the
// configured texts listed, a choice or a double-click taking the text with the degree sign, a
// typed text, and Cancel keeping the initial text whatever was chosen.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chamferdlg.h"
#include "dimresources.h"
#include "mfc/resources.h"
#include "mfc/uiscript.h"

namespace {

class ChamferDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mfc::registerResources(kModule, &tqDimResources());
    saved_ = AfxGetResourceHandle();
    AfxSetResourceHandle(kModule);
    mfc::uiInput().clear();
    for (const char* text : {"x45", "x30", "x60"}) configured.AddTail(text);
  }
  void TearDown() override {
    AfxSetResourceHandle(saved_);
    mfc::registerResources(kModule, nullptr);
    mfc::uiInput().clear();
  }

  const HINSTANCE kModule = reinterpret_cast<HINSTANCE>(0x7a00);
  HINSTANCE saved_ = nullptr;
  CStringList configured;
};

struct Row {
  std::vector<const char*> lines;
  INT_PTR answer;
  const char* text;   // the dialog's text after it closed
};

TEST_F(ChamferDialogTest, ChoicesTypingAndCancel) {
  // clang-format off
  const Row rows[] = {
      /* 0 */ {{"select 1017 #1", "click 1"},                   IDOK,     "x30%%d"},
      /* 1 */ {{"select 1017 #2", "dblclick 1017"},             IDOK,     "x60%%d"},
      /* 2 */ {{"select 1017 #0", "set 1018 2x45%%d", "click 1"}, IDOK,   "2x45%%d"},
      /* 3 */ {{"click 1"},                                     IDOK,     "1x45%%d"},
      /* 4 */ {{"select 1017 #1", "set 1018 5x30%%d", "click 2"}, IDCANCEL, "1x45%%d"},
      /* 5 */ {{"key Escape"},                                  IDCANCEL, "1x45%%d"},
  };
  // clang-format on
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    CTQDimChamferDlg dialog("1x45%%d", configured);
    for (const char* line : rows[i].lines) mfc::uiInput().push(line);
    EXPECT_EQ(dialog.DoModal(), rows[i].answer);
    EXPECT_EQ(std::string(dialog.text()), rows[i].text);
    mfc::uiInput().clear();
  }
}

TEST_F(ChamferDialogTest, ListsTheConfiguredTextsAndShowsTheInitialText) {
  mfc::uiInput().push("click 2");
  // Read the controls while the dialog is open: the first UI line runs after OnInitDialog.
  struct Probe : CTQDimChamferDlg {
    using CTQDimChamferDlg::CTQDimChamferDlg;
    BOOL OnInitDialog() override {
      const BOOL result = CTQDimChamferDlg::OnInitDialog();
      for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        seen.push_back(text.GetString());
      }
      shown = edit.GetWindowText().GetString();
      return result;
    }
    std::vector<std::string> seen;
    std::string shown;
  } probe("3x30%%d", configured);
  EXPECT_EQ(probe.DoModal(), IDCANCEL);
  // Without the module's messages the list suffix is empty.
  EXPECT_EQ(probe.seen, (std::vector<std::string>{"x45", "x30", "x60"}));
  EXPECT_EQ(probe.shown, "3x30%%d");
  EXPECT_EQ(std::string(probe.text()), "3x30%%d");
}

}  // namespace
