// Loading the protocol library xavcomm and the link library xavlink, and binding their functions
// by name into the module's table.
#include "common/xavlink.h"

#include <cstdint>
#include <string>

#include "common/rundholm.h"
#include "win/shell.h"

namespace {

// A handle is either null or a library this module has to free once. obtain and release are the
// two places that change it.
struct LoadedLibrary {
  HMODULE handle = nullptr;   // one reference of this module's own, released by unload
};

// Loaded in this order: xavlink is requested only when xavcomm is already held, so xavlink is
// never held alone.
LoadedLibrary gXavcomm;
LoadedLibrary gXavlink;

// Null and every other value under 32 count as not loaded: 31 fails the test, 32 passes.
bool isValid(HMODULE handle) { return reinterpret_cast<uintptr_t>(handle) >= 32; }

// The type comes from the table's field and the cast checks nothing, so the field's signature and
// calling convention must match the library's function. A name the library doesn't export leaves
// the entry null while load still answers 1, so test an entry that may be absent before calling
// it.
template <class F>
void bind(HMODULE library, const char* name, F& entry) {
  entry = reinterpret_cast<F>(GetProcAddress(library, name));
}

// Takes a reference of the library: the one in the process (whichever module loaded it, which
// may let it go before this one does), else the one in the folder, else by its plain name.
// On failure answers false with the two load errors.
bool obtain(LoadedLibrary& library, const char* moduleName, const CString& folderFile, DWORD errors[2]) {
  library.handle = nullptr;
  char present[MAX_PATH] = {};
  // GetModuleHandleA adds no reference. The path of the module found is therefore loaded again,
  // which raises the count and keeps the library in the process when the other module frees it.
  const HMODULE loaded = GetModuleHandleA(moduleName);
  const DWORD length = isValid(loaded) ? GetModuleFileNameA(loaded, present, sizeof present) : 0;
  // A path that doesn't fit is cut off and reported with the full buffer size. With MAX_PATH at
  // 260, a length of 259 is used, while 260 means cut off and leads on to the folder's file.
  if (length > 0 && length < sizeof present) library.handle = LoadLibraryA(present);
  if (isValid(library.handle)) return true;
  library.handle = LoadLibraryA(folderFile);
  // Read straight after the load, before another call can replace the value. It has a meaning only
  // when that load failed, and errors[1] is written only if the second attempt takes place.
  errors[0] = GetLastError();
  if (!isValid(library.handle)) {
    // Without a path, Windows looks through its own search order. This comes last so that the
    // folder's copy is preferred.
    library.handle = LoadLibraryA(moduleName);
    errors[1] = GetLastError();
  }
  if (!isValid(library.handle)) {
    // Values under 32 are turned into null, so the handle functions below give out either a usable
    // handle or null.
    library.handle = nullptr;
    return false;
  }
  return true;
}

void bindXavcomm(HMODULE h, CTQXavFunctions& t) {
  // Export names are matched exactly, including case, so a changed spelling gives a null entry and
  // no error message.
  bind(h, "Com_OpenProtocol", t.Com_OpenProtocol);
  bind(h, "Com_GetVersion", t.Com_GetVersion);
  bind(h, "Com_SetVersion", t.Com_SetVersion);
  bind(h, "Com_IsCompatible", t.Com_IsCompatible);
  // The same export as in the first line, bound to a second field; both entries hold the same
  // address.
  bind(h, "Com_OpenProtocol", t.Com_OpenProtocolAgain);
  bind(h, "Com_IsProtocolExists", t.Com_IsProtocolExists);
  bind(h, "Com_CloseProtocol", t.Com_CloseProtocol);
  bind(h, "Com_EraseProtocol", t.Com_EraseProtocol);
  bind(h, "Com_GetBuffer", t.Com_GetBuffer);
  bind(h, "Com_PutBuffer", t.Com_PutBuffer);
  bind(h, "Com_DeleteBuffer", t.Com_DeleteBuffer);
  bind(h, "Com_GetBuffItem", t.Com_GetBuffItem);
  bind(h, "Com_PutBuffItem", t.Com_PutBuffItem);
  bind(h, "Com_GetMainBuffer", t.Com_GetMainBuffer);
  bind(h, "Com_PutMainBuffer", t.Com_PutMainBuffer);
  bind(h, "Com_GetDataFile", t.Com_GetDataFile);
  bind(h, "Com_PutDataFile", t.Com_PutDataFile);
  bind(h, "Com_GetViewName", t.Com_GetViewName);
  bind(h, "Com_PutViewName", t.Com_PutViewName);
  bind(h, "Com_GetKeyWord", t.Com_GetKeyWord);
  bind(h, "Com_PutKeyWord", t.Com_PutKeyWord);
  bind(h, "Com_GetKeyList", t.Com_GetKeyList);
  bind(h, "Com_GetKeyCount", t.Com_GetKeyCount);
  bind(h, "Com_GetOneKey", t.Com_GetOneKey);
  bind(h, "Com_EraseSection", t.Com_EraseSection);
  bind(h, "Com_GetGlobalData", t.Com_GetGlobalData);
  bind(h, "Com_PutGlobalData", t.Com_PutGlobalData);
  bind(h, "Com_PutModelID", t.Com_PutModelID);
  bind(h, "Com_GetModelID", t.Com_GetModelID);
  bind(h, "Com_GetMainData", t.Com_GetMainData);
  bind(h, "Com_PutMainData", t.Com_PutMainData);
  bind(h, "Com_PutPartKey", t.Com_PutPartKey);
  bind(h, "Com_GetPartKey", t.Com_GetPartKey);
  bind(h, "Com_PutViewKey", t.Com_PutViewKey);
  bind(h, "Com_GetViewKey", t.Com_GetViewKey);
  bind(h, "Com_PutStandard", t.Com_PutStandard);
  bind(h, "Com_GetStandard", t.Com_GetStandard);
  bind(h, "Com_GetKeyVariable", t.Com_GetKeyVariable);
  bind(h, "Com_PutKeyVariable", t.Com_PutKeyVariable);
  bind(h, "Com_GetKeyVarList", t.Com_GetKeyVarList);
  bind(h, "Com_GetKeyVarCount", t.Com_GetKeyVarCount);
  bind(h, "Com_GetDataParam", t.Com_GetDataParam);
  bind(h, "Com_PutDataParam", t.Com_PutDataParam);
  bind(h, "Com_GetDataList", t.Com_GetDataList);
  bind(h, "Com_GetDataCount", t.Com_GetDataCount);
  bind(h, "Com_GetDataItem", t.Com_GetDataItem);
  bind(h, "Com_IsSuperProtocol", t.Com_IsSuperProtocol);
  bind(h, "Com_GetProtocolList", t.Com_GetProtocolList);
  bind(h, "Com_GetProtocolCount", t.Com_GetProtocolCount);
  bind(h, "Com_GetProtocol", t.Com_GetProtocol);
  bind(h, "Com_PutProtocol", t.Com_PutProtocol);
  bind(h, "Com_RemoveProtocol", t.Com_RemoveProtocol);
  bind(h, "Com_CopyProtocol", t.Com_CopyProtocol);
  bind(h, "Com_BeginChanges", t.Com_BeginChanges);
  bind(h, "Com_EndChanges", t.Com_EndChanges);
}

void bindXavlink(HMODULE h, CTQXavFunctions& t) {
  // Fills only the Link_ entries, so it leaves what bindXavcomm put into the same table untouched.
  bind(h, "Link_CreateUniquePID", t.Link_CreateUniquePID);
  bind(h, "Link_GetLinksFromCount", t.Link_GetLinksFromCount);
  bind(h, "Link_GetLinkFrom", t.Link_GetLinkFrom);
  bind(h, "Link_GetLinkFrom2", t.Link_GetLinkFrom2);
  bind(h, "Link_EnableLinkFrom", t.Link_EnableLinkFrom);
  bind(h, "Link_SetLevelLinkFrom", t.Link_SetLevelLinkFrom);
  bind(h, "Link_SetLinkFrom", t.Link_SetLinkFrom);
  bind(h, "Link_DeleteLinkFrom", t.Link_DeleteLinkFrom);
  bind(h, "Link_GetLinkFromParentList", t.Link_GetLinkFromParentList);
  bind(h, "Link_GetLinkFromParentList2", t.Link_GetLinkFromParentList2);
  bind(h, "Link_GetParentsList", t.Link_GetParentsList);
  bind(h, "Link_GetLinksToCount", t.Link_GetLinksToCount);
  bind(h, "Link_GetLinkTo", t.Link_GetLinkTo);
  bind(h, "Link_DeleteLinkTo", t.Link_DeleteLinkTo);
  bind(h, "Link_SetLinkTo", t.Link_SetLinkTo);
  bind(h, "Link_Translate", t.Link_Translate);
}

void release(LoadedLibrary& library) {
  // Gives back this module's single reference; the library stays in the process while others hold
  // it. Clearing the handle makes a second release do nothing and lets load obtain the library
  // again.
  if (isValid(library.handle)) FreeLibrary(library.handle);
  library.handle = nullptr;
}

}  // namespace

