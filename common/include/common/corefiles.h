// Files of the installation that sit beside the core module torqvane.arx: its linetype file
// (the module's path with ".lin") and block files ("BLK\<name>.dwg" in its folder). Paths are
// Windows paths of the stand-in; empty when the core is not loaded or the file does not exist.
#pragma once

#include "mfc/cstring.h"

CString tqCoreLinetypeFile();
CString tqFindCoreFile(const char* relativePath);
