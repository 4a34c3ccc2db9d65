// The command table: names in table order with their handlers.
#include "commandtable.h"

#include <string>

#include "cad/commands.h"
#include "linkcommands.h"
#include "pinconfig.h"
#include "pins.h"
#include "placement.h"

namespace {

// Binds command names to handler functions in one constant table and hands every row to the host's
// command stack. Registration and removal use the same group name, so removal drops the group as a
// whole and needs no walk through the rows. Both look the stack up in the system registry at call
// time and do nothing when it is not there.
struct CommandRow {
  const char* name;
  AcRxFunctionPtr handler;
};

// A handler takes no arguments, so the mode is fixed as a template argument:
// reference<placement::kLow> is a plain function that calls cmdReference(kLow).
template <int Mode>
void reference() {
  placement::cmdReference(Mode);
}

const CommandRow kCommands[] = {
    {"PIN2D", pins::cmdPin2d},
    {"TOPIN", linkcommands::cmdToPin},
    {"EPIN", pins::cmdEditPin},
    {"REF", reference<placement::kPlace>},
    {"REFH", reference<placement::kHigh>},
    {"REFL", reference<placement::kLow>},
    {"REFE", reference<placement::kExplode>},
    {"REFHL", reference<placement::kHighlight>},
    {"REFCH", reference<placement::kCheck>},
    {"REFDW", reference<placement::kPath>},
    {"ELINK", linkcommands::cmdEditLink},
    {"BLINK", linkcommands::cmdBreakLink},
    {"PINLIST", pins::cmdPinList},
    {"SHOWTOPS", placement::cmdShowTops},
    {"SETEXP", linkcommands::cmdSetExplode},
    {"PINONOFF", cmdPinOnOff},
};

AcEdCommandStack* commandStack() { return AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK)); }

}  // namespace

void registerCommands() {
  AcEdCommandStack* stack = commandStack();
  if (!stack) return;
  for (const CommandRow& row : kCommands) {
    const std::string name = std::string("TQ") + row.name;
    stack->addCommand(kCommandGroup, name.c_str(), name.c_str(), ACRX_CMD_MODAL | ACRX_CMD_USEPICKSET, row.handler, nullptr, -1, nullptr);
  }
}

void removeCommands() {
  if (AcEdCommandStack* stack = commandStack()) stack->removeGroup(kCommandGroup);
}
