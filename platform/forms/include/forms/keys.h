// Key codes, shift masks, mouse buttons and pointers of the forms runtime, and the SendKeys
// notation ("{TAB}", "+{TAB}", "^z", "%{F4}", "{ENTER}" or "~", literal characters).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace forms {

// Shift masks of KeyDown/KeyUp and mouse events.
constexpr int vbShiftMask = 1;
constexpr int vbCtrlMask = 2;
constexpr int vbAltMask = 4;

// Mouse buttons.
constexpr int vbLeftButton = 1;
constexpr int vbRightButton = 2;
constexpr int vbMiddleButton = 4;

// MousePointer values used.
enum MousePointerValue { vbDefault = 0, vbArrow = 1, vbCrosshair = 2, vbIbeam = 3, vbSizePointer = 5,
                         vbSizeNESW = 6, vbSizeNS = 7, vbSizeNWSE = 8, vbSizeWE = 9, vbUpArrow = 10,
                         vbHourglass = 11, vbNoDrop = 12, vbCustom = 99 };

enum KeyCode : int {
  vbKeyBack = 8, vbKeyTab = 9, vbKeyClear = 12, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17,
  vbKeyMenu = 18, vbKeyPause = 19, vbKeyCapital = 20, vbKeyEscape = 27, vbKeySpace = 32,
  vbKeyPageUp = 33, vbKeyPageDown = 34, vbKeyEnd = 35, vbKeyHome = 36, vbKeyLeft = 37, vbKeyUp = 38,
  vbKeyRight = 39, vbKeyDown = 40, vbKeyInsert = 45, vbKeyDelete = 46,
  vbKey0 = 48, vbKey9 = 57, vbKeyA = 65, vbKeyC = 67, vbKeyR = 82, vbKeyV = 86, vbKeyX = 88,
  vbKeyZ = 90,
  vbKeyNumpad0 = 96, vbKeyNumpad9 = 105, vbKeyMultiply = 106, vbKeyAdd = 107, vbKeySeparator = 108,
  vbKeySubtract = 109, vbKeyDecimal = 110, vbKeyDivide = 111,
  vbKeyF1 = 112, vbKeyF2 = 113, vbKeyF3 = 114, vbKeyF4 = 115, vbKeyF5 = 116, vbKeyF10 = 121,
  vbKeyF11 = 122, vbKeyF12 = 123,
};

// One keystroke: a key code with its shift state, and the character it types (0: none, for
// example F1 or an arrow key). A character without a key of its own (non-ASCII) has code 0 and
// is delivered to KeyPress only.
struct Keystroke {
  int keyCode = 0;
  int shift = 0;
  int character = 0;
  bool operator==(const Keystroke&) const = default;
};

// The character a key types with a shift state (US layout), 0 for none. Ctrl+letter types the
// control character 1..26; Alt types nothing.
int CharacterOfKey(int keyCode, int shift);
// The keystroke that types a character (US layout).
Keystroke KeystrokeOfCharacter(char32_t ch);
// Parses SendKeys notation: "{TAB}", "{ENTER}"/"~", "{ESC}", "{BS}", "{DEL}", "{F1}".."{F16}",
// "{LEFT}" ..., "{HOME}", "{END}", "{PGUP}", "{PGDN}", "{INS}", modifiers "+" Shift, "^" Ctrl, "%"
// Alt applying to the next key or to a group in parentheses, "{+}" "{^}" "{%}" "{~}" "{{}" "{}}"
// "{(}" "{)}" for the literal characters, "{X n}" repeats. Invalid notation raises Invalid
// procedure call, and so does a repeat count above kMaxKeyRepeat or a text of more than
// kMaxKeystrokes keys (the error names the count).
constexpr long kMaxKeyRepeat = 10000;
constexpr size_t kMaxKeystrokes = 100000;
std::vector<Keystroke> ParseKeys(std::string_view keys);
// Key code of a shortcut text of a menu: "^Z", "+{F1}", "{F1}", "^{F11}", "{DEL}"; with the shift
// mask. Returns false for an empty or unknown text.
bool ParseShortcut(std::string_view text, int& keyCode, int& shift);

}  // namespace forms
