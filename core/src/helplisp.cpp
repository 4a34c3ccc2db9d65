// What the kernel reaches outside the drawing: the product's help (compiled HTML help, or classic
// help files), the AutoLISP files of [General] LispFiles, and the settings editor started on the
// drawing copy of the configuration.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cad/input.h"
#include "common/rundholm.h"
#include "common/utilssrv.h"
#include "core/kernel.h"
#include "core/linesxdata.h"
#include "win/paths.h"
#include "win/shell.h"

namespace {

// The first of name, "Help\" + name and the Rundholm help folder + name that exists.
int findHelpFile(const CTQKernel& kernel, const CString& name, CString& path) {
  return kernel.findFile(name, path) || kernel.findFile(CString("Help\\") + name, path) ||
                 kernel.findFile(tqFindRundholmExe(kernel.modulePath) + "\\" + name, path)
             ? 1
             : 0;
}

// The topic of a context number in the map shipped beside an HTML help file ("helpmap.ini",
// [Topics] number=page#anchor); 0 when the map has none.
int helpTopic(CTQKernel& kernel, const CString& helpPath, int context, CString& topic) {
  const std::string map = win::joinPath(win::folderOf(helpPath.str()), "helpmap.ini");
  CString key;
  key.Format("%d", context);
  return kernel.getProfileString("Topics", key, topic, map.c_str()) && !topic.IsEmpty() ? 1 : 0;
}

}  // namespace

int CTQKernel::showHelp(int context, const char* file) {
  CString path;
  const bool named = file && *file;
  if (!named || !findHelpFile(*this, file, path)) {
    CString name;
    if (!getProfileString("General", "HelpFile", name, iniFile)) {
      // The module's own name with ".chm", looked for in the folders below.
      CString base;
      modulePathBase(base);
      name = CString(win::fileNameOf(base.str())) + ".chm";
    }
    CString prefix;
    if (getRegString(HKEY_CURRENT_USER, "", "HelpPath", prefix)) name = prefix + name;
    if (!findHelpFile(*this, name, path)) {
      acutPrintf(getMessage(139), named ? file : name.GetString());
      return 0;
    }
  }
  // Compiled HTML help maps its context numbers itself.
  if (path.Find(".chm", 2) >= 2) {
    HtmlHelpA(nullptr, path, context ? HH_HELP_CONTEXT : HH_DISPLAY_TOPIC, static_cast<DWORD_PTR>(context));
    return 1;
  }
  // Plain HTML help opens at the topic its map gives the context, else at its first page.
  if (path.Find(".htm", 2) >= 2) {
    CString topic;
    const bool mapped = context != 0 && context != -1 && helpTopic(*this, path, context, topic);
    HtmlHelpA(nullptr, path, HH_DISPLAY_TOPIC, mapped ? reinterpret_cast<DWORD_PTR>(topic.GetString()) : 0);
    return 1;
  }
  TQUtilsSrv* utils = tqUtilsSrv();
  HWND owner = utils ? utils->getAcadMainWindow() : nullptr;
  const UINT command = context == 0 ? HELP_FINDER : context == -1 ? HELP_FORCEFILE : HELP_CONTEXT;
  WinHelpA(owner, path, command, static_cast<ULONG_PTR>(context));
  return 1;
}

int CTQKernel::loadLispFiles() {
  if (ltHost) return 1;
  TQUtilsSrv* utils = tqUtilsSrv();
  CStringList files;
  if (!utils || getProfileList("General", "LispFiles", &files, iniFile) <= 0) return 1;
  for (POSITION pos = files.GetHeadPosition(); pos;) {
    CString path;
    if (!findFile(files.GetNext(pos), path)) continue;
    // The path is embedded as an escaped string: quotes or backslashes in it cannot end it.
    utils->queueExpression(CString("(load ") + tqLispString(utils->toForwardSlashes(path)) + " \"ERR\")");
  }
  return 1;
}

int CTQKernel::launchSettingsEditor(const char* cfgArgument) {
  // The editor and the control it shows come from the installation only.
  CString program, control;
  for (const auto& [name, found] : {std::pair<const char*, CString*>{"obrenik.exe", &program}, {"xavhead.ocx", &control}})
    if (!findFile(name, *found)) {
      acutPrintf(getMessage(136), name);
      return 0;
    }
  CTQLinesXData copy;
  int created = 0;
  if (copy.openForDrawing(created)) copy.exportToFile(nullptr);
  TQUtilsSrv* utils = tqUtilsSrv();
  HWND view = utils ? utils->getViewWindow() : nullptr;
  registerServer(control);
  // An argument vector: paths with blanks or quotes arrive as they are.
  const std::vector<std::string> arguments = {
      program.str(), CTQLinesXData::tempIniPath().str(), std::string("/c") + (cfgArgument ? cfgArgument : ""),
      "/hwnd" + std::to_string(static_cast<long long>(reinterpret_cast<intptr_t>(view)))};
  if (win::startProcess(arguments).started) return 1;
  acutPrintf(getMessage(137), program.GetString());
  return 0;
}
