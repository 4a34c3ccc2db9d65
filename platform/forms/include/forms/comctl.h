// Common controls: Toolbar (buttons by key; check buttons toggle before ButtonClick), TabStrip
// (tabs with Key, Caption, Tag, Image, ToolTipText; selecting a tab raises BeforeClick, which
// may cancel, then Click, only when the selection changes, never MouseUp), ImageList, ListView
// and TreeView. Collections are 1-based; a missing key is Element not found (35601), a bad
// index Index out of bounds (35600), a repeated key Key is not unique in collection (35602).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/control.h"

namespace forms {

class ImageList;

// --- ImageList ------------------------------------------------------------------------------------
struct ListImage {
  int Index = 0;
  std::string Key;
  std::string Tag;
  Picture picture;
};

class ImageList : public Control {
 public:
  ImageList(Form& form, std::string name, Control* container = nullptr);

  ListImage& Add(int index, std::string_view key, Picture picture);
  ListImage& Add(std::string_view key, Picture picture) { return Add(-1, key, std::move(picture)); }
  void Remove(int index);
  void Remove(std::string_view key);
  void Clear() { images_.clear(); }
  int Count() const { return static_cast<int>(images_.size()); }
  ListImage& Item(int index);
  ListImage& Item(std::string_view key);
  int ImageWidth() const { return imageWidth_; }
  int ImageHeight() const { return imageHeight_; }
  void SetImageSize(int w, int h) { imageWidth_ = w; imageHeight_ = h; }

 private:
  void renumber();
  std::vector<ListImage> images_;
  int imageWidth_ = 16, imageHeight_ = 16;
};

// --- Toolbar --------------------------------------------------------------------------------------
enum ButtonStyle { tbrDefault = 0, tbrCheck = 1, tbrButtonGroup = 2, tbrSeparator = 3, tbrPlaceholder = 4 };

struct ToolbarButton {
  int Index = 0;
  std::string Key;
  std::string Caption;
  std::string ToolTipText;
  std::string Tag;
  std::string Image;  // key or 1-based index in the bound image list; "" none
  int Style = tbrDefault;
  int Value = 0;      // 0 unpressed, 1 pressed
  bool Visible = true;
  bool Enabled = true;
};

// Align: 1 top; Style: 0 standard, 1 flat.
//     storage   type name   default  setter rule
#define FORMS_TOOLBAR_PROPERTIES(X)            \
  X(Stored,   int, Align, 1,       Plain())     \
  X(Stored,   int, Style, 0,       Plain())

class Toolbar : public Control {
 public:
  Toolbar(Form& form, std::string name, Control* container = nullptr);
  FORMS_PROPERTY_ACCESSORS(FORMS_TOOLBAR_PROPERTIES)

  ToolbarButton& Add(int index = -1, std::string_view key = {}, std::string_view caption = {},
                     int style = tbrDefault, std::string_view image = {});
  void Remove(int index);
  void Remove(std::string_view key);
  int Count() const { return static_cast<int>(buttons_.size()); }
  ToolbarButton& Buttons(int index);
  ToolbarButton& Buttons(std::string_view key);
  ImageList* GetImageList() const { return imageList_; }
  void SetImageList(ImageList* list) { imageList_ = list; }

  // A person clicks a button: check buttons toggle, a group button is pressed and its group
  // released, then ButtonClick. A hidden, disabled or separator button raises Invalid procedure
  // call.
  void UserButtonClick(std::string_view key);

  Event<ToolbarButton&> OnButtonClick;

 private:
  void renumber();
  std::vector<std::unique_ptr<ToolbarButton>> buttons_;
  ImageList* imageList_ = nullptr;
  FORMS_PROPERTY_STORAGE(FORMS_TOOLBAR_PROPERTIES)
};

// --- TabStrip -------------------------------------------------------------------------------------
struct Tab {
  int Index = 0;
  std::string Key;
  std::string Caption;
  std::string Tag;
  std::string ToolTipText;
  std::string Image;  // key or 1-based index; "" none
};

class TabStrip : public Control {
 public:
  TabStrip(Form& form, std::string name, Control* container = nullptr);

  // The first tab added becomes the selected one (without events).
  Tab& Add(int index = -1, std::string_view key = {}, std::string_view caption = {}, std::string_view image = {});
  void Remove(int index);
  void Remove(std::string_view key);
  void Clear();
  int Count() const { return static_cast<int>(tabs_.size()); }
  Tab& Tabs(int index);
  Tab& Tabs(std::string_view key);
  // The selected tab (Object variable not set when there are none) and its index (0: none).
  Tab& SelectedItem();
  int SelectedIndex() const { return selected_; }
  // Selecting a tab from code (Tab.Selected = True, Set SelectedItem): BeforeClick (a Cancel
  // keeps the selection), then Click, only when the selection changes. Returns whether it moved.
  bool Select(int index);
  bool Select(std::string_view key);
  bool Selected(int index) const { return index == selected_; }

