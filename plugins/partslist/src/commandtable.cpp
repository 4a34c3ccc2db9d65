// The module's 22 commands in the group "ITEMROLLCOMMAND", registered once at start-up in table
// order.

#include "cad/commands.h"
#include "partslist/ballooncommands.h"
#include "partslist/bomcommands.h"
#include "partslist/module.h"
#include "partslist/oldlists.h"

namespace {

// clang-format off
constexpr const char* kCommands[kBomCommandCount] = {
    /*  1 */ "TQCREATEBOM",
    /*  2 */ "TQEDITBOM",
    /*  3 */ "TQEXEDITBOM",
    /*  4 */ "TQADDBOMPART",
    /*  5 */ "TQDELBOMPART",
    /*  6 */ "TQDELBOM",
    /*  7 */ "TQBOMPROP",
    /*  8 */ "TQBALL2",
    /*  9 */ "TQAUTOMATICBALLX",
    /* 10 */ "TQAUTOMATICBALLY",
    /* 11 */ "TQBALL1",
    /* 12 */ "TQHORCOLLECT",
    /* 13 */ "TQVERCOLLECT",
    /* 14 */ "TQBALLLEADER",
    /* 15 */ "TQCHECKBALL",
    /* 16 */ "TQBALLINFO",
    /* 17 */ "TQMANUALBALL",
    /* 18 */ "TQBALLMIRROR",
    /* 19 */ "ITEMROLLCONVERT",
    /* 20 */ "TQEDITBALLROW",
    /* 21 */ "TQREFRPARTLIST",
    /* 22 */ "TQREFREXPLIST",
};
// clang-format on

// The handlers in table order. Each is a function reference: a table shorter than the command
// count does not compile.
struct CommandBody {
  void (&run)();
};
// The position ties a handler to its name in kCommands: index 7 pairs tqCmdBall2 with "TQBALL2".
// The compiler does not check the order, so a new command must go to the same place in both
// tables.
constexpr CommandBody kBodies[kBomCommandCount] = {
    tqCmdCreateBom,  tqCmdEditBom,          tqCmdExEditBom,          tqCmdAddBomPart, tqCmdDelBomPart,
    tqCmdDelBom,     tqCmdBomProperties,    tqCmdBall2,              tqCmdAutomaticBallX, tqCmdAutomaticBallY,
    tqCmdBall1,      tqCmdHorCollect,       tqCmdVerCollect,         tqCmdBallLeader, tqCmdCheckBall,
    tqCmdBallInfo,   tqCmdManualBall,       tqCmdBallMirror,         tqCmdConvertOldLists, tqCmdEditBallRow,
    tqCmdRefreshPartsList, tqCmdRefreshExPartsList};

// Null when the registry has no command stack under that key; both callers test for it.
AcEdCommandStack* commandStack() { return AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK)); }

}  // namespace

// The index counts from 0, while the numbers in the table count from 1: index 0 gives
// "TQCREATEBOM" and 22 gives null.
const char* tqBomCommandName(int index) {
  return index >= 0 && index < kBomCommandCount ? kCommands[index] : nullptr;
}

// A refused command does not stop the rest, so a result below kBomCommandCount means some are
// missing.
int tqRegisterBomCommands() {
  AcEdCommandStack* stack = commandStack();
  if (!stack) return 0;
  int added = 0;
  for (int i = 0; i < kBomCommandCount; ++i)
    if (stack->addCommand(kBomCommandGroup, kCommands[i], kCommands[i], ACRX_CMD_MODAL | ACRX_CMD_USEPICKSET, kBodies[i].run, nullptr, -1,
                          nullptr, nullptr) == Acad::eOk)
      ++added;
  return added;
}

// The stack holds the handlers' addresses, so the group must be removed before the module's code
// is unloaded.
void tqRemoveBomCommands() {
  if (AcEdCommandStack* stack = commandStack()) stack->removeGroup(kBomCommandGroup);
}

