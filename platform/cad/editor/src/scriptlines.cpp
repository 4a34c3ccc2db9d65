// The host's own script lines, for what a user does with the mouse and the keyboard outside the
// command line: switching drawings, the object context menu, keys held down, the mouse over the
// drawing; and text typed into the command line by another program. For the tests that hold
// every command to its undo step: Escape at a chosen prompt, and the drawing kept and compared.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "cad/commands.h"
#include "cad/budgets.h"
#include "cad/database.h"
#include "cad/dxf.h"
#include "cad/undo.h"
#include "cad/hostwindows.h"
#include "cad/selection.h"
#include "cad/commandline.h"
#include "cad/terminal.h"
#include "db/filers.h"
#include "internal.h"
#include "win/keyboard.h"
#include "win/mouse.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/root.h"
#include "win/settingsfiles.h"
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

struct Oracle {
  bool on = false;
  int escapeAt = 0;  // 0: never
  int asked = 0;
  bool fired = false;
  int firedAt = 0;
  int afterEscape = 0;
  // "%oracle on K 'NAME": the transparent command typed at prompt K, and where it was.
  std::string transparent;
  int transparentAt = 0;
  bool noCommandAt = false;  // prompt K took no command: the Escape was there
  bool inPick = false;       // the Escape was at a prompt a dialog closed for
  bool backAtDialog = false;
  // "%oracle trip N": the calls of the cancel point are counted, and the N-th stops its loop (as
  // Escape held down) after prompt `trippedAfter`, in place of an Escape at a prompt.
  bool watching = false;
  unsigned long tripAt = 0;
  int trippedAfter = -1;
  std::thread::id thread;
};

Oracle& oracle() {
  static Oracle o;
  return o;
}

// The cancel point stopped a loop at the call "%oracle trip" named: as at an Escape, the script's
// lines up to "%oracle off" are dropped (only on the thread that runs the commands).
void oracleTripped() {
  Oracle& o = oracle();
  if (std::this_thread::get_id() != o.thread) return;
  o.fired = true;
  o.firedAt = o.trippedAfter = o.asked;
  input().skipToLine("%oracle off");
  takeLeftDialogLines(true);
}

void oracleLine(const std::string& rest) {
  std::istringstream words(rest);
  std::string what, k, extra;
  words >> what >> k >> extra;
  Oracle& o = oracle();
  if (equalsNoCase(what, "TRIP")) {
    char* end = nullptr;
    const unsigned long at = std::strtoul(k.c_str(), &end, 10);
    if (k.empty() || *end || k[0] == '-' || !extra.empty())
      return fail("oracle " + rest, "give trip and the call of the cancel point that stops its loop (0: none)");
    if (!atCommandPrompt("oracle " + rest)) return;
    if (o.watching) stopWatchingCancelPoint();
    o = Oracle();
    o.on = o.watching = true;
    o.tripAt = at;
    o.thread = std::this_thread::get_id();
    watchCancelPoint(at, oracleTripped);
    return;
  }
  if (equalsNoCase(what, "ON")) {
    char* end = nullptr;
    const long at = std::strtol(k.c_str(), &end, 10);
    std::string more;
    words >> more;
    if (k.empty() || *end || at < 0 || at > budget::kOraclePrompts ||
        (!extra.empty() && (extra.size() < 2 || extra[0] != '\'' || at == 0)) || !more.empty())
      return fail("oracle " + rest, "give on and a prompt number (0: none), then a transparent command ('ZOOM)");
    if (!atCommandPrompt("oracle " + rest)) return;
    if (o.watching) stopWatchingCancelPoint();
    o = Oracle();
    o.on = true;
    o.escapeAt = static_cast<int>(at);
    o.transparent = extra;
    return;
  }
  if (!equalsNoCase(what, "OFF") || !k.empty())
    return fail("oracle " + rest, "give on K, trip N or off");
  if (!o.on) return fail("oracle off", "the oracle is not on");
  std::string said = "\n%oracle off: " + std::to_string(o.asked) + " prompts";
  if (o.watching) said += ", " + std::to_string(stopWatchingCancelPoint()) + " cancel points";
  if (o.transparentAt) said += ", " + o.transparent + " at " + std::to_string(o.transparentAt);
  if (o.noCommandAt) said += ", prompt " + std::to_string(o.escapeAt) + " takes no command";
  if (o.trippedAfter >= 0)
    said += ", stopped at cancel point " + std::to_string(o.tripAt) + " after prompt " + std::to_string(o.trippedAfter);
  else if (o.fired)
    said += ", Escape at " + std::to_string(o.firedAt);
  if (o.inPick) said += o.backAtDialog ? ", back at the dialog" : ", in a dialog's pick: the dialog never came back";
  if (o.afterEscape) said += ", asked " + std::to_string(o.afterEscape) + " times after Escape";
  if (!commandFrames().empty()) said += ", the command still runs";
  printText(said + ".");
  o = Oracle();
}

