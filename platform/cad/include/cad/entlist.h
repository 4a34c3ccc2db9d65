// The list interface to the drawing: entity names (ads_name), DXF lists of objects as result
// buffers, making and changing objects from lists, walking entities and symbol tables.
// Complex entities are made the host's way: an INSERT with 66 = 1 followed by ATTRIBs, a
// POLYLINE followed by VERTEXes, both ended by SEQEND; "BLOCK" ... "ENDBLK" defines a block, and
// ENDBLK answers RTKWORD with the block's name ready for acedGetInput (cad::pendingInput).
#pragma once

#include <string>

#include "cad/adscodes.h"
#include "cad/ids.h"
#include "cad/resbuf.h"

class AcDbDatabase;

int acdbEntGet(const ads_name ent, resbuf*& result);  // see the one-argument form
resbuf* acdbEntGet(const ads_name ent);
// With the extended data of the listed applications (RTSTR items; "*" for all) after a -3 item.
resbuf* acdbEntGetX(const ads_name ent, const resbuf* apps);
int acdbEntMod(const resbuf* ent);
int acdbEntMake(const resbuf* ent);
int acdbEntMakeX(const resbuf* entm, ads_name result);
int acdbEntDel(const ads_name ent);  // erases, or restores an erased entity
int acdbEntNext(const ads_name ent, ads_name result);  // null ent: the first entity
int acdbEntLast(ads_name result);
int acdbEntUpd(const ads_name ent);
int acdbHandEnt(const char* handle, ads_name entres);
resbuf* acdbTblNext(const char* tblname, int rewind = 0);
resbuf* acdbTblSearch(const char* tblname, const char* sym, int setnext = 0);
int acdbTblObjName(const char* tblname, const char* sym, ads_name result);
int acdbRegApp(const char* appname);
Acad::ErrorStatus acdbGetAdsName(ads_name& objName, AcDbObjectId objId);
Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName);
// Extents of a text list (TEXT/ATTRIB/ATTDEF groups), relative to its insertion point.
int acedTextBox(const resbuf* args, ads_point pt1, ads_point pt2);
int ads_name_clear(ads_name name);
int ads_name_set(const ads_name from, ads_name to);
int ads_name_equal(const ads_name a, const ads_name b);
int ads_name_nil(const ads_name name);

namespace cad {
// The text that the next acedGetInput answers (the input layer reads it; ENDBLK sets it).
void setPendingInput(const std::string& text);
const std::string& pendingInput();
// The database the list functions work on (the working database; a test may set another).
AcDbDatabase* listDatabase();
}  // namespace cad
