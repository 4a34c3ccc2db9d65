// A dialog with every kind of control of the headless model (template 500, its tab page 501),
// used by the control tests and by the CAD host's test module: editable combo 1001, sorted drop
// list 1002, radio group 1013-1015, three-state check 1020, push-like bitmap toggle 1021 (bitmap
// 135), sorted extended-selection list 1030, tab control 1040 with page 501 (edit 1050), owner-
// drawn button 1060, preview static 1000 (subclassed: takes the mouse, paints, has a tooltip) and
// OK/Cancel. Every notification it gets is kept as "ID:NAME".
#pragma once

#include <string>
#include <vector>

#include "mfc/combobox.h"
#include "mfc/controls.h"
#include "mfc/dialog.h"
#include "mfc/gdi.h"
#include "mfc/listctrl.h"
#include "mfc/resources.h"
#include "mfc/tabctrl.h"

namespace controlsdialog {

// Supplies a dialog's templates and bitmap together with the classes that run it. The resource set
// has to be registered before a Dialog is created, since its constructor names template 500 and
// OnInitDialog creates page 501 and loads bitmap 135. OnInitDialog ties the C++ members to their
// controls and fills the lists. From then on OnCommand and OnNotify append to got, and a tab
// change also shows or hides the page. In the preview the mouse handlers set the chosen half and
// the paint handler reads it.
inline mfc::ResourceSet resources() {
  mfc::ResourceSet set;
  mfc::DialogTemplate t;
  t.id = 500;
  t.caption = "Controls";
  t.size = CSize(240, 160);
  // The order of the entries matters for the radio buttons: WS_GROUP on 1013 opens their group,
  // and WS_GROUP on 1020 ends it after 1015.
  t.controls = {
      {WC_STATIC, 1000, "", CRect(4, 4, 64, 44), 0, false},
      {WC_COMBOBOX, 1001, "", CRect(70, 4, 130, 16), CBS_DROPDOWN, false},
      {WC_COMBOBOX, 1002, "", CRect(70, 20, 130, 32), CBS_DROPDOWNLIST | CBS_SORT, false},
      {WC_BUTTON, 1013, "None", CRect(4, 50, 40, 60), BS_AUTORADIOBUTTON | WS_GROUP, false},
      {WC_BUTTON, 1014, "Fillet", CRect(44, 50, 80, 60), BS_AUTORADIOBUTTON, false},
      {WC_BUTTON, 1015, "Chamfer", CRect(84, 50, 120, 60), BS_AUTORADIOBUTTON, false},
      {WC_BUTTON, 1020, "Axes", CRect(4, 64, 60, 74), BS_AUTO3STATE | WS_GROUP, false},
      {WC_BUTTON, 1021, "", CRect(64, 64, 80, 80), BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_BITMAP | WS_GROUP, false},
      {WC_LISTBOX, 1030, "", CRect(136, 4, 200, 60), LBS_NOTIFY | LBS_SORT | LBS_EXTENDEDSEL, false},
      {WC_TABCONTROL, 1040, "", CRect(4, 84, 160, 150), 0, false},
      {WC_BUTTON, 1060, "", CRect(164, 84, 200, 98), BS_OWNERDRAW, false},
      {WC_BUTTON, IDOK, "OK", CRect(204, 4, 236, 18), BS_DEFPUSHBUTTON, false},
      {WC_BUTTON, IDCANCEL, "Cancel", CRect(204, 20, 236, 34), 0, false},
  };
  set.add(t);
  mfc::DialogTemplate page;
  page.id = 501;
  page.caption = "Layout";
  page.size = CSize(100, 40);
  page.style = WS_CHILD;
  page.controls = {{WC_EDIT, 1050, "", CRect(4, 4, 60, 16), 0, false}};
  set.add(page);
  set.addBitmap(mfc::BitmapResource{135, CSize(16, 16)});
  return set;
}

// The preview: nine squares would be too many for a test; it has two halves. A click picks the
// half under the pointer (and repaints), a move updates the tooltip text.
class Preview : public CStatic {
public:
  int chosen = 0;
  CToolTipCtrl tip;
  // A plain static lets the mouse fall through to its parent; answering HTCLIENT brings the clicks
  // and moves here.
  LRESULT OnNcHitTest(CPoint) override { return HTCLIENT; }
  void PreSubclassWindow() override {}
  // Call it after the preview has been subclassed, because AddTool registers this window. The "?"
  // only holds the place until the first mouse move sets a real text.
  void attachTip(CWnd* owner) {
    tip.Create(owner);
    tip.AddTool(this, "?");
  }
  // The middle pixel belongs to the right half: in a client area 100 wide, x 49 gives 0 and x 50
  // gives 1.
  int halfAt(CPoint p) const {
    CRect r;
    GetClientRect(&r);
    return p.x < r.Width() / 2 ? 0 : 1;
  }
  void OnMouseMove(UINT, CPoint p) override {
    // The text is set before the event is relayed, so a tip shown by this move already speaks of
    // the half under the pointer.
    tip.UpdateTipText(halfAt(p) == chosen ? "The chosen half" : "Click to choose", this);
    MSG msg{m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y), 0, p};
    tip.RelayEvent(&msg);
  }
  void OnLButtonDown(UINT, CPoint p) override {
    // A click on the half already chosen asks for no repaint, so it does not raise the paint count
    // either.
    if (halfAt(p) != chosen) {
      chosen = halfAt(p);
      Invalidate();
    }
  }
  void OnPaint() override {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    CBrush face(GetSysColor(COLOR_BTNFACE));
    dc.FillRect(&r, &face);
    // Splits at the same r.Width() / 2 as halfAt, so the red half is the one a click there would
    // choose. Change both together.
    CRect half = chosen == 0 ? CRect(0, 0, r.Width() / 2, r.Height()) : CRect(r.Width() / 2, 0, r.Width(), r.Height());
    dc.FillSolidRect(&half, RGB(255, 0, 0));
    ++paints;
  }
  int paints = 0;
};