// The drawing as DXF text without what changes by itself (the next handle, the times), and the
// undo steps: pairs of a group code line and a value line.
std::vector<std::pair<std::string, std::string>> snapshotOf(AcDbDatabase* db, bool& ok) {
  std::string text;
  ok = writeDxfText(db, text) == Acad::eOk;
  std::vector<std::pair<std::string, std::string>> pairs;
  std::istringstream lines(text);
  std::string code, value;
  bool skipping = false;
  while (std::getline(lines, code) && std::getline(lines, value)) {
    code = trim(code);
    if (code == "9" || code == "0") skipping = code == "9" && (value == "$HANDSEED" || value.rfind("$TD", 0) == 0);
    if (!skipping) pairs.emplace_back(code, value);
  }
  pairs.emplace_back("steps", std::to_string(db->undoJournal().stepCount()));
  return pairs;
}

// The ids and handles of a custom object's filer record (its group 310 chunks, hex, joined): each
// value's place and the value as a DXF handle; false when the bytes are no such record.
bool filerHandles(const std::string& bytes, std::vector<std::pair<size_t, std::string>>& found) {
  std::vector<size_t> places;
  if (!cad::BinaryFiler::idPlaces(bytes, places)) return false;
  for (size_t value : places) {
    uint64_t v = 0;
    for (size_t k = 0; k < 8; ++k) v |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[value + k])) << (8 * k);
    char text[24];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(v));
    found.emplace_back(value, text);
  }
  return true;
}

// The same drawing made twice has its new objects under other handles, and the names a program
// makes from the clock (a balloon's block) differ: each handle (and each reference to one, also
// inside a custom object's filer record) becomes the number of its first appearance, and the
// names (group 2) only one side holds are paired in the order they appear.
void renumberHandles(std::vector<std::pair<std::string, std::string>>& pairs) {
  std::map<std::string, std::string> number;
  auto numbered = [&](const std::string& handle) {
    auto [at, added] = number.emplace(handle, "");
    if (added) at->second = "#" + std::to_string(number.size());
    return at->second;
  };
  std::vector<std::pair<std::string, std::string>> out;
  for (size_t i = 0; i < pairs.size(); ++i) {
    auto& [code, value] = pairs[i];
    if (code == "310") {
      // A run of chunks: one record. Its bytes with each id and handle in place of its value.
      size_t end = i;
      std::string hex;
      while (end < pairs.size() && pairs[end].first == "310") hex += pairs[end++].second;
      std::string bytes;
      bool isHex = hex.size() % 2 == 0;
      for (size_t k = 0; isHex && k < hex.size(); k += 2) {
        char* stop = nullptr;
        const std::string two = hex.substr(k, 2);
        bytes += static_cast<char>(std::strtoul(two.c_str(), &stop, 16));
        isHex = stop == two.c_str() + 2;
      }
      std::vector<std::pair<size_t, std::string>> found;
      if (isHex && filerHandles(bytes, found) && !found.empty()) {
        std::string text;
        size_t from = 0;
        for (const auto& [place, handle] : found) {
          text += hex.substr(from * 2, (place - from) * 2) + "<" + (handle == "0" ? handle : numbered(handle)) + ">";
          from = place + 8;
        }
        out.emplace_back(code, text + hex.substr(from * 2));
        i = end - 1;
        continue;
      }
    }
    const int c = std::atoi(code.c_str());
    const bool handle = code == "5" || code == "105" || (c >= 320 && c <= 369) || (c >= 390 && c <= 399) ||
                        c == 480 || c == 481 || c == 1005;
    if (handle && code != "steps" && value != "0") value = numbered(value);
    out.push_back(std::move(pairs[i]));
  }
  pairs = std::move(out);
}

