// The standard-part data library "XavCBF.dll": the Cbf_ functions over library.h.
// Conventions: the result is a 16-bit code, 1 = done, 0 = failure (unknown handle, index or
// name, no data file). Counts and indexes are 32-bit out-values; parts, variables, list items,
// key variables, views and calculations are numbered from 1. A text is written into the
// caller's buffer, whose room is the length of the text the caller left in it (blanks): the text
// and a NUL inside the room when it fits, else the room filled without a NUL. A failed call
// leaves the buffer untouched.
#pragma once

#include <cstdint>

#define XAVCBF_API __attribute__((visibility("default")))

extern "C" {

XAVCBF_API int16_t Cbf_OpenProcess(int32_t* process, const char* name);
XAVCBF_API int16_t Cbf_CloseProcess(int32_t process);
// A new data handle on a process (0 = no process of its own).
XAVCBF_API int16_t Cbf_InitData(int32_t* handle, int32_t process);
XAVCBF_API int16_t Cbf_CloseData(int32_t handle);
// A path, a name in the data folder, or "DATABASE|name" (see resolveDataFile); a file beyond the
// budget of a data file is not read (the last error then ERROR_FILE_TOO_LARGE).
XAVCBF_API int16_t Cbf_SetDataFile(int32_t handle, const char* file);
XAVCBF_API int16_t Cbf_SetStandard(int32_t handle, const char* standard);
XAVCBF_API int16_t Cbf_SetLanguage(int32_t handle, const char* language);

// [Keywords] key (index > 0: its index-th comma item); a missing keyword gives the default text
// and the result 0.
XAVCBF_API int16_t Cbf_GetKeyWord(int32_t handle, const char* key, char* value, int32_t index, const char* defaultText);
// Any key = value item of the data file; the section may be written with brackets.
XAVCBF_API int16_t Cbf_GetAnyItem(int32_t handle, const char* section, const char* key, char* value);
// The data file that holds a named table ([Tables]).
XAVCBF_API int16_t Cbf_GetTable(int32_t handle, const char* table, char* file);
// Calculation number index ([Calcs]): the program name and a text.
XAVCBF_API int16_t Cbf_GetCalc(int32_t handle, int32_t index, char* name, char* text);

// Parts (rows of the standard's table); one of them is current.
XAVCBF_API int16_t Cbf_GetPartCount(int32_t handle, int32_t* count);
XAVCBF_API int16_t Cbf_SetCurrPartIdx(int32_t handle, int32_t index);
XAVCBF_API int16_t Cbf_GetCurrPartIdx(int32_t handle, int32_t* index);
// The key of the current part: its key variables' values joined by ";" (its number when the
// file has no key variable).
XAVCBF_API int16_t Cbf_GetCurrPartKey(int32_t handle, char* key);
XAVCBF_API int16_t Cbf_SetCurrPartKey(int32_t handle, const char* key);

// Variables (columns, declared variables and formulas).
XAVCBF_API int16_t Cbf_GetVarCount(int32_t handle, int32_t* count);
// By name or by an alias of the data file ([Alias]); names match without case.
XAVCBF_API int16_t Cbf_GetVarIndex(int32_t handle, int32_t* index, const char* name);
XAVCBF_API int16_t Cbf_GetVarName(int32_t handle, int32_t variable, char* name);
XAVCBF_API int16_t Cbf_GetVarSymbol(int32_t handle, int32_t variable, char* symbol);
XAVCBF_API int16_t Cbf_GetVarDescript(int32_t handle, int32_t variable, char* description);
XAVCBF_API int16_t Cbf_GetVarType(int32_t handle, int32_t variable, char* type);
XAVCBF_API int16_t Cbf_GetVarUnit(int32_t handle, int32_t variable, char* unit);
// The value in the current part.
XAVCBF_API int16_t Cbf_GetVarValue(int32_t handle, int32_t variable, char* value);
// Sets a value in the current part for this handle (formulas that use it follow); *result := 1.
XAVCBF_API int16_t Cbf_SetVarValue(int32_t handle, int32_t variable, const char* value, int32_t* result);
// The variable's list values: of the current part's cell, else of [List.<name>]. A leading ">"
// marks the default value and is given with the item.
XAVCBF_API int16_t Cbf_GetVarListCount(int32_t handle, int32_t variable, int32_t* count);
XAVCBF_API int16_t Cbf_GetVarListItem(int32_t handle, int32_t variable, int32_t item, char* text);

// Key variables (flag K), in variable order.
XAVCBF_API int16_t Cbf_GetKeyVarCount(int32_t handle, int32_t* count);
XAVCBF_API int16_t Cbf_GetKeyVarName(int32_t handle, int32_t index, char* name);
XAVCBF_API int16_t Cbf_GetKeyVarValue(int32_t handle, int32_t index, char* value);

// Views ([Views] KEY = name, text, picture; names and texts in the language when given).
XAVCBF_API int16_t Cbf_GetViewCount(int32_t handle, int32_t* count);
XAVCBF_API int16_t Cbf_GetViewEx(int32_t handle, int32_t view, char* key, char* name, char* text, char* picture,
                                 int32_t flag);

}  // extern "C"
