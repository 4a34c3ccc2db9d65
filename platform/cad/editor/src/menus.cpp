// Menu groups loaded by MENULOAD, menu commands, the host's file search and environment settings.
#include "cad/menus.h"

#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "cad/commandline.h"
#include "cad/documents.h"
#include "hostcmds.h"
#include "internal.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/recorder.h"
#include "win/root.h"

namespace {

// Loads menu groups and answers the host calls about menus, files and environment names. MENULOAD
// reads a menu file found among the installed files, takes the group name out of its text and adds
// it to the one shared state that the group query later reads. The environment calls keep their
// values in that same state, so one reset empties both. Group and environment names are turned to
// upper case on the way in and on lookup, which makes them match whatever case the caller uses.
struct MenuState {
  std::set<std::string> groups;               // upper case
  std::map<std::string, std::string> env;     // upper-case names
};

MenuState& menuState() {
  static MenuState s;
  return s;
}

// The size counts the closing zero, so "ABC" needs 4 bytes. Text that does not fit is refused
// whole and the buffer stays untouched.
int copyOut(const std::string& text, char* out, size_t size) {
  if (!out || text.size() + 1 > size) return RTERROR;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return RTNORM;
}

// The group named by a menu source's "***MENUGROUP=name" line; "" when there is none.
std::string menuGroupOf(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    line = cad::trim(line);
    const std::string tag = "***MENUGROUP=";
    // The line must be longer than the tag, so a tag with nothing after it is passed over and the
    // search goes on to later lines.
    if (line.size() > tag.size() && cad::equalsNoCase(line.substr(0, tag.size()), tag))
      return cad::trim(line.substr(tag.size()));
  }
  return "";
}

// A menu that cannot be loaded: said, and its line refused (a --strict run fails).
cad::CommandResult refuseMenu(const std::string& name, const std::string& why) {
  cad::printText("\nMenu file \"" + name + "\" " + why + ".");
  cad::commandLine().noteRefusedLine("MENULOAD " + name, cad::input().lastLine());
  return cad::CommandResult::Failed;
}

cad::CommandResult menuloadCommand() {
  std::string name;
  int rc = cad::cmd::text("\nEnter name of menu file to load: ", true, name);
  if (rc != RTNORM) return cad::cmd::resultOf(rc);
  name = cad::trim(name);
  std::string file = name;
  // Only the last part of the path is searched for a dot, so a dot in a folder name does not stop
  // ".mnu" from being added: "tools" becomes "tools.mnu".
  if (win::fileNameOf(file).find('.') == std::string::npos) file += ".mnu";
  // A bare name is a menu of the installation; a stranger's file beside the drawing is not one.
  const std::string native = cad::installedFile(file);
  std::string text;
  if (native.empty() || !win::readFile(native, text)) return refuseMenu(name, "not found");
  const std::string found = win::windowsPath(native);
  std::string group = menuGroupOf(text);
  if (group.empty()) return refuseMenu(name, "names no menu group");
  menuState().groups.insert(cad::upper(group));
  win::recorder().record("menuload", {{"file", found}, {"group", group}});
  cad::printText("\nMenu group " + group + " loaded.");
  return cad::CommandResult::Ended;
}

}  // namespace

int acedFindFile(const char* fname, char* result, size_t size) {
  if (!fname || !*fname) return RTERROR;
  std::string name = fname;
  // The name as given wins over the folders tried below: first the current drawing's, when it has
  // a file name, then the root's bin.
  if (win::fileExists(name)) return copyOut(win::windowsPath(win::nativePath(name)), result, size);
  std::vector<std::string> folders;
  if (AcApDocument* doc = curDoc()) {
    if (doc->fileName() && *doc->fileName()) folders.push_back(win::folderOf(doc->fileName()));
  }
  folders.push_back(win::windowsPath(win::rootPath("bin")));
  for (const std::string& folder : folders) {
    std::string path = win::joinPath(folder, name);
    if (win::fileExists(path)) return copyOut(win::windowsPath(win::nativePath(path)), result, size);
  }
  return RTERROR;
}

// RTERROR means either a name that was not set here or a buffer too small for its value.
int acedGetEnv(const char* sym, char* var, size_t len) {
  if (!sym) return RTERROR;
  auto it = menuState().env.find(cad::upper(sym));
  if (it == menuState().env.end()) return RTERROR;
  return copyOut(it->second, var, len);
}

int acedSetEnv(const char* sym, const char* val) {
  if (!sym || !val) return RTERROR;
  menuState().env[cad::upper(sym)] = val;
  return RTNORM;
}

// The text is only recorded, a null one as empty, and the call succeeds whatever it holds.
int acedMenuCmd(const char* str) {
  win::recorder().record("menucmd", {{"text", str ? str : ""}});
  return RTNORM;
}

int acedIsMenuGroupLoaded(const char* group) {
  return group && menuState().groups.count(cad::upper(group)) ? 1 : 0;
}

namespace cad {

void registerMenuCommands() { addHostCommand("MENULOAD", menuloadCommand); }

void resetMenus() { menuState() = MenuState(); }

}  // namespace cad
