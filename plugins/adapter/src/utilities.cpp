// "TQUtilsService", the part that works on the current drawing's state: spaces, their UCS, the
// main window and its view, entity append, system variables, the command line, and the
// operations that answer what the core's TQUtilsSrv answers.
#include <cstring>
#include <string>

#include "cad/database.h"
#include "cad/entity.h"
#include "cad/header.h"
#include "cad/hostwindows.h"
#include "cad/sysvars.h"
#include "cad/tables.h"
#include "common/utilssrv.h"
#include "forward.h"
#include "services_impl.h"
#include "win/windows.h"

// Works as a call on the core's utilities service: `expression` is pasted behind `u.`, so it names
// the core's method and not the one of the same name in this class. The fallback has to match the
// type of the result.
#define UTILS(expression, failure) tqForward(tqUtilsSrv(), [&](TQUtilsSrv& u) { return u.expression; }, failure)

namespace {

// May be null when no drawing is current; both users below test it before going on.
AcDbDatabase* workingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

AcGePoint3d toHost(const CTQPoint3d& p) { return {p.x, p.y, p.z}; }
CTQPoint3d toCore(const AcGePoint3d& p) { return {p.x, p.y, p.z}; }

}  // namespace

// --- spaces and windows ---------------------------------------------------------------------

int UtilsRxSrv::isPaperSpace() { return UTILS(isPaperSpace(), 0); }
int UtilsRxSrv::isModelSpace() { return UTILS(isModelSpace(), 0); }
HWND UtilsRxSrv::getAcadMainWindow() { return adsw_acadMainWnd(); }
HWND UtilsRxSrv::getAcadFrame() { return UTILS(getAcadFrame(), HWND()); }

// Steps down from the main window to its first child, that window's first child, and once more,
// three levels in all. If a level has no child the loop stops and the answer is null.
HWND UtilsRxSrv::getViewWindow() {
  auto* self = tqHostService<TQRxUtilsSrv>("TQUtilsService");
  HWND window = self ? self->getAcadMainWindow() : nullptr;
  for (int level = 0; level < 3 && window; ++level) window = GetWindow(window, GW_CHILD);
  return window;
}

// `space` is 0 for the space in use, 1 for model and 2 for paper. For example, 0 becomes 2 when
// isPaperSpace answers 1, and 1 otherwise.
int UtilsRxSrv::getCurrentSpaceId(AcDbObjectId* id, int space) {
  AcDbDatabase* db = workingDatabase();
  AcDbBlockTable* table = nullptr;
  // The order matters: the database is tested before it is used, and a bad `space` is refused
  // before the table is opened, so no early return leaves the table open.
  if (!db || space < 0 || space > 2 || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return 0;
  if (space == 0) {
    auto* self = tqHostService<TQRxUtilsSrv>("TQUtilsService");
    space = self && self->isPaperSpace() == 1 ? 2 : 1;
  }
  AcDbObjectId found;
  const bool ok = table->getAt(space == 2 ? "*Paper_Space" : "*Model_Space", found) == Acad::eOk;
  table->close();
  if (ok && id) *id = found;
  return ok ? 1 : 0;
}

// --- entity append --------------------------------------------------------------------------

int UtilsRxSrv::appendEntityToSpace(AcDbEntity* entity, int space) {
  AcDbObjectId ignored;
  return appendEntityToSpaceId(entity, &ignored, space);
}

// Leaves the entity open in either case. After a 1 the database owns it and the caller must close
// it; after a 0 it is still the caller's to close or delete.
int UtilsRxSrv::appendEntityToSpaceId(AcDbEntity* entity, AcDbObjectId* id, int space) {
  AcDbObjectId recordId;
  if (!entity || !getCurrentSpaceId(&recordId, space)) return 0;
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, recordId, AcDb::kForWrite) != Acad::eOk) return 0;
  AcDbObjectId appended;
  const bool ok = record->appendAcDbEntity(appended, entity) == Acad::eOk;
  // Closed whether or not the append worked, as a record left open for write would block later
  // opens.
  record->close();
  if (ok && id) *id = appended;
  return ok ? 1 : 0;
}

// An entity that could not be appended belongs to no database: it is deleted, not closed.
void UtilsRxSrv::appendEntitiesToSpace(AcDbVoidPtrArray* entities, int space) {
  if (!entities) return;
  for (int i = 0; i < entities->length(); ++i) {
    auto* entity = static_cast<AcDbEntity*>((*entities)[i]);
    if (!entity) continue;
    // An append also fails for an entity that already lives in a drawing. Its id is not null, so
    // it is closed, because deleting an object that a database owns would corrupt that database.
    // The array keeps its pointers, which the caller must not use afterwards.
    if (appendEntityToSpace(entity, space) || !entity->objectId().isNull())
      entity->close();
    else
      delete entity;
  }
}

