// Objects of a plug-in's custom class while the plug-in is away: when the class goes, its objects
// in a database become generic records holding what a drawing file would (their groups and the
// class's filer record), saved unchanged; when the class is registered again they become objects
// of it again, read from that record.
#pragma once

class AcDbDatabase;
class AcRxClass;

#include <vector>

namespace cad {
// The registered classes of plug-ins, by class name.
std::vector<AcRxClass*> customClasses();
// Objects of the class become records; answers how many.
int recordObjectsOfClass(AcDbDatabase* db, const AcRxClass* cls);
// Records of the class (its DXF name and its filer record) become objects of it; how many.
int reviveObjectsOfClass(AcDbDatabase* db, const AcRxClass* cls);
}  // namespace cad
