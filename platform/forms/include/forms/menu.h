// Menus: a tree of items on a form's menu bar, with Caption, Checked, Enabled, Visible and a
// shortcut key. Opening a menu raises its Click (so it can update its items); a shortcut key
// opens the item's ancestors the same way and then runs the item's Click when it is enabled and
// visible. The key of a shortcut goes to nothing else, so one key press runs one command.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/control.h"

namespace forms {

//     storage   type         name      default  setter rule
#define FORMS_MENU_PROPERTIES(X)                        \
  X(Stored,   std::string, Caption,  "",      Plain())   \
  X(Stored,   bool,        Checked,  false,   Plain())   \
  X(Computed, ,            Shortcut, ,        )

class Menu : public Control {
 public:
  // An item under `parent` (nullptr: a top-level menu of the menu bar).
  Menu(Form& form, std::string name, Menu* parent = nullptr);
  Menu(Form& form, std::string name, Control* container, Menu* parent)
      : Menu(form, std::move(name), parent) { (void)container; }
  Menu(const Menu& o, CloneTag) : Menu(o) {}

  FORMS_PROPERTY_ACCESSORS(FORMS_MENU_PROPERTIES)
  // Shortcut in the runtime's notation: "^Z" (Ctrl+Z), "+{F1}" (Shift+F1), "{F1}", "^{F11}",
  // "{DEL}"; "" for none. An unknown text raises Invalid property value.
  const std::string& Shortcut() const { return shortcut_; }
  void SetShortcut(std::string_view s);
  bool MatchesShortcut(int keyCode, int shift) const;

  Menu* ParentMenu() const { return parent_; }
  // Items directly under this one, in creation order.
  std::vector<Menu*> Items() const;
  // Visible and enabled through its ancestors (and the form loaded).
  bool Usable() const;

  // A person opens the menus down to this item and clicks it: each ancestor's Click from the
  // top, then this item's Click. A hidden or disabled item raises Invalid procedure call.
  void UserClick() override;
  // The shortcut key: ancestors' Clicks, then the item's Click when it is enabled and visible.
  void RunShortcut();

 protected:
  Menu(const Menu&) = default;
 private:
  FORMS_PROPERTY_STORAGE(FORMS_MENU_PROPERTIES)
  std::string shortcut_;
  int keyCode_ = 0, shift_ = 0;
  Menu* parent_ = nullptr;
};

}  // namespace forms
