// CTQKernel: the installation's paths, the product's registry key and values, the file search,
// the module list file and the start-up steps that fill the kernel from the module INI.
#include "core/kernel.h"

#include <cctype>
#include <optional>
#include <sstream>
#include <string>

#include "cad/menus.h"
#include "common/tqstring.h"
#include "common/utilssrv.h"
#include "common/moduleapp.h"
#include "win/files.h"
#include "win/modules.h"
#include "win/paths.h"
#include "win/root.h"

namespace {

// Fixed key for LocalDir, HomeDir and CfgName. Unlike regKey, it does not depend on the RegPath
// entry of the module INI.
const char kProductKey[] = "Software\\Dulmo\\Torqvane";

// The text before the last backslash (the whole text when it holds none).
CString upToLastBackslash(const CString& path) {
  const int slash = path.ReverseFind('\\');
  return slash >= 0 ? path.Left(slash) : path;
}

int isItem(const CArray<int, int>& marks, int mark) {
  for (int i = 0; i < marks.GetSize(); ++i)
    if (marks[i] == mark) return 1;
  return 0;
}

}  // namespace

namespace {

// Made at first use and freed by the core's shutdown (tqDestroyKernel), so that it outlives
// every static object of the module.
CTQKernel* g_kernel = nullptr;

}  // namespace

// After tqDestroyKernel the pointer is null again, so a later call builds a new kernel whose
// start-up steps have not run. References taken earlier are then dangling.
CTQKernel& tqKernel() {
  if (!g_kernel) g_kernel = new CTQKernel;
  return *g_kernel;
}

void tqDestroyKernel() {
  delete g_kernel;
  g_kernel = nullptr;
}

// Quotes the text for an AutoLISP expression, with a backslash before each quote and backslash:
// C:\a becomes "C:\\a". Null gives a pair of quotes with nothing between.
CString tqLispString(const char* text) {
  CString out = "\"";
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '"' || *p == '\\') out += '\\';
    out += *p;
  }
  return out + "\"";
}

// --- Start-up steps ------------------------------------------------------------------------------

int CTQKernel::initIniName() {
  // Needs modulePath. The steps that read iniFile, and getLinFile and getVersion, depend on this
  // one having run.
  CString base;
  modulePathBase(base);
  iniFile = base + ".ini";
  return 1;
}

int CTQKernel::initRegPath() {
  CString value;
  if (!getProfileString("General", "RegPath", value, iniFile)) return 0;
  // The closing backslash lets getRegString and setRegString append a subkey name directly.
  // Without a RegPath entry regKey keeps its earlier value.
  regKey = CString("Software\\Dulmo\\") + value + "\\";
  return 1;
}

int CTQKernel::initInitFlags() {
  // Flags and key names are paired by position, so a new entry goes at the same place in both
  // arrays and the loop's 9 must grow with them.
  int* const flags[] = {&initAcadVars, &initSysAcadVars, &initOptionVars, &initDimStyle, &initTextStyle,
                        &initMenu,     &initMenuUser,    &initTablet,     &initLocalDir};
  const char* const keys[] = {"AcadVars", "SysAcadVars", "OptionVars", "DimStyle", "TextStyle",
                              "Menu",     "MenuUser",    "Tablet",     "LocalDir"};
  for (int i = 0; i < 9; ++i) getProfileBool("Init", keys[i], flags[i], iniFile);
  return 1;
}

int CTQKernel::initDirs() {
  CString base;
  modulePathBase(base);
  homeDir = upToLastBackslash(base);
  localDir = homeDir;
  // Depends on initInitFlags having read the flag. The local folder is the host's LOCALROOTPREFIX,
  // else its ACADCFG setting; when neither gives one, localDir stays equal to homeDir.
  if (initLocalDir) {
    char program[4096] = {};
    const DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    // A length equal to the buffer size means a truncated path. The folder is then left empty, so
    // it cannot match in the comparison below.
    const CString programDir = length > 0 && length < sizeof program ? upToLastBackslash(program) : CString();
    CString local;
    if (TQUtilsSrv* utils = tqUtilsSrv()) utils->getVarString("LOCALROOTPREFIX", &local);
    if (local.IsEmpty()) {
      char env[4096] = {};
      if (acedGetEnv("ACADCFG", env, sizeof env) == RTNORM) local = env;
    }
    // One trailing separator is dropped: programDir carries none, and the callers add their own
    // backslash before a file name.
    const int last = local.GetLength() - 1;
    if (last >= 0 && (local[last] == '\\' || local[last] == '/')) local = local.Left(last);
    if (!local.IsEmpty() && local.CompareNoCase(programDir) != 0) localDir = local;
  }
  // The temporary folder lies in the root, whose path may be as long as the system allows.
  const DWORD tempRoom = GetTempPathA(0, nullptr);
  if (tempRoom == 0) return 0;
  std::string temp(tempRoom, '\0');
  const DWORD tempLength = GetTempPathA(tempRoom, temp.data());
  if (tempLength == 0 || tempLength >= tempRoom) return 0;
  temp.resize(tempLength);
  tempDir = temp.c_str();
  setRegStringAbs(HKEY_CURRENT_USER, kProductKey, "LocalDir", localDir);
  setRegStringAbs(HKEY_CURRENT_USER, kProductKey, "HomeDir", homeDir);
  return 1;
}

