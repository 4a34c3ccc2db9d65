// CTQKernel: the core's one configuration object. It holds the installation's paths (module INI,
// active configuration file, home, per-user and temporary folders), the product's registry key,
// the host kind, the settings read at start-up and the state of the drawing initialisation; every
// profile read and write of every module ends in its operations. The operations are spread over
// kernel.cpp (paths, registry, start-up steps), profile.cpp (settings), hostvars.cpp (host
// variables, scale, text style), menus.cpp (menu groups) and helplisp.cpp (help, AutoLISP files,
// the settings editor).
#pragma once

#include "cad/geometry.h"
#include "common/scaletext.h"
#include "mfc/collections.h"
#include "mfc/cstring.h"
#include "win/registry.h"

class CTQKernel {
 public:
  CTQKernel() = default;
  CTQKernel(const CTQKernel&) = delete;
  CTQKernel& operator=(const CTQKernel&) = delete;

  // --- Paths and start-up (kernel.cpp) ---------------------------------------------------------
  // The start-up steps in their order; each answers 1 or 0 (the caller names the failure).
  int initIniName();
  int initRegPath();
  int initInitFlags();
  int initDirs();
  int copyAppFiles();
  int initCfgName();
  // [General] Standards of the configuration file; 0 when there is none.
  int initStandards();
  // The application drawing mark and the mark lists of [Compactibility].
  void initDrawingMarks();
  // The flags and texts of [General] and [Init] read at start-up.
  void initStartupTexts();

  int modulePathBase(CString& out) const;
  // A file of the installation: the per-user folder + name, else the home folder + name. A path
  // given from a drive or a root is taken as it stands; a relative name is never looked for in the
  // current folder, the drawing's folder or the host's search path, which strangers may fill.
  int findFile(const char* name, CString& path) const;
  int getLinFile(CString& path);
  CString getVersion();
  int readModuleList(CStringList& names) const;
  int getRegStringAbs(HKEY root, const char* key, const char* valueName, CString& value) const;
  int getRegString(HKEY root, const char* subKey, const char* valueName, CString& value) const;
  int setRegStringAbs(HKEY root, const char* key, const char* valueName, const char* value) const;
  int setRegString(HKEY root, const char* subKey, const char* valueName, const char* value) const;
  // 0 registered; 1 the library does not load; 2 no DllRegisterServer; 3 it failed.
  int registerServer(const char* file) const;
  int notInitialize();
  int isLtDrawingMark(int mark) const;
  int isOldVisDrawingMark(int mark) const;
  int isOldInfoDrawingMark(int mark) const;
  int markDrawing();
  int readDrawingMark();
  const char* getMessage(int number) const;

  // --- The drawing copy (linesxdata.cpp) -------------------------------------------------------
  int syncDrawingCopy();
  int resetDrawingCopyState();

  // --- Profile lookup and typed settings (profile.cpp) -----------------------------------------
  int getProfileString(const char* section, const char* key, CString& value, const char* file = nullptr);
  int getProfileDist(const char* section, const char* key, double* value, const char* file = nullptr);
  int getProfileInt(const char* section, const char* key, int* value, const char* file = nullptr);
  int getProfileAngle(const char* section, const char* key, double* value, const char* file = nullptr);
  int getProfileBool(const char* section, const char* key, int* value, const char* file = nullptr);
  int getProfilePoint(const char* section, const char* key, AcGePoint3d* value, const char* file = nullptr);
  int getProfileList(const char* section, const char* key, CStringList* items, const char* file = nullptr);
  int getSectionKeys(const char* section, CStringList* keys, const char* file = nullptr);
  int getSectionValues(const char* section, const char* prefix, CStringList* values, const char* file = nullptr);
  // A write the configuration cannot hold is refused (0): see writeRefusal.
  int writeProfileString(const char* section, const char* key, const char* value, const char* file = nullptr);
  // Empty when the value may be written, else why not: the drafting standard (General, Default)
  // of the active configuration must be one of its standards.
  CString writeRefusal(const char* section, const char* key, const char* value, const char* file = nullptr) const;
  int writeProfileInt(const char* section, const char* key, int value, const char* file = nullptr);
  int writeProfileReal(const char* section, const char* key, double value, const char* file = nullptr);
  int writeProfileBool(const char* section, const char* key, int value, const char* file = nullptr);
  int writeProfilePoint(const char* section, const char* key, AcGePoint3d value, const char* file = nullptr);
  CString sectionWithStandard(const char* section) const;
  // The drafting standard of the drawing (its copy, else the configuration); a name that is none
  // of the standards is replaced by the configuration's own, with a message, in the copy too.
  int readStandard();
  // The standards of the configuration as a list: "ISO, DIN".
  CString standardNames() const;
  int storeStandard(const char* name);
  int findStandardIndex(const char* name, int& index) const;
  int getStandardByIndex(int index, CString& name) const;
  int readLayerSeparator();
  char getLayerSeparator() const { return layerSeparator; }
  int isMcad();

