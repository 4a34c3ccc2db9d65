// The host's own script lines, for what a user does with the mouse and the keyboard outside the
// command line: switching drawings, the object context menu, keys held down, the mouse over the
// drawing; and text typed into the command line by another program.
#include <cctype>
#include <cstdlib>
#include <utility>

#include "cad/commands.h"
#include "cad/hostwindows.h"
#include "cad/selection.h"
#include "cad/commandline.h"
#include "internal.h"
#include "win/keyboard.h"
#include "win/mouse.h"
#include "win/paths.h"
#include "win/windows.h"

namespace cad {

namespace {

int gLine = 0;  // of the host's line running now

// A host line that does nothing: said, and refused (a strict run fails).
void fail(const std::string& line, const std::string& why) {
  printText("\n%" + line + ": " + why + ".");
  commandLine().noteRefusedLine("%" + line, gLine);
}

bool atCommandPrompt(const std::string& line) {
  if (commandFrames().empty()) return true;
  fail(line, "a command is running; this is done at the Command prompt");
  return false;
}

// The drawing a name means: its name ("a.dxf", "Drawing1.dxf"), its file's name ("Drawing1.dwg"),
// either without the extension, or its file; what a module shows in its window's title is no name.
AcApDocument* documentNamed(const std::string& name) {
  for (AcApDocument* d : documentList()) {
    for (const std::string& title : {drawingName(d), win::fileNameOf(d->fileName())}) {
      size_t dot = title.rfind('.');
      if (equalsNoCase(title, name) || (dot != std::string::npos && equalsNoCase(title.substr(0, dot), name)))
        return d;
    }
    if (equalsNoCase(d->fileName(), name)) return d;
  }
  return nullptr;
}

void switchDocument(const std::string& name) {
  std::string line = "document " + name;
  if (name.empty()) return fail("document", "name the drawing to make current");
  if (!atCommandPrompt(line)) return;
  AcApDocument* doc = documentNamed(name);
  if (!doc) return fail(line, "no open drawing has that name");
  acDocManagerPtr()->activateDocument(doc);
}

void rightClick(const std::string& idText) {
  std::string line = "rightclick" + (idText.empty() ? std::string() : " " + idText);
  if (!atCommandPrompt(line)) return;
  unsigned long item = 0;
  if (!idText.empty()) {
    char* end = nullptr;
    item = std::strtoul(idText.c_str(), &end, 10);
    if (!std::isdigit(static_cast<unsigned char>(idText[0])) || *end || item == 0 || item > 0xFFFFFFFFul)
      return fail(line, "\"" + idText + "\" is no menu item id");
  }
  if (!curDoc()) return fail(line, "no drawing is open");
  AcDbObjectIdArray ids;
  resbuf* first = nullptr;
  acedSSGetFirst(nullptr, &first);
  if (first && first->restype == RTPICKS) {
    selectionIds(first->resval.rlname, ids);
    acedSSFree(first->resval.rlname);
  }
  acutRelRb(first);
  if (ids.isEmpty()) return fail(line, "nothing is selected for the object context menu");
  std::string refused;
  if (!openObjectContextMenu(ids, static_cast<Adesk::UInt32>(item), refused))
    return fail(line, "no module offers a context menu for the selection");
  if (!refused.empty()) return fail(line, refused + " in the menu shown; nothing is chosen");
  // A command the item queued runs now, at this Command prompt.
  flushIdleQueues();
}

void keyLine(bool hold, const std::string& name) {
  std::string line = std::string(hold ? "hold " : "release ") + name;
  int key = win::virtualKeyNamed(name);
  if (!key) return fail(line, "there is no key of that name");
  if (hold) win::holdKey(key);
  else win::releaseKey(key);
}

// "move|down|up|dblclk X Y": the mouse at client point X Y of the drawing's window, which is
// asked for its cursor first, as the system does.
void mouseLine(const std::string& rest) {
  static const std::pair<const char*, UINT> kActions[] = {
      {"MOVE", WM_MOUSEMOVE}, {"DOWN", WM_LBUTTONDOWN}, {"UP", WM_LBUTTONUP}, {"DBLCLK", WM_LBUTTONDBLCLK}};
  const std::string line = "mouse " + rest;
  const size_t sp = rest.find_first_of(" \t");
  const std::string action = upper(rest.substr(0, sp));
  UINT msg = 0;
  for (const auto& [name, m] : kActions)
    if (action == name) msg = m;
  long xy[2] = {0, 0};
  std::string point = sp == std::string::npos ? std::string() : trim(rest.substr(sp));
  bool good = msg != 0;
  for (long& v : xy) {
    char* end = nullptr;
    v = std::strtol(point.c_str(), &end, 10);
    good = good && end != point.c_str() && v >= -32768 && v <= 32767 && (*end == '\0' || *end == ' ' || *end == '\t');
    point = good ? trim(std::string(end)) : std::string();
  }
  if (!good || !point.empty())
    return fail(line, "give move, down, up or dblclk and a point X Y of the drawing's window");
  HWND window = adsw_acadDocWnd();
  SendMessage(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, msg));
  SendMessage(window, msg, msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(xy[0], xy[1]));
}

}  // namespace

bool hostScriptLine(const std::string& raw, std::string& word, std::string& rest) {
  std::string line = trim(raw.substr(1));
  size_t sp = line.find_first_of(" \t");
  word = upper(line.substr(0, sp));
  rest = sp == std::string::npos ? std::string() : trim(line.substr(sp));
  // "%mouse ID ..." (an id first) is a dialog's line; without one the mouse is over the drawing.
  const bool drawingMouse = word == "MOUSE" && (rest.empty() || !std::isdigit(static_cast<unsigned char>(rest[0])));
  return word == "DOCUMENT" || word == "RIGHTCLICK" || word == "HOLD" || word == "RELEASE" || drawingMouse;
}

void runHostScriptLine(const std::string& word, const std::string& rest, int line) {
  gLine = line;
  if (word == "DOCUMENT") switchDocument(rest);
  else if (word == "RIGHTCLICK") rightClick(rest);
  else if (word == "HOLD") keyLine(true, rest);
  else if (word == "RELEASE") keyLine(false, rest);
  else if (word == "MOUSE") mouseLine(rest);
}

void typeInput(const std::string& text) {
  if (text.empty()) return;
  char last = text.back();
  input().insertTyped(last == ' ' || last == '\n' || last == '\x03' ? text : text + "\n");
}

}  // namespace cad
