// The module's 22 commands in the group "ITEMROLLCOMMAND", registered once at start-up in table
// order; commands whose bodies are not built yet are stubs that record their name.
#include <array>
#include <string>
#include <utility>

#include "cad/commands.h"
#include "partslist/ballooncommands.h"
#include "partslist/bomcommands.h"
#include "partslist/module.h"
#include "partslist/oldlists.h"
#include "win/recorder.h"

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

template <int I>
void notBuiltYet() {
  win::recordStub(kCommands[I]);
}

template <int... I>
constexpr std::array<AcRxFunctionPtr, sizeof...(I)> stubs(std::integer_sequence<int, I...>) {
  return {notBuiltYet<I>...};
}

// The built bodies replace their stubs.
constexpr std::array<AcRxFunctionPtr, kBomCommandCount> bodies() {
  auto table = stubs(std::make_integer_sequence<int, kBomCommandCount>{});
  table[0] = tqCmdCreateBom;
  table[1] = tqCmdEditBom;
  table[2] = tqCmdExEditBom;
  table[3] = tqCmdAddBomPart;
  table[4] = tqCmdDelBomPart;
  table[5] = tqCmdDelBom;
  table[6] = tqCmdBomProperties;
  table[20] = tqCmdRefreshPartsList;
  table[21] = tqCmdRefreshExPartsList;
  table[7] = tqCmdBall2;
  table[8] = tqCmdAutomaticBallX;
  table[9] = tqCmdAutomaticBallY;
  table[10] = tqCmdBall1;
  table[11] = tqCmdHorCollect;
  table[12] = tqCmdVerCollect;
  table[13] = tqCmdBallLeader;
  table[14] = tqCmdCheckBall;
  table[15] = tqCmdBallInfo;
  table[16] = tqCmdManualBall;
  table[17] = tqCmdBallMirror;
  table[19] = tqCmdEditBallRow;
  table[18] = tqCmdConvertOldLists;
  return table;
}

constexpr auto kBodies = bodies();

AcEdCommandStack* commandStack() { return AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK)); }

}  // namespace

const char* tqBomCommandName(int index) {
  return index >= 0 && index < kBomCommandCount ? kCommands[index] : nullptr;
}

int tqRegisterBomCommands() {
  AcEdCommandStack* stack = commandStack();
  if (!stack) return 0;
  int added = 0;
  for (int i = 0; i < kBomCommandCount; ++i)
    if (stack->addCommand(kBomCommandGroup, kCommands[i], kCommands[i], ACRX_CMD_MODAL, kBodies[i], nullptr, -1,
                          nullptr, nullptr) == Acad::eOk)
      ++added;
  return added;
}

void tqRemoveBomCommands() {
  if (AcEdCommandStack* stack = commandStack()) stack->removeGroup(kBomCommandGroup);
}

