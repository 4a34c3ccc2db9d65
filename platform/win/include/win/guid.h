// GUIDs: CoCreateGuid fills a new random (version 4) GUID. Tests may replace the source to get
// fixed GUIDs or a failing generator.
#pragma once

#include <functional>

#include "win/types.h"

typedef LONG HRESULT;
#define S_OK ((HRESULT)0L)
#define E_FAIL ((HRESULT)0x80004005L)

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};

// S_OK and a new GUID; E_FAIL (and the GUID left as it was) when no random bytes are to be had.
TQWIN HRESULT CoCreateGuid(GUID* pguid);

namespace win {

// Replaces the generator behind CoCreateGuid ({} returns to the random one).
TQWIN void setGuidSource(std::function<HRESULT(GUID*)> source);

}  // namespace win
