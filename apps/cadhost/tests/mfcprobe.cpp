// A test module with the host's extension (mfcprobe.arx) whose commands show dialogs of the MFC
// subset: MFCDIALOG the dialog with every control (modal), MFCASKDIALOG the same after a prompt
// whatever its answer, MFCBAR a modeless option window that
// prints what it is told, MFCBARCALLS the calls on its handle, MFCHIDE the same on a typed
// handle, MFCMENU a popup menu with a submenu over a hidden owner window.
#include <cstdlib>
#include <string>

#include "cad/commands.h"
#include "cad/input.h"
#include "cad/modules.h"
#include "controls_dialog.h"
#include "mfc/menu.h"
#include "win/windows.h"

// The host drives this code through acrxEntryPoint: the init message registers the dialog
// templates under kModule and then the commands, and the unload message undoes both. Commands that
// open a dialog first make kModule the current resource handle, so that ids such as 502 are looked
// up in those templates. Results come back as "[mfcprobe]" lines on the command line. The modal
// dialog and the menu live within one command, while the option window stays in gBar from one
// command to the next.
#define MFCPROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// A made-up value, not the handle of a loaded library. Registration, AfxSetResourceHandle and the
// unload must all use the same one.
const HINSTANCE kModule = reinterpret_cast<HINSTANCE>(0x6100);

// Built on the first call and kept in a static, so the address given to registerResources stays
// valid until the unload takes it back.
mfc::ResourceSet& moduleResources() {
  static mfc::ResourceSet set = [] {
    mfc::ResourceSet s = controlsdialog::resources();
    mfc::DialogTemplate bar;
    // OptionBar is created from this id, so mfcBar's Create(502) must change with it.
    bar.id = 502;
    bar.caption = "Options";
    bar.size = CSize(120, 24);
    bar.controls = {
        {WC_BUTTON, 1101, "Ortho", CRect(2, 2, 40, 14), 0, false},
        {WC_COMBOBOX, 1102, "", CRect(44, 2, 100, 14), CBS_DROPDOWNLIST, false},
    };
    s.add(bar);
    return s;
  }();
  return set;
}

class ModuleDialog : public controlsdialog::Dialog {
public:
  // Filled by OnOK alone: after a cancel it is still empty and mfcDialog prints nothing behind the
  // colon.
  std::string values;
  void OnOK() override {
    // The controls are read before CDialog::OnOK ends the dialog; mfcDialog needs the text after
    // DoModal has returned.
    auto* width = static_cast<CComboBox*>(GetDlgItem(1001));
    auto* list = static_cast<CListBox*>(GetDlgItem(1030));
    values = "width " + width->GetWindowText().str() + ", kind " + std::to_string(GetCheckedRadioButton()) +
             ", axes " + std::to_string(IsDlgButtonChecked(1020)) + ", layers " + std::to_string(list->GetSelCount()) +
             ", thread " + page.GetDlgItemText(1050).str();
    CDialog::OnOK();
  }
  int GetCheckedRadioButton() const {
    // Returns the first checked id of 1013 to 1015, or 0 when none is: with 1014 checked, OnOK
    // writes "kind 1014".
    for (int id = 1013; id <= 1015; ++id)
      if (IsDlgButtonChecked(id)) return id;
    return 0;
  }
};

void mfcDialog() {
  AfxSetResourceHandle(kModule);
  ModuleDialog dlg;
  const INT_PTR result = dlg.DoModal();
  acutPrintf("\n[mfcprobe] dialog ended with %d: %s", static_cast<int>(result), dlg.values.c_str());
}

// As a plug-in that shows its dialog even when its prompt was cancelled.
void mfcAskDialog() {
  ads_point p;
  acedGetPoint(nullptr, "\nCorner: ", p);
  mfcDialog();
}

class OptionBar : public CDialog {
public:
  BOOL OnInitDialog() override {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(1102));
    combo->AddString("Fine");
    combo->AddString("Coarse");
    combo->SetCurSel(0);
    return TRUE;
  }
  // The low word of wParam is the control's id, the high word its notification code. Choosing the
  // second entry of combo 1102 gives index 1 and prints "grid Coarse". Both cases still go on to
  // the base class.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == 1101 && HIWORD(wParam) == BN_CLICKED) acutPrintf("\n[mfcprobe] Ortho clicked");
    if (LOWORD(wParam) == 1102 && HIWORD(wParam) == CBN_SELENDOK)
      acutPrintf("\n[mfcprobe] grid %s", static_cast<CComboBox*>(GetDlgItem(1102))->GetLBText(
                                              static_cast<CComboBox*>(GetDlgItem(1102))->GetCurSel()).GetString());
    return CDialog::OnCommand(wParam, lParam);
  }
  void OnMove(int x, int y) override { acutPrintf("\n[mfcprobe] the option window moved to %d,%d", x, y); }
};

