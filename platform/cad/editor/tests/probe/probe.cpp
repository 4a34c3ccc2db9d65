// A test module built with the host's extension (probe.arx): it prints every message it gets,
// registers commands and AutoLISP functions, keeps an editor reactor that prints the command
// events, and offers a service. The environment variable PROBE_REFUSE=1 makes it refuse to start.
// Like a careless module, it attaches a database reactor to every drawing and never removes it.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cad/commands.h"
#include "cad/documents.h"
#include "cad/editorreactors.h"
#include "cad/input.h"
#include "cad/lisp.h"
#include "cad/modules.h"
#include "cad/reactors.h"
#include "cad/selection.h"
#include "cad/services.h"
#include "win/registry.h"
#include "win/shell.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void* gAppId = nullptr;

class ProbeReactor : public AcEditorReactor {
 public:
  void commandWillStart(const char* name) override { acutPrintf("\n[probe] start %s", name); }
  void commandEnded(const char* name) override { acutPrintf("\n[probe] end %s", name); }
  void commandCancelled(const char* name) override { acutPrintf("\n[probe] cancel %s", name); }
  void commandFailed(const char* name) override { acutPrintf("\n[probe] fail %s", name); }
};

ProbeReactor* gReactor = nullptr;

// Counts the objects appended to the drawings (silently: transcripts stay as they are).
class ProbeDbReactor : public AcDbDatabaseReactor {
 public:
  void objectAppended(const AcDbDatabase*, const AcDbObject*) override { ++appended; }
  int appended = 0;
};

class ProbeService : public AcRxService {
 public:
  virtual int answer() const { return 42; }
};

const char* baseName(const char* path) {
  if (!path) return "(none)";
  const char* slash = std::strrchr(path, '\\');
  return slash ? slash + 1 : path;
}

// PROBECIRCLE: asks for a centre, draws a circle of radius 2 there through CIRCLE.
void probeCircle() {
  ads_point c;
  acutPrintf("\nRunning in %s", baseName(acedGetAppName()));
  if (acedGetPoint(nullptr, "\nCentre of the probe circle: ", c) != RTNORM) return;
  acedCommand(RTSTR, "_.CIRCLE", RT3DPOINT, c, RTREAL, 2.0, RTNONE);
}

// PROBEPAUSE: a LINE from 0,0 to a point the user gives (PAUSE), then Enter.
void probePause() { acedCommand(RTSTR, "_LINE", RTSTR, "0,0", RTSTR, PAUSE, RTSTR, "", RTNONE); }

// PROBEASK: a message box answered from the script ("%answer" lines).
void probeAsk() {
  int answer = MessageBox(nullptr, "Keep the probe circle?", "Probe", MB_YESNO);
  acutPrintf("\nThe answer was %s", answer == IDYES ? "Yes" : "No");
}

// PROBEREG: keeps a setting in the user's registry, as a plug-in keeps its window's place.
void probeReg() {
  const bool kept = win::regSetString(HKEY_CURRENT_USER, "Software\\Probe", "Place", "10,20");
  acutPrintf("\nThe setting was %s", kept ? "kept" : "not kept");
}

// PROBELOCK: the module cannot be unloaded any more until the host ends.
void probeLock() { acrxLockApplication(gAppId); }

// PROBELOOP: asks for a point until it gets one (a badly written loop).
void probeLoop() {
  ads_point p;
  while (acedGetPoint(nullptr, "\nA point, please: ", p) != RTNORM) {
  }
}

// PROBEDIMRAD: a circle picked by the user, then DIMRADIUS with the circle and the pick point
// and a PAUSE for the location; after a cancel an empty call ends the pending command.
void probeDimRad() {
  ads_name circle;
  ads_point at;
  if (acedEntSel("\nCircle to dimension: ", circle, at) != RTNORM) return;
  int rc = acedCommand(RTSTR, "_DIMRADIUS", RTLB, RTENAME, circle, RT3DPOINT, at, RTLE, RTSTR, PAUSE, RTNONE);
  if (rc == RTCAN) acedCommand(RTNONE);
  acutPrintf("\nDIMRADIUS answered %d", rc);
}

// PROBEDIMQUEUE: a DIMLINEAR queued as text, to run after this command.
void probeDimQueue() {
  acDocManager->sendStringToExecute(curDoc(), "_DIMLINEAR _none 0,0 _none 30,0 _hor _none 15,-8\n");
}

