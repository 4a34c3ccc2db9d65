// The construction geometry module's command table: 37 commands registered as "TQ" + name in
// the group "Torqvane" at every drawing load. Each handler runs its command body and answers
// the host with no value.
#pragma once

#include "common/moduleapp.h"

constexpr int kTQAuxCommandCount = 37;

// The command's table name ("XC2PTS" ...) by its 0-based position; null outside the table.
const char* tqAuxCommandName(int index);
// Registers every command in table order with flags 0; a failed registration is ignored.
void tqRegisterAuxgeomCommands(CTQModuleApp& app);
