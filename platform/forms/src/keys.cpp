// Key codes and characters (US layout), the SendKeys notation and menu shortcut texts.
#include "forms/keys.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "forms/error.h"
#include "win/codepage.h"

namespace forms {

namespace {

// Unshifted and shifted characters of the OEM keys and digits.
struct OemKey {
  int code;
  char plain, shifted;
};
//                      code  plain shifted
constexpr OemKey kOem[] = {
    {186, ';', ':'}, {187, '=', '+'}, {188, ',', '<'}, {189, '-', '_'}, {190, '.', '>'},
    {191, '/', '?'}, {192, '`', '~'}, {219, '[', '{'}, {220, '\\', '|'}, {221, ']', '}'},
    {222, '\'', '"'},
};
// The index is the digit itself, so index 0 holds ')' and index 5 holds '%'. CharacterOfKey reads
// it forwards and KeystrokeOfCharacter searches it backwards, so the order has to match vbKey0 to
// vbKey9.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// Keys are stored in upper case because KeyOfName looks them up after Upper. The map is built on
// the first call and kept for the life of the program.
const std::map<std::string, int>& NamedKeys() {
  static const std::map<std::string, int> keys = {
      {"BACKSPACE", vbKeyBack}, {"BS", vbKeyBack}, {"BKSP", vbKeyBack}, {"BREAK", vbKeyPause},
      {"CAPSLOCK", vbKeyCapital}, {"DELETE", vbKeyDelete}, {"DEL", vbKeyDelete}, {"DOWN", vbKeyDown},
      {"END", vbKeyEnd}, {"ENTER", vbKeyReturn}, {"ESC", vbKeyEscape}, {"ESCAPE", vbKeyEscape},
      {"HOME", vbKeyHome}, {"INSERT", vbKeyInsert}, {"INS", vbKeyInsert}, {"LEFT", vbKeyLeft},
      {"PGDN", vbKeyPageDown}, {"PGUP", vbKeyPageUp}, {"RIGHT", vbKeyRight}, {"TAB", vbKeyTab},
      {"UP", vbKeyUp}, {"ADD", vbKeyAdd}, {"SUBTRACT", vbKeySubtract}, {"MULTIPLY", vbKeyMultiply},
      {"DIVIDE", vbKeyDivide}, {"SPACE", vbKeySpace},
  };
  return keys;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  // std::toupper takes an int that must fit unsigned char, so a negative char has to be converted
  // first.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// A key name inside braces: named keys, F1..F16, or one character.
bool KeyOfName(std::string_view name, Keystroke& k) {
  const std::string up = Upper(name);
  auto it = NamedKeys().find(up);
  if (it != NamedKeys().end()) {
    k.keyCode = it->second;
    return true;
  }
  // A lone "F" is too short for a function key and falls through to false, which lets ParseKeys
  // type it as the letter.
  if (up.size() >= 2 && up[0] == 'F') {
    int n = 0;
    for (size_t i = 1; i < up.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(up[i]))) return false;
      // The cap keeps n from overflowing: "F1234" goes 1, 12, 100, 100 and is then refused by the
      // range check.
      n = std::min(n * 10 + (up[i] - '0'), 100);  // any longer number is no F key either
    }
    if (n < 1 || n > 16) return false;
    // Counts on the codes of F1 to F16 being consecutive: "F5" gives vbKeyF1 + 4.
    k.keyCode = vbKeyF1 + n - 1;
    return true;
  }
  // A single character ends up here as well. ParseKeys then decodes it as a character, while
  // ParseShortcut refuses the text, so "{A}" is a valid key but no shortcut. k is left unchanged.
  return false;
}


}  // namespace

