// The link library "XavLink.dll": links between variables of calculations, kept in the
// calculations' protocols (store of xavcomm):
//   [LinksFrom] variable = enabled;level;value;source   the variable takes its value from another
//                                                       calculation's variable
//   [LinksTo]   variable = enabled;level;value;target   the variable gives its value to another
//   [LinkInfo]  PID = the calculation's unique id
// `source` and `target` are texts of the callers: "<calculation id>|<variable>"; the part before
// the first "|" is the linked calculation (a "parent" in the lists below). `level` is a whole
// number, `value` a number (the last value passed), enabled "1" or "0".
// Conventions: protocol names as in xavcomm; variable names match without case; entries are
// numbered from 1 in the order they were first set. Text out-buffers follow the caller's room
// (blanks): the text and a NUL inside it when it fits, else the room filled without a NUL.
#pragma once

#include <cstdint>

#define XAVLINK_API __attribute__((visibility("default")))

extern "C" {

// The calculation's unique id, made on the first call ([LinkInfo] PID). 1, or 0 when the
// protocol does not exist.
XAVLINK_API int32_t Link_CreateUniquePID(const char* protocol, char* pid);

// --- Links from other calculations ---
XAVLINK_API int32_t Link_GetLinksFromCount(const char* protocol);
// Entry index: the variable's name, the source text, the level and the value. 0 when missing.
XAVLINK_API int16_t Link_GetLinkFrom(const char* protocol, int16_t index, char* name, char* text, int32_t* level,
                                     double* value);
// The same for a variable by its name.
XAVLINK_API int16_t Link_GetLinkFrom2(const char* protocol, const char* name, char* text, int32_t* level,
                                      double* value);
// Creates or replaces the link of a variable (enabled).
XAVLINK_API int16_t Link_SetLinkFrom(const char* protocol, const char* name, const char* source, int32_t level,
                                     double value);
XAVLINK_API int16_t Link_EnableLinkFrom(const char* protocol, const char* name, int16_t enable);
XAVLINK_API int16_t Link_SetLevelLinkFrom(const char* protocol, const char* name, int32_t level);
XAVLINK_API int16_t Link_DeleteLinkFrom(const char* protocol, const char* name);
// The calculations this one takes values from (every link from), each followed by ";".
XAVLINK_API int16_t Link_GetLinkFromParentList(const char* protocol, char* list);
// The same for the enabled links from only.
XAVLINK_API int16_t Link_GetLinkFromParentList2(const char* protocol, char* list);
// Every calculation linked with this one, from and to, each followed by ";".
XAVLINK_API int16_t Link_GetParentsList(const char* protocol, char* list);
// Non-zero when the calculation has an enabled link from another calculation.
XAVLINK_API int32_t Link_ExistTorqvaneGetLinks(const char* protocol);

// --- Links to other calculations ---
XAVLINK_API int32_t Link_GetLinksToCount(const char* protocol);
XAVLINK_API int16_t Link_GetLinkTo(const char* protocol, int16_t index, char* name, char* text, int32_t* level,
                                   double* value);
XAVLINK_API int16_t Link_SetLinkTo(const char* protocol, const char* name, const char* target, int32_t level,
                                   double value);
XAVLINK_API int16_t Link_DeleteLinkTo(const char* protocol, const char* name);

// Renames a linked calculation in every link of the protocol (sources and targets whose
// calculation is `from` get `to`). Answers how many links changed.
XAVLINK_API int32_t Link_Translate(const char* protocol, const char* from, const char* to);

}  // extern "C"
