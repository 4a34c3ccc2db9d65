// The Super Layer Properties dialog and its list of layer groups.
#include "core/superlayerdlg.h"

#include "common/geometry.h"
#include "common/layersrv.h"
#include "common/moduleapp.h"
#include "common/uisrv.h"
#include "core/coreresources.h"
#include "core/kernel.h"
#include "core/layercommands.h"
#include "core/layersrv_impl.h"
#include "win/shell.h"

namespace {

// Shown as the current group when the current layer belongs to none. It must match the name the
// group list uses for such layers, because OnOK passes the shown text to activate.
const char kUngrouped[] = "*0";
constexpr int kStateColumnWidth = 26;
constexpr int kIconSize = 13;

const char* dialogText(int number) { return tqKernel().getMessage(number); }

// The icon ids of the state columns 1 to 5: for the text "1", "0" and anything else.
const int kIconIds[5][3] = {
    {104, 105, 106},   // on: light bulb yellow, grey, half
    {108, 107, 109},   // frozen: snowflake, sun, half
    {113, 112, 114},   // frozen in new viewports
    {111, 110, 115},   // locked: closed lock, open lock, half
    {134, 137, 136},   // plotted: printer, printer with a no-entry sign, half
};

CString stateText(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

}  // namespace

// --- CTQLayerListCtrl ------------------------------------------------------------------------------

CTQLayerListCtrl::CTQLayerListCtrl() {
  CTQResourceOverride resources;
  int i = 0;
  // The icons lie in one flat array, three to a column, and DrawItem relies on this order. The
  // frozen column (2) with text "0" is found at (2 - 1) * 3 + 1 = 4, which is icon 107.
  for (const auto& column : kIconIds)
    for (int id : column) m_icons[i++] = AfxGetApp() ? AfxGetApp()->LoadIcon(id) : nullptr;
}

void CTQLayerListCtrl::insertColumns() {
  CRect client;
  GetClientRect(&client);
  // The 130 pixels left free are the five state columns of 26 each; the two numbers have to change
  // together.
  InsertColumn(0, dialogText(12), LVCFMT_LEFT, client.Width() - 130);
  const int titles[] = {13, 14, 15, 16, 102};
  for (int c = 0; c < 5; ++c) InsertColumn(c + 1, dialogText(titles[c]), LVCFMT_LEFT, kStateColumnWidth);
  m_columnCount = 6;
  m_editColumn = 0;
}

// The item data ties a row to its group: the position in the dialog's group list, or -1 for a row
// that has no group in the drawing yet.
int CTQLayerListCtrl::addRow(const CTQSuperLayer& record, int itemData) {
  // The list sorts its rows by name, as the control's ascending sort does.
  int at = 0;
  while (at < GetItemCount() && GetItemText(at, 0).CompareNoCase(record.name) <= 0) ++at;
  const int row = InsertItem(at, record.name);
  // The column shows "on" while the record holds "off", so 0 and 1 change places here and getRow
  // turns them back. A mixed state stays "2".
  SetItemText(row, 1, record.off == 0 ? "1" : record.off == 1 ? "0" : "2");
  SetItemText(row, 2, stateText(record.frozen));
  SetItemText(row, 3, stateText(record.frozenInNewViewports));
  SetItemText(row, 4, stateText(record.locked));
  SetItemText(row, 5, stateText(record.plot));
  // The cast by way of intptr_t lets the -1 of a new row survive the unsigned item data; getRow
  // reverses it.
  SetItemData(row, static_cast<DWORD_PTR>(static_cast<intptr_t>(itemData)));
  return row;
}

int CTQLayerListCtrl::getRow(int row, CString* name, int* frozen, int* locked, int* off, int* frozenInNewViewports,
                             int* plot, int* itemData) {
  // A row out of range leaves the outputs as they were, so callers see their earlier values.
  if (row < 0 || row >= GetItemCount()) return 0;
  *name = GetItemText(row, 0);
  const CString on = GetItemText(row, 1);
  *off = on == "1" ? 0 : on == "0" ? 1 : 2;
  *frozen = std::atoi(GetItemText(row, 2));
  *locked = std::atoi(GetItemText(row, 4));
  *frozenInNewViewports = std::atoi(GetItemText(row, 3));
  *plot = std::atoi(GetItemText(row, 5));
  *itemData = static_cast<int>(static_cast<intptr_t>(GetItemData(row)));
  return 1;
}

int CTQLayerListCtrl::findRow(const char* name, int* row) {
  for (int i = 0; i < GetItemCount(); ++i) {
    if (GetItemText(i, 0).CompareNoCase(name ? name : "") == 0) {
      if (row) *row = i;
      return 1;
    }
  }
  return 0;
}

int CTQLayerListCtrl::getFocusedRow() { return GetNextItem(-1, LVNI_FOCUSED); }

void CTQLayerListCtrl::setFocusedRow(int row) {
  const int focused = getFocusedRow();
  // Only the row that had the focus is deselected. Other selected rows stay selected.
  if (focused >= 0) SetItemState(focused, 0, LVIS_FOCUSED | LVIS_SELECTED);
  SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
}

int CTQLayerListCtrl::hitTest(int x, int y, int* row, int* column) {
  for (int r = 0; r < GetItemCount(); ++r) {
    CRect label;
    // Rows are told apart by height alone, and the edge pixels of a row belong to none.
    if (!GetItemRect(r, &label, LVIR_LABEL) || !(label.top < y && y < label.bottom)) continue;
    int right = label.left;
    for (int c = 0; c < m_columnCount; ++c) {
      // Column widths are summed from the left edge of the label. With a name column of 200 and
      // state columns of 26, a point 210 to the right of that edge lies in column 1, which spans
      // 200 to 225.
      right += GetColumnWidth(c);
      if (x < right) {
        *row = r;
        *column = c;
        return 1;
      }
    }
    return 0;
  }
  return 0;
}

void CTQLayerListCtrl::beginEdit() {
  // The caller sets m_editRow and m_editCol first; both the place of the editor and its starting
  // text are taken from them.
  EnsureVisible(m_editRow, FALSE);
  CRect cell;
  if (!GetItemRect(m_editRow, &cell, LVIR_LABEL)) return;
  for (int c = 0; c < m_editCol; ++c) cell.left += GetColumnWidth(c);
  const int width = GetColumnWidth(m_editCol);
  const CRect place(cell.left - 3, cell.top - 2, cell.left + width - 2, cell.bottom + 2);
  auto* editor = new CTQFlyEdit;
  if (!editor->create(this, &place, GetItemText(m_editRow, m_editCol), -1)) {
    delete editor;
    return;
  }
  // The editor is recorded only once its window exists, so after a failed creation the list still
  // counts as not being edited.
  m_editor = editor;
  editClosed = 0;
  editor->SetSel(0, -1);
  editor->SetFocus();
}

void CTQLayerListCtrl::closeEditor() {
  CTQFlyEdit* editor = editClosed ? nullptr : m_editor;
  // The state is cleared before the window is destroyed. Destroying a window sends messages, and a
  // call that comes back here meanwhile finds nothing left to close.
  editClosed = 1;
  m_editor = nullptr;
  if (editor) editor->DestroyWindow();
}

CString CTQLayerListCtrl::editorText() {
  CString text;
  if (!editClosed && m_editor) m_editor->GetWindowText(text);
  return text;
}

void CTQLayerListCtrl::toggleCell(int row, int column) {
  // A mixed cell, "2", turns to "1" like a "0" does, so toggling does not bring the mixed state
  // back.
  const CString text = GetItemText(row, column) == "1" ? "0" : "1";
  SetItemText(row, column, text);
}

void CTQLayerListCtrl::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  CDC* dc = CDC::FromHandle(drawItem->hDC);
  if (!dc) return;
  const int row = static_cast<int>(drawItem->itemID);
  CRect bounds = drawItem->rcItem;
  // The row is widened to the control's width noted at WM_SIZE, so the highlight also covers the
  // space beyond the last column.
  if (bounds.Width() < m_width) bounds.right = bounds.left + m_width;
  const bool selected = (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  CBrush background(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  dc->FillRect(&bounds, &background);
  const COLORREF previous = dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  CRect label;
  GetItemRect(row, &label, LVIR_LABEL);
  CRect nameRect(label.left + 2, label.top, label.left + GetColumnWidth(0) - 2, label.bottom);
  const CString name = tqFitText(dc, GetItemText(row, 0), nameRect.Width(), 4);
  dc->DrawText(name, name.GetLength(), &nameRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  int left = label.left + GetColumnWidth(0);
  for (int c = 1; c < m_columnCount && c <= 5; ++c) {
    const int width = GetColumnWidth(c);
    const CString text = GetItemText(row, c);
    const int pick = text == "1" ? 0 : text == "0" ? 1 : 2;
    // Centres the 13-pixel icon, 6.5 being half of it: in a column 26 wide it starts 6 pixels in,
    // after the fraction is cut off.
    const int x = static_cast<int>(left + width / 2.0 - 6.5);
    const int y = label.top + (label.Height() - kIconSize) / 2;
    dc->DrawIcon(x, y, m_icons[(c - 1) * 3 + pick]);
    left += width;
  }
  // The device context belongs to the caller, so its text colour is put back.
  dc->SetTextColor(previous);
}

LRESULT CTQLayerListCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The coordinates are signed, as a mouse position can be negative. For messages other than those
  // of the mouse the two values mean nothing and are not used.
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  if (msg == WM_LBUTTONDOWN) {
    int row = -1, column = -1;
    if (!hitTest(x, y, &row, &column)) return 0;
    // The name column and Shift clicks keep the control's own selection behaviour and change no
    // state.
    if (column == 0 || (GetKeyState(VK_SHIFT) & 0x8000)) return CListCtrl::WindowProc(msg, wParam, lParam);
    const CString text = GetItemText(row, column) == "1" ? "0" : "1";
    const bool selected = (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    int count = 0;
    for (int r = 0; r < GetItemCount(); ++r)
      if (GetItemState(r, LVIS_SELECTED) & LVIS_SELECTED) ++count;
    // A click in a multiple selection gives all its rows the new state of the clicked cell, so
    // rows that differed become equal. The control does not get the message, since its default
    // handling would reduce the selection to one row.
    if (selected && count >= 2) {
      for (int r = 0; r < GetItemCount(); ++r)
        if (GetItemState(r, LVIS_SELECTED | LVIS_FOCUSED)) SetItemText(r, column, text);
      Invalidate();
      return 0;
    }
    SetItemText(row, column, text);
    return CListCtrl::WindowProc(msg, wParam, lParam);
  }
  if (msg == WM_LBUTTONDBLCLK) {
    const LRESULT result = CListCtrl::WindowProc(msg, wParam, lParam);
    int row = -1, column = -1;
    // Row 0 cannot be renamed by a double click, and OnOK starts its renaming at row 1 as well.
    if (hitTest(x, y, &row, &column) && row > 0 && column == m_editColumn) {
      m_editRow = row;
      m_editCol = column;
      beginEdit();
    }
    return result;
  }
  if (msg == WM_SIZE) m_width = LOWORD(lParam);
  return CListCtrl::WindowProc(msg, wParam, lParam);
}

// --- CTQSuperLayerDlg ------------------------------------------------------------------------------

CTQSuperLayerDlg::CTQSuperLayerDlg() : CDialog(IDD_TQ_SUPERLAYERS) {}

void CTQSuperLayerDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_ok);
  DDX_Control(dx, IDCANCEL, m_cancel);
  DDX_Control(dx, IDC_TQ_SLHELP, m_help);
  DDX_Control(dx, IDC_TQ_SLNEW, m_new);
  DDX_Control(dx, IDC_TQ_SLCURRENTTEXT, m_currentText);
  DDX_Control(dx, IDC_TQ_SLCURRENT, m_current);
  DDX_Control(dx, IDC_TQ_SLLIST, m_list);
}

BOOL CTQSuperLayerDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(dialogText(11));
  m_ok.SetWindowText(dialogText(3));
  m_cancel.SetWindowText(dialogText(4));
  m_help.SetWindowText(dialogText(5));
  m_new.SetWindowText(dialogText(6));
  m_current.SetWindowText(dialogText(7));
  // The columns have to exist before rows are added, because addRow fills the cells of the state
  // columns.
  m_list.insertColumns();
  // The loop index becomes the row's item data. Rows are sorted by name and the group list is not,
  // so a row number must not be used to look up a group.
  if (m_groups.build())
    for (int i = 0; i < m_groups.count(); ++i) m_list.addRow(*m_groups.lookup(i), i);
  if (!tqCurrentLayerGroup(&m_currentGroup)) m_currentGroup = kUngrouped;
  m_currentText.SetWindowText(m_currentGroup);
  return TRUE;
}

