// The core module's kernel in a fuzzing process: a fresh installation root with a module INI and
// a configuration, the services the kernel needs, the start-up steps and a drawing. Made once
// per process; each input then rewrites the files it reads.
#pragma once

#include "cad/commandline.h"
#include "cad/documents.h"
#include "common/wrappers.h"
#include "core/kernel.h"
#include "core/registry.h"
#include "core/utilssrv_impl.h"
#include "win/paths.h"
#include "win/testing.h"

namespace fuzzcore {

inline const char kIni[] =
    "[General]\nRegPath=Torqvane\nCfgName=torqvane.cfg\n"
    "[Init]\nAcadVars=1\nMenu=1\n"
    "[Menu]\nName=tqmenu\nGroup=TQGROUP\nP11=POP1\n";

inline const char kCfg[] =
    "[General]\nStandards=ISO\n$Default=ISO\nlevelSize=0.1\n"
    "[Drawing]\naxisThickness=100\n"
    "[Layers]\nLayerSystem=1\nLayer0=CONTOUR,7,CONTINUOUS,1,50\nLayer4=AXIS\nLayer5=DIMENSION\n"
    "Layer6=TEXT\nLayer7=HIDDEN\nLayer15=VISHIDE\n"
    "[SysLayers]\nSyslayer9=ZELK_SYS,5,,0,35\n";

class QuietUtils : public CTQUtilsSrv {
 public:
  void queueExpression(CString) override {}
  void sendCommand(CString, int) override {}
};

struct Session {
  Session() {
    cad::resetEditorState();
    tqAddSrvToList = TQAddSrvToList;
    tqGetSrv = TQGetSrv;
    tqDelSrvFromList = TQDelSrvFromList;
    new QuietUtils;   // registers itself; lives as long as the process
    tqRegisterWrapperClasses();
    root.write("bin/torqvane.ini", kIni);
    root.write("bin/torqvane.cfg", kCfg);
    CTQKernel& k = tqKernel();
    k.modulePath = win::windowsPath(root.native("bin/torqvane.arx")).c_str();
    k.initIniName();
    k.initRegPath();
    k.initInitFlags();
    k.initDirs();
    k.copyAppFiles();
    k.initCfgName();
    k.initStandards();
    k.initialised = 1;
    k.standardName = "ISO";
    cad::newDocument("Fuzz.dwg");
  }
  win::test::TempRoot root;
};

}  // namespace fuzzcore
