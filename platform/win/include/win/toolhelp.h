// Tool help snapshots of the running processes, read from /proc when the snapshot is taken:
// CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS), Process32First and Process32Next. The program
// file of an entry is the name of the process's executable (its command name when the
// executable cannot be read), without a folder, as Windows gives it. CloseHandle releases.
#pragma once

#include "win/types.h"

#define TH32CS_SNAPHEAPLIST 0x00000001
#define TH32CS_SNAPPROCESS 0x00000002
#define TH32CS_SNAPTHREAD 0x00000004
#define TH32CS_SNAPMODULE 0x00000008

struct PROCESSENTRY32 {
  DWORD dwSize;                // set by the caller to sizeof(PROCESSENTRY32)
  DWORD cntUsage;
  DWORD th32ProcessID;
  ULONG_PTR th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  CHAR szExeFile[MAX_PATH];
};
typedef PROCESSENTRY32* LPPROCESSENTRY32;
typedef PROCESSENTRY32 PROCESSENTRY32A;

// Only TH32CS_SNAPPROCESS is offered (others: INVALID_HANDLE_VALUE, ERROR_NOT_SUPPORTED).
TQWIN HANDLE CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID);
// FALSE with ERROR_NO_MORE_FILES past the last entry, ERROR_BAD_LENGTH for a wrong dwSize.
TQWIN BOOL Process32First(HANDLE hSnapshot, LPPROCESSENTRY32 lppe);
TQWIN BOOL Process32Next(HANDLE hSnapshot, LPPROCESSENTRY32 lppe);
