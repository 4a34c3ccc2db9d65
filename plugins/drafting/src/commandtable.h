// The drafting module's command table: 74 commands registered as "TQ" + name in the group
// "Torqvane" at every drawing load; commands whose handlers are not built yet are stubs that
// record their name.
#pragma once

#include "common/moduleapp.h"

// The number of commands in the table.
constexpr int kTQDraftCommandCount = 74;

// The command's table name ("ZIGZAG" ...) by its 0-based position; null outside the table.
const char* tqDraftCommandName(int index);
// Registers every command in table order; a failed registration is ignored.
void tqRegisterDraftCommands(CTQModuleApp& app);
