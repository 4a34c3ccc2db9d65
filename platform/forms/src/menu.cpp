// Menus: item tree, shortcut keys, opening and clicking.
#include "forms/menu.h"

#include <algorithm>

#include "forms/form.h"
#include "forms/keys.h"

namespace forms {

namespace {
// The ancestors of item, outermost first and without item itself. The walk runs upwards, hence the
// reversal.
std::vector<Menu*> Chain(Menu* item) {
  std::vector<Menu*> chain;
  for (Menu* m = item->ParentMenu(); m; m = m->ParentMenu()) chain.push_back(m);
  std::reverse(chain.begin(), chain.end());
  return chain;
}
}  // namespace

Menu::Menu(Form& form, std::string name, Menu* parent) : Control(form, std::move(name), nullptr, ControlKind::Menu), parent_(parent) {
  if (parent_ && &parent_->Parent() != &form) RaiseInvalidCall();
}

FORMS_PROPERTY_TABLE(Menu, Control, FORMS_MENU_PROPERTIES)

void Menu::SetShortcut(std::string_view s) {
  if (s.empty()) {
    shortcut_.clear();
    keyCode_ = shift_ = 0;
    return;
  }
  int code = 0, shift = 0;
  // Parsed into locals, so a refused text leaves the old shortcut working.
  if (!ParseShortcut(s, code, shift)) RaiseInvalidProperty();
  shortcut_ = std::string(s);
  keyCode_ = code;
  shift_ = shift;
}

bool Menu::MatchesShortcut(int keyCode, int shift) const {
  // Code 0 means no shortcut. Enabled and the parent menus are left for RunShortcut to check.
  return keyCode_ != 0 && keyCode == keyCode_ && shift == shift_ && Visible();
}

std::vector<Menu*> Menu::Items() const {
  std::vector<Menu*> out;
  for (Menu* m : Parent().Menus())
    if (m->parent_ == this) out.push_back(m);
  return out;
}

bool Menu::Usable() const {
  for (const Menu* m = this; m; m = m->parent_)
    if (!m->Visible() || !m->Enabled()) return false;
  return Parent().IsLoaded();
}

// Clicks every menu on the way down, as a user opening them would. Each is tested just before its
// click because an earlier handler may have hidden or disabled it.
void Menu::UserClick() {
  Parent().Load();
  auto refuse = [this]() {
    throw Error(kInvalidProcedureCall, "'" + Parent().Name() + "." + Path() + "' is hidden or disabled");
  };
  for (Menu* m : Chain(this)) {
    if (!m->Visible() || !m->Enabled()) refuse();
    m->OnClick();
  }
  if (!Visible() || !Enabled()) refuse();
  OnClick();
}

// Takes the same path as UserClick, but stops quietly at a hidden or disabled menu instead of
// throwing, and does not load the form.
void Menu::RunShortcut() {
  for (Menu* m : Chain(this)) {
    if (!m->Visible() || !m->Enabled()) return;
    m->OnClick();
  }
  if (Visible() && Enabled()) OnClick();
}

}  // namespace forms
