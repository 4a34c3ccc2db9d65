// Registration of the bill's classes and of the previous generation's, so that drawings holding
// them load; unregistered in the reverse order.
#include "partslist/bomobjects.h"
#include "partslist/legacy.h"

void tqBomRegisterClasses() {
  ZelkoBom::rxInit();
  ZelkoBomRow::rxInit();
  TQPBom::rxInit();
  TQPBomRow::rxInit();
  acrxBuildClassHierarchy();
}

void tqBomUnregisterClasses() {
  for (AcRxClass* cls : {ZelkoBomRow::desc(), ZelkoBom::desc(), TQPBomRow::desc(), TQPBom::desc()})
    if (cls) deleteAcRxClass(cls);
  ZelkoBomRow::gpDesc = nullptr;
  ZelkoBom::gpDesc = nullptr;
  TQPBomRow::gpDesc = nullptr;
  TQPBom::gpDesc = nullptr;
}
