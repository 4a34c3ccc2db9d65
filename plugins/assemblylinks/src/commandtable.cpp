// The command table: names in table order with their handlers. Commands whose bodies this
// version of the module does not have yet say so (message 41) and change nothing.
#include "commandtable.h"

#include <cstdio>
#include <string>

#include "cad/commands.h"
#include "cad/input.h"
#include "pinconfig.h"
#include "solidlinkapp.h"

namespace {

struct CommandRow {
  const char* name;
  AcRxFunctionPtr handler;
};

template <int Row>
void notYet();

const CommandRow kCommands[] = {
    {"PIN2D", notYet<0>},   {"TOPIN", notYet<1>},   {"EPIN", notYet<2>},     {"REF", notYet<3>},
    {"REFH", notYet<4>},    {"REFL", notYet<5>},    {"REFE", notYet<6>},     {"REFHL", notYet<7>},
    {"REFCH", notYet<8>},   {"REFDW", notYet<9>},   {"ELINK", notYet<10>},   {"BLINK", notYet<11>},
    {"PINLIST", notYet<12>}, {"SHOWTOPS", notYet<13>}, {"SETEXP", notYet<14>}, {"PINONOFF", cmdPinOnOff},
};

template <int Row>
void notYet() {
  const std::string name = std::string("TQ") + kCommands[Row].name;
  acutPrintf(slMessage(41), name.c_str());
}

AcEdCommandStack* commandStack() { return AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK)); }

}  // namespace

void registerCommands() {
  AcEdCommandStack* stack = commandStack();
  if (!stack) return;
  for (const CommandRow& row : kCommands) {
    const std::string name = std::string("TQ") + row.name;
    stack->addCommand(kCommandGroup, name.c_str(), name.c_str(), ACRX_CMD_MODAL, row.handler, nullptr, -1, nullptr);
  }
}

void removeCommands() {
  if (AcEdCommandStack* stack = commandStack()) stack->removeGroup(kCommandGroup);
}
