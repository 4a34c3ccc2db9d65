// UI script lines of any bytes against the sample dialog of the MFC tests (an edit box, a check
// box, a tree, buttons) with a toolbar: every line is run or refused; nothing crashes, and message boxes are answered
// from the queue.
#include <cstdint>
#include <sstream>
#include <string>

#include "mfc/app.h"
#include "mfc/controls.h"
#include "mfc/dialog.h"
#include "mfc/toolbar.h"
#include "mfc/treectrl.h"
#include "mfc/uiscript.h"
#include "sample_resources.h"
#include "win/recorder.h"

namespace {

const HINSTANCE kModule = reinterpret_cast<HINSTANCE>(0x4000);

const mfc::ResourceSet& resources() {
  static const mfc::ResourceSet set = sampleResources();
  return set;
}

class FuzzDialog : public CDialog {
public:
  FuzzDialog() : CDialog(200) {}
  CTreeCtrl m_tree;
  CToolBar m_toolbar;
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 12, m_tree); }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    HTREEITEM a = m_tree.InsertItem("A");
    m_tree.InsertItem("B", m_tree.InsertItem("Sub", a));
    if (m_toolbar.CreateEx(this)) m_toolbar.LoadToolBar(300);
    return TRUE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) >= 900) {
      MessageBox("toolbar", nullptr, MB_YESNO);
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    mfc::registerResources(kModule, &resources());
    AfxSetResourceHandle(kModule);
    return true;
  }();
  (void)ready;
  static std::ostringstream sink;
  sink.str("");
  mfc::uiInput().clear();
  mfc::uiInput().setOutput(&sink);
  std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
  mfc::uiInput().setStream(&script);
  FuzzDialog dialog;
  dialog.DoModal();
  mfc::uiInput().clear();
  win::answers().clear();
  win::recorder().clear();
  return 0;
}
