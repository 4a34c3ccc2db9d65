// The outside protocol library xavcomm ("XavComm.dll", Com_ functions) and link library xavlink
// ("XavLink.dll", Link_ functions), bound by name at run time: CTQXavLink loads them from the
// shared-tools folder (or finds them already loaded) and fills the module-wide function table.
#pragma once

#include "win/modules.h"
#include "xavcomm/xavcomm.h"
#include "xavlink/xavlink.h"

// One pointer per function, in the order they are looked up; a name the library does not export
// stays null. Com_OpenProtocol is looked up twice (first and fifth entry).
struct CTQXavFunctions {
#define TQ_XAV_ENTRY(name) decltype(&::name) name = nullptr;
  // xavcomm
  TQ_XAV_ENTRY(Com_OpenProtocol)
  TQ_XAV_ENTRY(Com_GetVersion)
  TQ_XAV_ENTRY(Com_SetVersion)
  TQ_XAV_ENTRY(Com_IsCompatible)
  decltype(&::Com_OpenProtocol) Com_OpenProtocolAgain = nullptr;
  TQ_XAV_ENTRY(Com_IsProtocolExists)
  TQ_XAV_ENTRY(Com_CloseProtocol)
  TQ_XAV_ENTRY(Com_EraseProtocol)
  TQ_XAV_ENTRY(Com_GetBuffer)
  TQ_XAV_ENTRY(Com_PutBuffer)
  TQ_XAV_ENTRY(Com_DeleteBuffer)
  TQ_XAV_ENTRY(Com_GetBuffItem)
  TQ_XAV_ENTRY(Com_PutBuffItem)
  TQ_XAV_ENTRY(Com_GetMainBuffer)
  TQ_XAV_ENTRY(Com_PutMainBuffer)
  TQ_XAV_ENTRY(Com_GetDataFile)
  TQ_XAV_ENTRY(Com_PutDataFile)
  TQ_XAV_ENTRY(Com_GetViewName)
  TQ_XAV_ENTRY(Com_PutViewName)
  TQ_XAV_ENTRY(Com_GetKeyWord)
  TQ_XAV_ENTRY(Com_PutKeyWord)
  TQ_XAV_ENTRY(Com_GetKeyList)
  TQ_XAV_ENTRY(Com_GetKeyCount)
  TQ_XAV_ENTRY(Com_GetOneKey)
  TQ_XAV_ENTRY(Com_EraseSection)
  TQ_XAV_ENTRY(Com_GetGlobalData)
  TQ_XAV_ENTRY(Com_PutGlobalData)
  TQ_XAV_ENTRY(Com_PutModelID)
  TQ_XAV_ENTRY(Com_GetModelID)
  TQ_XAV_ENTRY(Com_GetMainData)
  TQ_XAV_ENTRY(Com_PutMainData)
  TQ_XAV_ENTRY(Com_PutPartKey)
  TQ_XAV_ENTRY(Com_GetPartKey)
  TQ_XAV_ENTRY(Com_PutViewKey)
  TQ_XAV_ENTRY(Com_GetViewKey)
  TQ_XAV_ENTRY(Com_PutStandard)
  TQ_XAV_ENTRY(Com_GetStandard)
  TQ_XAV_ENTRY(Com_GetKeyVariable)
  TQ_XAV_ENTRY(Com_PutKeyVariable)
  TQ_XAV_ENTRY(Com_GetKeyVarList)
  TQ_XAV_ENTRY(Com_GetKeyVarCount)
  TQ_XAV_ENTRY(Com_GetDataParam)
  TQ_XAV_ENTRY(Com_PutDataParam)
  TQ_XAV_ENTRY(Com_GetDataList)
  TQ_XAV_ENTRY(Com_GetDataCount)
  TQ_XAV_ENTRY(Com_GetDataItem)
  TQ_XAV_ENTRY(Com_IsSuperProtocol)
  TQ_XAV_ENTRY(Com_GetProtocolList)
  TQ_XAV_ENTRY(Com_GetProtocolCount)
  TQ_XAV_ENTRY(Com_GetProtocol)
  TQ_XAV_ENTRY(Com_PutProtocol)
  TQ_XAV_ENTRY(Com_RemoveProtocol)
  TQ_XAV_ENTRY(Com_CopyProtocol)
  // Batches of changes, bound when the library has them (writers of many keys use them).
  TQ_XAV_ENTRY(Com_BeginChanges)
  TQ_XAV_ENTRY(Com_EndChanges)
  // xavlink
  TQ_XAV_ENTRY(Link_CreateUniquePID)
  TQ_XAV_ENTRY(Link_GetLinksFromCount)
  TQ_XAV_ENTRY(Link_GetLinkFrom)
  TQ_XAV_ENTRY(Link_GetLinkFrom2)
  TQ_XAV_ENTRY(Link_EnableLinkFrom)
  TQ_XAV_ENTRY(Link_SetLevelLinkFrom)
  TQ_XAV_ENTRY(Link_SetLinkFrom)
  TQ_XAV_ENTRY(Link_DeleteLinkFrom)
  TQ_XAV_ENTRY(Link_GetLinkFromParentList)
  TQ_XAV_ENTRY(Link_GetLinkFromParentList2)
  TQ_XAV_ENTRY(Link_GetParentsList)
  TQ_XAV_ENTRY(Link_GetLinksToCount)
  TQ_XAV_ENTRY(Link_GetLinkTo)
  TQ_XAV_ENTRY(Link_DeleteLinkTo)
  TQ_XAV_ENTRY(Link_SetLinkTo)
  TQ_XAV_ENTRY(Link_Translate)
#undef TQ_XAV_ENTRY
};

// The module's table. It keeps its pointers after CTQXavLink::unload; use it only in between.
CTQXavFunctions& tqXavFunctions();

// Loads and releases the two libraries (module-wide state: two handles, 0 when not loaded; a
// handle below 32 counts as not loaded).
class CTQXavLink {
 public:
  // 1 when both libraries are bound. A library already loaded in the process is used, with a
  // reference of this module's own (the module that loaded it may release it first); otherwise it
  // is loaded from the shared-tools folder (tqFindRundholmExe), else by its plain name. A library
  // that cannot be loaded is reported in a message box and answers 0.
  static int load();
  // Releases this module's references and clears both handles.
  static void unload();

  static HMODULE xavcommHandle();
  static HMODULE xavlinkHandle();
};