void pairMadeNames(const std::vector<std::pair<std::string, std::string>>& before,
                   std::vector<std::pair<std::string, std::string>>& now) {
  auto names = [](const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<std::string> list;
    std::set<std::string> seen;
    for (const auto& [code, value] : pairs)
      if (code == "2" && seen.insert(value).second) list.push_back(value);
    return list;
  };
  const std::vector<std::string> old = names(before), made = names(now);
  const std::set<std::string> oldSet(old.begin(), old.end()), madeSet(made.begin(), made.end());
  std::vector<std::string> onlyOld, onlyMade;
  for (const std::string& n : old)
    if (!madeSet.count(n)) onlyOld.push_back(n);
  for (const std::string& n : made)
    if (!oldSet.count(n)) onlyMade.push_back(n);
  std::map<std::string, std::string> rename;
  for (size_t k = 0; k < onlyOld.size() && k < onlyMade.size(); ++k) rename[onlyMade[k]] = onlyOld[k];
  for (auto& [code, value] : now) {
    const auto it = rename.find(value);
    if (it != rename.end()) value = it->second;
  }
}

// The drawing's pairs without the table records and blocks whose handles `before` does not hold
// (with all a new block holds), without the tables' counts and the undo steps; `made` gets the
// records left out ("LAYER name"). A drawing that differs from `before` only by what this leaves
// out differs by definitions made alone.
std::vector<std::pair<std::string, std::string>> withoutMadeDefinitions(
    const std::vector<std::pair<std::string, std::string>>& pairs,
    const std::vector<std::pair<std::string, std::string>>& before, std::vector<std::string>& made) {
  std::set<std::string> handles;
  for (const auto& [code, value] : before)
    if (code == "5" || code == "105") handles.insert(value);
  std::vector<std::pair<std::string, std::string>> out;
  std::string section;
  bool inNewBlock = false;
  for (size_t i = 0; i < pairs.size();) {
    size_t end = i + 1;  // a record: from its 0 group to the next
    while (end < pairs.size() && pairs[end].first != "0" && pairs[end].first != "steps") ++end;
    const std::string type = pairs[i].first == "0" ? pairs[i].second : "";
    std::string handle, name;
    for (size_t k = i + 1; k < end; ++k) {
      if ((pairs[k].first == "5" || pairs[k].first == "105") && handle.empty()) handle = pairs[k].second;
      if (pairs[k].first == "2" && name.empty()) name = pairs[k].second;
    }
    if (type == "SECTION") section = name;
    const bool record = (section == "TABLES" || section == "BLOCKS") && !type.empty() && type != "SECTION" &&
                        type != "ENDSEC" && type != "TABLE" && type != "ENDTAB";
    if (section == "BLOCKS" && type == "BLOCK") inNewBlock = !handles.count(handle);
    const bool leftOut = record && (section == "BLOCKS" ? inNewBlock : !handles.count(handle));
    if (leftOut && section == "TABLES") made.push_back((type == "BLOCK_RECORD" ? "BLOCK" : type) + " " + name);
    if (!leftOut)
      for (size_t k = i; k < end; ++k)
        if (!(type == "TABLE" && pairs[k].first == "70") && pairs[k].first != "steps") out.push_back(pairs[k]);
    if (type == "ENDBLK") inNewBlock = false;
    i = end;
  }
  return out;
}

// The settings files the session wrote (win::settingsFilesWritten), by native path: what each
// holds now, or with `asFirst` what it held before the session first wrote it.
using SettingsFiles = std::map<std::string, std::optional<std::string>>;
SettingsFiles settingsFiles(bool asFirst) {
  SettingsFiles files;
  for (const win::WrittenSettingsFile& w : win::settingsFilesWritten())
    files[w.file] = asFirst ? w.before : win::readFile(w.file);
  return files;
}

// The settings files as pairs after the drawing's: the file (below the root as "bin/x.cfg"), then
// its lines numbered ("line 3", text), or "absent". The lines the user's own state was written to
// (a toolbar's place, a remembered choice: no command's to take back) are left out, uncounted.
void appendSettings(const SettingsFiles& files, std::vector<std::pair<std::string, std::string>>& pairs) {
  const std::string root = win::root() + "/";
  for (const auto& [file, text] : files) {
    pairs.emplace_back("settings", file.rfind(root, 0) == 0 ? file.substr(root.size()) : file);
    if (!text) {
      pairs.emplace_back("absent", "");
      continue;
    }
    const std::set<std::string> userState = win::userStatePlaces(file);
    std::istringstream lines(*text);
    int n = 0;
    std::string section;
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line[0] == '[') section = line;
      if (!userState.count(win::settingsLinePlace(section, line))) pairs.emplace_back("line " + std::to_string(++n), line);
    }
  }
}

