// The protocol library "xavcomm.dll": the Com_ functions over the protocol store (store.h).
// Conventions of every function:
//  - The protocol name comes first; names of protocols, sections, keys, items and parameters
//    match without case. The result is a 16-bit code: 0 = failure, 1 = done (reads: found).
//  - Changes need an existing protocol (Com_OpenProtocol or Com_CopyProtocol make one) and are
//    written at once, atomically, for every process to see; inside a batch (Com_BeginChanges)
//    they are written together at its end.
//  - Read functions write into the caller's buffer. Its room is the length of the text the caller
//    left in it (callers fill it with blanks): a value that fits is written with a NUL behind it
//    (at most room + 1 bytes); a longer one fills the room without a NUL, so the caller can tell.
//    When nothing is found the buffer is left untouched. The C++ store gives values whole.
//  - Lists ("...List") are names each followed by ";".
// Items of the store, all visible in the whole text: section "Main" holds DataFile, ViewKey,
// ViewName, ModelID, PartKey, Standard, DDErrCode, Version and MainBuffer; global items are the
// keys of "Globals"; data parameters are the keys of "Data" with their units in "DataUnits";
// key variables the keys of "KeyVariables"; sub-protocols the keys of "SubProtocols" (value:
// the identifier given when attaching); buffer items the keys "1", "2", ... of "Buffer".
#pragma once

#include <cstdint>

#define XAVCOMM_API __attribute__((visibility("default")))

