// The key pipeline of a form: menu shortcuts, Tab navigation, the Cancel and Default buttons,
// then KeyDown, KeyPress and KeyUp (the form first with KeyPreview), then the control's own
// handling of the key.
#include <algorithm>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/keys.h"
#include "forms/menu.h"
#include "forms/runtime.h"

namespace forms {

namespace {

CommandButton* FindButton(const Form& form, bool cancel) {
  for (Control* c : form.Controls()) {
    if (c->Kind() != ControlKind::CommandButton) continue;
    auto* b = static_cast<CommandButton*>(c);
    if ((cancel ? b->Cancel() : b->Default()) && b->EffectivelyVisible() && b->EffectivelyEnabled()) return b;
  }
  return nullptr;
}

}  // namespace

void Form::PressKey(int keyCode, int shift) {
  Keystroke k{keyCode, shift, CharacterOfKey(keyCode, shift)};
  dispatchKey(k);
}

void Form::PressKey(const Keystroke& k) { dispatchKey(k); }

void Form::TypeText(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    size_t start = i;
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t len = c < 0x80 ? 1 : ((c & 0xE0) == 0xC0 ? 2 : ((c & 0xF0) == 0xE0 ? 3 : 4));
    i = std::min(text.size(), i + len);
    std::string one(text.substr(start, i - start));
    // Braces and modifier characters are typed as themselves.
    if (one == "{" || one == "}" || one == "+" || one == "^" || one == "%" || one == "~" || one == "(" ||
        one == ")")
      one = "{" + one + "}";
    for (const Keystroke& k : ParseKeys(one)) dispatchKey(k);
  }
}

void Form::SendKeys(std::string_view keys) {
  for (const Keystroke& k : ParseKeys(keys)) dispatchKey(k);
}

void Form::dispatchKey(const Keystroke& key) {
  touch();
  auto alive = [this](Control* c) {
    return c && std::find(controls_.begin(), controls_.end(), c) != controls_.end();
  };
  // 1. Menu shortcuts take the key entirely.
  if (key.keyCode != 0) {
    for (Menu* m : Menus())
      if (m->MatchesShortcut(key.keyCode, key.shift)) {
        m->RunShortcut();
        return;
      }
  }
  Control* c = active_;
  // 2. Tab and Shift+Tab move the focus.
  if (key.keyCode == vbKeyTab && (key.shift & (vbCtrlMask | vbAltMask)) == 0) {
    Control* next = NextInTabOrder(c, key.shift & vbShiftMask);
    if (next && next != c) setActive(next);
    return;
  }
  // 3. Escape clicks the Cancel button, Enter a focused or the Default button.
  if (key.keyCode == vbKeyEscape && key.shift == 0) {
    if (CommandButton* b = FindButton(*this, true)) {
      b->OnClick();
      return;
    }
  }
  if (key.keyCode == vbKeyReturn && key.shift == 0) {
    if (c && c->Kind() == ControlKind::CommandButton) {
      c->OnClick();
      return;
    }
    if (CommandButton* b = FindButton(*this, false)) {
      b->OnClick();
      return;
    }
  }
  // 4. KeyDown: the form first with KeyPreview; a code set to 0 goes no further.
  if (key.keyCode != 0) {
    int code = key.keyCode, shift = key.shift;
    if (keyPreview_ || !c) OnKeyDown(code, shift);
    if (code != 0 && alive(c)) c->OnKeyDown(code, shift);
    if (code != 0 && alive(c)) c->DefaultKeyDown(code, shift);
  }
  // 5. KeyPress for keys that type a character.
  if (key.character != 0 && loaded_) {
    int ascii = key.character;
    if (keyPreview_ || !c) OnKeyPress(ascii);
    if (ascii != 0 && alive(c)) c->OnKeyPress(ascii);
    if (ascii != 0 && alive(c)) c->DefaultKeyPress(ascii);
  }
  // 6. KeyUp.
  if (key.keyCode != 0 && loaded_) {
    int code = key.keyCode, shift = key.shift;
    if (keyPreview_ || !c) OnKeyUp(code, shift);
    if (code != 0 && alive(c)) c->OnKeyUp(code, shift);
  }
}

void SendKeys(std::string_view keys) {
  Runtime& rt = Runtime::Current();
  Form* f = rt.ActiveForm();
  if (!f) return;
  f->SendKeys(keys);
}

}  // namespace forms
