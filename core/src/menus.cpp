// Menu groups of the modules: each section of the module INI names a menu file and its group;
// the kernel copies the files into the per-user folder, loads the group into the host (queued
// until the drawing is open in the LT host) and applies the group's menu areas.
#include <functional>
#include <vector>

#include "cad/menus.h"
#include "common/utilssrv.h"
#include "core/kernel.h"
#include "win/files.h"

namespace {

// The keys of a menu section that are menu areas (A..., B..., P..., T...).
bool isMenuArea(const CString& key) {
  if (key.IsEmpty()) return false;
  const char first = key[0];
  if (first != 'A' && first != 'B' && first != 'P' && first != 'T') return false;
  return key.CompareNoCase("ToolbarsHide") != 0 && key.CompareNoCase("Toolbars") != 0 &&
         key.CompareNoCase("TestId") != 0;
}

}  // namespace

int CTQKernel::loadMenus() {
  struct Section {
    const char* name;
    int flag;
  };
  const Section sections[] = {{"Menu", initMenu}, {"Tablet", initTablet}, {"MenuUser", initMenuUser}};
  for (const Section& section : sections) {
    if (!section.flag) continue;
    CString group;
    if (loadMenuGroup(section.name, group) && CString(section.name) == "Menu") menuGroup = group;
  }
  return 1;
}

int CTQKernel::loadMenuGroup(const char* section, CString& group) {
  if (!ltHost) return loadMenuSection(section, group);
  if (TQUtilsSrv* utils = tqUtilsSrv()) utils->setVarString("MODEMACRO", "TQPOSTINITDWG");
  return queueMenuSection(section, group);
}

int CTQKernel::queueMenuSection(const char* section, CString& group) {
  if (!getProfileString(section, "Group", group, iniFile)) return 0;
  ltMenuQueue.AddTail(section);
  return 1;
}

int CTQKernel::loadMenuSection(const char* section, CString& group) {
  CString name;
  if (!getProfileString(section, "Name", name, iniFile) || !getProfileString(section, "Group", group, iniFile))
    return 0;
  int loaded = 0;
  if (!loadMenuFile(name, group, loaded)) return 0;
  if (loaded) insertMenuItems(section, group);
  return applyMenuAreas(section, group);
}

int CTQKernel::loadMenuFile(const char* name, const char* group, int& loaded) {
  loaded = 0;
  if (acedIsMenuGroupLoaded(group)) return 1;
  copyMenuFiles(name);
  CString path;
  if (!findFile(CString(name) + ".mnu", path)) return 0;
  const int dot = path.ReverseFind('.');
  if (dot >= 0) path = path.Left(dot);
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils) return 0;
  if (ltHost) {
    const char* const names[] = {"MENUECHO", "CMDECHO", "FILEDIA"};
    int saved[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      utils->getVarInt(names[i], &saved[i]);
      utils->setVarInt(names[i], 0);
    }
    acedCommand(RTSTR, "_menuload", RTSTR, path.GetString(), RTNONE);
    for (int i = 0; i < 3; ++i) utils->setVarInt(names[i], saved[i]);
  } else {
    const CString forward = utils->toForwardSlashes(path);
    utils->queueExpression(CString("(command \"_menuload\" ") + tqLispString(forward) + ")");
  }
  loaded = 1;
  return 1;
}

void CTQKernel::copyMenuFiles(const char* name) {
  if (!initLocalDir || homeDir == localDir) return;
  const CString base(name);
  CopyFileA(homeDir + (ltHost ? "\\" : "\\Acad\\") + base + ".mnu", localDir + "\\" + base + ".mnu", TRUE);
  CopyFileA(homeDir + "\\" + base + ".mnl", localDir + "\\" + base + ".mnl", TRUE);
  CopyFileA(homeDir + "\\" + base + ".dll", localDir + "\\" + base + ".dll", TRUE);
}

namespace {

// Sends one menu command text: directly in the LT host, else queued as (menucmd "...").
void sendMenuCommand(const CTQKernel& kernel, const CString& text) {
  if (kernel.ltHost) {
    acedMenuCmd(text);
  } else if (TQUtilsSrv* utils = tqUtilsSrv()) {
    utils->queueExpression(CString("(menucmd ") + tqLispString(text) + ")");
  }
}

// Sends the menu command that `textOf` makes of each key of the section with a value (an empty
// text: none for that key); 0 when the section has no keys.
int sendSectionMenuCommands(CTQKernel& kernel, const char* section,
                            const std::function<CString(const CString& key, const CString& value)>& textOf) {
  CStringList keys;
  if (kernel.getSectionKeys(section, &keys, kernel.iniFile) <= 0) return 0;
  for (POSITION pos = keys.GetHeadPosition(); pos;) {
    const CString& key = keys.GetNext(pos);
    CString value;
    if (!kernel.getProfileString(section, key, value, kernel.iniFile)) continue;
    const CString text = textOf(key, value);
    if (!text.IsEmpty()) sendMenuCommand(kernel, text);
  }
  return 1;
}

}  // namespace

int CTQKernel::applyMenuAreas(const char* section, const char* group) {
  return sendSectionMenuCommands(*this, section, [group](const CString& key, const CString& value) {
    return isMenuArea(key) ? key + "=" + group + "." + value : CString();
  });
}

int CTQKernel::insertMenuItems(const char* section, const char* group) {
  return sendSectionMenuCommands(*this, section, [group](const CString& key, const CString& value) {
    return !key.IsEmpty() && key[0] == '+' ? key.Mid(1) + "=+" + group + "." + value : CString();
  });
}

int CTQKernel::postInitDrawing() {
  std::vector<CString> sections;
  for (POSITION pos = ltMenuQueue.GetHeadPosition(); pos;) sections.push_back(ltMenuQueue.GetNext(pos));
  ltMenuQueue.RemoveAll();
  for (const CString& section : sections) {
    CString group;
    loadMenuSection(section, group);
  }
  if (TQUtilsSrv* utils = tqUtilsSrv()) utils->setVarString("MODEMACRO", "");
  return 1;
}