BOOL CTQSuperLayerDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_TQ_SLNEW: onNew(); return TRUE;
    case IDC_TQ_SLCURRENT: onCurrent(); return TRUE;
    case IDC_TQ_SLHELP: onHelp(); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

LRESULT CTQSuperLayerDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_HELP) {
    onHelp();
    return TRUE;
  }
  return CDialog::WindowProc(msg, wParam, lParam);
}

void CTQSuperLayerDlg::onNew() {
  CString name;
  // Takes the first free number: with 1 and 2 in the list the new row gets 3. The list is searched
  // and not the drawing, so rows added earlier in this dialog count too.
  for (int n = 1;; ++n) {
    name.Format("%s%d", dialogText(10), n);
    if (!m_list.findRow(name, nullptr)) break;
  }
  CTQSuperLayer record(name);
  record.set(0, 0, 0, 0, 1);
  // Nothing is made in the drawing yet; the -1 tells OnOK to create the group.
  const int row = m_list.addRow(record, -1);
  m_list.setFocusedRow(row);
  m_list.m_editRow = row;
  m_list.m_editCol = 0;
  m_list.beginEdit();
}

void CTQSuperLayerDlg::onCurrent() {
  const int row = m_list.getFocusedRow();
  // Changes the shown name only. The group is made current in OnOK, so Cancel leaves the drawing's
  // current layer alone.
  if (row >= 0) m_currentText.SetWindowText(m_list.GetItemText(row, 0));
}

