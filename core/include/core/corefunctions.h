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

// TQOBRENIKOUT [text]: the settings editor on the drawing's configuration.
void cmdObrenikOut();
// TQOBRENIKIN: the editor's exchange file taken into the drawing's copy (and deleted); a changed
// standard is applied, then the text style, then the functions of [General] InvokeOnCfgChange.
void cmdObrenikIn();
// TQSETSCALE, TQSETDIMSCALE: the drawing scale or detail scale chosen from the list of scales.
void cmdSetScale();
void cmdSetDimScale();
// TQHELPCMD: the product help at its contents. TQTUTOR: the tutorial of [General] TutorFile.
void cmdHelpCmd();
void cmdTutor();
// TQREGOBJS: the DXF names of the wrapper classes.
void cmdRegObjs();
// TQREINITMDI: the refresh of a document that became current.
void cmdReinitMdi();
// TQDDATTE: the attribute editor on a picked block reference; nothing picked, or no block
// reference, fails the command.
void cmdDdatte();
// TQSETBASESNAP (transparent): snap base at the origin, angle 0, the unit of [Variables]
// SnapUnit times the drawing scale.
void cmdSetBaseSnap();
// TQLISP: an AutoLISP expression asked for and queued; an empty answer fails the command.
void cmdLisp();
// TQUNDSHAPETXT: texts without a style name get the current text style (one undo group).
void cmdUndShapeTxt();
// TQFIXZ2D: old polylines converted, every entity (attributes and block definitions too) put
// on z = 0 (one undo group).
void cmdFixZ2d();
// TQTEST: has no effect.
void cmdTest();
// TQCFG: lists the drawing's copy of the configuration (made from the file when it has none).
void cmdCfg();
// TQPOSTINITDWG: loads the menu groups queued while the drawing started (LT host).
void cmdPostInitDwg();
// The About dialog.
void cmdAbout();
