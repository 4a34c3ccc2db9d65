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

class Menu : public Control {
 public:
  // An item under `parent` (nullptr: a top-level menu of the menu bar).
  Menu(Form& form, std::string name, Menu* parent = nullptr);
  Menu(Form& form, std::string name, Control* container, Menu* parent)
      : Menu(form, std::move(name), parent) { (void)container; }
  Menu(const Menu& o, CloneTag) : Menu(o) {}
  ControlKind Kind() const override { return ControlKind::Menu; }
  const char* TypeName() const override { return "Menu"; }
  bool HasPosition() const override { return false; }
  bool HasSize() const override { return false; }
  bool HasFont() const override { return false; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c) { caption_ = std::move(c); }
  bool Checked() const { return checked_; }
  void SetChecked(bool c) { checked_ = c; }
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
  bool GetProp(std::string_view n, std::string& out) const override;
  bool SetProp(std::string_view n, std::string_view v) override;

 private:
  std::string caption_;
  bool checked_ = false;
  std::string shortcut_;
  int keyCode_ = 0, shift_ = 0;
  Menu* parent_ = nullptr;
};

}  // namespace forms