int CTQKernel::copyAppFiles() {
  if (!initLocalDir || homeDir == localDir) return 1;
  CString name;
  if (!getProfileString("General", "CfgName", name, iniFile)) return 0;
  // TRUE makes the copy fail when the target exists, so a configuration already in the local
  // folder is kept. That is the normal case on later starts, hence the ignored result. It must run
  // before initCfgName, whose findFile looks in localDir first.
  CopyFileA(homeDir + "\\" + name, localDir + "\\" + name, TRUE);
  return 1;
}

int CTQKernel::initCfgName() {
  CString name;
  if (!getProfileString("General", "CfgName", name, iniFile)) return 0;
  if (!findFile(name, cfgFile)) return 0;
  setRegStringAbs(HKEY_CURRENT_USER, kProductKey, "CfgName", cfgFile);
  // Goes under regKey, so initRegPath has to come first.
  setRegString(HKEY_CURRENT_USER, "", "CfgName", cfgFile);
  return 1;
}

int CTQKernel::initStandards() { return getProfileList("General", "Standards", &standards) > 0 ? 1 : 0; }

void CTQKernel::initDrawingMarks() {
  // Without AppDwgMark the four mark lists are not touched either.
  if (!getProfileInt("Compactibility", "AppDwgMark", &appDwgMark, iniFile)) return;
  struct MarkList {
    const char* key;
    CArray<int, int>* marks;
  };
  const MarkList lists[] = {{"LTAppDwgMarks", &ltAppDwgMarks},
                            {"OldInfoAppDwgMarks", &oldInfoAppDwgMarks},
                            {"OldVisAppDwgMarks", &oldVisAppDwgMarks},
                            {"NewVisAppDwgMarks", &newVisAppDwgMarks}};
  TQUtilsSrv* utils = tqUtilsSrv();
  for (const MarkList& list : lists) {
    CStringList items;
    // Emptied before reading, so a repeated run does not add marks twice, and a list missing from
    // the INI matches no drawing.
    list.marks->RemoveAll();
    if (getProfileList("Compactibility", list.key, &items, iniFile) > 0 && utils)
      utils->stringListToIntArray(items, *list.marks);
  }
}

void CTQKernel::initStartupTexts() {
  getProfileBool("General", "infoLTAutoConvert", &infoLTAutoConvert);
  getProfileString("General", ltHost ? "DDE_STRING" : "DDE_STRING.Acad", ddeString, iniFile);
  getProfileString("General", "DDE_TOPIC", ddeTopic, iniFile);
  getProfileBool("General", "ShowSplash", &showSplashFlag, iniFile);
  getProfileBool("General", "visAutoConvert", &visAutoConvert);
  getProfileDist("General", "AcadVersion", &acadVersion, iniFile);
  getProfileBool("Init", "ShowStdInfo", &showStdInfo, iniFile);
  getProfileBool("Init", "ShowScaleInfo", &showScaleInfo, iniFile);
  getProfileBool("Init", "ShowDetScaleInfo", &showDetScaleInfo, iniFile);
  CString separator;
  getProfileString("Init", "WindowTitleSep", separator, iniFile);
  separator.Trim();
  // Must not be empty: setDrawingTitleInfo searches the title for it to find where the text it
  // added earlier begins. The blanks are trimmed because that method adds its own, as in "Plan.dwg
  // - M1:10".
  windowTitleSep = separator.IsEmpty() ? CString("-") : separator;
}

// --- Paths ---------------------------------------------------------------------------------------

int CTQKernel::modulePathBase(CString& out) const {
  // C:\App\core.arx gives C:\App\core. A path without a dot gives an empty base, still with result
  // 1.
  const int dot = modulePath.ReverseFind('.');
  out = dot >= 0 ? modulePath.Left(dot) : CString();
  return 1;
}

// On failure path keeps its old value. A rooted name is only tested as it stands; other names,
// including those with a folder such as Help\x.chm, are tried in localDir and then homeDir, so a
// local file hides the installed one.
int CTQKernel::findFile(const char* name, CString& path) const {
  if (!name || !*name) return 0;
  const bool rooted = name[0] == '\\' || name[0] == '/' || (name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])));
  if (rooted) {
    if (!win::fileExists(name)) return 0;
    path = name;
    return 1;
  }
  for (const CString& folder : {localDir, homeDir}) {
    const CString candidate = folder + "\\" + name;
    // An empty folder would turn the candidate into a path at the root of the current drive.
    if (!folder.IsEmpty() && win::fileExists(candidate.str())) {
      path = candidate;
      return 1;
    }
  }
  return 0;
}

int CTQKernel::getLinFile(CString& path) {
  CString name;
  if (getProfileString("General", "LinFile", name, iniFile) && findFile(name, path)) return 1;
  // The fallback beside the module is not tested for existence, so a result of 1 does not promise
  // that the file is there.
  modulePathBase(path);
  path += ".lin";
  return 1;
}