void CTQSuperLayerDlg::onHelp() {
  if (!tqKernel().showHelp(4011, "layer.hlp")) AfxMessageBox(dialogText(8), MB_OK);
}

int CTQSuperLayerDlg::commitName() {
  // The text must be read before the editor is closed, as editorText gives an empty string
  // afterwards.
  const CString text = m_list.editorText();
  int other = -1;
  // The row being edited may match itself, so an unchanged name or a change of case is accepted.
  // On refusal the editor stays open for another try.
  if (!tqIsValidName(text) || (m_list.findRow(text, &other) && other != m_list.m_editRow)) {
    MessageBeep(MB_ICONINFORMATION);
    return 0;
  }
  const CString old = m_list.GetItemText(m_list.m_editRow, 0);
  m_list.SetItemText(m_list.m_editRow, 0, text);
  m_list.closeEditor();
  CString shown;
  m_currentText.GetWindowText(shown);
  if (shown.CompareNoCase(old) == 0) m_currentText.SetWindowText(text);
  // The remembered group follows the rename. Otherwise OnOK would take the new name for a change
  // of current group and activate it.
  if (m_currentGroup == old) m_currentGroup = text;
  return 1;
}

void CTQSuperLayerDlg::OnOK() {
  // With the editor open, OK accepts the typed name and the dialog stays; a second OK is needed to
  // finish.
  if (!m_list.editClosed) {
    commitName();
    return;
  }
  CString name;
  int frozen = 0, locked = 0, off = 0, frozenInNewViewports = 0, plot = 1, data = -1;
  for (int row = 1; row < m_list.GetItemCount(); ++row) {
    m_list.getRow(row, &name, &frozen, &locked, &off, &frozenInNewViewports, &plot, &data);
    CTQSuperLayer* record = data == -1 ? nullptr : m_groups.lookup(data);
    if (!record || record->name.CompareNoCase(name) == 0) continue;
    // A name still held by another group is freed by giving that group a number for the time
    // being. When A and B swap names, B first becomes "1", A becomes "B", and the row of the
    // former B then renames "1" to "A".
    if (CTQSuperLayer* holder = m_groups.findByName(name)) holder->rename(m_groups.freeNumericName());
    record->rename(name);
  }
  // States and new groups come after all renames, so that a new group can take a name that an
  // existing one has just given up.
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    m_list.getRow(row, &name, &frozen, &locked, &off, &frozenInNewViewports, &plot, &data);
    if (data == -1) {
      m_groups.createGroup(name, frozen, locked, off, frozenInNewViewports, plot);
    } else if (CTQSuperLayer* record = m_groups.lookup(data)) {
      record->set(frozen, locked, off, frozenInNewViewports, plot);
      record->apply();
    }
  }
  CString current;
  m_currentText.GetWindowText(current);
  // Comes last, because the chosen group may have been created or renamed above and is looked up
  // by its final name.
  if (current.CompareNoCase(m_currentGroup) != 0) m_groups.activate(current);
  CDialog::OnOK();
}

void CTQSuperLayerDlg::OnCancel() {
  if (!m_list.editClosed) {
    // With the editor open, Cancel drops the typed text and keeps the dialog. A row just added by
    // onNew stays in the list under its proposed name.
    m_list.closeEditor();
    return;
  }
  CDialog::OnCancel();
}

void cmdSLayers() {
  // Declared before the dialog, so it is in force until the dialog is gone.
  CTQResourceOverride resources;
  CTQSuperLayerDlg dialog;
  if (dialog.DoModal() == IDOK)
    if (TQUISrv* ui = tqUISrv()) ui->updateDisplay();
}
