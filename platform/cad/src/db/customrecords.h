// Objects of a plug-in's custom class while the plug-in is away: when the class goes, its objects
// in a database become generic records holding what a drawing file would (their groups and the
// class's filer record), saved unchanged; when the class is registered again they become objects
// of it again, read from that record.
#pragma once

class AcDbDatabase;
class AcRxClass;
class AcDbObject;

#include <functional>
#include <string>

#include <vector>

namespace cad {
// The registered classes of plug-ins, by class name.
std::vector<AcRxClass*> customClasses();
// Classes of plug-ins deleted from the registry (their objects may still answer them).
std::vector<AcRxClass*> retiredCustomClasses();
// Objects for which `classOf` answers a plug-in's class become records of it; how many.
int recordObjects(AcDbDatabase* db, const std::function<const AcRxClass*(AcDbObject*)>& classOf);
// The class whose object a record holds while its plug-in is away (null for other objects).
const AcRxClass* classOfRecord(const AcDbObject* o);
// Records of the class (its DXF name and its filer record) become objects of it; how many. An
// entity its record puts beyond a drawing's reach stays a record, said in `keptBeyondReach`
// ("ASSEMBLYPIN 1D stays a record of CPin: group 10 (1e+300, 5, 0) lies beyond ...").
int reviveObjectsOfClass(AcDbDatabase* db, const AcRxClass* cls, std::vector<std::string>* keptBeyondReach = nullptr);
// An object whose filer record its class refuses to read (eMakeMeProxy) becomes a proxy: a
// record holding its groups and the filer record as read, written back unchanged.
void keepAsProxy(AcDbObject* o, const std::string& filerRecord);
}  // namespace cad
