// CTreeCtrl: items as a linked tree (parent, first/last child, previous/next sibling) so that
// every navigation step is constant time; user actions with their notifications; printing.
#include "mfc/treectrl.h"

#include <sstream>
#include <vector>

#include "mfc/resources.h"
#include "window_model.h"

namespace {

// A handle is the item's map key cast to a pointer type, so it must be looked up and never
// dereferenced. Links use 0 for "none", and that turns into a null handle for callers.
uintptr_t key(HTREEITEM h) { return reinterpret_cast<uintptr_t>(h); }
HTREEITEM handle(uintptr_t k) { return reinterpret_cast<HTREEITEM>(k); }

mfc::TreeData* treeOf(const CTreeCtrl& t) {
  mfc::Window* w = t.record();
  return w ? w->tree.get() : nullptr;
}

// Null data is accepted so that calls can be chained with treeOf. A handle whose item is gone
// gives null.
mfc::TreeItem* itemOf(mfc::TreeData* d, HTREEITEM h) {
  if (!d) return nullptr;
  auto it = d->items.find(key(h));
  return it == d->items.end() ? nullptr : &it->second;
}

// Closes the gap between the siblings but leaves the item and its children in the map for
// eraseSubtree. The ends belong to the parent or, for a root item, to the tree. Taking A out of A,
// B sets first to B and B's prev to 0.
void unlink(mfc::TreeData& d, uintptr_t k) {
  mfc::TreeItem& item = d.items.at(k);
  uintptr_t& first = item.parent ? d.items.at(item.parent).firstChild : d.firstRoot;
  uintptr_t& last = item.parent ? d.items.at(item.parent).lastChild : d.lastRoot;
  if (item.prev) d.items.at(item.prev).next = item.next; else first = item.next;
  if (item.next) d.items.at(item.next).prev = item.prev; else last = item.prev;
}

// Erases an item and everything below it, without recursion (trees can nest deeply).
void eraseSubtree(mfc::TreeData& d, uintptr_t top) {
  std::vector<uintptr_t> pending{top};
  while (!pending.empty()) {
    uintptr_t k = pending.back();
    pending.pop_back();
    // The children are noted before their parent is erased, because the way to them starts in the
    // parent. Their sibling links are still whole, as none of them has been erased yet.
    for (uintptr_t c = d.items.at(k).firstChild; c; c = d.items.at(c).next) pending.push_back(c);
    // The selection is dropped silently: deleting the selected item sends no TVN_SELCHANGED.
    if (d.selected == k) d.selected = 0;
    if (d.visibleItem == k) d.visibleItem = 0;
    d.items.erase(k);
  }
}

}  // namespace

BOOL CTreeCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CreateEx(0, WC_TREEVIEW, "", style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM parent, HTREEITEM after) {
  mfc::TreeData* d = treeOf(*this);
  if (!d) return nullptr;
  // TVI_ROOT and null both mean the top level, which is stored as parent 0.
  uintptr_t p = (parent == TVI_ROOT || parent == nullptr) ? 0 : key(parent);
  if (p && !d->items.count(p)) return nullptr;
  uintptr_t k = d->nextId++;
  mfc::TreeItem item;
  item.text = text ? text : "";
  item.parent = p;
  // These refer to the fields of the parent or the tree, so assigning to them below changes the
  // real ends of the chain.
  uintptr_t& first = p ? d->items.at(p).firstChild : d->firstRoot;
  uintptr_t& last = p ? d->items.at(p).lastChild : d->lastRoot;
  uintptr_t before = 0;   // insert before this sibling; 0 = at the end
  if (after == TVI_FIRST) {
    before = first;
  } else if (after != TVI_LAST && after != nullptr) {
    mfc::TreeItem* a = itemOf(d, after);
    // The sibling must belong to the same parent. This is checked before a link changes, so a
    // refused insertion leaves the tree as it was and merely skips one id.
    if (!a || a->parent != p) return nullptr;
    // After the last sibling this is 0, which leads to the append branch below.
    before = a->next;
  }
  if (before) {
    mfc::TreeItem& b = d->items.at(before);
    // Putting X after A in A, B makes before = B, so X gets prev A and next B, then A's next and
    // B's prev become X. The last end does not move in this branch.
    item.prev = b.prev;
    item.next = before;
    if (b.prev) d->items.at(b.prev).next = k; else first = k;
    b.prev = k;
  } else {
    item.prev = last;
    if (last) d->items.at(last).next = k; else first = k;
    last = k;
  }
  d->items.emplace(k, std::move(item));
  return handle(k);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM h) {
  mfc::TreeData* d = treeOf(*this);
  if (h == TVI_ROOT) return DeleteAllItems();
  if (!itemOf(d, h)) return FALSE;
  // Unlinking must come first, as it reads the item's own links, which are gone once the subtree
  // is erased.
  unlink(*d, key(h));
  eraseSubtree(*d, key(h));
  return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
  mfc::TreeData* d = treeOf(*this);
  if (!d) return FALSE;
  // The id counter survives the reset, so a handle kept from before does not come to name a new
  // item.
  uintptr_t next = d->nextId;
  *d = mfc::TreeData();
  d->nextId = next;
  return TRUE;
}