// Owned by this module: null until the first MFCBAR, deleted at unload.
OptionBar* gBar = nullptr;

void mfcBar() {
  AfxSetResourceHandle(kModule);
  // On the heap because the modeless window outlives the command; a repeated MFCBAR keeps the
  // existing one.
  if (!gBar) {
    gBar = new OptionBar;
    gBar->Create(502);
  }
  acutPrintf("\n[mfcprobe] the option window is open");
}

void mfcBarCalls() {
  if (!gBar) return;
  const HWND h = gBar->m_hWnd;
  ::EnableWindow(h, FALSE);
  // Asked between the two EnableWindow calls, so it reports the disabled state.
  acutPrintf("\n[mfcprobe] enabled: %d", ::IsWindowEnabled(h));
  ::EnableWindow(h, TRUE);
  ::ShowWindow(h, SW_SHOWNOACTIVATE);
  ::SetForegroundWindow(h);
}

// A handle typed as decimal text, as windows' handles travel between programs.
void mfcHide() {
  char text[64] = "";
  if (acedGetString(0, "\nWindow handle: ", text) != RTNORM) return;
  // Text without leading digits converts to 0, a null handle.
  const HWND h = reinterpret_cast<HWND>(std::strtoull(text, nullptr, 10));
  // ShowWindow returns whether the window was visible before, so the number is not a success code.
  acutPrintf("\n[mfcprobe] hidden: %d", ::ShowWindow(h, SW_HIDE));
}

void mfcMenu() {
  CMenu menu, sub;
  menu.CreatePopupMenu();
  sub.CreatePopupMenu();
  sub.AppendMenu(MF_STRING, 21, "&Diameter");
  sub.AppendMenu(MF_STRING, 22, "&Square");
  menu.AppendMenu(MF_STRING, 11, "&Edit");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING | MF_GRAYED, 12, "Delete");
  // With MF_POPUP the id argument carries the submenu's handle. Detach hands it over to the parent
  // menu, which destroys it; otherwise sub's destructor would destroy it too.
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "S&ymbol");
  // The hidden owner window of the menu.
  HWND owner = CreateWindowEx(0, "STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  POINT at{};
  GetCursorPos(&at);
  // TPM_RETURNCMD makes the call return the chosen id, 21 for "&Diameter", or 0 when nothing is
  // chosen.
  const UINT chosen = static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD, at.x, at.y, 0, owner, nullptr));
  DestroyWindow(owner);
  acutPrintf("\n[mfcprobe] menu chose %u", chosen);
}

}  // namespace

MFCPROBE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(appId);
      mfc::registerResources(kModule, &moduleResources());
      acedRegCmds->addCommand("MFCPROBE", "MFCDIALOG", "MFCDIALOG", ACRX_CMD_MODAL, mfcDialog);
      acedRegCmds->addCommand("MFCPROBE", "MFCASKDIALOG", "MFCASKDIALOG", ACRX_CMD_MODAL, mfcAskDialog);
      acedRegCmds->addCommand("MFCPROBE", "MFCBAR", "MFCBAR", ACRX_CMD_MODAL, mfcBar);
      acedRegCmds->addCommand("MFCPROBE", "MFCBARCALLS", "MFCBARCALLS", ACRX_CMD_MODAL, mfcBarCalls);
      acedRegCmds->addCommand("MFCPROBE", "MFCHIDE", "MFCHIDE", ACRX_CMD_MODAL, mfcHide);
      acedRegCmds->addCommand("MFCPROBE", "MFCMENU", "MFCMENU", ACRX_CMD_MODAL, mfcMenu);
      break;
    case AcRx::kUnloadAppMsg:
      // The commands go first, so none can be started once the window and the templates they use
      // are gone.
      acedRegCmds->removeGroup("MFCPROBE");
      delete gBar;
      gBar = nullptr;
      mfc::registerResources(kModule, nullptr);
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
