// Where the shared tools of the Rundholm program live: the folder of its main program, found
// beside or above the plug-in's installation, else from the program's registered COM server.
#pragma once

#include "mfc/cstring.h"

// The class identifier under which the Rundholm program registers its COM server.
inline constexpr const char* kRundholmClassId = "{5C2D7A41-93E8-4B6F-A0D3-7E1F28C4B905}";

// The shared-tools folder without a trailing backslash. From the module's full file name (this
// module's own when none is given): its folder's parent P + "\Oxtrelle" when that holds
// "Rundholm.exe"; else one level higher likewise; else the registered server command of
// HKEY_LOCAL_MACHINE "SOFTWARE\Classes\CLSID\<id>\LocalServer32" up to its last backslash (the
// whole value when it holds none; "" when it cannot be read).
CString tqFindRundholmExe(const char* moduleFile = nullptr);