// --- the UCS of the space in use ------------------------------------------------------------

namespace {

// The drawing's model-space UCS value ("UCS" + what) or its paper-space one ("PUCS" + what).
AcGePoint3d spaceUcsValue(bool model, const char* what, const AcGePoint3d& otherwise) {
  AcDbDatabase* db = workingDatabase();
  cad::HeaderValue value;
  // For "ORG" this gives "UCSORG" in model space and "PUCSORG" in paper space.
  const std::string name = std::string(model ? "UCS" : "PUCS") + what;
  return db && db->getHeaderVar(name.c_str(), value) ? value.p : otherwise;
}

}  // namespace

// The fallbacks of these getters are the world origin and axes, so a drawing without the values
// acts as if its UCS were the world.
AcGePoint3d UtilsRxSrv::getSpaceUcsOrigin() { return spaceUcsValue(isModelSpace(), "ORG", AcGePoint3d::kOrigin); }

AcGeVector3d UtilsRxSrv::getSpaceUcsXDir() {
  return spaceUcsValue(isModelSpace(), "XDIR", AcGePoint3d(1, 0, 0)).asVector();
}

AcGeVector3d UtilsRxSrv::getSpaceUcsYDir() {
  return spaceUcsValue(isModelSpace(), "YDIR", AcGePoint3d(0, 1, 0)).asVector();
}

// Computed from the other two, which keeps the system right-handed: (1,0,0) x (0,1,0) gives
// (0,0,1).
AcGeVector3d UtilsRxSrv::getSpaceUcsZDir() { return getSpaceUcsXDir().crossProduct(getSpaceUcsYDir()); }

// The matrix takes UCS coordinates to world ones. With the origin at (10,0,0) and world axes,
// (1,2,0) becomes (11,2,0).
AcGeMatrix3d UtilsRxSrv::getSpaceUcsMatrix() {
  AcGeMatrix3d m;
  m.setCoordSystem(getSpaceUcsOrigin(), getSpaceUcsXDir(), getSpaceUcsYDir(), getSpaceUcsZDir());
  return m;
}

// --- programs and the command line ----------------------------------------------------------

int UtilsRxSrv::execProgram(CString program, CString arguments) { return UTILS(execProgram(program, arguments), 0); }

void UtilsRxSrv::sendCommandString(const char* text) {
  if (!text) return;
  HWND main = getAcadMainWindow();
  COPYDATASTRUCT data{};
  data.dwData = 1;
  // The terminating null is sent too, so a text of 5 characters counts 6 bytes.
  data.cbData = static_cast<DWORD>(std::strlen(text) + 1);
  data.lpData = const_cast<char*>(text);
  // SendMessage returns only after the window has handled the message, so `text` has to stay valid
  // just for this call. A posted message could outlive the buffer.
  SendMessage(main, WM_COPYDATA, reinterpret_cast<WPARAM>(main), reinterpret_cast<LPARAM>(&data));
}

// --- system variables -----------------------------------------------------------------------

int UtilsRxSrv::getVarInt(CString name, int* out) { return UTILS(getVarInt(name, out), 0); }

// Accepts 3D values only; a 2D point variable answers 0. A null `out` just asks whether such a
// variable exists.
int UtilsRxSrv::getVarVector(const char* name, AcGeVector3d* out) {
  resbuf value{};
  if (!name || acedGetVar(name, &value) != RTNORM) return 0;
  if (value.restype != RT3DPOINT) {
    // acedGetVar allocates string results, so one of the wrong type must be freed before it is
    // dropped.
    if (value.restype == RTSTR) acutDelString(value.resval.rstring);
    return 0;
  }
  if (out) *out = AcGeVector3d(value.resval.rpoint[0], value.resval.rpoint[1], value.resval.rpoint[2]);
  return 1;
}

// The counterpart for 2D values: a 3D variable is refused, not cut down to x and y.
int UtilsRxSrv::getVarPoint2d(const char* name, AcGePoint2d* out) {
  resbuf value{};
  if (!name || acedGetVar(name, &value) != RTNORM) return 0;
  if (value.restype != RTPOINT) {
    if (value.restype == RTSTR) acutDelString(value.resval.rstring);
    return 0;
  }
  if (out) *out = AcGePoint2d(value.resval.rpoint[0], value.resval.rpoint[1]);
  return 1;
}

