// Find and Find Next: the Find dialog, the search order through the report tree, and the
// reentrancy rule shared with Help.
#include "diagnostics/dialog.h"
#include "diagnostics/resources.h"

FindDialog::FindDialog(CWnd* parent) : CFindTextDialog(IDD_FIND, IDC_FIND_TEXT, IDC_MATCH_CASE, parent) {}

BOOL FindDialog::OnHelpInfo(HELPINFO*) {
  MessageBox(
      "Find what: Type the information you want to search for.\n"
      "Find Next: Finds and selects new occurrence of text specified in the Find what box.",
      nullptr, MB_ICONINFORMATION);
  return TRUE;
}

namespace {

// The item after `item` in depth-first order, entering its children when `enter` is set.
HTREEITEM following(const CTreeCtrl& tree, HTREEITEM item, bool enter, const std::function<void(HTREEITEM)>& unfold) {
  if (enter) {
    if (unfold) unfold(item);
    if (HTREEITEM child = tree.GetChildItem(item)) return child;
  }
  for (HTREEITEM at = item; at; at = tree.GetParentItem(at))
    if (HTREEITEM next = tree.GetNextSiblingItem(at)) return next;
  return nullptr;
}

}  // namespace

// The search starts at the selected item when it does not hold the text; after it (without its
// children) when it does, the previous hit; at the top when nothing is selected, or when nothing
// follows the previous hit. From there it visits items depth-first to the end of the tree,
// folded or not, unfolding each item it enters.
HTREEITEM findInTree(const CTreeCtrl& tree, const CString& text, bool matchCase,
                     const std::function<void(HTREEITEM)>& unfold) {
  if (text.IsEmpty()) return nullptr;
  CString needle = text;
  if (!matchCase) needle.MakeLower();
  auto holds = [&](HTREEITEM item) {
    CString s = tree.GetItemText(item);
    if (!matchCase) s.MakeLower();
    return s.Find(needle) >= 0;
  };
  HTREEITEM start = tree.GetSelectedItem();
  if (!start) {
    start = tree.GetRootItem();
  } else if (holds(start)) {
    start = following(tree, start, false, unfold);
    if (!start) start = tree.GetRootItem();
  }
  for (HTREEITEM item = start; item; item = following(tree, item, true, unfold))
    if (holds(item)) return item;
  return nullptr;
}

bool DiagnosticsDialog::findText() {
  if (m_findText.IsEmpty()) return false;
  setBusy(false);
  HTREEITEM hit = findInTree(m_tree, m_findText, m_matchCase, [this](HTREEITEM item) { fillNode(item); });
  setBusy(true);
  if (!hit) return false;
  m_tree.SelectItem(hit);
  m_tree.EnsureVisible(hit);
  m_tree.SetFocus();
  return true;
}

void DiagnosticsDialog::showNotFound() {
  MessageBox(CString("Cannot find \"") + m_findText + "\"", nullptr, MB_ICONINFORMATION);
}

void DiagnosticsDialog::onFind() {
  if (m_inModal) return;
  m_inModal = true;
  FindDialog dialog(this);
  dialog.m_text = m_findText;
  dialog.m_matchCase = m_matchCase;
  if (dialog.DoModal() == IDOK) {
    m_findText = dialog.m_text;
    m_matchCase = dialog.m_matchCase != FALSE;
    if (!findText()) showNotFound();
  }
  m_inModal = false;
}

void DiagnosticsDialog::onFindNext() {
  if (m_inModal) return;
  if (m_findText.IsEmpty()) {
    onFind();
    return;
  }
  m_inModal = true;
  if (!findText()) showNotFound();
  m_inModal = false;
}
