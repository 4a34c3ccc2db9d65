// The core's registration tables: AutoLISP functions, then commands, in the order the host
// learns them at every drawing start.
#include "core/corefunctions.h"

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
};

//                     name     handler   flags
const Command kCommands[] = {
    {"TEST", cmdTest, ACRX_CMD_MODAL},
};

}  // namespace

void tqRegisterCoreFunctions(CTQModuleApp& app) {
  for (const LispFunction& f : kLispFunctions) app.addLispFunction(f.name, f.handler);
}

void tqRegisterCoreCommands(CTQModuleApp& app) {
  for (const Command& c : kCommands) app.addCommand(c.name, c.handler, c.flags);
}

void cmdTest() {}
