// The core's registration tables: AutoLISP functions, then commands, in the order the host
// learns them at every drawing start.
#include "core/corefunctions.h"

#include "core/kernel.h"
#include "core/layercommands.h"

namespace {

struct LispFunction {
  const char* name;
  int (*handler)();
};

struct Command {
  const char* name;
  AcRxFunctionPtr handler;
  int flags;
};

//                           name          handler
const LispFunction kLispFunctions[] = {
    {"msgload",   lispMsgLoad},
    {"msgunload", lispMsgUnload},
    {"msg",       lispMsg},
    {"gpps",             lispGpps},
    {"gppi",             lispGppi},
    {"gppd",             lispGppd},
    {"gppa",             lispGppa},
    {"gppb",             lispGppb},
    {"gppp",             lispGppp},
    {"getSecKeys",       lispGetSecKeys},
    {"getSecValues",     lispGetSecValues},
    {"wpps",             lispWpps},
    {"wppi",             lispWppi},
    {"wppd",             lispWppd},
    {"wppb",             lispWppb},
    {"wppp",             lispWppp},
    {"findfile",         lispFindFile},
    {"HomeDir",          lispHomeDir},
    {"LocalDir",         lispLocalDir},
    {"TempDir",          lispTempDir},
    {"StdName",          lispStdName},
    {"GetScale",         lispGetScale},
    {"SetScale",         lispSetScale},
    {"GetDimScale",      lispGetDimScale},
    {"SetDimFactor",     lispSetDimFactor},
    {"getAcadVersion",   lispGetAcadVersion},
    {"not_initialize",   lispNotInitialize},
    {"isDwgInitialized", lispIsDwgInitialized},
    {"help",             lispHelp},
    {"InitDrawing",      lispInitDrawing},
    {"initget",            lispInitget},
    {"getpoint",           lispGetpoint},
    {"polar",              lispPolar},
    {"midpt",              lispMidpt},
    {"relat",              lispRelat},
    {"getkwd",             lispGetkwd},
    {"kwd",                lispKwd},
    {"inikwd",             lispInikwd},
    {"setDraggenScaleRef", lispSetDraggenScaleRef},
    {"draggen",            lispDraggen},
    {"MoveSS",             lispMoveSS},
    {"RotSS",              lispRotSS},
    {"getangle",           lispGetangle},
    {"getdist",            lispGetdist},
    {"nentselp",           lispNentselp},
    {"redraw",             lispRedraw},
    {"strformat",          lispStrformat},
    {"exec",               lispExec},
    {"Deg2Rad",            lispDeg2Rad},
    {"Rad2Deg",            lispRad2Deg},
    {"IsPspace",           lispIsPspace},
    {"IsMspace",           lispIsMspace},
    {"token",              lispToken},
    {"xkey",               lispXkey},
    {"UniqueName",         lispUniqueName},
    {"SendMessage",        lispSendMessage},
};

//                     name     handler   flags
const Command kCommands[] = {
    {"TEST",        cmdTest,        ACRX_CMD_MODAL},
    {"CFG",         cmdCfg,         ACRX_CMD_MODAL},
    {"POSTINITDWG", cmdPostInitDwg, ACRX_CMD_MODAL},
    {"ABOUT",       cmdAbout,       ACRX_CMD_MODAL},
};

}  // namespace

void tqRegisterCoreFunctions(CTQModuleApp& app) {
  for (const LispFunction& f : kLispFunctions) app.addLispFunction(f.name, f.handler);
  tqRegisterLayerFunctions(app);
}

void tqRegisterCoreCommands(CTQModuleApp& app) {
  for (const Command& c : kCommands) app.addCommand(c.name, c.handler, c.flags);
  tqRegisterLayerCommands(app);
}

void cmdTest() {}

void cmdPostInitDwg() { tqKernel().postInitDrawing(); }
