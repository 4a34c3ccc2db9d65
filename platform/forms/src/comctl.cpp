// Common controls: ImageList, Toolbar, TabStrip, ListView, TreeView.
#include "forms/comctl.h"

#include <algorithm>
#include <functional>

#include "forms/form.h"
#include "forms/keys.h"

namespace forms {

namespace {

// A 1-based position for a collection insert (-1: at the end); 35600 outside 1..count+1.
size_t InsertPosition(int index, size_t count) {
  // The result is a 0-based offset for vector::insert. With three items, 2 gives offset 1, while 4
  // and -1 both give offset 3 and append.
  if (index == -1) return count;
  if (index < 1 || static_cast<size_t>(index) > count + 1) RaiseIndexOutOfBounds();
  return static_cast<size_t>(index - 1);
}

// Returns a reference to the pointed-to item, so it survives growth of the vector and ends when
// that item is erased. The Remove methods call this for its range check alone. The test for index
// < 1 comes first, so the cast to size_t sees positive values.
template <class T>
T& ByIndex(std::vector<std::unique_ptr<T>>& items, int index) {
  if (index < 1 || static_cast<size_t>(index) > items.size()) RaiseIndexOutOfBounds();
  return *items[static_cast<size_t>(index - 1)];
}

// Linear search that returns the first match. Items added without a key hold an empty Key, so an
// empty search key is refused rather than matched to one of them.
template <class T>
T& ByKey(std::vector<std::unique_ptr<T>>& items, std::string_view key) {
  for (auto& it : items)
    if (!key.empty() && it->Key == key) return *it;
  RaiseElementNotFound();
}

// Runs before an Add method changes its collection, so a duplicate key raises with nothing
// inserted. Empty keys are exempt and may repeat.
template <class T>
void CheckKey(const std::vector<std::unique_ptr<T>>& items, std::string_view key) {
  if (key.empty()) return;
  for (const auto& it : items)
    if (it->Key == key) RaiseKeyNotUnique();
}

// Index is stored in the item, not computed on demand, so this must follow each insert or erase.
// Remove by key depends on it, because it passes the stored Index on to Remove by position.
template <class T>
void Renumber(std::vector<std::unique_ptr<T>>& items) {
  int i = 1;
  for (auto& it : items) it->Index = i++;
}

}  // namespace

// --- ImageList ----------------------------------------------------------------------------------------

ImageList::ImageList(Form& form, std::string name, Control* container) : Control(form, std::move(name), container, ControlKind::ImageList) {}

// Does the work of the Renumber template for images, which are held by value instead of through
// unique_ptr.
void ImageList::renumber() {
  int i = 1;
  for (ListImage& im : images_) im.Index = i++;
}

// The images live by value in the container, so a later Add or Remove can invalidate the returned
// reference. Fetch it again through Item instead of keeping it.
ListImage& ImageList::Add(int index, std::string_view key, Picture picture) {
  if (!key.empty())
    for (const ListImage& im : images_)
      if (im.Key == key) RaiseKeyNotUnique();
  const size_t at = InsertPosition(index, images_.size());
  // The picture that starts an empty list sets the image size. This has to precede the insert,
  // which makes the list non-empty and moves the picture away.
  if (images_.empty() && !picture.Empty()) SetImageSize(picture.Width(), picture.Height());
  images_.insert(images_.begin() + static_cast<long>(at), ListImage{0, std::string(key), "", std::move(picture)});
  renumber();
  return images_[at];
}

void ImageList::Remove(int index) {
  if (index < 1 || index > Count()) RaiseIndexOutOfBounds();
  images_.erase(images_.begin() + index - 1);
  renumber();
}

void ImageList::Remove(std::string_view key) { Remove(Item(key).Index); }

ListImage& ImageList::Item(int index) {
  if (index < 1 || index > Count()) RaiseIndexOutOfBounds();
  return images_[static_cast<size_t>(index - 1)];
}

ListImage& ImageList::Item(std::string_view key) {
  for (ListImage& im : images_)
    if (!key.empty() && im.Key == key) return im;
  RaiseElementNotFound();
}

// --- Toolbar ------------------------------------------------------------------------------------------

Toolbar::Toolbar(Form& form, std::string name, Control* container) : Control(form, std::move(name), container, ControlKind::Toolbar) {}

FORMS_PROPERTY_TABLE(Toolbar, Control, FORMS_TOOLBAR_PROPERTIES)

void Toolbar::renumber() { Renumber(buttons_); }

// Style, key and position are all checked before the button is created, so a rejected call leaves
// the toolbar unchanged.
ToolbarButton& Toolbar::Add(int index, std::string_view key, std::string_view caption, int style, std::string_view image) {
  if (style < tbrDefault || style > tbrPlaceholder) RaiseInvalidProperty();
  CheckKey(buttons_, key);
  const size_t at = InsertPosition(index, buttons_.size());
  auto b = std::make_unique<ToolbarButton>();
  b->Key = std::string(key);
  b->Caption = std::string(caption);
  b->Style = style;
  b->Image = std::string(image);
  // Taken before the move below, which leaves b null. The button itself stays at the same heap
  // address.
  ToolbarButton& ref = *b;
  buttons_.insert(buttons_.begin() + static_cast<long>(at), std::move(b));
  renumber();
  return ref;
}

void Toolbar::Remove(int index) {
  // Called for its range check: it raises before erase could receive an iterator outside the
  // vector.
  ByIndex(buttons_, index);
  buttons_.erase(buttons_.begin() + index - 1);
  renumber();
}

void Toolbar::Remove(std::string_view key) { Remove(Buttons(key).Index); }

ToolbarButton& Toolbar::Buttons(int index) { return ByIndex(buttons_, index); }
ToolbarButton& Toolbar::Buttons(std::string_view key) { return ByKey(buttons_, key); }

// Plays a user's click on one button: refuse what a user could not press, update Value according
// to the style, then raise the event. The handler therefore sees the new Value.
void Toolbar::UserButtonClick(std::string_view key) {
  RequireUsable();
  ToolbarButton& b = Buttons(key);
  if (!b.Visible || !b.Enabled || b.Style == tbrSeparator || b.Style == tbrPlaceholder)
    throw Error(kInvalidProcedureCall, "Button '" + b.Key + "' of '" + Path() + "' cannot be clicked");
  if (b.Style == tbrCheck) {
    b.Value = b.Value ? 0 : 1;
  } else if (b.Style == tbrButtonGroup) {
    // The group: the run of group buttons around this one.
    size_t at = static_cast<size_t>(b.Index - 1), lo = at, hi = at;
    while (lo > 0 && buttons_[lo - 1]->Style == tbrButtonGroup) --lo;
    while (hi + 1 < buttons_.size() && buttons_[hi + 1]->Style == tbrButtonGroup) ++hi;
    // With styles default, group, group, group, separator and a click on Index 3, at is 2, lo is 1
    // and hi is 3. Those three buttons are cleared and the clicked one is set, so a group button
    // that is already down stays down.
    for (size_t i = lo; i <= hi; ++i) buttons_[i]->Value = 0;
    b.Value = 1;
  }
  OnButtonClick(b);
}

// --- TabStrip -----------------------------------------------------------------------------------------

namespace {
// At the 15 twips per pixel used by the control base, the tab row is 23 pixels high and the border
// 2 pixels wide.
constexpr double kTabRowTwips = 345;
constexpr double kTabBorderTwips = 30;
}  // namespace

TabStrip::TabStrip(Form& form, std::string name, Control* container) : Control(form, std::move(name), container, ControlKind::TabStrip) {}

void TabStrip::renumber() { Renumber(tabs_); }

Tab& TabStrip::Add(int index, std::string_view key, std::string_view caption, std::string_view image) {
  CheckKey(tabs_, key);
  const size_t at = InsertPosition(index, tabs_.size());
  auto t = std::make_unique<Tab>();
  t->Key = std::string(key);
  t->Caption = std::string(caption);
  t->Image = std::string(image);
  Tab& ref = *t;
  tabs_.insert(tabs_.begin() + static_cast<long>(at), std::move(t));
  // Keeps the same tab selected when one is inserted at or before it. With tab 2 selected, an
  // insert at position 1 has at = 0, so selected_ becomes 3.
  if (selected_ >= static_cast<int>(at) + 1) ++selected_;
  renumber();
  // 0 means no selection, so a tab added in that state makes tab 1 current. No click event is
  // raised for it.
  if (selected_ == 0) selected_ = 1;
  return ref;
}

void TabStrip::Remove(int index) {
  ByIndex(tabs_, index);
  tabs_.erase(tabs_.begin() + index - 1);
  renumber();
  // Losing the selected tab falls back to tab 1, or to 0 when none are left. Losing an earlier tab
  // shifts the selection down: with 3 selected, removing 1 leaves 2. Neither case raises a click
  // event.
  if (selected_ == index) selected_ = tabs_.empty() ? 0 : 1;
  else if (selected_ > index) --selected_;
}

void TabStrip::Remove(std::string_view key) { Remove(Tabs(key).Index); }

void TabStrip::Clear() {
  tabs_.clear();
  selected_ = 0;
}

Tab& TabStrip::Tabs(int index) { return ByIndex(tabs_, index); }
Tab& TabStrip::Tabs(std::string_view key) { return ByKey(tabs_, key); }

Tab& TabStrip::SelectedItem() {
  if (selected_ == 0) Raise(kObjectNotSet, "Object variable or With block variable not set");
  return *tabs_[static_cast<size_t>(selected_ - 1)];
}

// Returns true when the selection really changed. OnBeforeClick runs while selected_ still names
// the old tab, and a handler that sets cancel to nonzero keeps it there. OnClick runs after the
// change.
bool TabStrip::Select(int index) {
  ByIndex(tabs_, index);
  if (index == selected_) return false;
  int cancel = 0;
  OnBeforeClick(cancel);
  if (cancel) return false;
  if (index < 1 || index > Count()) return false;  // the handler removed tabs
  selected_ = index;
  OnClick();
  return true;
}

bool TabStrip::Select(std::string_view key) { return Select(Tabs(key).Index); }

// The client area is the space inside the border and below the tab row, in the same coordinates as
// Left and Top. A strip 3000 wide and 2000 high leaves 2940 by 1595, and the size is held at 0 for
// a strip too small for its own frame.
double TabStrip::ClientLeft() const { return Left() + kTabBorderTwips; }
double TabStrip::ClientTop() const { return Top() + kTabRowTwips + kTabBorderTwips; }
double TabStrip::ClientWidth() const { return std::max(0.0, Width() - 2 * kTabBorderTwips); }
double TabStrip::ClientHeight() const { return std::max(0.0, Height() - kTabRowTwips - 2 * kTabBorderTwips); }

void TabStrip::UserSelectTab(int index) {
  RequireUsable();
  ByIndex(tabs_, index);
  // A nominal point in the tab row, not a measured tab position: tab 2 gives x = 600, y = 172.5.
  const double x = 300.0 * index, y = kTabRowTwips / 2;
  UserMouse(MouseAction::Down, vbLeftButton, 0, x, y);
  Select(index);
  // Handlers run by the press or by Select may have unloaded the form, and the release is then
  // dropped because UserMouse would raise.
  if (Parent().IsLoaded()) UserMouse(MouseAction::Up, vbLeftButton, 0, x, y);
}

// Moves the selection with wraparound. With three tabs, Right from 3 gives 3 % 3 + 1 = 1, and Left
// from 1 gives 3. A single tab leads back to itself, where Select returns false without events.
void TabStrip::DefaultKeyDown(int keyCode, int shift) {
  if (tabs_.empty()) return;
  if (keyCode == vbKeyRight || (keyCode == vbKeyTab && (shift & vbCtrlMask)))
    Select(selected_ % Count() + 1);
  else if (keyCode == vbKeyLeft)
    Select(selected_ <= 1 ? Count() : selected_ - 1);
}

// --- ListView -----------------------------------------------------------------------------------------

ListView::ListView(Form& form, std::string name, Control* container) : Control(form, std::move(name), container, ControlKind::ListView) {}

FORMS_PROPERTY_TABLE(ListView, Control, FORMS_LISTVIEW_PROPERTIES)

void ListView::renumber() { Renumber(items_); }

ListItem& ListView::Add(int index, std::string_view key, std::string_view text, int icon, int smallIcon) {
  CheckKey(items_, key);
  const size_t at = InsertPosition(index, items_.size());
  auto it = std::make_unique<ListItem>();
  it->Key = std::string(key);
  it->Text = std::string(text);
  it->Icon = icon;
  it->SmallIcon = smallIcon;
  ListItem& ref = *it;
  items_.insert(items_.begin() + static_cast<long>(at), std::move(it));
  // Keeps the same item selected after an insert at or before it. Unlike a tab strip, the list
  // does not select its first item by itself.
  if (selected_ >= static_cast<int>(at) + 1) ++selected_;
  renumber();
  return ref;
}

void ListView::Remove(int index) {
  ByIndex(items_, index);
  items_.erase(items_.begin() + index - 1);
  renumber();
  // Removing the selected item leaves nothing selected, and removing an earlier one moves the
  // stored position down by one.
  if (selected_ == index) selected_ = 0;
  else if (selected_ > index) --selected_;
}

// Column headers are kept; this empties the items and their selection.
void ListView::Clear() {
  items_.clear();
  selected_ = 0;
}

ListItem& ListView::ListItems(int index) { return ByIndex(items_, index); }
ListItem& ListView::ListItems(std::string_view key) { return ByKey(items_, key); }

ColumnHeader& ListView::AddColumn(int index, std::string_view key, std::string_view text, double width, int alignment) {
  // Columns have their own key space, so a column may share a key with a list item.
  CheckKey(columns_, key);
  const size_t at = InsertPosition(index, columns_.size());
  auto c = std::make_unique<ColumnHeader>();
  c->Key = std::string(key);
  c->Text = std::string(text);
  c->Width = width;
  c->Alignment = alignment;
  ColumnHeader& ref = *c;
  columns_.insert(columns_.begin() + static_cast<long>(at), std::move(c));
  Renumber(columns_);
  return ref;
}

ColumnHeader& ListView::ColumnHeaders(int index) { return ByIndex(columns_, index); }

// Returns null when nothing is selected, where TabStrip::SelectedItem raises an error.
ListItem* ListView::SelectedItem() { return selected_ ? items_[static_cast<size_t>(selected_ - 1)].get() : nullptr; }

// Index 0 clears the selection. The Selected flags are rebuilt from each item's Index so that they
// agree with selected_. No event is raised here; callers that act for the user raise OnItemClick
// themselves.
void ListView::SetSelectedItem(int index) {
  if (index != 0) ByIndex(items_, index);
  for (auto& it : items_) it->Selected = it->Index == index;
  selected_ = index;
}

void ListView::UserClickItem(int index) {
  RequireUsable();
  ByIndex(items_, index);
  double x, y;
  ClickPoint(x, y);
  UserMouse(MouseAction::Down, vbLeftButton, 0, x, y);
  // The selection changes between press and release, so OnItemClick, mouse up and OnClick handlers
  // all find the clicked item selected.
  SetSelectedItem(index);
  OnItemClick(*items_[static_cast<size_t>(index - 1)]);
  UserMouse(MouseAction::Up, vbLeftButton, 0, x, y);
  OnClick();
}

void ListView::UserDblClickItem(int index) {
  UserClickItem(index);
  OnDblClick();
}

void ListView::DefaultKeyDown(int keyCode, int shift) {
  (void)shift;
  if (items_.empty()) return;
  // With nothing selected, selected_ is 0 and both Down and Up lead to item 1. At either end the
  // position is clamped instead of wrapping, and an unchanged position raises no event.
  int next = selected_;
  if (keyCode == vbKeyDown) next = std::min(Count(), selected_ + 1);
  else if (keyCode == vbKeyUp) next = std::max(1, selected_ - 1);
  else if (keyCode == vbKeyHome) next = 1;
  else if (keyCode == vbKeyEnd) next = Count();
  else return;
  if (next == selected_) return;
  SetSelectedItem(next);
  OnItemClick(*items_[static_cast<size_t>(next - 1)]);
}

// --- TreeView -----------------------------------------------------------------------------------------

TreeView::TreeView(Form& form, std::string name, Control* container) : Control(form, std::move(name), container, ControlKind::TreeView) {}

void TreeView::renumber() { Renumber(nodes_); }

// nodes_ owns the nodes in the order they were added, while roots_ and the Children lists hold
// plain pointers in tree order. Index therefore follows the order of adding, not the place in the
// tree.
Node& TreeView::Add(std::string_view relative, int relationship, std::string_view key, std::string_view text, int image) {
  if (relationship < tvwFirst || relationship > tvwChild) RaiseInvalidCall();
  CheckKey(nodes_, key);
  // An empty relative means the root level. An unknown one raises here, before anything has been
  // linked.
  Node* rel = relative.empty() ? nullptr : &Nodes(relative);
  auto n = std::make_unique<Node>();
  n->Key = std::string(key);
  n->Text = std::string(text);
  n->Image = image;
  Node* node = n.get();
  std::vector<Node*>* siblings;
  size_t at;
  if (!rel) {
    siblings = &roots_;
    at = relationship == tvwFirst ? 0 : roots_.size();
  } else if (relationship == tvwChild) {
    node->Parent = rel;
    siblings = &rel->Children;
    at = siblings->size();
  } else {
    node->Parent = rel->Parent;
    siblings = rel->Parent ? &rel->Parent->Children : &roots_;
    // For siblings A, B, C and relative B, pos is 1: tvwNext inserts at 2, and the default case
    // inserts at 1, just before B.
    const size_t pos = static_cast<size_t>(std::find(siblings->begin(), siblings->end(), rel) - siblings->begin());
    switch (relationship) {
      case tvwFirst: at = 0; break;
      case tvwLast: at = siblings->size(); break;
      case tvwNext: at = pos + 1; break;
      default: at = pos; break;
    }
  }
  siblings->insert(siblings->begin() + static_cast<long>(at), node);
  nodes_.push_back(std::move(n));
  renumber();
  return *node;
}

void TreeView::Remove(std::string_view key) { removeNode(Nodes(key)); }

void TreeView::Remove(int index) { removeNode(Nodes(index)); }

// Removes a node with its whole subtree. The subtree is collected first, while the links are
// intact; then the node is unlinked, the selection dropped and the memory freed.
void TreeView::removeNode(Node& n) {
  std::vector<Node*> doomed;
  std::function<void(Node*)> collect = [&](Node* x) {
    doomed.push_back(x);
    for (Node* c : x->Children) collect(c);
  };
  collect(&n);
  std::vector<Node*>& siblings = n.Parent ? n.Parent->Children : roots_;
  // Unlinking the top node is enough, since its descendants are listed in Children of nodes that
  // go away too.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), &n), siblings.end());
  // Must run before the nodes are freed, or selected_ would point to a destroyed node.
  if (std::find(doomed.begin(), doomed.end(), selected_) != doomed.end()) selected_ = nullptr;
  nodes_.erase(std::remove_if(nodes_.begin(), nodes_.end(),
                              [&](const std::unique_ptr<Node>& p) {
                                return std::find(doomed.begin(), doomed.end(), p.get()) != doomed.end();
                              }),
               nodes_.end());
  renumber();
}

void TreeView::Clear() {
  roots_.clear();
  nodes_.clear();
  selected_ = nullptr;
}

Node& TreeView::Nodes(int index) { return ByIndex(nodes_, index); }
Node& TreeView::Nodes(std::string_view key) { return ByKey(nodes_, key); }
// Returns a copy of the list, so adding or removing roots does not disturb a caller's loop. The
// nodes still belong to the tree.
std::vector<Node*> TreeView::Roots() const { return roots_; }

void TreeView::SetSelectedItem(Node* node) { selected_ = node; }

// Raises an event only on a real change, and after Expanded is set, so the handler reads the new
// state.
void TreeView::SetExpanded(Node& node, bool expanded) {
  if (node.Expanded == expanded) return;
  node.Expanded = expanded;
  if (expanded) OnExpand(node);
  else OnCollapse(node);
}

void TreeView::UserClickNode(std::string_view key) {
  RequireUsable();
  Node& n = Nodes(key);
  double x, y;
  ClickPoint(x, y);
  UserMouse(MouseAction::Down, vbLeftButton, 0, x, y);
  selected_ = &n;
  OnNodeClick(n);
  UserMouse(MouseAction::Up, vbLeftButton, 0, x, y);
  OnClick();
}

void TreeView::UserDblClickNode(std::string_view key) {
  UserClickNode(key);
  // Looked up again because click handlers may have removed the node; in that case this raises
  // instead of using an old reference.
  Node& n = Nodes(key);
  OnDblClick();
  // A double click toggles a node that has children and leaves a leaf as it is.
  if (!n.Children.empty()) SetExpanded(n, !n.Expanded);
}

}  // namespace forms
