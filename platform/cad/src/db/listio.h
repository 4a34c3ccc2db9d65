// Objects as DXF lists of the list interface (and back): the list of acdbEntGet with its object
// groups, and applying a list to an object (acdbEntMod, acdbEntMake).
#pragma once

#include <string>
#include <vector>

#include "db/values.h"

class AcDbObject;
class AcDbDatabase;

namespace cad {

// The groups of an object as acdbEntGet gives them; with apps (non-empty) also the extended
// data of those applications ("*": all) after a -3 item.
ItemList objectToList(const AcDbObject* obj, const std::vector<std::string>* apps = nullptr);
// The same into `out` (emptied first), which keeps its capacity.
void objectToList(const AcDbObject* obj, const std::vector<std::string>* apps, ItemList& out);
// Applies groups to an object (the object's own groups; extended data separately).
Acad::ErrorStatus applyList(AcDbObject* obj, const ItemList& items, AcDbDatabase* db);
// Splits a list at its -3 item: the object groups and the extended data sections.
void splitXData(const ItemList& all, ItemList& groups, ItemList& xdata, bool& hasXData);
// Whether an entity's group lies within a drawing's reach (cad/reach.h): a point of groups 10 to
// 18, an elevation, thickness, size or scale (38 to 41, 43); any other group does.
bool groupWithinReach(int code, const DxfValue& v);
// The first of an entity's groups that lies beyond a drawing's reach; null when none does.
const DxfItem* beyondReach(const ItemList& groups);
// "group 11 (1e+308, 0, 0) lies beyond a drawing's reach (-1e10 to 1e10)"
std::string beyondReachText(const DxfItem& item);
// "the ARC's group 10 (...) lies beyond ..." for the first entity of `ids` (not erased) that a
// drawing file could not hold; empty when none.
std::string farObjectText(const std::vector<AcDbObjectId>& ids);
// The same of the first entity whose appending was refused since the last call; empty when none.
std::string takeRefusedAppend(AcDbDatabase* db);

}  // namespace cad