// "%snapshot NAME" keeps the drawing and the settings files the session wrote under NAME (in
// place of one kept before); "%snapshot = NAME" compares them with it and names the first
// difference (the object's type and handle, or the file and line), or says that only the undo
// steps differ, or names the definitions made when they are all that differs (and the undo
// step); "%snapshot ~ NAME" compares
// the drawing made again (handles by their order, see renumberHandles). A settings file first
// written after NAME was kept is compared with what it held before that first write.
void snapshotLine(const std::string& rest) {
  struct Kept {
    std::vector<std::pair<std::string, std::string>> drawing;
    SettingsFiles settings;
  };
  static std::map<std::string, Kept> kept;
  const bool again = !rest.empty() && rest[0] == '~';
  const bool compare = again || (!rest.empty() && rest[0] == '=');
  const std::string name = compare ? trim(rest.substr(1)) : rest;
  const std::string line = "snapshot " + rest;
  if (name.empty()) return fail(line, "name the snapshot");
  AcDbDatabase* db = currentDatabase();
  if (!db) return fail(line, "no drawing is open");
  bool ok = false;
  auto now = snapshotOf(db, ok);
  if (!ok) return fail(line, "the drawing could not be written");
  if (!compare) {
    kept[name] = {std::move(now), settingsFiles(false)};
    return;
  }
  auto it = kept.find(name);
  if (it == kept.end()) return fail(line, "no drawing is kept under that name");
  std::vector<std::pair<std::string, std::string>> before = it->second.drawing;
  if (again) {
    renumberHandles(before);
    renumberHandles(now);
    pairMadeNames(before, now);
  }
  SettingsFiles settingsBefore = settingsFiles(true);
  for (const auto& [file, text] : it->second.settings) settingsBefore[file] = text;
  appendSettings(settingsBefore, before);
  appendSettings(settingsFiles(false), now);
  size_t i = 0;
  while (i < before.size() && i < now.size() && before[i] == now[i]) ++i;
  if (i == before.size() && i == now.size()) return printText("\n%snapshot " + name + ": same.");
  auto shown = [](const std::vector<std::pair<std::string, std::string>>& p, size_t k) {
    return k < p.size() ? p[k].first + " " + p[k].second : std::string("the end");
  };
  auto withoutSteps = [](std::vector<std::pair<std::string, std::string>> p) {
    p.erase(std::remove_if(p.begin(), p.end(), [](const auto& pair) { return pair.first == "steps"; }), p.end());
    return p;
  };
  if (withoutSteps(before) == withoutSteps(now))
    return printText("\n%snapshot " + name + ": differs only in its undo steps: " + shown(now, i) + " where it was " +
                     shown(before, i) + ".");
  std::vector<std::string> made;
  if (!again) {
    std::vector<std::string> none;
    if (withoutMadeDefinitions(now, before, made) == withoutMadeDefinitions(before, before, none) && !made.empty()) {
      std::string list;
      for (const std::string& m : made) list += (list.empty() ? "" : ", ") + m;
      return printText("\n%snapshot " + name + ": differs only by definitions made: " + list + ".");
    }
  }
  std::string type, handle;
  for (size_t k = 0; k < i && k < before.size(); ++k) {
    if (before[k].first == "0" || before[k].first == "9" || before[k].first == "settings")
      type = before[k].second, handle.clear();
    if (before[k].first == "2" && (type == "SECTION" || type == "TABLE"))
      type = type == "TABLE" ? "TABLE " + before[k].second : before[k].second;
    if (before[k].first == "5" || before[k].first == "105") handle = before[k].second;
  }
  printText("\n%snapshot " + name + ": differs in " + (handle.empty() ? type : type + " " + handle) + ": " +
            shown(now, i) + " where it was " + shown(before, i) + ".");
}

}  // namespace

