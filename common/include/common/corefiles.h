// Files of the installation that sit beside the core module torqvane.arx: its linetype file
// (the module's path with ".lin") and block files ("BLK\<name>.dwg" in its folder). Paths are
// Windows paths of the stand-in; empty when the core is not loaded or the file does not exist.
// And the check of an installation's text file (menus, settings) before it is read.
#pragma once

#include <string>

#include "mfc/cstring.h"

CString tqCoreLinetypeFile();
CString tqFindCoreFile(const char* relativePath);

// What keeps the text file (Windows or native path) from being read, as words to follow its
// name: "is missing", "cannot be read (REASON)", "is empty" (nothing but blanks), "is no text
// file (it holds a NUL byte)"; empty when it can be read.
std::string tqTextFileProblem(const std::string& path);
