// Critical sections and thread ids: the small part of Windows synchronisation the plug-ins use.
// A critical section is recursive for its owning thread, as on Windows.
#pragma once

#include "win/types.h"

struct CRITICAL_SECTION {
  void* impl = nullptr;   // created by InitializeCriticalSection
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;

TQWIN void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
TQWIN void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
TQWIN BOOL TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
TQWIN void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
TQWIN void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
TQWIN DWORD GetCurrentThreadId();