// PROBEUNLOAD: the module asks the host to unload it, as a module unloading another does.
void probeUnload() {
  const bool gone = acrxDynamicLinker->unloadModule("probe.arx");
  acutPrintf("\nThe probe %s", gone ? "went" : "stayed");
}

// (probepoint): a point the user gives, asked by the function itself.
int probePoint() {
  ads_point p;
  if (acedGetPoint(nullptr, "\nProbe point: ", p) != RTNORM) return RSERR;
  acedRetPoint(p);
  return RSRSLT;
}

// (probeadd a b): the sum of two numbers.
int probeAdd() {
  resbuf* args = acedGetArgs();
  double sum = 0;
  int n = 0;
  for (resbuf* rb = args; rb; rb = rb->rbnext, ++n) {
    if (rb->restype == RTSHORT) sum += rb->resval.rint;
    else if (rb->restype == RTREAL) sum += rb->resval.rreal;
    else {
      acutRelRb(args);
      return RSERR;
    }
  }
  acutRelRb(args);
  if (n != 2) return RSERR;
  acedRetReal(sum);
  return RSRSLT;
}

// c:probehello, run as the command PROBEHELLO.
int probeHello() {
  acutPrintf("\nHello from %s", baseName(acedGetAppName()));
  acedRetVoid();
  return RSRSLT;
}

}  // namespace

PROBE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg: {
      acutPrintf("\n[probe] init");
      const char* refuse = std::getenv("PROBE_REFUSE");
      if (refuse && *refuse == '1') {
        acutPrintf("\n[probe] refusing");
        return AcRx::kRetError;
      }
      gAppId = appId;
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      acedRegCmds->addCommand("PROBE", "PROBECIRCLE", "PROBECIRCLE", ACRX_CMD_MODAL, probeCircle);
      acedRegCmds->addCommand("PROBE", "PROBEPAUSE", "PROBEPAUSE", ACRX_CMD_MODAL, probePause);
      acedRegCmds->addCommand("PROBE", "PROBEASK", "PROBEASK", ACRX_CMD_MODAL, probeAsk);
      acedRegCmds->addCommand("PROBE", "PROBELOOP", "PROBELOOP", ACRX_CMD_MODAL, probeLoop);
      acedRegCmds->addCommand("PROBE", "PROBELOCK", "PROBELOCK", ACRX_CMD_MODAL, probeLock);
      acedRegCmds->addCommand("PROBE", "PROBEREG", "PROBEREG", ACRX_CMD_MODAL, probeReg);
      acedRegCmds->addCommand("PROBE", "PROBEDIMRAD", "PROBEDIMRAD", ACRX_CMD_MODAL, probeDimRad);
      acedRegCmds->addCommand("PROBE", "PROBEDIMQUEUE", "PROBEDIMQUEUE", ACRX_CMD_MODAL, probeDimQueue);
      acedRegCmds->addCommand("PROBE", "PROBEUNLOAD", "PROBEUNLOAD", ACRX_CMD_MODAL, probeUnload);
      gReactor = new ProbeReactor;
      acedEditor->addReactor(gReactor);
      static ProbeService service;
      acrxDynamicLinker->registerService("ProbeService", &service);
      break;
    }
    case AcRx::kLoadDwgMsg: {
      AcApDocument* doc = curDoc();
      acutPrintf("\n[probe] load %s", doc ? doc->docTitle() : "(none)");
      acedDefun("probeadd", 1);
      acedRegFunc(probeAdd, 1);
      acedDefun("c:probehello", 2);
      acedRegFunc(probeHello, 2);
      acedDefun("probesubr", 3);  // no handler: answered through kInvkSubrMsg
      acedDefun("probepoint", 4);
      acedRegFunc(probePoint, 4);
      if (doc) doc->database()->addReactor(new ProbeDbReactor);
      break;
    }
    case AcRx::kInvkSubrMsg:
      if (acedGetFunCode() == 3) acedRetStr("by message");
      break;
    case AcRx::kUnloadDwgMsg:
      acutPrintf("\n[probe] unload drawing");
      break;
    case AcRx::kQuitMsg:
      acutPrintf("\n[probe] quit");
      break;
    case AcRx::kUnloadAppMsg:
      acutPrintf("\n[probe] unload");
      if (gReactor) {
        acedEditor->removeReactor(gReactor);
        delete gReactor;
        gReactor = nullptr;
      }
      acedRegCmds->removeGroup("PROBE");
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