CString CTQKernel::getVersion() {
  CString version;
  getProfileString("General", ltHost ? "Version" : "Version.Acad", version, iniFile);
  return version;
}

int CTQKernel::readModuleList(CStringList& names) const {
  names.RemoveAll();
  CString base;
  modulePathBase(base);
  const std::optional<std::string> text = win::readFile((base + ".rx").str());
  if (!text) return 0;
  std::istringstream in(*text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    CStringList items;
    const int count = CTQString(line.c_str()).split(items, ',');
    if (count <= 0) continue;
    int wanted = 0;
    // A line holds one name for all hosts or a column per host. From "a,b,c" the desktop host
    // takes b, the mechanical host c and others a. From "a,b" the mechanical host takes nothing,
    // as column 2 does not exist; an empty column likewise skips the line.
    if (count >= 2) wanted = desktopHost ? 1 : mechanicalHost ? 2 : 0;
    if (wanted >= count) continue;
    POSITION pos = items.GetHeadPosition();
    CString chosen;
    for (int i = 0; pos && i <= wanted; ++i) chosen = items.GetNext(pos);
    if (!chosen.IsEmpty()) names.AddTail(chosen);
  }
  return 1;
}

// --- Registry ------------------------------------------------------------------------------------

int CTQKernel::getRegStringAbs(HKEY root, const char* key, const char* valueName, CString& value) const {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(root, key, 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) return 0;
  DWORD type = 0, size = 0;
  int ok = 0;
  // The size first, so that a long value arrives whole.
  if (RegQueryValueExA(handle, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
    // The extra zero byte ends the text even when the value was stored without a terminator. If
    // the value grows between the two queries, the second fails and the caller's value stays
    // unchanged.
    std::string buffer(size + 1, '\0');
    DWORD got = size + 1;
    if (RegQueryValueExA(handle, valueName, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &got) ==
            ERROR_SUCCESS &&
        type == REG_SZ) {
      value = CString(buffer.c_str());
      ok = 1;
    }
  }
  RegCloseKey(handle);
  return ok;
}

int CTQKernel::getRegString(HKEY root, const char* subKey, const char* valueName, CString& value) const {
  return getRegStringAbs(root, regKey + (subKey ? subKey : ""), valueName, value);
}

int CTQKernel::setRegStringAbs(HKEY root, const char* key, const char* valueName, const char* value) const {
  HKEY handle = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExA(root, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &handle, &disposition) !=
      ERROR_SUCCESS)
    return 0;
  const std::string text = value ? value : "";
  // REG_SZ data is stored with its terminator, hence the size plus one. A null value is written as
  // empty text.
  const LSTATUS status = RegSetValueExA(handle, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                        static_cast<DWORD>(text.size() + 1));
  RegCloseKey(handle);
  return status == ERROR_SUCCESS ? 1 : 0;
}

int CTQKernel::setRegString(HKEY root, const char* subKey, const char* valueName, const char* value) const {
  return setRegStringAbs(root, regKey + (subKey ? subKey : ""), valueName, value);
}

int CTQKernel::registerServer(const char* file) const {
  HMODULE library = LoadLibraryA(file);
  // Here 0 means success, unlike most methods of this class: 1 is a file that does not load, 2 one
  // without the registration function, 3 a registration that reported failure.
  if (!library) return 1;
  typedef long (*RegisterFn)();
  auto reg = reinterpret_cast<RegisterFn>(GetProcAddress(library, "DllRegisterServer"));
  int result = 2;
  if (reg) result = reg() < 0 ? 3 : 0;
  FreeLibrary(library);
  return result;
}

// --- Drawing marks and messages ------------------------------------------------------------------

int CTQKernel::notInitialize() {
  // Skips one drawing start. With both flags 0 the next initDrawing only sets dwgInitRearm and
  // returns; the one after it finds that flag, enables the start again and runs in full.
  dwgInitEnabled = 0;
  dwgInitRearm = 0;
  return 0;
}

int CTQKernel::isLtDrawingMark(int mark) const { return isItem(ltAppDwgMarks, mark); }
int CTQKernel::isOldVisDrawingMark(int mark) const { return isItem(oldVisAppDwgMarks, mark); }
int CTQKernel::isOldInfoDrawingMark(int mark) const { return isItem(oldInfoAppDwgMarks, mark); }

int CTQKernel::markDrawing() {
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils) return 0;
  // Overwrites the mark readDrawingMark returns, so the old mark has to be read first, as
  // readAndMarkDrawing does.
  utils->setVarInt("USERI2", appDwgMark);
  return utils->setVarInt("USERI5", 0);
}

int CTQKernel::readDrawingMark() {
  // 0 stands for a drawing without a mark and also for a missing utility service.
  int mark = 0;
  if (TQUtilsSrv* utils = tqUtilsSrv()) utils->getVarInt("USERI2", &mark);
  return mark;
}

const char* CTQKernel::getMessage(int number) const {
  CTQModuleApp* app = tqGetApp();
  // Callers hand the result straight to acutPrintf as its format, so a missing application gives
  // empty text rather than null.
  return app ? app->getMessage(number) : "";
}
