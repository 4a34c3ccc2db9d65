// Keys held down by a script, as GetAsyncKeyState reports them.
#include "win/keyboard.h"

#include <cctype>
#include <mutex>
#include <set>

namespace {

// Keeps a simulated keyboard: keys are held and released by code, and GetAsyncKeyState reports
// them. One set holds the keys down now, the other those that went down since they were last asked
// about; g_keyLock guards both. virtualKeyNamed turns names into key codes and touches neither
// set.
std::mutex g_keyLock;
std::set<int> g_held;
std::set<int> g_pressedSinceCall;

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

}  // namespace

SHORT GetAsyncKeyState(int vKey) {
  std::lock_guard<std::mutex> guard(g_keyLock);
  int state = g_held.count(vKey) ? 0x8000 : 0;
  // Asking uses up the press: a key pressed and released between two calls still gives 1 once.
  if (g_pressedSinceCall.erase(vKey)) state |= 1;
  return static_cast<SHORT>(state);
}

int win::virtualKeyNamed(std::string_view name) {
  struct Named {
    const char* name;
    int key;
  };
  static const Named kNames[] = {
      {"ESCAPE", VK_ESCAPE}, {"ESC", VK_ESCAPE},   {"ENTER", VK_RETURN}, {"RETURN", VK_RETURN},
      {"TAB", VK_TAB},       {"SPACE", VK_SPACE},  {"BACKSPACE", VK_BACK}, {"SHIFT", VK_SHIFT},
      {"CONTROL", VK_CONTROL}, {"CTRL", VK_CONTROL}, {"ALT", VK_MENU},
  };
  std::string u = upper(name);
  for (const Named& n : kNames)
    if (u == n.name) return n.key;
  if (u.size() == 1 && (std::isupper(static_cast<unsigned char>(u[0])) || std::isdigit(static_cast<unsigned char>(u[0]))))
    return u[0];
  if (u.size() >= 2 && u.size() <= 3 && u[0] == 'F' && std::isdigit(static_cast<unsigned char>(u[1]))) {
    int n = std::stoi(u.substr(1));
    // stoi stops at the first character that is no digit, so "F1X" would pass as F1 without this
    // test.
    if (u.size() == 3 && !std::isdigit(static_cast<unsigned char>(u[2]))) return 0;
    if (n >= 1 && n <= 12) return 0x70 + n - 1;  // VK_F1 ...
  }
  return 0;
}

void win::holdKey(int vKey) {
  std::lock_guard<std::mutex> guard(g_keyLock);
  // Holding a key already down is no new press.
  if (g_held.insert(vKey).second) g_pressedSinceCall.insert(vKey);
}

void win::releaseKey(int vKey) {
  std::lock_guard<std::mutex> guard(g_keyLock);
  g_held.erase(vKey);
}

void win::releaseAllKeys() {
  std::lock_guard<std::mutex> guard(g_keyLock);
  g_held.clear();
  g_pressedSinceCall.clear();
}
