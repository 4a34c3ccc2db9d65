// The bills of a drawing: two entries of the named-object dictionary, one for the bills of model
// space and one for those of paper space (the current one follows the active space), with the
// look-ups over every bill of the current one. Results are host statuses (0 = success) or 1/0.
#pragma once

#include <string>
#include <vector>

#include "cad/ids.h"

inline constexpr const char* kBomModelDictionary = "TQPITEMROLLDICTIONARY";
inline constexpr const char* kBomPaperDictionary = "TQPPSBOMDICTIONARY";
// The previous generation's entries (paper space, model space).
inline constexpr const char* kOldBomPaperDictionary = "PSZELKOBOM";
inline constexpr const char* kOldBomModelDictionary = "TQZELKOBOM";

// The entry name of the current space's dictionary.
const char* tqBomCurrentDictionaryName();
// The current dictionary, made when missing; an entry that is not a dictionary fails.
Acad::ErrorStatus tqBomGetDictionary(AcDbObjectId& id);
// The current dictionary when it exists.
Acad::ErrorStatus tqBomFindDictionary(AcDbObjectId& id);
Acad::ErrorStatus tqCreateBom(const char* name, const char* format, AcDbObjectId& id);
// The same in the named entry dictionaryName (made when missing).
Acad::ErrorStatus tqCreateBomIn(const char* name, const char* format, const char* dictionaryName,
                                AcDbObjectId& id);
// Takes the bill out of the current dictionary (it is not erased).
Acad::ErrorStatus tqRemoveBom(AcDbObjectId id);
Acad::ErrorStatus tqGetBomNames(std::vector<std::string>& names);
Acad::ErrorStatus tqGetBomNamesAndIds(std::vector<std::string>& names, AcDbObjectIdArray& ids);
Acad::ErrorStatus tqGetBomIds(AcDbObjectIdArray& ids);
// The first bill of that name (exact case).
int tqFindBomByName(const char* name, AcDbObjectId& id);
// The same in the named entry dictionaryName; 0 when it is missing.
int tqFindBomByNameIn(const char* name, const char* dictionaryName, AcDbObjectId& id);
int tqFindBomByTable(AcDbObjectId tableId, AcDbObjectId& bomId);
int tqFindRowByEntity(AcDbObjectId entity, AcDbObjectId& rowId);
// The idLink of the first link whose idReference is the given insert.
int tqFindPartReference(AcDbObjectId idReference, AcDbObjectId& idLink);
// The first row with a link whose carrier is in ids adds the carriers of its other links.
int tqExpandByRows(AcDbObjectIdArray& ids);
int tqReplaceBalloonInRows(AcDbObjectId oldId, AcDbObjectId newId);
// Says, for both dictionaries, each bill and each row kept as read because its record did not
// read whole (it is saved unchanged and the module leaves it alone); the number said.
int tqNoteBomsKeptAsRead();
