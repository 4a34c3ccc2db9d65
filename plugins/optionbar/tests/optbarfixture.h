// The option toolbar in this process: the core's kernel service over a temporary installation
// whose bin/ holds the test's option.mnu, the toolbar's resources current, the toolbar service
// registered with its event handler, and the application object's state fresh for every test.
// The utility service, when a test makes one, keeps what the toolbar sends to the command line.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/commandline.h"
#include "cad/documents.h"
#include "common/wrappers.h"
#include "core/kernel.h"
#include "core/registry.h"
#include "core/kernelsrv_impl.h"
#include "core/utilssrv_impl.h"
#include "follow.h"
#include "optbarapp.h"
#include "optbardlg.h"
#include "optbarresources.h"
#include "testsupport/services.h"
#include "win/paths.h"
#include "win/testing.h"

namespace optbartest {

const HINSTANCE kOptbarModule = reinterpret_cast<HINSTANCE>(0x7700);

// The core's utility service, keeping the texts sent and whether a line feed was asked for.
class SentCommands : public CTQUtilsSrv {
 public:
  void sendCommand(CString text, int addNewline) override {
    sent.push_back(text.str());
    if (addNewline) newlines.push_back(text.str());
  }
  std::vector<std::string> sent;
  std::vector<std::string> newlines;
};

class OptbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::bindServiceRegistry();
    new CTQKernelSrv;
    service = new OptbarService;
    tqKernel().homeDir = win::windowsPath(root.native("bin")).c_str();
    mfc::registerResources(kOptbarModule, &tqOptbarResources());
    savedResources = AfxGetResourceHandle();
    AfxSetResourceHandle(kOptbarModule);
    if (!app().follower()) app().m_pEventHandler = new COptbarEventHandler;
    app().reset();
    app().hostWindow = nullptr;
    app().lastX = app().lastY = 0;
  }
  void TearDown() override {
    app().reset();
    AfxSetResourceHandle(savedResources);
    mfc::registerResources(kOptbarModule, nullptr);
    tqDestroyKernel();
    testsupport::releaseServiceRegistry();
  }

  static COptbarApp& app() { return tqOptbarApp(); }
  static int following() { return app().follower()->enabled; }
  void layout(const std::string& text, const std::string& name = "option.mnu") {
    ASSERT_TRUE(root.write("bin/" + name, text));
  }
  std::string path(const std::string& name) const { return win::windowsPath(root.native("bin/" + name)); }
  static CTQOptionBarDlg* bar() { return app().current; }
  static std::string title() { return bar() ? std::string(bar()->GetWindowText()) : "(none)"; }
  // Control n of the toolbar in client coordinates, and its text.
  static CRect place(int n) {
    CRect r;
    CWnd* control = bar()->GetDlgItem(kOptbarFirstItemId + n);
    if (!control) return CRect(-1, -1, -1, -1);
    control->GetWindowRect(&r);
    bar()->ScreenToClient(&r);
    return r;
  }
  static std::string text(int n) {
    CWnd* control = bar()->GetDlgItem(kOptbarFirstItemId + n);
    return control ? std::string(control->GetWindowText()) : "(none)";
  }

  win::test::TempRoot root;
  OptbarService* service = nullptr;
  HINSTANCE savedResources = nullptr;
};

}  // namespace optbartest