namespace {

// The oracle's count of what a command asks (a prompt, or a dialog or box that opens, named by
// `what`): true when Escape answers it. At the Escape the script's lines up to "%oracle off" are
// dropped, with the dialog lines already handed on.
bool oracleCounts(const std::string& what) {
  Oracle& o = oracle();
  if (o.fired) {
    ++o.afterEscape;
    printText("\n%oracle: asked after Escape: " + what);
    return true;
  }
  if (++o.asked < (o.escapeAt ? o.escapeAt : budget::kOraclePrompts + 1)) return false;
  if (!o.escapeAt) printText("\n%oracle: asks forever");
  o.fired = true;
  o.firedAt = o.asked;
  o.inPick = inDialogPick();
  input().skipToLine("%oracle off");
  takeLeftDialogLines(true);
  return true;
}

}  // namespace

bool oracleAnswers(const std::string& prompt, bool takesCommands, Answer& a) {
  Oracle& o = oracle();
  if (!o.on || commandFrames().empty()) return false;
  if (!o.fired && !o.transparent.empty() && !o.transparentAt && !o.noCommandAt && o.asked + 1 == o.escapeAt) {
    if (takesCommands) {  // the transparent command's first prompt is the one Escape answers
      o.transparentAt = ++o.asked;
      ++o.escapeAt;
      a = Answer::makeText(o.transparent);
      return true;
    }
    o.noCommandAt = true;
  }
  a = Answer::of(Answer::Cancel);
  if (!o.fired && input().nextLineIs("%oracle off")) {
    o.firedAt = ++o.asked;
    o.fired = true;
    printText("\n%oracle: the answers ran out at prompt " + std::to_string(o.asked) + ": \"" + trim(prompt) + "\"");
    return true;
  }
  return oracleCounts("\"" + trim(prompt) + "\"");
}

void dropLeftOracleAnswers(const std::string& command) {
  const Oracle& o = oracle();
  if (!o.on || o.fired || input().nextLineAfterEmptyIs("%oracle off") || !input().skipToLine("%oracle off")) return;
  printText("\n%oracle: " + upper(trim(command)) + " ended with answers left.");
}

bool oracleEscapes(const win::Event& opened) {
  Oracle& o = oracle();
  if (!o.on || commandFrames().empty()) return false;
  const std::string what = "the " + (opened.kind == "messagebox"   ? std::string("message box")
                                 : opened.kind == "filedialog" ? std::string("file dialog")
                                                               : opened.kind) +
                           " \"" + opened.field("caption") + "\"";
  // After an Escape in a dialog's pick the dialog comes back: Escape ends it.
  if (o.fired && o.inPick && !o.backAtDialog && opened.kind == "dialog") {
    o.backAtDialog = true;
    printText("\n%oracle: back at " + what + ".");
    return true;
  }
  if (!oracleCounts(what)) return false;
  if (oracle().firedAt == oracle().asked && oracle().afterEscape == 0)
    printText("\n%oracle: Escape at prompt " + std::to_string(oracle().asked) + ", " + what + ".");
  return true;
}

bool hostScriptLine(const std::string& raw, std::string& word, std::string& rest) {
  std::string line = trim(raw.substr(1));
  size_t sp = line.find_first_of(" \t");
  word = upper(line.substr(0, sp));
  rest = sp == std::string::npos ? std::string() : trim(line.substr(sp));
  // "%mouse ID ..." (an id first) is a dialog's line; without one the mouse is over the drawing.
  const bool drawingMouse = word == "MOUSE" && (rest.empty() || !std::isdigit(static_cast<unsigned char>(rest[0])));
  return word == "DOCUMENT" || word == "RIGHTCLICK" || word == "HOLD" || word == "RELEASE" || drawingMouse ||
         word == "ORACLE" || word == "SNAPSHOT";
}

void runHostScriptLine(const std::string& word, const std::string& rest, int line) {
  gLine = line;
  if (word == "DOCUMENT") switchDocument(rest);
  else if (word == "RIGHTCLICK") rightClick(rest);
  else if (word == "HOLD") keyLine(true, rest);
  else if (word == "RELEASE") keyLine(false, rest);
  else if (word == "MOUSE") mouseLine(rest);
  else if (word == "ORACLE") oracleLine(rest);
  else if (word == "SNAPSHOT") snapshotLine(rest);
}

void typeInput(const std::string& text) {
  if (text.empty()) return;
  char last = text.back();
  input().insertTyped(last == ' ' || last == '\n' || last == '\x03' ? text : text + "\n");
}

}  // namespace cad
