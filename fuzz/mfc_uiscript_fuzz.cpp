// UI script lines of any bytes against the sample dialog of the MFC tests (an edit box, a check
// box, a tree, buttons) with a toolbar, then against the dialog with every control (combos,
// radios, lists, tabs with a page, a subclassed preview with a tooltip, an owner-drawn button):
// every line is run or refused; nothing crashes, and message boxes are answered from the queue.
#include <cstdint>
#include <sstream>
#include <string>

#include "mfc/app.h"
#include "mfc/controls.h"
#include "mfc/dialog.h"
#include "mfc/toolbar.h"
#include "mfc/treectrl.h"
#include "mfc/uiscript.h"
#include "controls_dialog.h"
#include "sample_resources.h"
#include "win/recorder.h"

namespace {

const HINSTANCE kModule = reinterpret_cast<HINSTANCE>(0x4000);
const HINSTANCE kControlsModule = reinterpret_cast<HINSTANCE>(0x5000);

const mfc::ResourceSet& resources() {
  static const mfc::ResourceSet set = sampleResources();
  return set;
}

const mfc::ResourceSet& controlsResources() {
  static const mfc::ResourceSet set = controlsdialog::resources();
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
    mfc::registerResources(kControlsModule, &controlsResources());
    return true;
  }();
  (void)ready;
  static std::ostringstream sink;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (int pass = 0; pass < 2; ++pass) {
    sink.str("");
    mfc::uiInput().clear();
    mfc::uiInput().setOutput(&sink);
    std::istringstream script(text);
    mfc::uiInput().setStream(&script);
    AfxSetResourceHandle(pass == 0 ? kModule : kControlsModule);
    if (pass == 0) {
      FuzzDialog dialog;
      dialog.DoModal();
    } else {
      controlsdialog::Dialog dialog;
      dialog.DoModal();
    }
  }
  mfc::uiInput().clear();
  win::answers().clear();
  win::recorder().clear();
  return 0;
}
