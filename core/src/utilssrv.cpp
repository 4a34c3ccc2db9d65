// CTQUtilsSrv: space, programs and command text, the host's windows, the UCS, typed system
// variables, matrix and point conversions, appending entities, pick tolerances, collecting
// block entities, string and list conversions and the entity key.
#include "core/utilssrv_impl.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "cad/convert.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "cad/entity.h"
#include "cad/entlist.h"
#include "cad/hostwindows.h"
#include "cad/lisp.h"
#include "cad/selection.h"
#include "cad/sysvars.h"
#include "cad/tables.h"
#include "common/blockdef.h"
#include "common/wrapperarrays.h"
#include "common/wrappers.h"
#include "common/zelkoxdata.h"
#include "win/shell.h"
#include "win/windows.h"

namespace {

AcDbDatabase* workingDb() { return acdbHostApplicationServices()->workingDatabase(); }

// The entity of a block record opened through the transaction or directly.
AcDbObject* openForRead(AcTransaction* tr, AcDbObjectId id) {
  // An object opened without a transaction must be closed by the caller; one opened through it is
  // left for the transaction to close.
  AcDbObject* object = nullptr;
  const Acad::ErrorStatus es = tr ? tr->getObject(object, id, AcDb::kForRead) : acdbOpenAcDbObject(object, id, AcDb::kForRead);
  return es == Acad::eOk ? object : nullptr;
}

// The names that take a 2D point.
bool takes2dPoint(const CString& name) {
  for (const char* n : {"snapunit", "snapbase", "limmax", "limmin"})
    if (name.CompareNoCase(n) == 0) return true;
  return false;
}

// The shortest "%g" form, from six significant digits up, that reads back as the same value.
std::string shortestReal(double value) {
  // 0.1 stops at six digits, while 1.0/3 goes on to sixteen. Seventeen digits identify any finite
  // double, so the loop needs no further fallback, and the longest such text fits in 32
  // characters.
  char text[32];
  for (int digits = 6; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

}  // namespace

CTQUtilsSrv::CTQUtilsSrv() { registerAs("TQUtilsSrv"); }

// --- space, programs, command text, windows ----------------------------------------------------------

int CTQUtilsSrv::isPaperSpace() {
  // TILEMODE 1 is the Model tab, which settles the answer. On a layout, CVPORT 1 is the sheet
  // itself and a higher number is a viewport looking into model space. If CVPORT cannot be read
  // the answer is 0, so isModelSpace then says 1.
  int tilemode = 0;
  if (getVarInt("TILEMODE", &tilemode) && tilemode == 1) return 0;
  int cvport = 0;
  return getVarInt("CVPORT", &cvport) && cvport == 1 ? 1 : 0;
}

int CTQUtilsSrv::isModelSpace() { return isPaperSpace() ? 0 : 1; }

int CTQUtilsSrv::execProgram(CString program, CString arguments) {
  // An argument vector: the program's path arrives whole, whatever blanks or quotes it holds;
  // the arguments text is split as a command line.
  std::vector<std::string> argv = {program.str()};
  for (std::string& argument : win::splitCommandLine(arguments.str())) argv.push_back(std::move(argument));
  return win::startProcess(argv).started ? 1 : 0;
}

void CTQUtilsSrv::sendCommand(CString text, int addNewline) {
  if (addNewline == 1) {
    // A blank or a newline already ends the input and character 3 (Ctrl+C) cancels, so a further
    // newline would act as an extra Enter. "LINE" becomes "LINE\n", "LINE " stays, and an empty
    // text becomes a single Enter.
    const int length = text.GetLength();
    const char last = length > 0 ? text[length - 1] : '\0';
    if (length == 0 || (last != 3 && last != '\n' && last != ' ')) text += '\n';
  }
  AcApDocument* document = acDocManagerPtr()->curDocument();
  // The text is queued for the document and runs after this call, so a caller cannot rely on its
  // effects on return. With no current document it is dropped.
  if (document) acDocManagerPtr()->sendStringToExecute(document, text, true, false, true);
}

void CTQUtilsSrv::queueExpression(CString expression) { ads_queueexpr(expression); }

HWND CTQUtilsSrv::getAcadMainWindow() { return adsw_acadMainWnd(); }

HWND CTQUtilsSrv::getAcadFrame() {
  // The frame is only tested for existence; the handle returned is the same one getAcadMainWindow
  // gives.
  CWnd* frame = acedGetAcadFrame();
  return frame ? adsw_acadMainWnd() : nullptr;
}

HWND CTQUtilsSrv::getViewWindow() {
  // Goes down three levels, taking the first child at each; the result is null as soon as a level
  // has no child.
  HWND window = getAcadMainWindow();
  for (int i = 0; i < 3 && window; ++i) window = GetWindow(window, GW_CHILD);
  return window;
}

// --- the UCS ---------------------------------------------------------------------------------------

CTQPoint3d CTQUtilsSrv::getUcsOrigin() {
  CTQPoint3d p;
  getVarPoint3d("UCSORG", &p);
  return p;
}

CTQPoint3d CTQUtilsSrv::getUcsXDir() {
  CTQPoint3d p;
  getVarPoint3d("UCSXDIR", &p);
  return p;
}

CTQPoint3d CTQUtilsSrv::getUcsYDir() {
  CTQPoint3d p;
  getVarPoint3d("UCSYDIR", &p);
  return p;
}

// X cross Y keeps the system right-handed: (1,0,0) and (0,1,0) give (0,0,1).
CTQPoint3d CTQUtilsSrv::getUcsZDir() { return getUcsXDir().crossProduct(getUcsYDir()); }

CTQMatrix3d CTQUtilsSrv::getUcsMatrix() {
  CTQMatrix3d m;
  m.setCoordSystem(getUcsOrigin(), getUcsXDir(), getUcsYDir(), getUcsZDir());
  return m;
}

// --- system variables ------------------------------------------------------------------------------

int CTQUtilsSrv::getVarPoint3d(CString name, CTQPoint3d* out) {
  // out is left untouched on failure. Variables holding a 2D point arrive with z 0, which
  // getVarPoint fills in.
  ads_point p = {0, 0, 0};
  if (!getVarPoint(name, p)) return 0;
  out->set(p[0], p[1], p[2]);
  return 1;
}

namespace {

// A variable's value read for a caller that takes one type: false when it cannot be read or is
// of another type, a text read then freed.
bool readVarOf(const char* name, resbuf& value, std::initializer_list<short> types) {
  // acedGetVar allocates the text of a string variable, so a refused one has to be freed here. A
  // caller that lists RTSTR among its types would have to free the text itself.
  if (acedGetVar(name, &value) != RTNORM) return false;
  for (short type : types)
    if (value.restype == type) return true;
  if (value.restype == RTSTR) acutDelString(value.resval.rstring);
  return false;
}

}  // namespace

int CTQUtilsSrv::getVarInt(CString name, int* out) {
  resbuf value = {};
  // Only a short is accepted and nothing is converted: asking for a real variable such as VIEWSIZE
  // returns 0 and leaves out unchanged.
  if (!readVarOf(name, value, {RTSHORT})) return 0;
  *out = value.resval.rint;
  return 1;
}

int CTQUtilsSrv::getVarPoint(CString name, ads_point out) {
  resbuf value = {};
  if (!readVarOf(name, value, {RT3DPOINT, RTPOINT})) return 0;
  out[0] = value.resval.rpoint[0];
  out[1] = value.resval.rpoint[1];
  // An RTPOINT value has only two meaningful coordinates, so the third is set here and not copied.
  out[2] = value.restype == RT3DPOINT ? value.resval.rpoint[2] : 0.0;
  return 1;
}

int CTQUtilsSrv::getVarReal(CString name, double* out) {
  resbuf value = {};
  if (!readVarOf(name, value, {RTREAL})) return 0;
  *out = value.resval.rreal;
  return 1;
}

int CTQUtilsSrv::getVarString(CString name, CString* out) {
  resbuf value = {};
  if (acedGetVar(name, &value) != RTNORM) return 0;
  if (value.restype != RTSTR) return 0;
  *out = value.resval.rstring ? value.resval.rstring : "";
  // Freed only after out has taken its own copy of the text.
  acutDelString(value.resval.rstring);
  return 1;
}

int CTQUtilsSrv::setVarInt(CString name, int value) {
  resbuf rb = {};
  rb.restype = RTSHORT;
  // The host's RTSHORT holds 16 bits, so callers must stay within -32768 to 32767; 70000 would
  // arrive as 4464.
  rb.resval.rint = static_cast<short>(value);
  return acedSetVar(name, &rb) == RTNORM ? 1 : 0;
}

int CTQUtilsSrv::setVarPoint(CString name, CTQPoint3d value) {
  resbuf rb = {};
  // The type code must fit the variable: LIMMAX goes as a 2D point, UCSORG would go as a 3D one.
  // The z stored below does not count for the 2D type.
  rb.restype = takes2dPoint(name) ? RTPOINT : RT3DPOINT;
  rb.resval.rpoint[0] = value.x;
  rb.resval.rpoint[1] = value.y;
  rb.resval.rpoint[2] = value.z;
  return acedSetVar(name, &rb) == RTNORM ? 1 : 0;
}

int CTQUtilsSrv::setVarReal(CString name, double value) {
  resbuf rb = {};
  rb.restype = RTREAL;
  rb.resval.rreal = value;
  return acedSetVar(name, &rb) == RTNORM ? 1 : 0;
}

int CTQUtilsSrv::setVarString(CString name, CString value) {
  resbuf rb = {};
  rb.restype = RTSTR;
  // The buffer only borrows the text, which value keeps alive until the call returns; it must not
  // be released with acutRelRb. The cast is there because rstring is not const.
  rb.resval.rstring = const_cast<char*>(value.GetString());
  return acedSetVar(name, &rb) == RTNORM ? 1 : 0;
}

// --- matrices, entities, tolerances ----------------------------------------------------------------

void CTQUtilsSrv::matrixToAds(const AcGeMatrix3d& m, ads_matrix out) { std::memcpy(out, m.entry, sizeof m.entry); }

// The caller owns the new matrix and must delete it. The size is taken from entry because m is a
// pointer here, and sizeof m would copy only a few bytes.
AcGeMatrix3d* CTQUtilsSrv::adsToMatrix(const ads_matrix m) {
  auto* matrix = new AcGeMatrix3d;
  std::memcpy(matrix->entry, m, sizeof matrix->entry);
  return matrix;
}

int CTQUtilsSrv::appendEntity(AcDbEntity* entity, int space) {
  AcDbObjectId id;
  return appendEntityId(entity, &id, space);
}

// The current space is resolved first to paper or model. Any other unknown value gives null, which
// appendEntityId and getCurrentSpaceId turn into a failure.
const char* CTQUtilsSrv::spaceName(int space) {
  if (space == kTQCurrentSpace) space = isPaperSpace() ? kTQPaperSpace : kTQModelSpace;
  if (space == kTQModelSpace) return "*Model_Space";
  if (space == kTQPaperSpace) return "*Paper_Space";
  return nullptr;
}

// On success the database owns the entity, but it is still open and the caller must close it. On
// failure it still belongs to the caller.
int CTQUtilsSrv::appendEntityId(AcDbEntity* entity, AcDbObjectId* id, int space) {
  const char* name = spaceName(space);
  AcDbDatabase* db = workingDb();
  if (!name || !db || !entity) return 0;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbBlockTableRecord* record = nullptr;
  AcDbSymbolTableRecord* opened = nullptr;
  if (table->getAt(name, opened, AcDb::kForWrite) != Acad::eOk) {
    table->close();
    return 0;
  }
  record = AcDbBlockTableRecord::cast(opened);
  AcDbObjectId made;
  const Acad::ErrorStatus es = record ? record->appendAcDbEntity(made, entity) : Acad::eNotThatKindOfClass;
  // Closed through opened, which is valid even when the cast gave null, and before the status is
  // checked, so that a failed append leaves neither the record nor the table open.
  opened->close();
  table->close();
  if (es != Acad::eOk) return 0;
  if (id) *id = made;
  return 1;
}

int CTQUtilsSrv::pickTolerance(const char* sizeVariable, AcGeTol& tol) {
  int size = 0;
  double viewsize = 0.0;
  ads_point screen = {0, 0, 0};
  if (!getVarInt(sizeVariable, &size) || !getVarReal("VIEWSIZE", &viewsize) || !getVarPoint("SCREENSIZE", screen) ||
      screen[1] == 0.0)
    return 0;
  // View height over screen height gives drawing units per pixel, which is then scaled by the box
  // size in pixels. With VIEWSIZE 300, a screen 600 pixels high and PICKBOX 3, the tolerance is
  // 300 / 600 * 3 = 1.5.
  tol.setEqualPoint(viewsize / screen[1] * size);
  return 1;
}

int CTQUtilsSrv::getPickboxTolerance(AcGeTol& tol) { return pickTolerance("PICKBOX", tol); }

int CTQUtilsSrv::getApertureTolerance(AcGeTol& tol) { return pickTolerance("APERTURE", tol); }

// --- block entities --------------------------------------------------------------------------------

int CTQUtilsSrv::collectBlockEntities(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out,
                                      AcDbBlockTableRecord* record) {
  // Collected entities stay open for read: without a transaction the caller must close each one in
  // out, and only those of another class are closed here. A null cls takes every entity, and one
  // that cannot be opened is skipped.
  if (!record || !out) return 0;
  AcDbBlockTableRecordIterator* iterator = nullptr;
  if (record->newIterator(iterator, true, true) != Acad::eOk || !iterator) return 0;
  for (; !iterator->done(); iterator->step()) {
    AcDbObjectId id;
    if (iterator->getEntityId(id) != Acad::eOk) continue;
    AcDbObject* object = openForRead(tr, id);
    if (!object) continue;
    if (!cls || object->isKindOf(cls))
      out->append(object);
    else if (!tr)
      object->close();
  }
  delete iterator;
  // out is not emptied at the start, so entries from an earlier call also make the result 1.
  return out->length() > 0 ? 1 : 0;
}

int CTQUtilsSrv::collectBlockEntitiesById(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out,
                                          AcDbObjectId* recordId) {
  if (!recordId) return 0;
  AcDbObject* object = openForRead(tr, *recordId);
  if (!object) return 0;
  auto* record = AcDbBlockTableRecord::cast(object);
  const int result = record ? collectBlockEntities(tr, cls, out, record) : 0;
  // Only the block record is closed; the entities collected from it stay open.
  if (!tr) object->close();
  return result;
}

int CTQUtilsSrv::collectBlockEntitiesByName(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out,
                                            const char* blockName) {
  AcDbDatabase* db = workingDb();
  AcDbBlockTable* table = nullptr;
  if (!db || !blockName || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbObjectId id;
  const Acad::ErrorStatus es = table->getAt(blockName, id);
  // Only the id is needed from here on, so the table is closed before the record is opened.
  table->close();
  if (es != Acad::eOk) return 0;
  return collectBlockEntitiesById(tr, cls, out, &id);
}

int CTQUtilsSrv::collectSpaceEntities(AcTransaction* tr, AcRxClass* cls, AcDbVoidPtrArray* out, int space) {
  // Unlike spaceName, an unknown value falls back to model space here.
  const bool paper = space == kTQPaperSpace || (space == kTQCurrentSpace && isPaperSpace());
  return collectBlockEntitiesByName(tr, cls, out, paper ? "*Paper_Space" : "*Model_Space");
}

int CTQUtilsSrv::getBlockIds(AcDbObjectIdArray* out) {
  AcDbDatabase* db = workingDb();
  AcDbBlockTable* table = nullptr;
  if (!db || !out || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbSymbolTableIterator* iterator = nullptr;
  if (table->newIterator(iterator) == Acad::eOk && iterator) {
    for (; !iterator->done(); iterator->step()) {
      AcDbObjectId id;
      // Ids are added to what out already holds, and the model and paper space records are among
      // them.
      if (iterator->getRecordId(id) == Acad::eOk) out->append(id);
    }
    delete iterator;
  }
  table->close();
  return out->length() > 0 ? 1 : 0;
}

int CTQUtilsSrv::getCurrentSpaceId(AcDbObjectId* id, int space) {
  const char* name = spaceName(space);
  AcDbDatabase* db = workingDb();
  AcDbBlockTable* table = nullptr;
  if (!name || !db || !id || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return 0;
  const Acad::ErrorStatus es = table->getAt(name, *id);
  table->close();
  return es == Acad::eOk ? 1 : 0;
}

int CTQUtilsSrv::ssGetFiltered(CString dxfType, CTQEntityArray* out) {
  if (!out) return 0;
  // Emptied first, so a failed or empty search leaves no old entities behind. "X" then searches
  // the whole drawing and not just the current space.
  out->deleteAll();
  resbuf* filter = acutBuildList(RTDXF0, dxfType.GetString(), RTNONE);
  ads_name ss = {0, 0};
  const int status = acedSSGet("X", nullptr, nullptr, filter, ss);
  acutRelRb(filter);
  if (status != RTNORM) return 0;
  const int filled = out->setFromSelectionSet(ss);
  // The host allows only a limited number of selection sets at a time, so each one is freed once
  // its entities are taken over.
  acedSSFree(ss);
  return filled;
}

int CTQUtilsSrv::getBlockEntitiesOfType(CString dxfType, CTQEntityArray* out, CTQBlockDef* block) {
  if (!out || !block || !block->getEntities(*out)) return 0;
  // Runs backwards because a removal moves the later entries down; going forwards would skip the
  // entry after each removed one. The result is 1 even if nothing of the type remains.
  for (int i = out->GetSize() - 1; i >= 0; --i)
    if (out->GetAt(i)->getType() != dxfType) out->removeAt(i);
  return 1;
}

int CTQUtilsSrv::getAttributeDefs(CTQEntityArray* out, CTQBlock* reference) {
  if (!reference) return 0;
  // The definition of the reference's block (group 2 names it).
  auto* definition = new CTQBlockDef;
  int result = 0;
  if (definition->open(reference->getName())) result = getBlockEntitiesOfType("ATTDEF", out, definition);
  delete definition;
  return result;
}

// --- strings, lists, points ------------------------------------------------------------------------

CString CTQUtilsSrv::toForwardSlashes(CString path) {
  std::string text = path.GetString();
  for (char& c : text)
    if (c == '\\') c = '/';
  return CString(text);
}

double CTQUtilsSrv::rad2Deg(double value) { return value * 57.29577951308232; }

// The first factor is 1/180, so 90 becomes 0.5 and then half of pi.
double CTQUtilsSrv::deg2Rad(double value) { return value * 0.005555555555555556 * 3.141592653589793; }

CString CTQUtilsSrv::pointToString(CTQPoint3d point) {
  return CString(shortestReal(point.x) + "," + shortestReal(point.y) + "," + shortestReal(point.z));
}

int CTQUtilsSrv::stringToPoint(CString text, CTQPoint3d* out) {
  std::vector<CString> items;
  std::string all = text.GetString();
  for (size_t start = 0;;) {
    const size_t comma = all.find(',', start);
    CString item(all.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    items.push_back(item.Trim());
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // "1, 2" gives (1,2,0), "5" alone is refused, and items after the third are ignored. out is
  // written only when all the used items have been read, so a failure leaves it unchanged.
  if (items.size() < 2 || !out) return 0;
  double values[3] = {0, 0, 0};
  // Mode -1 reads each number in the drawing's current linear units, so the same text can be
  // accepted in one drawing and refused in another.
  for (size_t i = 0; i < 3 && i < items.size(); ++i)
    if (acdbDisToF(items[i], -1, &values[i]) != RTNORM) return 0;
  out->set(values[0], values[1], values[2]);
  return 1;
}

void CTQUtilsSrv::stringListToIntArray(const CStringList& list, CArray<int, int>& out) {
  out.RemoveAll();
  // Text that is not a number becomes 0 and is not skipped, so the positions still match the list.
  for (POSITION pos = list.GetHeadPosition(); pos;) out.Add(std::atoi(list.GetNext(pos)));
}

void CTQUtilsSrv::stringListToRealArray(const CStringList& list, CArray<double, double>& out) {
  out.RemoveAll();
  for (POSITION pos = list.GetHeadPosition(); pos;) out.Add(std::atof(list.GetNext(pos)));
}

// The caller owns the chain and frees it with acutRelRb. An empty list sets *out to null and
// returns 0.
int CTQUtilsSrv::stringListToResbuf(const CStringList& list, resbuf** out) {
  resbuf* chain = nullptr;
  for (POSITION pos = list.GetHeadPosition(); pos;) chain = appendResbuf(chain, acutBuildList(RTSTR, list.GetNext(pos).GetString(), RTNONE));
  if (!out) {
    acutRelRb(chain);
    return 0;
  }
  *out = chain;
  return chain ? 1 : 0;
}

// A null list simply yields the tail, which lets a loop start from nothing. The tail becomes part
// of the chain, so only the returned head may be released.
resbuf* CTQUtilsSrv::appendResbuf(resbuf* list, resbuf* tail) {
  if (!list) return tail;
  resbuf* last = list;
  while (last->rbnext) last = last->rbnext;
  last->rbnext = tail;
  return list;
}

void CTQUtilsSrv::copyPoint(const ads_point src, ads_point dst) {
  dst[0] = src[0];
  dst[1] = src[1];
  dst[2] = src[2];
}

int CTQUtilsSrv::getEntityKey(const ads_name entity, CString* key) {
  CTQZelkoXData data{CTQEname(entity)};
  return key ? data.getString1(*key) : 0;
}

int CTQUtilsSrv::setEntityKey(const ads_name entity, const char* key) {
  CTQZelkoXData data{CTQEname(entity)};
  // setString1 changes only the data object; save is what stores it, and it is not tried when the
  // text was refused.
  return data.setString1(key) && data.save() ? 1 : 0;
}