extern "C" {

// --- Protocols ---
// Opens the protocol named in the buffer, creating an empty one when none exists. A buffer of
// blanks creates a protocol with a new unique name (11 characters) written NUL-terminated into
// it; its room must hold the name.
XAVCOMM_API int16_t Com_OpenProtocol(char* name);
// 1 when the protocol exists, 0 otherwise.
XAVCOMM_API int16_t Com_IsProtocolExists(const char* name);
// Why an existing protocol does not read as a protocol (a file cut or spoilt outside the library,
// which every read then finds empty and every change leaves alone): 1 and the reason, such as
// "line 98: \"=\" expected"; 0 and the buffer untouched when it reads or does not exist.
XAVCOMM_API int16_t Com_GetReadError(const char* name, char* why);
// Ends the caller's use; the protocol stays for others. 0 for an unknown or empty name.
XAVCOMM_API int16_t Com_CloseProtocol(const char* name);
// Removes the protocol and its content.
XAVCOMM_API int16_t Com_EraseProtocol(const char* name);
// Copies the whole content into the destination (created or replaced); a blank destination
// buffer gets a new protocol whose name is written into it.
XAVCOMM_API int16_t Com_CopyProtocol(const char* source, char* destination);
// Format version of a protocol, kept in [Main] Version as "major.minor" (1.0 when not set).
XAVCOMM_API int16_t Com_GetVersion(const char* name, int32_t* major, int32_t* minor);
XAVCOMM_API int16_t Com_SetVersion(const char* name, int32_t major, int32_t minor);
// 1 when the protocol's major version is one this store reads (1 or lower).
XAVCOMM_API int16_t Com_IsCompatible(const char* name);
// The whole text. No buffer: *length := characters needed with the NUL. With a buffer of
// *length bytes: the text and a NUL (cut to fit; the result is then 0); *length := needed.
XAVCOMM_API int16_t Com_GetWholeProtocol(const char* name, char* buffer, int32_t* length);
// Replaces the whole content by a whole text (blanks and line ends after it are accepted).
// 0, and nothing changed, when the text does not read as a protocol.
XAVCOMM_API int16_t Com_SetWholeProtocol(const char* name, const char* text);

// Batches the caller's changes of one protocol: from Com_BeginChanges on, the changes this
// process makes are kept and seen by its own reads, and Com_EndChanges writes them all in one
// replacement of the file (applied to the file as it then is, so changes that other processes
// made meanwhile stay). Nothing of a batch is written before its end, so a crash leaves the
// file as it was. Batches nest (the outermost end writes); closing, copying, replacing or
// erasing the protocol writes the pending changes first. Begin answers 0 for a protocol that
// does not exist; End answers 0 when the changes could not be written (they are then dropped).
XAVCOMM_API int16_t Com_BeginChanges(const char* name);
XAVCOMM_API int16_t Com_EndChanges(const char* name);

// --- Keywords: [section] key = value ---
XAVCOMM_API int16_t Com_GetKeyWord(const char* name, const char* section, const char* key, char* value);
// Creates section and key as needed; a null value removes the key (and in "Data" its unit).
XAVCOMM_API int16_t Com_PutKeyWord(const char* name, const char* section, const char* key, const char* value);
// Key names of a section; 0 and the buffer untouched when the section has no keys.
XAVCOMM_API int16_t Com_GetKeyList(const char* name, const char* section, char* list);
XAVCOMM_API int16_t Com_GetKeyCount(const char* name, const char* section, int32_t* count);
// Name of key number index (1-based).
XAVCOMM_API int16_t Com_GetOneKey(const char* name, const char* section, int32_t index, char* key);
XAVCOMM_API int16_t Com_EraseSection(const char* name, const char* section);

// --- Global items (keys of section "Globals") ---
XAVCOMM_API int16_t Com_GetGlobalData(const char* name, const char* item, char* value);
XAVCOMM_API int16_t Com_PutGlobalData(const char* name, const char* item, const char* value);

// --- Items of section "Main" ---
XAVCOMM_API int16_t Com_GetDataFile(const char* name, char* file);
XAVCOMM_API int16_t Com_PutDataFile(const char* name, const char* file);
XAVCOMM_API int16_t Com_GetViewKey(const char* name, char* key);
XAVCOMM_API int16_t Com_PutViewKey(const char* name, const char* key);
XAVCOMM_API int16_t Com_GetViewName(const char* name, char* view);
XAVCOMM_API int16_t Com_PutViewName(const char* name, const char* view);
XAVCOMM_API int16_t Com_GetModelID(const char* name, char* id);
XAVCOMM_API int16_t Com_PutModelID(const char* name, const char* id);
XAVCOMM_API int16_t Com_GetPartKey(const char* name, char* key);
XAVCOMM_API int16_t Com_PutPartKey(const char* name, const char* key);
XAVCOMM_API int16_t Com_GetStandard(const char* name, char* standard);
XAVCOMM_API int16_t Com_PutStandard(const char* name, const char* standard);
// Any item of section "Main" by its key.
XAVCOMM_API int16_t Com_GetMainData(const char* name, const char* key, char* value);
XAVCOMM_API int16_t Com_PutMainData(const char* name, const char* key, const char* value);
// The return code for whoever reads the protocol next (1 handed back, 0 cancelled).
XAVCOMM_API int16_t Com_PutDDErrCode(const char* name, int32_t code);

// --- Data parameters: value in "Data", unit in "DataUnits" ---
// 1 when the parameter exists. The value is given as stored (no unit conversion). When the unit
// buffer holds only blanks, the stored unit is written into it; a given unit is left as it is.
XAVCOMM_API int16_t Com_GetDataParam(const char* name, const char* parameter, char* value, char* unit);
// Stores value and unit (a null or blank unit removes the stored unit).
XAVCOMM_API int16_t Com_PutDataParam(const char* name, const char* parameter, const char* value, const char* unit);
XAVCOMM_API int16_t Com_GetDataList(const char* name, char* list);
XAVCOMM_API int16_t Com_GetDataCount(const char* name, int32_t* count);
// Name of parameter number index (1-based).
XAVCOMM_API int16_t Com_GetDataItem(const char* name, int32_t index, char* parameter);

// --- Key variables (keys of "KeyVariables": the values that identify the part) ---
XAVCOMM_API int16_t Com_GetKeyVariable(const char* name, const char* variable, char* value);
XAVCOMM_API int16_t Com_PutKeyVariable(const char* name, const char* variable, const char* value);
XAVCOMM_API int16_t Com_GetKeyVarList(const char* name, char* list);
XAVCOMM_API int16_t Com_GetKeyVarCount(const char* name, int32_t* count);

// --- Sub-protocols attached to a protocol under an identifier ---
// Attaches an existing protocol (again: the identifier is replaced).
XAVCOMM_API int16_t Com_PutProtocol(const char* name, const char* subProtocol, const char* identifier);
XAVCOMM_API int16_t Com_GetProtocol(const char* name, const char* subProtocol, char* identifier);
// Names of the attached protocols in the order they were first attached.
XAVCOMM_API int16_t Com_GetProtocolList(const char* name, char* list);
XAVCOMM_API int16_t Com_GetProtocolCount(const char* name, int32_t* count);
// Detaches a sub-protocol (the sub-protocol itself stays in the store).
XAVCOMM_API int16_t Com_RemoveProtocol(const char* name, const char* subProtocol);
// 1 when sub-protocols are attached.
XAVCOMM_API int16_t Com_IsSuperProtocol(const char* name);

// --- Buffers: the protocol's list of texts (section "Buffer") and its main buffer text ---
// Replaces the list by texts each ended by a NUL, the list ended by an empty text ("a\0b\0\0").
XAVCOMM_API int16_t Com_PutBuffer(const char* name, const char* items);
// Opens the protocol's list for item reads and writes; *handle > 0.
XAVCOMM_API int16_t Com_GetBuffer(const char* name, int32_t* handle);
// Ends a handle; items put but not closed are dropped.
XAVCOMM_API int16_t Com_DeleteBuffer(int32_t handle);
// Next item from the start of the list: 1 and the text (*last := 1 with the last item); 0 and
// *last := 1 when no item is left.
XAVCOMM_API int16_t Com_GetBuffItem(int32_t handle, char* text, int16_t* last);
// flag 0: takes one item; flag 1 (text ignored): closes the sequence, which replaces the list.
XAVCOMM_API int16_t Com_PutBuffItem(int32_t handle, const char* text, int16_t flag);
XAVCOMM_API int16_t Com_GetMainBuffer(const char* name, char* text);
XAVCOMM_API int16_t Com_PutMainBuffer(const char* name, const char* text);

}  // extern "C"
