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

// TQTEST: has no effect.
void cmdTest();