// The owner-drawn button 1060 draws its state as text.
class DrawnButton : public CButton {
public:
  void DrawItem(LPDRAWITEMSTRUCT item) override {
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect r = item->rcItem;
    // The star makes the focus visible in the text, so a printed dialog shows "Symbol*" for the
    // focused button and "Symbol" otherwise.
    dc->DrawText((item->itemState & ODS_FOCUS) ? "Symbol*" : "Symbol", -1, &r, DT_CENTER | DT_SINGLELINE);
  }
};

class Dialog : public CDialog {
public:
  Dialog() : CDialog(500) {}
  // Notifications in order of arrival. Nothing in this class empties it, so a test clears it
  // before the step it wants to check.
  std::vector<std::string> got;
  Preview preview;
  DrawnButton symbol;
  CDialog page;
  CBitmap picture;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The template's controls exist by now. The preview takes over its window first, since
    // attachTip needs it.
    preview.SubclassDlgItem(1000, this);
    preview.attachTip(this);
    symbol.SubclassDlgItem(1060, this);
    auto* width = static_cast<CComboBox*>(GetDlgItem(1001));
    for (const char* v : {"<Pick>", "10", "20", "50"}) width->AddString(v);
    width->SetWindowText("20");
    auto* kinds = static_cast<CComboBox*>(GetDlgItem(1002));
    // AddString returns the place the sorted list gave the string, so the data lands on the right
    // item. Each of the three goes in at index 0 in turn, and the list ends as Alu, Brass, Steel,
    // which makes Alu the selection below.
    for (const char* v : {"Steel", "Brass", "Alu"}) kinds->SetItemData(kinds->AddString(v), 7);
    kinds->SetCurSel(0);
    auto* list = static_cast<CListBox*>(GetDlgItem(1030));
    for (const char* v : {"HATCH", "AXIS", "CONTOUR", "THIN"}) list->AddString(v);
    CheckDlgButton(1013, BST_CHECKED);
    picture.LoadMappedBitmap(135);
    static_cast<CButton*>(GetDlgItem(1021))->SetBitmap(picture);
    auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(1040));
    tabs->InsertItem(0, "&General");
    tabs->InsertItem(1, "&Layout");
    // The page is made once and then only shown or hidden by OnNotify, so text typed into its edit
    // box outlasts a change of tab.
    page.Create(501, this);
    return TRUE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    static const std::pair<UINT, const char*> codes[] = {{CBN_SELCHANGE + 0x10000, "CBN_SELCHANGE"},
                                                         {CBN_SELENDOK + 0x10000, "CBN_SELENDOK"},
                                                         {CBN_EDITCHANGE + 0x10000, "CBN_EDITCHANGE"}};
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    // The bare number is the fallback, so a code of a combo or list box without a name here is
    // still recorded.
    std::string name = std::to_string(code);
    // The id is looked at before the code because the control classes share numbers: CBN_SELCHANGE
    // and LBN_SELCHANGE are both 1.
    if (id == 1001 || id == 1002) {
      for (auto& [c, n] : codes)
        if (c - 0x10000 == code) name = n;
    } else if (id == 1030) {
      name = code == LBN_SELCHANGE ? "LBN_SELCHANGE" : code == LBN_DBLCLK ? "LBN_DBLCLK" : name;
    } else if (code == BN_CLICKED) {
      name = "BN_CLICKED";
    } else if (code == EN_CHANGE) {
      name = "EN_CHANGE";
    } else {
      return CDialog::OnCommand(wParam, lParam);   // focus changes of edit boxes
    }
    got.push_back(std::to_string(id) + ":" + name);
    // The base class still gets the command after it is recorded, so OK and Cancel keep their
    // usual effect.
    return CDialog::OnCommand(wParam, lParam);
  }
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->idFrom != 1040) return FALSE;
    got.push_back(std::string("1040:") + (header->code == TCN_SELCHANGE ? "TCN_SELCHANGE" : "TCN_SELCHANGING"));
    // The page waits for TCN_SELCHANGE, when GetCurSel already gives the new tab; during
    // TCN_SELCHANGING it would still give the old one.
    if (header->code == TCN_SELCHANGE) {
      const bool layout = static_cast<CTabCtrl*>(GetDlgItem(1040))->GetCurSel() == 1;
      page.ShowWindow(layout ? SW_SHOW : SW_HIDE);
    }
    *result = 0;
    // TRUE marks the notification as handled, and the zero result lets a TCN_SELCHANGING go ahead.
    return TRUE;
  }
};

}  // namespace controlsdialog
