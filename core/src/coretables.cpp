// The core's registration tables: AutoLISP functions, then commands, in the order the host
// learns them at every drawing start (TQSETLAY0 twice: once more after TQABOUT).
#include "core/corefunctions.h"

#include "core/kernel.h"
#include "common/layersrv.h"
#include "core/layercommands.h"
#include "core/superlayerdlg.h"
#include "core/visibility.h"

namespace {

// A row pairs the name handed to addLispFunction with its handler, so a new function needs one row
// here and a handler of this exact shape.
struct LispFunction {
  const char* name;
  // The handler takes no parameters, so it has to fetch its AutoLISP arguments itself, and one
  // handler can't tell under which name it was called.
  int (*handler)();
};

// A command handler returns nothing, unlike an AutoLISP handler. A command that fails has to
// report it from inside, as cmdDdatte does with acedSetCommandStatus.
struct Command {
  const char* name;
  AcRxFunctionPtr handler;
  // Passed on to addCommand unchanged. It decides whether the command may start while another one
  // is running.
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
    {"gppb",             lispGppb},
    {"gppa",             lispGppa},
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
    {"la",        lispLa},
    {"sysla",     lispSysLa},
    {"laprop",    lispLaProp},
    {"syslaprop", lispSysLaProp},
    {"laname",    lispLaName},
    {"sgvar",     lispSgVar},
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
    {"exec",               lispExec},
    {"Deg2Rad",            lispDeg2Rad},
    {"Rad2Deg",            lispRad2Deg},
    {"IsPspace",           lispIsPspace},
    {"IsMspace",           lispIsMspace},
    {"token",              lispToken},
    {"xkey",               lispXkey},
    {"UniqueName",         lispUniqueName},
    {"SendMessage",        lispSendMessage},
    {"InitDrawing",        lispInitDrawing},
    {"redraw",             lispRedraw},
    {"strformat",          lispStrformat},
};

// TQSETLAYn: the defined layer n made current.
template <int N>
void cmdSetLayer() {
  // A command handler receives no arguments, so the layer number has to be part of its type: each
  // number in the table makes its own function. SETLAY7 runs cmdSetLayer<7>, which calls
  // setCurrentLayer(7). A further layer number needs only a further row. Without a registered
  // layer service the command ends silently and the current layer stays as it is.
  if (TQLayerSrv* layers = tqLayerSrv()) layers->setCurrentLayer(N);
}

// The short name keeps the rows readable and makes the one exception stand out: SETBASESNAP is
// transparent, so it can be called in the middle of another command, while a modal command can't.
const int kModal = ACRX_CMD_MODAL;

//                     name          handler           flags
const Command kCommands[] = {
    {"OBRENIKOUT",  cmdObrenikOut,    kModal},
    {"OBRENIKIN",   cmdObrenikIn,     kModal},
    {"SLAYERS",     cmdSLayers,       kModal},
    {"SETCLAY",     cmdSetCLay,       kModal},
    {"SETLAYOFF",   cmdSetLayOff,     kModal},
    {"SETLAYLOCK",  cmdSetLayLock,    kModal},
    {"MOVETOLAY",   cmdMoveToLay,     kModal},
    {"COPYTOLAY",   cmdCopyToLay,     kModal},
    {"ERASELAY",    cmdEraseLay,      kModal},
    {"ERASELAYVIS", cmdEraseLayVis,   kModal},
    {"ALLLAYON",    cmdAllLayOn,      kModal},
    {"MOVETOSLAY",  cmdMoveToSLay,    kModal},
    {"COPYTOSLAY",  cmdCopyToSLay,    kModal},
    {"ERASESLAY",   cmdEraseSLay,     kModal},
    {"SETLAY0",     cmdSetLayer<0>,   kModal},
    {"SETLAY1",     cmdSetLayer<1>,   kModal},
    {"SETLAY2",     cmdSetLayer<2>,   kModal},
    {"SETLAY3",     cmdSetLayer<3>,   kModal},
    {"SETLAY4",     cmdSetLayer<4>,   kModal},
    {"SETLAY5",     cmdSetLayer<5>,   kModal},
    {"SETLAY6",     cmdSetLayer<6>,   kModal},
    {"SETLAY7",     cmdSetLayer<7>,   kModal},
    {"SETLAY8",     cmdSetLayer<8>,   kModal},
    {"SETLAY9",     cmdSetLayer<9>,   kModal},
    {"SETLAY10",    cmdSetLayer<10>,  kModal},
    {"SETLAY11",    cmdSetLayer<11>,  kModal},
    {"SETLAY12",    cmdSetLayer<12>,  kModal},
    {"SETLAY13",    cmdSetLayer<13>,  kModal},
    {"SETLAY14",    cmdSetLayer<14>,  kModal},
    {"SETLAY15",    cmdSetLayer<15>,  kModal},
    {"SETLAY16",    cmdSetLayer<16>,  kModal},
    {"SETLAY17",    cmdSetLayer<17>,  kModal},
    {"SETLAY18",    cmdSetLayer<18>,  kModal},
    {"SETLAY19",    cmdSetLayer<19>,  kModal},
    {"SETLAY20",    cmdSetLayer<20>,  kModal},
    {"SETLAY21",    cmdSetLayer<21>,  kModal},
    {"SETLAY22",    cmdSetLayer<22>,  kModal},
    {"SETLAY23",    cmdSetLayer<23>,  kModal},
    {"SETLAY24",    cmdSetLayer<24>,  kModal},
    {"SETLAY39",    cmdSetLayer<39>,  kModal},
    {"SETSCALE",    cmdSetScale,      kModal},
    {"SETDIMSCALE", cmdSetDimScale,   kModal},
    {"ABOUT",       cmdAbout,         kModal},
    {"SETLAY0",     cmdSetLayer<0>,   kModal},
    {"LUP",         cmdLevelUp,       kModal},
    {"LDW",         cmdLevelDown,     kModal},
    {"LFORW",       cmdLevelForward,  kModal},
    {"LBACK",       cmdLevelBack,     kModal},
    {"LALIGN",      cmdLevelAlign,    kModal},
    {"ERASEVIS",    cmdEraseVis,      kModal},
    {"LINFO",       cmdLevelInfo,     kModal},
    {"PLOT",        cmdPlot,          kModal},
    {"PREVIEW",     cmdPreview,       kModal},
    {"PLOTEND",     cmdPlotEnd,       kModal},
    {"CREATEINV",   cmdCreateInv,     kModal},
    {"ERASEINV",    cmdEraseInv,      kModal},
    {"QHIDE",       cmdQHide,         kModal},
    {"VIS2LT",      cmdVis2Lt,        kModal},
    {"VIS2",        cmdVis2,          kModal},
    {"HELPCMD",     cmdHelpCmd,       kModal},
    {"TUTOR",       cmdTutor,         kModal},
    {"REGOBJS",     cmdRegObjs,       kModal},
    {"TEST",        cmdTest,          kModal},
    {"CFG",         cmdCfg,           kModal},
    {"REINITMDI",   cmdReinitMdi,     kModal},
    {"DDATTE",      cmdDdatte,        kModal},
    {"SETBASESNAP", cmdSetBaseSnap,   ACRX_CMD_TRANSPARENT},
    {"POSTINITDWG", cmdPostInitDwg,   kModal},
    {"LISP",        cmdLisp,          kModal},
    {"UNDSHAPETXT", cmdUndShapeTxt,   kModal},
    {"FIXZ2D",      cmdFixZ2d,        kModal},
};

}  // namespace

// CTQCoreApp::onLoadDrawing calls this for each drawing, before the commands and before
// kernel.initDrawing, so the functions are registered even when the drawing's start then fails.
// The names are string literals and the tables are constant, so a pointer to a name stays valid as
// long as the module is loaded.
void tqRegisterCoreFunctions(CTQModuleApp& app) {
  for (const LispFunction& f : kLispFunctions) app.addLispFunction(f.name, f.handler);
}

// The rows go to the application object from top to bottom, so moving a row changes the order of
// registration. The repeated SETLAY0 row passes the same name, handler and flags a second time; it
// brings in no second behaviour.
void tqRegisterCoreCommands(CTQModuleApp& app) {
  for (const Command& c : kCommands) app.addCommand(c.name, c.handler, c.flags);
}

// The TEST row needs a function to point at. The command can be called and changes nothing.
void cmdTest() {}

// Makes the kernel's late start-up step callable as a command. The work and its conditions are the
// kernel's; nothing is checked here, so the command must not run before the kernel exists.
void cmdPostInitDwg() { tqKernel().postInitDrawing(); }