// Returns 0 for a key that types nothing. The order of the tests matters: Alt suppresses every
// character, Ctrl with a letter gives a control code, and Ctrl with any other key gives nothing,
// so that test has to follow the letters.
int CharacterOfKey(int keyCode, int shift) {
  const bool sh = shift & vbShiftMask, ctrl = shift & vbCtrlMask, alt = shift & vbAltMask;
  if (alt) return 0;
  if (keyCode >= vbKeyA && keyCode <= vbKeyZ) {
    // Ctrl+A to Ctrl+Z give 1 to 26; for C that is 67 - 65 + 1 = 3.
    if (ctrl) return keyCode - vbKeyA + 1;
    // Letter key codes equal the upper-case ASCII letters, and the lower-case ones lie 32 higher:
    // 65 becomes 97.
    return sh ? keyCode : keyCode + 32;
  }
  if (ctrl) return 0;
  if (keyCode >= vbKey0 && keyCode <= vbKey9) return sh ? kShiftedDigits[keyCode - vbKey0] : keyCode;
  if (keyCode >= vbKeyNumpad0 && keyCode <= vbKeyNumpad9) return '0' + keyCode - vbKeyNumpad0;
  switch (keyCode) {
    case vbKeyBack: return 8;
    case vbKeyTab: return 9;
    case vbKeyReturn: return 13;
    case vbKeyEscape: return 27;
    case vbKeySpace: return ' ';
    case vbKeyMultiply: return '*';
    case vbKeyAdd: return '+';
    case vbKeySubtract: return '-';
    case vbKeyDecimal: return '.';
    case vbKeyDivide: return '/';
    default: break;
  }
  for (const OemKey& k : kOem)
    if (k.code == keyCode) return sh ? k.shifted : k.plain;
  return 0;
}

// The reverse of CharacterOfKey: finds the key, and Shift where needed, that types ch. Characters
// found on two keys resolve to the main block, so '*' becomes Shift+8 and not the keypad's
// multiply key.
Keystroke KeystrokeOfCharacter(char32_t ch) {
  Keystroke k;
  k.character = static_cast<int>(ch);
  if (ch >= 'a' && ch <= 'z') { k.keyCode = static_cast<int>(ch) - 32; return k; }
  if (ch >= 'A' && ch <= 'Z') { k.keyCode = static_cast<int>(ch); k.shift = vbShiftMask; return k; }
  if (ch >= '0' && ch <= '9') { k.keyCode = static_cast<int>(ch); return k; }
  // Stops after ten entries so that the string's terminating zero is not matched as a character.
  for (int d = 0; d < 10; ++d)
    if (static_cast<char32_t>(kShiftedDigits[d]) == ch) { k.keyCode = vbKey0 + d; k.shift = vbShiftMask; return k; }
  switch (ch) {
    case ' ': k.keyCode = vbKeySpace; return k;
    // Both line-end characters become Enter, and the character is set to 13 so that handlers see
    // the same value for either.
    case '\r': case '\n': k.keyCode = vbKeyReturn; k.character = 13; return k;
    case '\t': k.keyCode = vbKeyTab; k.character = 9; return k;
    case 8: k.keyCode = vbKeyBack; return k;
    case 27: k.keyCode = vbKeyEscape; return k;
    default: break;
  }
  for (const OemKey& o : kOem) {
    if (static_cast<char32_t>(o.plain) == ch) { k.keyCode = o.code; return k; }
    if (static_cast<char32_t>(o.shifted) == ch) { k.keyCode = o.code; k.shift = vbShiftMask; return k; }
  }
  k.keyCode = 0;  // no key of its own: KeyPress only
  return k;
}

