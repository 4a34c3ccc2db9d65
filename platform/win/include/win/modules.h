// Modules by Windows file name over dlopen(RTLD_LOCAL)/dlsym: LoadLibrary (a path, or a bare name
// searched in the program folder, <root>/tools and <root>/bin), GetModuleHandle by base name without
// case (modules loaded here or registered by the CAD host), GetProcAddress, FreeLibrary and
// GetModuleFileName. A library named "xavcomm.dll" is any shared library of ours with that name.
#pragma once

#include <string>
#include <string_view>

#include "win/types.h"

namespace win {

// Registers a module the caller loaded itself (the CAD host's dlopen of a plug-in) under its
// native path, so that GetModuleHandle/GetModuleFileName/GetProcAddress find it. Answers its
// handle. The caller keeps the dl handle and unregisters before dlclose.
TQWIN HMODULE registerModule(const std::string& nativeFile, void* dlHandle);
TQWIN void unregisterModule(HMODULE module);
// The module that holds a code or data address (a plug-in asking for its own handle); null when
// the address is in no module known here. The program itself answers GetModuleHandle(nullptr).
TQWIN HMODULE moduleFromAddress(const void* address);
// The dl handle behind a module handle (null when unknown).
TQWIN void* moduleDlHandle(HMODULE module);
// The native path of a module (the program for null), "" when unknown.
TQWIN std::string moduleFile(HMODULE module);

}  // namespace win

TQWIN HMODULE LoadLibrary(LPCSTR lpLibFileName);
TQWIN HMODULE GetModuleHandle(LPCSTR lpModuleName);   // null name: the program
TQWIN FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
TQWIN BOOL FreeLibrary(HMODULE hLibModule);
// Windows-form path of the module (null: the program), cut to nSize-1 characters.
TQWIN DWORD GetModuleFileName(HMODULE hModule, LPSTR lpFilename, DWORD nSize);

inline HMODULE LoadLibraryA(LPCSTR f) { return LoadLibrary(f); }
inline HMODULE GetModuleHandleA(LPCSTR n) { return GetModuleHandle(n); }
inline DWORD GetModuleFileNameA(HMODULE m, LPSTR f, DWORD n) { return GetModuleFileName(m, f, n); }