int UtilsRxSrv::getVarPoint(CString name, AcGePoint3d* out) {
  ads_point temporary = {0, 0, 0};
  // The core starts from the caller's value, copied as three doubles in a row from `x`; the result
  // goes back only if the variable was found.
  if (out) std::memcpy(temporary, &out->x, sizeof temporary);
  const int found = UTILS(getVarPoint(name, temporary), 0);
  if (found && out) *out = AcGePoint3d(temporary[0], temporary[1], temporary[2]);
  return found;
}

int UtilsRxSrv::getVarReal(CString name, double* out) { return UTILS(getVarReal(name, out), 0); }
int UtilsRxSrv::getVarString(CString name, CString* out) { return UTILS(getVarString(name, out), 0); }
int UtilsRxSrv::setVarInt(CString name, int value) { return UTILS(setVarInt(name, value), 0); }
int UtilsRxSrv::setVarPoint(CString name, AcGePoint3d value) { return UTILS(setVarPoint(name, toCore(value)), 0); }
int UtilsRxSrv::setVarReal(CString name, double value) { return UTILS(setVarReal(name, value), 0); }
int UtilsRxSrv::setVarString(CString name, CString value) { return UTILS(setVarString(name, value), 0); }

// --- block entities through the core --------------------------------------------------------

int UtilsRxSrv::collectBlockEntities(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out,
                                     AcDbBlockTableRecord* record) {
  return UTILS(collectBlockEntities(tr, cls, out, record), 0);
}
int UtilsRxSrv::collectBlockEntitiesById(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out,
                                         AcDbObjectId* recordId) {
  return UTILS(collectBlockEntitiesById(tr, cls, out, recordId), 0);
}
// Forwards to the core's collection by block name: the entities go into `out`, and the return
// value is the core's answer, not an id. getSpaceBlockId does the same for a space.
int UtilsRxSrv::getBlockId(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out, const char* blockName) {
  return UTILS(collectBlockEntitiesByName(tr, cls, out, blockName), 0);
}
int UtilsRxSrv::getSpaceBlockId(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out, int space) {
  return UTILS(collectSpaceEntities(tr, cls, out, space), 0);
}

// --- texts, angles, lists and points through the core ---------------------------------------

CString UtilsRxSrv::toForwardSlashes(CString path) { return UTILS(toForwardSlashes(path), CString()); }
double UtilsRxSrv::rad2Deg(double value) { return UTILS(rad2Deg(value), 0.0); }
double UtilsRxSrv::deg2Rad(double value) { return UTILS(deg2Rad(value), 0.0); }

// Parses into a temporary, so text the core rejects leaves `out` alone. A null `out` only checks
// the text.
int UtilsRxSrv::stringToPoint(CString text, AcGePoint3d* out) {
  CTQPoint3d temporary;
  if (!UTILS(stringToPoint(text, &temporary), 0)) return 0;
  if (out) *out = toHost(temporary);
  return 1;
}

// Without the core `out` stays as it was, and the caller gets no sign of it; the same holds for
// the other void methods that forward below.
void UtilsRxSrv::stringListToIntArray(const CStringList& list, CArray<int, int>& out) {
  if (TQUtilsSrv* core = tqUtilsSrv()) core->stringListToIntArray(list, out);
}
void UtilsRxSrv::stringListToRealArray(const CStringList& list, CArray<double, double>& out) {
  if (TQUtilsSrv* core = tqUtilsSrv()) core->stringListToRealArray(list, out);
}
int UtilsRxSrv::stringListToResbuf(const CStringList& list, resbuf** out) {
  return UTILS(stringListToResbuf(list, out), 0);
}
// Without the core this answers null and touches neither list, so a caller that overwrites its
// only pointer with the result would lose the list.
resbuf* UtilsRxSrv::appendResbuf(resbuf* list, resbuf* tail) {
  return UTILS(appendResbuf(list, tail), static_cast<resbuf*>(nullptr));
}
// The caller deletes the matrix, as nentSelPOpen does after copying it, and must be ready for
// null.
AcGeMatrix3d* UtilsRxSrv::adsToMatrix(const ads_matrix m) {
  return UTILS(adsToMatrix(m), static_cast<AcGeMatrix3d*>(nullptr));
}
void UtilsRxSrv::matrixToAds(const AcGeMatrix3d& m, ads_matrix out) {
  if (TQUtilsSrv* core = tqUtilsSrv()) core->matrixToAds(m, out);
}
void UtilsRxSrv::copyPoint(const ads_point src, ads_point dst) {
  if (TQUtilsSrv* core = tqUtilsSrv()) core->copyPoint(src, dst);
}
void UtilsRxSrv::setPoint(double x, double y, double z, AcGePoint3d& out) { out = AcGePoint3d(x, y, z); }
