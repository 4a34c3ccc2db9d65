// The 16 commands of the group "Torqvane_3D", each registered under "TQ" + its name.
#pragma once

constexpr const char* kCommandGroup = "Torqvane_3D";

void registerCommands();
void removeCommands();
