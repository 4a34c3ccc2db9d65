// Menu groups, the host's file search and its environment settings. MENULOAD loads a menu source
// file (".mnu"): its "***MENUGROUP=name" line names the group, which stays loaded for the session.
// Menu commands ("P11=GROUP.POP1") are recorded as kind "menucmd".
#pragma once

#include <cstddef>

// Searches the host's support path for a file: as given (absolute, or against the current
// folder), the current drawing's folder, the program folder, <root>/bin. RTNORM and the Windows
// path when found (RTERROR also when it does not fit into `size`).
int acedFindFile(const char* fname, char* result, size_t size);
// The host's environment settings of the session (none is set unless a test sets it); RTERROR
// for a name without a value.
int acedGetEnv(const char* sym, char* var, size_t len);
int acedSetEnv(const char* sym, const char* val);
// A menu command; recorded and answered RTNORM.
int acedMenuCmd(const char* str);
// 1 when the menu group is loaded in this session (names without case).
int acedIsMenuGroupLoaded(const char* group);

namespace cad {
// MENULOAD: "Enter name of menu file to load:"; the group of the file is loaded.
void registerMenuCommands();
// Forgets the loaded groups and environment settings (a new session in tests).
void resetMenus();
}  // namespace cad