  // Client area in the container's twips (inside the border, below the tab row).
  double ClientLeft() const;
  double ClientTop() const;
  double ClientWidth() const;
  double ClientHeight() const;
  ImageList* GetImageList() const { return imageList_; }
  void SetImageList(ImageList* list) { imageList_ = list; }

  // A person clicks a tab: the focus comes here, MouseDown, the selection as from code, MouseUp.
  void UserSelectTab(int index);

  Event<int&> OnBeforeClick;  // Cancel

  void DefaultKeyDown(int keyCode, int shift) override;

 private:
  void renumber();
  std::vector<std::unique_ptr<Tab>> tabs_;
  int selected_ = 0;
  ImageList* imageList_ = nullptr;
};

// --- ListView -------------------------------------------------------------------------------------
struct ColumnHeader {
  int Index = 0;
  std::string Key;
  std::string Text;
  double Width = 1440;
  int Alignment = 0;
};

struct ListItem {
  int Index = 0;
  std::string Key;
  std::string Text;
  std::string Tag;
  std::string ToolTipText;
  int Icon = 0;
  int SmallIcon = 0;
  Color ForeColor = vbWindowText;
  bool Bold = false;
  bool Checked = false;
  bool Selected = false;
  std::vector<std::string> SubItems;
};

// View: 0 icons, 1 small icons, 2 list, 3 report.
//     storage   type name  default  setter rule
#define FORMS_LISTVIEW_PROPERTIES(X) \
  X(Stored,   int, View, 3,       Plain())

class ListView : public Control {
 public:
  ListView(Form& form, std::string name, Control* container = nullptr);
  FORMS_PROPERTY_ACCESSORS(FORMS_LISTVIEW_PROPERTIES)

  ListItem& Add(int index = -1, std::string_view key = {}, std::string_view text = {}, int icon = 0, int smallIcon = 0);
  void Remove(int index);
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  ListItem& ListItems(int index);
  ListItem& ListItems(std::string_view key);
  ColumnHeader& AddColumn(int index = -1, std::string_view key = {}, std::string_view text = {}, double width = 1440,
                          int alignment = 0);
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  ColumnHeader& ColumnHeaders(int index);
  // The selected item, nullptr when none. Setting it from code raises no event.
  ListItem* SelectedItem();
  void SetSelectedItem(int index);
  ImageList* SmallIcons() const { return smallIcons_; }
  void SetSmallIcons(ImageList* l) { smallIcons_ = l; }

  // A person clicks an item: focus, MouseDown, selection, ItemClick, MouseUp, Click.
  void UserClickItem(int index);
  // ... and a double click adds DblClick.
  void UserDblClickItem(int index);

  Event<ListItem&> OnItemClick;
  Event<ColumnHeader&> OnColumnClick;

  void DefaultKeyDown(int keyCode, int shift) override;

 private:
  void renumber();
  std::vector<std::unique_ptr<ListItem>> items_;
  std::vector<std::unique_ptr<ColumnHeader>> columns_;
  int selected_ = 0;
  FORMS_PROPERTY_STORAGE(FORMS_LISTVIEW_PROPERTIES)
  ImageList* smallIcons_ = nullptr;
};

// --- TreeView -------------------------------------------------------------------------------------
enum TreeRelationship { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

struct Node {
  int Index = 0;
  std::string Key;
  std::string Text;
  std::string Tag;
  int Image = 0;
  bool Expanded = false;
  Node* Parent = nullptr;
  std::vector<Node*> Children;
};

class TreeView : public Control {
 public:
  TreeView(Form& form, std::string name, Control* container = nullptr);

  // Nodes.Add(relative, relationship, key, text, image): relative "" puts the node at the root.
  Node& Add(std::string_view relative = {}, int relationship = tvwLast, std::string_view key = {},
            std::string_view text = {}, int image = 0);
  // Removes the node and everything under it.
  void Remove(std::string_view key);
  void Remove(int index);
  void Clear();
  int Count() const { return static_cast<int>(nodes_.size()); }
  // Nodes in the order they were added (Index order).
  Node& Nodes(int index);
  Node& Nodes(std::string_view key);
  std::vector<Node*> Roots() const;
  Node* SelectedItem() const { return selected_; }
  // Setting it from code raises no event.
  void SetSelectedItem(Node* node);
  void SetExpanded(Node& node, bool expanded);

  void UserClickNode(std::string_view key);
  void UserDblClickNode(std::string_view key);

  Event<Node&> OnNodeClick;
  Event<Node&> OnExpand;
  Event<Node&> OnCollapse;

 private:
  void renumber();
  void removeNode(Node& n);
  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<Node*> roots_;
  Node* selected_ = nullptr;
};

}  // namespace forms