  // --- Host variables, text style, drawing scale (hostvars.cpp) --------------------------------
  // A host variable from its configuration text; 1 when set. With `filled` (a drawing file opened
  // the first time), a variable the file declares is kept (1) and one set is noted in `filled`
  // ("NAME value", each once); so in the calls below that take it.
  int setHostVariable(const char* name, const char* text, CStringList* filled = nullptr);
  int applyVariableSection(const char* section, CStringList* filled = nullptr);
  // The drawing scale (DIMSCALE): a factor that is no drawing scale is not set (0).
  int setScale(double scale, CStringList* filled = nullptr);
  double getScale(CStringList* filled = nullptr);
  // 1:1000000 to 1000000:1 (tqIsDrawingScale).
  static bool isDrawingScale(double scale) { return tqIsDrawingScale(scale); }
  double getDimScale();
  double setDimFactor(double factor);
  int applyTextStyle();
  int applyOptionVars();
  int setDrawingTitleInfo(const char* text);
  // The title text of the standard and scales ("ISO M1:1 D1:1"), as [Init] asks for it.
  CString drawingTitleInfo();
  int refreshDrawingTitle();
  int suppressRightClickMenu(int on, int fromInit);
  int queueCmdechoSetting();
  int registerZelkoApp();
  int setStandard(const char* name);
  // The standard just read made the drawing's: stored, its variables (with [Init] AcadVars), its
  // dimension style, the title.
  int applyStandard();
  // The standard the drawing's settings name now, read again; when it is another than the one
  // in use, it is applied (applyStandard).
  int takeStoredStandard();
  // The standard, the layer system flag and the title of the drawing that became current; the
  // record of the copy's creation stays as it was.
  int refreshAfterDocumentSwitch();

  // --- Drawing start (initdrawing.cpp) --------------------------------------------------------
  // Brings the current drawing into the configuration's state (copy, standard, mark, variables,
  // text and dimension style, menus, AutoLISP files); 0 when the dimension style cannot be made.
  int initDrawing();
  // The standard whose [Variables] MEASUREMENT matches the units the opened drawing declares
  // ($INSUNITS; without one its $MEASUREMENT): inch, foot, mile, yard, mil and microinch
  // drawings are imperial (MEASUREMENT 0), metric units metric; empty when the current standard
  // matches, the drawing declares neither or no standard matches.
  CString standardForDrawingUnits();
  // The "ZELKO_" + standard dimension style of [Dimstyle]; 1 when it exists afterwards. The style
  // is the configuration's; the scale's settings it sets take `filled` (setScale).
  int applyDimStyle(CStringList* filled = nullptr);
  // The splash picture: home folder + "\\" + [General] SplashFile (LT host) or SplashFile.Acad of
  // the module INI, "torqvane.bmp" when empty.
  CString getSplashFile();

  // --- Menu groups (menus.cpp) -----------------------------------------------------------------
  int loadMenus();
  int loadMenuGroup(const char* section, CString& group);
  int queueMenuSection(const char* section, CString& group);
  int loadMenuSection(const char* section, CString& group);
  int loadMenuFile(const char* name, const char* group, int& loaded);
  void copyMenuFiles(const char* name);
  int applyMenuAreas(const char* section, const char* group);
  int insertMenuItems(const char* section, const char* group);
  int postInitDrawing();

  // --- Help, AutoLISP files, settings editor (helplisp.cpp) ------------------------------------
  int showHelp(int context, const char* file);
  int loadLispFiles();
  int launchSettingsEditor(const char* cfgArgument);

  // --- State (the names are those of the configuration's documentation) ------------------------
  CString modulePath;
  int ltHost = 0;
  CString iniFile;
  CString regKey;
  CString homeDir;
  CString localDir;
  CString tempDir;
  CString cfgFile;
  int desktopHost = 0;
  int mechanicalHost = 0;
  int initAcadVars = 0, initSysAcadVars = 0, initOptionVars = 0, initDimStyle = 0, initTextStyle = 0;
  int initMenu = 0, initMenuUser = 0, initTablet = 0, initLocalDir = 0;
  CStringList standards;
  CString standardName;
  int infoLTAutoConvert = 0;
  int visAutoConvert = 0;
  CString ddeString;
  CString ddeTopic;
  int showSplashFlag = 0;
  double acadVersion = -1.0;
  int showStdInfo = 1, showScaleInfo = 1, showDetScaleInfo = 1;
  CString windowTitleSep = "-";
  int appDwgMark = -1;
  int dwgMark = 0;
  CArray<int, int> ltAppDwgMarks, oldVisAppDwgMarks, oldInfoAppDwgMarks, newVisAppDwgMarks;
  CString menuGroup;
  CStringList ltMenuQueue;
  char layerSeparator = '$';
  int initialised = 0;
  int dwgInitEnabled = 1, dwgInitRearm = 1;
  int reinitRequested = 0;   // set by the event handler, cleared by the drawing start
  int copyCreated = 1, copyFirstUse = 1;
  // Right-click suppression, kept for the session (never in a drawing variable): the requester
  // bits (1 drawing initialisation, 4 point input) and the host's value saved at the first one.
  int rtClickBits = 0;
  int savedRtClickMenu = 0;
  int rtClickSaved = 0;

 private:
  // The value read from a file only (no drawing copy, no "$" rule): the private-profile read.
  static int readFileValue(const char* file, const char* section, const char* key, CString& value);
};

// The core's kernel object: made at first use, freed by tqDestroyKernel (the core's shutdown; the
// next use makes a fresh one).
CTQKernel& tqKernel();
void tqDestroyKernel();

// An AutoLISP string literal of a text: in double quotes, with backslashes and quotes escaped, so
// that a path or value never ends the string or the expression it is built into.
CString tqLispString(const char* text);