CString CTreeCtrl::GetItemText(HTREEITEM h) const {
  mfc::TreeItem* item = itemOf(treeOf(*this), h);
  return item ? CString(item->text) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM h, LPCTSTR text) {
  mfc::TreeItem* item = itemOf(treeOf(*this), h);
  if (!item) return FALSE;
  item->text = text ? text : "";
  return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM h) const {
  mfc::TreeItem* item = itemOf(treeOf(*this), h);
  return item ? item->data : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM h, DWORD_PTR data) {
  mfc::TreeItem* item = itemOf(treeOf(*this), h);
  if (!item) return FALSE;
  item->data = data;
  return TRUE;
}

UINT CTreeCtrl::GetCount() const {
  mfc::TreeData* d = treeOf(*this);
  return d ? static_cast<UINT>(d->items.size()) : 0;
}

HTREEITEM CTreeCtrl::GetRootItem() const {
  mfc::TreeData* d = treeOf(*this);
  return d ? handle(d->firstRoot) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM h) const {
  // Null counts as the root here, unlike in the sibling and parent lookups.
  if (h == TVI_ROOT || h == nullptr) return GetRootItem();
  mfc::TreeItem* item = itemOf(treeOf(*this), h);
  return item ? handle(item->firstChild) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM h) const {
  mfc::TreeItem* item = itemOf(treeOf(*this), h);
  return item ? handle(item->next) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM h) const {
  mfc::TreeItem* item = itemOf(treeOf(*this), h);
  return item ? handle(item->prev) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM h) const {
  mfc::TreeItem* item = itemOf(treeOf(*this), h);
  // A root item gives null, not TVI_ROOT, the same as an unknown handle does.
  return item ? handle(item->parent) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM h, UINT code) const {
  switch (code) {
    case TVGN_ROOT: return GetRootItem();
    case TVGN_NEXT: return GetNextSiblingItem(h);
    case TVGN_PREVIOUS: return GetPrevSiblingItem(h);
    case TVGN_PARENT: return GetParentItem(h);
    case TVGN_CHILD: return GetChildItem(h);
    case TVGN_CARET: return GetSelectedItem();
    default: return nullptr;
  }
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM h) const {
  mfc::TreeItem* item = itemOf(treeOf(*this), h);
  return item && item->firstChild;
}

UINT CTreeCtrl::GetItemState(HTREEITEM h, UINT stateMask) const {
  mfc::TreeData* d = treeOf(*this);
  mfc::TreeItem* item = itemOf(d, h);
  if (!item) return 0;
  UINT state = (item->expanded ? TVIS_EXPANDED : 0) | (d->selected == key(h) ? TVIS_SELECTED : 0);
  return state & stateMask;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
  mfc::TreeData* d = treeOf(*this);
  return d ? handle(d->selected) : nullptr;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM h) {
  mfc::TreeData* d = treeOf(*this);
  // A null handle is allowed and clears the selection.
  if (!d || (h && !itemOf(d, h))) return FALSE;
  uintptr_t old = d->selected;
  // Selecting the selected item again succeeds without a notification.
  if (old == key(h)) return TRUE;
  // The new selection is stored before the parent is told, so a handler that calls GetSelectedItem
  // sees the new item and finds the old one in itemOld.
  d->selected = key(h);
  if (h) EnsureVisible(h);
  NMTREEVIEW nm{};
  nm.hdr.code = TVN_SELCHANGED;
  nm.action = TVC_UNKNOWN;
  nm.itemOld.hItem = handle(old);
  nm.itemNew.hItem = h;
  mfc::notifyParent(*record(), nm.hdr);
  return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM h) {
  mfc::TreeData* d = treeOf(*this);
  mfc::TreeItem* item = itemOf(d, h);
  if (!item) return FALSE;
  // Opens the ancestors, not the item itself. The flags are set directly, so no expanding
  // notification goes out for them.
  for (uintptr_t p = item->parent; p; p = d->items.at(p).parent) d->items.at(p).expanded = true;
  d->visibleItem = key(h);
  return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM h, UINT code) {
  mfc::TreeItem* item = itemOf(treeOf(*this), h);
  if (!item) return FALSE;
  // Changes the flag without notifying the parent, unlike ExpandByUser and CollapseByUser. Another
  // code changes nothing and still returns TRUE.
  if (code == TVE_EXPAND) item->expanded = true;
  else if (code == TVE_COLLAPSE) item->expanded = false;
  else if (code == TVE_TOGGLE) item->expanded = !item->expanded;
  return TRUE;
}

