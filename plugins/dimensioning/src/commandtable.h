// The dimensioning module's command table: 123 commands registered as "TQ" + name in the group
// "Torqvane" at every drawing load.
#pragma once

#include "common/moduleapp.h"

// The number of commands in the table.
constexpr int kTQDimCommandCount = 123;

// The command's table name ("DIMLIN" ...) by its 0-based position; null outside the table.
const char* tqDimCommandName(int index);
// Registers every command in table order; a failed registration is ignored.
void tqRegisterDimCommands(CTQModuleApp& app);

// TQDIMTEST, the module's diagnostic command: prints "\nDim test".
void cmdDimTest();
