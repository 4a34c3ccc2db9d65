// Lookups of the report: a COM class's registration, a running process by name, and the two
// folder searches for the parent company's common files and knowledge-base program.
#pragma once

#include <string>

#include "mfc/cstring.h"

struct ComClassInfo {
  CString server;
  CString progId;
  CString version;
  CString typeLib;
  CString className;
};

// Registered when "CLSID\<id>\InprocServer32" of HKEY_CLASSES_ROOT has a non-empty default
// value (trimmed); the other texts are read when their keys open. All texts are emptied first.
bool getComClassInfo(const char* classId, ComClassInfo& info);

// Whether a program file (with or without folder) names the base name: its name without folder
// and without its last extension equals baseName without regard to case.
bool processNameMatches(const char* programFile, const char* baseName);
// The identifier of a running process whose program name (without folder and last extension)
// equals baseName without regard to case; 0 when none is found.
DWORD findProcessId(const char* baseName);
// The first of the Solid Edge programs found running, or 0.
DWORD findSolidEdgeProcess();

// "CommonFilesDir" of HKLM "SOFTWARE\Microsoft\Windows\CurrentVersion" without a trailing
// backslash, followed by "\Dulmo".
CString commonFilesFolder();

// The class identifier of the knowledge-base program's COM class Rundholm.CBase.
constexpr const char* kRundholmClassId = "{5C2D7A41-93E8-4B6F-A0D3-7E1F28C4B905}";
// The folder of the knowledge-base program: "Oxtrelle" beside the program's folder, else two
// levels higher, else the folder of its registered local server ("" when nothing is found).
// programPath is the running program's full path.
CString knowledgeBaseFolder(const char* programPath);

// Whether this user may make and replace files in a folder (a path as this system writes it),
// judged from its modes and access lists: nothing is written to find out.
bool mayWriteIn(const std::string& nativeFolder);

// A folder the program found, as this system writes paths ("\\work\\r\\tmp\\" -> "/work/r/tmp/"),
// for the lines a user reads; "" stays "".
CString shownPath(const CString& windowsPath);