CTQXavFunctions& tqXavFunctions() {
  // One table for the whole module, made at the first call. It is handed out by reference, so
  // callers see the entries that a later load fills in.
  static CTQXavFunctions table;
  return table;
}

int CTQXavLink::load() {
  // Both bound: nothing to do. (xavcomm alone is not enough: a load that failed on xavlink is
  // completed by the next one rather than reported as done.)
  if (isValid(gXavcomm.handle) && isValid(gXavlink.handle)) return 1;
  CString folder = tqFindRundholmExe();
  DWORD errors[2] = {0, 0};
  // Still held if an earlier load got this far and then failed on xavlink. Obtaining it again
  // would take a second reference, while unload gives back only one.
  if (!isValid(gXavcomm.handle)) {
    if (!obtain(gXavcomm, "XavComm.dll", folder + "\\xavcomm.dll", errors)) {
      // The two numbers belong to the folder's file and to the plain name, in that order. A
      // library found in neither place typically shows 126, 126, the Windows code for a module
      // that was not found.
      std::string text = "Can't load library XavComm.dll\n\nGetLastError returned: " +
                         std::to_string(static_cast<int>(errors[0])) + ", " +
                         std::to_string(static_cast<int>(errors[1])) +
                         "\n_GetDulmoOxtrellePath = " + folder.str();
      MessageBoxA(nullptr, text.c_str(), nullptr, MB_OK);
      return 0;
    }
    bindXavcomm(gXavcomm.handle, tqXavFunctions());
  }
  // Needs no test of its own: the check at the top has returned if both are held, and xavlink is
  // never held without xavcomm.
  if (!obtain(gXavlink, "XavLink.dll", folder + "\\XavLink.dll", errors)) {
    MessageBoxA(nullptr, "Can't load library XavLink.dll", nullptr, MB_OK);
    // xavcomm stays loaded and bound, so the next load only has to deal with xavlink.
    return 0;
  }
  bindXavlink(gXavlink.handle, tqXavFunctions());
  return 1;
}

void CTQXavLink::unload() {
  // May follow a failed load or another unload, since release passes over null handles. The
  // addresses in the table belong to the libraries, so calls through it must have ended before
  // this runs.
  release(gXavcomm);
  release(gXavlink);
}

// Null before a successful load and after unload. The reference stays with this module, so the
// caller must not free the handle.
HMODULE CTQXavLink::xavcommHandle() { return gXavcomm.handle; }

HMODULE CTQXavLink::xavlinkHandle() { return gXavlink.handle; }
