// The module's protocol functions bound straight to the real store (the xavcomm library linked
// in), as the link loader binds them at a module's start: benchmarks of the exchange call this.
#pragma once

#include "common/xavlink.h"

inline void bindRealStore() {
  CTQXavFunctions& f = tqXavFunctions();
  f.Com_OpenProtocol = &::Com_OpenProtocol;
  f.Com_CloseProtocol = &::Com_CloseProtocol;
  f.Com_EraseProtocol = &::Com_EraseProtocol;
  f.Com_SetVersion = &::Com_SetVersion;
  f.Com_GetKeyWord = &::Com_GetKeyWord;
  f.Com_PutKeyWord = &::Com_PutKeyWord;
  f.Com_GetGlobalData = &::Com_GetGlobalData;
  f.Com_PutGlobalData = &::Com_PutGlobalData;
  f.Com_GetKeyList = &::Com_GetKeyList;
  f.Com_PutProtocol = &::Com_PutProtocol;
  f.Com_GetProtocolList = &::Com_GetProtocolList;
  f.Com_GetProtocol = &::Com_GetProtocol;
  f.Com_BeginChanges = &::Com_BeginChanges;
  f.Com_EndChanges = &::Com_EndChanges;
}
