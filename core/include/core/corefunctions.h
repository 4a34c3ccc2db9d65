// The core's AutoLISP functions and commands: the registration tables (in their order, each name
// registered with the prefix "TQ") and the handlers of the message service's functions.
#pragma once

#include "common/moduleapp.h"

void tqRegisterCoreFunctions(CTQModuleApp& app);
void tqRegisterCoreCommands(CTQModuleApp& app);

// (TQmsgload path): the handle of a message file.
int lispMsgLoad();
// (TQmsgunload handle): T when the file was unloaded, nil for a handle that has none.
int lispMsgUnload();
// (TQmsg "text"), (TQmsg number [handle]): the text itself, or a message of the given file (the
// core's own file without a handle); nil without a usable argument.
int lispMsg();

// The kernel's functions: profile reads (gpps ... gppp, getSecKeys, getSecValues) and writes
// (wpps ... wppp), the file search, folders, standard, scales, help and the drawing start flags.
int lispGpps();
int lispGppi();
int lispGppd();
int lispGppa();
int lispGppb();
int lispGppp();
int lispGetSecKeys();
int lispGetSecValues();
int lispWpps();
int lispWppi();
int lispWppd();
int lispWppb();
int lispWppp();
int lispFindFile();
int lispHomeDir();
int lispLocalDir();
int lispTempDir();
int lispStdName();
int lispGetScale();
int lispSetScale();
int lispGetDimScale();
int lispSetDimFactor();
int lispGetAcadVersion();
int lispNotInitialize();
int lispIsDwgInitialized();
int lispHelp();
int lispInitDrawing();

// The interaction and utility services' functions (the AutoLISP names without the prefix).
int lispInitget();
int lispGetpoint();
int lispPolar();
int lispMidpt();
int lispRelat();
int lispGetkwd();
int lispKwd();
int lispInikwd();
int lispSetDraggenScaleRef();
int lispDraggen();
int lispMoveSS();
int lispRotSS();
int lispGetangle();
int lispGetdist();
int lispNentselp();
int lispRedraw();
int lispStrformat();
int lispExec();
int lispDeg2Rad();
int lispRad2Deg();
int lispIsPspace();
int lispIsMspace();
int lispToken();
int lispXkey();
// (TQUniqueName "BT"): a new unique name with the two-character infix.
int lispUniqueName();
int lispSendMessage();

// TQTEST: has no effect.
void cmdTest();
// TQCFG: lists the drawing's copy of the configuration (made from the file when it has none).
void cmdCfg();
// TQPOSTINITDWG: loads the menu groups queued while the drawing started (LT host).
void cmdPostInitDwg();
// The About dialog.
void cmdAbout();