BOOL CTreeCtrl::ExpandByUser(HTREEITEM h) {
  mfc::TreeItem* item = itemOf(treeOf(*this), h);
  // Children are required before the parent is asked, so an item without any is refused and its
  // handler gets no chance to add them here.
  if (!item || !IsWindowVisible() || !IsWindowEnabled() || item->expanded || !item->firstChild) return FALSE;
  NMTREEVIEW nm{};
  nm.hdr.code = TVN_ITEMEXPANDING;
  nm.action = TVE_EXPAND;
  nm.itemNew.hItem = h;
  // A nonzero answer from the parent vetoes the expansion.
  if (mfc::notifyParent(*record(), nm.hdr) != 0) return FALSE;
  // The handler may have deleted the item while it ran, so the old pointer is not used again and
  // the handle is looked up anew.
  if (!(item = itemOf(treeOf(*this), h))) return FALSE;
  item->expanded = true;
  nm.hdr.code = TVN_ITEMEXPANDED;
  nm.itemNew.state = TVIS_EXPANDED;
  mfc::notifyParent(*record(), nm.hdr);
  return TRUE;
}

BOOL CTreeCtrl::CollapseByUser(HTREEITEM h) {
  mfc::TreeItem* item = itemOf(treeOf(*this), h);
  if (!item || !IsWindowVisible() || !IsWindowEnabled() || !item->expanded) return FALSE;
  NMTREEVIEW nm{};
  nm.hdr.code = TVN_ITEMEXPANDING;
  nm.action = TVE_COLLAPSE;
  nm.itemNew.hItem = h;
  if (mfc::notifyParent(*record(), nm.hdr) != 0) return FALSE;
  if (!(item = itemOf(treeOf(*this), h))) return FALSE;
  // The descendants keep their own flags, so they show as before when this item is opened again.
  item->expanded = false;
  nm.hdr.code = TVN_ITEMEXPANDED;
  mfc::notifyParent(*record(), nm.hdr);
  return TRUE;
}

BOOL CTreeCtrl::SelectByUser(HTREEITEM h) {
  if (!IsWindowVisible() || !IsWindowEnabled()) return FALSE;
  return SelectItem(h);
}

BOOL CTreeCtrl::DoubleClickByUser() {
  if (!IsWindowVisible() || !IsWindowEnabled()) return FALSE;
  // The notification carries no item, so select the item meant beforehand.
  NMHDR nm{};
  nm.code = NM_DBLCLK;
  mfc::notifyParent(*record(), nm);
  return TRUE;
}

BOOL CTreeCtrl::RightClickByUser() {
  if (!IsWindowVisible() || !IsWindowEnabled()) return FALSE;
  NMHDR nm{};
  nm.code = NM_RCLICK;
  mfc::notifyParent(*record(), nm);
  return TRUE;
}

HTREEITEM CTreeCtrl::FindPath(const CString& path, char separator) const {
  HTREEITEM parent = TVI_ROOT;
  HTREEITEM found = nullptr;
  std::string rest = path.str();
  size_t start = 0;
  for (;;) {
    // One level is matched for each part: "a/b" with '/' finds the root a, then its child b. The
    // first sibling with an equal text is taken and there is no going back, so if two roots are
    // named a and only the second has a child b, the result is null.
    size_t end = rest.find(separator, start);
    std::string part = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
    found = nullptr;
    for (HTREEITEM c = GetChildItem(parent); c; c = GetNextSiblingItem(c))
      if (GetItemText(c) == part.c_str()) {
        found = c;
        break;
      }
    if (!found || end == std::string::npos) return found;
    parent = found;
    start = end + 1;
  }
}

void CTreeCtrl::Print(std::ostream& out, bool all) const {
  mfc::TreeData* d = treeOf(*this);
  if (!d) return;
  std::string indent;
  // Depth-first without recursion (reports can be deep and long).
  uintptr_t k = d->firstRoot;
  int depth = 0;
  while (k) {
    const mfc::TreeItem& item = d->items.at(k);
    out << (d->selected == k ? "> " : "  ") << std::string(static_cast<size_t>(depth) * 2, ' ')
        << (item.firstChild ? (item.expanded ? "- " : "+ ") : "  ") << item.text << '\n';
    if (item.firstChild && (all || item.expanded)) {
      k = item.firstChild;
      ++depth;
      continue;
    }
    // Climbs until an ancestor has a next sibling, undoing one level of depth each time. After the
    // last root k becomes 0, which ends both loops.
    while (k && !d->items.at(k).next) {
      k = d->items.at(k).parent;
      --depth;
    }
    if (k) k = d->items.at(k).next;
  }
}
