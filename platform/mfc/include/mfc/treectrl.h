// CTreeCtrl: the tree view of the headless model. Items are typed handles (HTREEITEM) numbered
// from 1 per tree in creation order. A user's expansion (ExpandByUser, scripts) sends
// TVN_ITEMEXPANDING (a non-zero answer refuses) and TVN_ITEMEXPANDED to the parent; a selection
// change sends TVN_SELCHANGED; double and right clicks send NM_DBLCLK and NM_RCLICK.
#pragma once

#include <functional>
#include <ostream>

#include "mfc/wnd.h"

struct _TREEITEM;
typedef _TREEITEM* HTREEITEM;

#define TVI_ROOT ((HTREEITEM)(ULONG_PTR)-0x10000)
#define TVI_FIRST ((HTREEITEM)(ULONG_PTR)-0x0FFFF)
#define TVI_LAST ((HTREEITEM)(ULONG_PTR)-0x0FFFE)

#define TVS_HASBUTTONS 0x0001u
#define TVS_HASLINES 0x0002u
#define TVS_LINESATROOT 0x0004u
#define TVS_DISABLEDRAGDROP 0x0010u
#define TVS_SHOWSELALWAYS 0x0020u

#define TVE_COLLAPSE 0x0001u
#define TVE_EXPAND 0x0002u
#define TVE_TOGGLE 0x0003u

#define TVGN_ROOT 0x0000u
#define TVGN_NEXT 0x0001u
#define TVGN_PREVIOUS 0x0002u
#define TVGN_PARENT 0x0003u
#define TVGN_CHILD 0x0004u
#define TVGN_CARET 0x0009u

#define TVIS_SELECTED 0x0002u
#define TVIS_EXPANDED 0x0020u

#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002

#define NM_CLICK (0u - 2u)
#define NM_DBLCLK (0u - 3u)
#define NM_RCLICK (0u - 5u)
#define TVN_SELCHANGED (0u - 402u)
#define TVN_ITEMEXPANDING (0u - 405u)
#define TVN_ITEMEXPANDED (0u - 406u)

struct TVITEM {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPSTR pszText;
  int cchTextMax;
  LPARAM lParam;
};

struct NMTREEVIEW {
  NMHDR hdr;
  UINT action;      // TVE_EXPAND / TVE_COLLAPSE, or TVC_* for selection changes
  TVITEM itemOld;
  TVITEM itemNew;
  CPoint ptDrag;
};
typedef NMTREEVIEW NM_TREEVIEW;
typedef NMTREEVIEW* LPNMTREEVIEW;

class TQMFC CTreeCtrl : public CWnd {
public:
  // Creates the tree as a child control ("SysTreeView32").
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

  HTREEITEM InsertItem(LPCTSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  BOOL DeleteItem(HTREEITEM item);          // with its subtree
  BOOL DeleteAllItems();
  CString GetItemText(HTREEITEM item) const;
  BOOL SetItemText(HTREEITEM item, LPCTSTR text);
  DWORD_PTR GetItemData(HTREEITEM item) const;
  BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
  UINT GetCount() const;

  HTREEITEM GetRootItem() const;
  HTREEITEM GetChildItem(HTREEITEM item) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
  HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
  HTREEITEM GetParentItem(HTREEITEM item) const;
  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
  BOOL ItemHasChildren(HTREEITEM item) const;
  UINT GetItemState(HTREEITEM item, UINT stateMask) const;

  HTREEITEM GetSelectedItem() const;
  // Selects an item (null clears the selection); a change sends TVN_SELCHANGED.
  BOOL SelectItem(HTREEITEM item);
  BOOL EnsureVisible(HTREEITEM item);       // expands the item's ancestors, sends nothing
  // Expands or collapses without notifications, as a program does.
  BOOL Expand(HTREEITEM item, UINT code);

  // What the user does: expansion with TVN_ITEMEXPANDING/TVN_ITEMEXPANDED, clicks with
  // NM_DBLCLK/NM_RCLICK to the parent. A disabled tree ignores the user. Answers whether the
  // action reached the tree.
  BOOL ExpandByUser(HTREEITEM item);
  BOOL CollapseByUser(HTREEITEM item);
  BOOL SelectByUser(HTREEITEM item);
  BOOL DoubleClickByUser();
  BOOL RightClickByUser();

  // Finds an item by its path of texts from the top level ("Registry>LOCAL_MACHINE"); the first
  // item with each text wins. Null when not found.
  HTREEITEM FindPath(const CString& path, char separator = '>') const;
  // Prints the items, two blanks per level; expandable items carry "+ " (collapsed) or "- "
  // (expanded), the selection a "> " mark. Without `all`, children of collapsed items are left out.
  void Print(std::ostream& out, bool all) const;
};
