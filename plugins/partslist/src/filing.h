// Filing helpers shared by the records of the bill's objects: counts that stop a read when
// negative, ids that count as live, what a drawing file keeps, and the module's message texts.
#pragma once

#include "cad/filer.h"
#include "cad/ids.h"

namespace bomfile {

// A live id: not null, naming an object of an open drawing that is not erased.
inline bool isLive(AcDbObjectId id) { return !id.isNull() && id.isValid() && !id.isErased(); }

// Dead ids are dropped only when a drawing file is read. Undo, copies and clones read what was
// written at a moment when the objects may be erased or not yet made (an undo brings an erased
// part back after its row), so they keep every id.
inline bool dropsDeadIds(const AcDbDwgFiler* filer) { return filer->filerType() == AcDb::kFileFiler; }
inline bool keep(const AcDbDwgFiler* filer, AcDbObjectId id) { return !dropsDeadIds(filer) || isLive(id); }

// Writes a 16-bit count and the ids, of those bound for a drawing file only what its reading
// keeps (all of them with keepDead).
inline Acad::ErrorStatus writeKeptIds16(AcDbDwgFiler* filer, const AcDbObjectIdArray& ids, bool keepDead = false) {
  Adesk::Int16 n = 0;
  for (const AcDbObjectId& id : ids) n += keepDead || keep(filer, id);
  filer->writeInt16(n);
  for (const AcDbObjectId& id : ids)
    if (keepDead || keep(filer, id)) filer->writeSoftPointerId(id);
  return filer->filerStatus();
}

// Counts: a failed read answers the filer's status; a negative count sets and answers
// eFilerError. Nothing is reserved from a count: items are read one by one until the count or
// the first failure, so a count larger than the record stops at its end.
inline Acad::ErrorStatus readCount16(AcDbDwgFiler* filer, int& count) {
  Adesk::Int16 n = 0;
  count = 0;
  if (filer->readInt16(&n) != Acad::eOk) return filer->filerStatus() != Acad::eOk ? filer->filerStatus() : Acad::eFilerError;
  if (n < 0) {
    filer->setFilerStatus(Acad::eFilerError);
    return Acad::eFilerError;
  }
  count = n;
  return Acad::eOk;
}

inline Acad::ErrorStatus readCount32(AcDbDwgFiler* filer, int& count) {
  Adesk::Int32 n = 0;
  count = 0;
  if (filer->readInt32(&n) != Acad::eOk) return filer->filerStatus() != Acad::eOk ? filer->filerStatus() : Acad::eFilerError;
  if (n < 0) {
    filer->setFilerStatus(Acad::eFilerError);
    return Acad::eFilerError;
  }
  count = n;
  return Acad::eOk;
}

// The status a failed read leaves (eFilerError when the filer kept none).
inline Acad::ErrorStatus failed(AcDbDwgFiler* filer) {
  return filer->filerStatus() != Acad::eOk ? filer->filerStatus() : Acad::eFilerError;
}

// A record of a drawing file that does not read whole (a count past its end, a cut or mistyped
// item) is kept as read (eMakeMeProxy): the host writes it back unchanged and the module leaves
// it alone, rather than working on what part of it was read. Other filers answer as they read.
inline Acad::ErrorStatus keptWhenUnreadable(const AcDbDwgFiler* filer, Acad::ErrorStatus es) {
  return es != Acad::eOk && filer->filerType() == AcDb::kFileFiler ? Acad::eMakeMeProxy : es;
}

}  // namespace bomfile

// The text of a message of the module's message file ("" while the module has no messages).
const char* tqBomMessage(int number);