// Reads the text left to right and turns each key into one or more keystrokes. A modifier sign
// applies to the next key or bracketed group: in "+(ab)c" the group holds Shift, so a and b become
// A and B, and c is plain again once the group is closed. Unbalanced brackets raise an error, so
// no partial list is returned.
std::vector<Keystroke> ParseKeys(std::string_view keys) {
  std::vector<Keystroke> out;
  int pending = 0;  // modifiers for the next key
  std::vector<int> groups;  // modifiers of open groups
  // Nested groups add up: in "^(+(a))" the key gets both Ctrl and Shift.
  auto modifiers = [&]() {
    int m = pending;
    for (int g : groups) m |= g;
    return m;
  };
  auto emit = [&](Keystroke k, long count) {
    // Tested before anything is added, so a large repeat count cannot grow the list beyond the
    // limit first.
    if (out.size() + static_cast<size_t>(count) > kMaxKeystrokes)
      Raise(kInvalidProcedureCall, "Key text of more than " + std::to_string(kMaxKeystrokes) + " keys");
    const int m = modifiers();
    // With modifiers the character has to be worked out again: "^c" arrives with 'c' and leaves
    // with 3, and "%a" leaves with 0. A character without a key code keeps its own value.
    if (m) {
      k.shift |= m;
      k.character = k.keyCode ? CharacterOfKey(k.keyCode, k.shift) : k.character;
    }
    for (long i = 0; i < count; ++i) out.push_back(k);
    // Signs outside brackets last for one key only; those of open groups stay in groups.
    pending = 0;
  };
  for (size_t i = 0; i < keys.size();) {
    const char c = keys[i];
    if (c == '+' || c == '^' || c == '%') {
      pending |= c == '+' ? vbShiftMask : (c == '^' ? vbCtrlMask : vbAltMask);
      ++i;
    } else if (c == '(') {
      // The waiting signs move to the group, and pending starts afresh for the first key inside.
      groups.push_back(pending);
      pending = 0;
      ++i;
    } else if (c == ')') {
      if (groups.empty()) RaiseInvalidCall();
      groups.pop_back();
      ++i;
    } else if (c == '~') {
      Keystroke k{vbKeyReturn, 0, 13};
      emit(k, 1);
      ++i;
    } else if (c == '{') {
      // "{}}" and "{{}" name the braces themselves.
      size_t close = keys.find('}', i + 2);
      if (close == std::string_view::npos) RaiseInvalidCall();
      // For "{}}" the search begins after the first closing brace and finds the second, which
      // leaves "}" as the inner text. A lone "{}" finds none and is refused.
      std::string_view inner = keys.substr(i + 1, close - i - 1);
      long count = 1;
      // The last blank separates a repeat count: "{LEFT 3}" is LEFT three times. A blank in first
      // place is the key itself, so "{ }" types one space.
      size_t blank = inner.rfind(' ');
      if (blank != std::string_view::npos && blank > 0) {
        std::string_view num = inner.substr(blank + 1);
        count = 0;
        for (char d : num) {
          if (d < '0' || d > '9') RaiseInvalidCall();
          count = count * 10 + (d - '0');
          // Tested after each digit, so a long number is refused early instead of growing until it
          // overflows.
          if (count > kMaxKeyRepeat)
            Raise(kInvalidProcedureCall, "Key repeat count " + std::string(num) + " in {" + std::string(inner) +
                                             "} is above " + std::to_string(kMaxKeyRepeat));
        }
        inner = inner.substr(0, blank);
      }
      Keystroke k;
      if (!KeyOfName(inner, k)) {
        size_t at = 0;
        if (inner.empty()) RaiseInvalidCall();
        char32_t ch = win::utf8Next(inner, at);
        // Only one character may stand in braces if the text is no key name, so "{ab}" is refused.
        if (at != inner.size()) RaiseInvalidCall();
        k = KeystrokeOfCharacter(ch);
      } else {
        // The character without modifiers, such as 13 for ENTER and 0 for LEFT; emit replaces it
        // when modifiers apply.
        k.character = CharacterOfKey(k.keyCode, 0);
      }
      emit(k, count);
      i = close + 1;
    } else if (c == '}') {
      RaiseInvalidCall();
    } else {
      // utf8Next moves i past the whole character, so a multi-byte one makes a single keystroke.
      char32_t ch = win::utf8Next(keys, i);
      emit(KeystrokeOfCharacter(ch), 1);
    }
  }
  if (!groups.empty()) RaiseInvalidCall();
  return out;
}

// Returns false for text that names no shortcut. shift may already have been overwritten by then,
// so callers should pass locals and take over the values only on success, as Menu::SetShortcut
// does.
bool ParseShortcut(std::string_view text, int& keyCode, int& shift) {
  if (text.empty()) return false;
  shift = 0;
  size_t i = 0;
  while (i < text.size() && (text[i] == '^' || text[i] == '+' || text[i] == '%')) {
    shift |= text[i] == '^' ? vbCtrlMask : (text[i] == '+' ? vbShiftMask : vbAltMask);
    ++i;
  }
  std::string_view rest = text.substr(i);
  // Three characters is the least that leaves a name between the braces; "^{F5}" reaches this
  // point as "{F5}".
  if (rest.size() >= 3 && rest.front() == '{' && rest.back() == '}') {
    Keystroke k;
    if (!KeyOfName(rest.substr(1, rest.size() - 2), k)) return false;
    keyCode = k.keyCode;
    return true;
  }
  if (rest.size() == 1) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
    // Letter and digit key codes equal their ASCII characters, so "^s" gives the code of 'S', 83,
    // with vbCtrlMask.
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      keyCode = c;
      return true;
    }
  }
  return false;
}

}  // namespace forms
