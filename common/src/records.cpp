// The symbol-table record wrappers: existence tests, opening by name, current records through
// the utility service, layer and dimension-style creation and linetype loading.
#include "common/records.h"

#include <cstring>

#include "cad/database.h"
#include "cad/entity.h"
#include "cad/entlist.h"
#include "cad/tables.h"
#include "common/corefiles.h"
#include "common/utilssrv.h"

namespace {

// Only the result code of the lookup counts; the entity name it fills in is dropped. A null name
// answers 0.
int recordExists(const char* table, const char* name) {
  ads_name found = {0, 0};
  return name && acdbTblObjName(table, name, found) == RTNORM ? 1 : 0;
}

AcDbDatabase* workingDb() { return acdbHostApplicationServices()->workingDatabase(); }

// A missing service and a failed read both give an empty string, so callers cannot tell them from
// an empty variable.
CString currentName(const char* variable) {
  CString value;
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils || !utils->getVarString(variable, &value)) return "";
  return value;
}

int setCurrentName(const char* variable, const CString& name) {
  TQUtilsSrv* utils = tqUtilsSrv();
  return utils ? utils->setVarString(variable, name) : 0;
}

// The part of a DIMPOST text before (prefix) or after (suffix) its first "<>".
CString dimpostPart(const CString& text, bool prefix) {
  // "R<> mm" has the prefix "R" and the suffix " mm". Text without "<>" counts wholly as suffix,
  // and its prefix is empty.
  const char* all = text.GetString();
  const char* mark = std::strstr(all, "<>");
  if (!mark) return prefix ? CString() : text;
  return prefix ? CString(std::string(all, mark)) : CString(mark + 2);
}

}  // namespace

int tqLayerExists(const char* name) { return recordExists("LAYER", name); }

int tqLinetypeExists(const char* name) { return recordExists("LTYPE", name); }

int tqBlockExists(const char* name) { return recordExists("BLOCK", name); }

int tqDimstyleExists(const char* name) { return recordExists("DIMSTYLE", name); }

// The STYLE table can hold entries with empty names, those of shape files, so an empty name is
// refused before the lookup.
int tqTextStyleExists(const char* name) { return name && *name ? recordExists("STYLE", name) : 0; }

// Answers 1 once the table has the name; record is left untouched otherwise.
int tqOpenRecord(CTQObject& record, const char* table, const char* name) {
  ads_name found = {0, 0};
  if (!name || acdbTblObjName(table, name, found) != RTNORM) return 0;
  record.open(CTQEname(found));
  return 1;
}

// --- CTQLayer ----------------------------------------------------------------------------------------

int CTQLayer::update() {
  CTQObject::update();
  return 1;
}

int CTQLayer::create(const char* name, const char* linetype, int color, int off, int frozen, int locked,
                     int frozenInNewViewports, int plottable, int lineweight) {
  const char* ltype = linetype && *linetype ? linetype : "CONTINUOUS";
  // The layer record refers to its linetype by id, so a missing linetype is loaded first. If that
  // fails, no layer is made.
  if (!tqLinetypeExists(ltype)) {
    CTQLinetype loader;
    if (!loader.load(ltype)) return 0;
  }
  AcDbDatabase* db = workingDb();
  if (!db || !name) return 0;
  AcDbObjectId linetypeId;
  AcDbLinetypeTable* linetypes = nullptr;
  if (db->getLinetypeTable(linetypes, AcDb::kForRead) != Acad::eOk) return 0;
  const Acad::ErrorStatus found = linetypes->getAt(ltype, linetypeId);
  // Closed before the result is tested, so that the table does not stay open on the failing path.
  linetypes->close();
  if (found != Acad::eOk) return 0;

  AcDbLayerTable* layers = nullptr;
  if (db->getLayerTable(layers, AcDb::kForWrite) != Acad::eOk) return 0;
  auto* record = new AcDbLayerTableRecord;
  record->setName(name);
  record->setLinetypeObjectId(linetypeId);
  AcCmColor cmColor;
  cmColor.setColorIndex(static_cast<short>(color));
  record->setColor(cmColor);
  record->setIsFrozen(frozen != 0);
  record->setIsOff(off != 0);
  record->setVPDFLT(frozenInNewViewports != 0);
  record->setIsLocked(locked != 0);
  record->setIsPlottable(plottable != 0);
  // -3 is passed through as it is; any other value is replaced by the nearest line weight the
  // database accepts.
  record->setLineWeight(lineweight == -3 ? static_cast<AcDb::LineWeight>(-3) : AcDbDatabase::getNearestLineWeight(lineweight));
  // Once added, the record belongs to the database and is only closed. If adding fails, it still
  // belongs to this function and must be deleted.
  if (layers->add(record) != Acad::eOk) {
    delete record;
    layers->close();
    return 0;
  }
  record->close();
  layers->close();
  // Both the record and the table are closed by now, so this wrapper can read the new layer from
  // the drawing.
  return open(name);
}

CString CTQLayer::getCurrentName() { return currentName("clayer"); }

// Layer names are compared without regard to case.
int CTQLayer::isCurrent() { return getName().CompareNoCase(getCurrentName()) == 0 ? 1 : 0; }

// A null name makes this wrapper's own layer current.
int CTQLayer::setCurrent(const char* name) { return setCurrentName("clayer", name ? CString(name) : getName()); }

// Group 62 holds two things: its size is the color and a minus sign means the layer is off. Both
// -3 and 3 give 3.
int CTQLayer::getColor() {
  const int color = groupInt(62, 0);
  return color < 0 ? -color : color;
}

int CTQLayer::isOff() { return find(62) && getInt() < 0 ? 1 : 0; }

// Keeps the on or off state: on a layer that is off, setting color 5 stores -5.
int CTQLayer::setColor(int color) {
  const int off = isOff();
  return changed(setInt(62, static_cast<short>(off ? -color : color)));
}

// Starts from the unsigned color, so switching off twice leaves -7 for color 7 instead of flipping
// the sign back.
int CTQLayer::setOff(int off) {
  const int color = getColor();
  return changed(setInt(62, static_cast<short>(off ? -color : color)));
}

// --- CTQLinetype -------------------------------------------------------------------------------------

int CTQLinetype::load(const char* name) {
  const CString file = tqCoreLinetypeFile();
  AcDbDatabase* db = workingDb();
  if (file.IsEmpty() || !db || !name) return 0;
  // The result is not tested; whether the linetype can be opened afterwards decides the answer, so
  // one already loaded also succeeds.
  db->loadLineTypeFile(name, file);
  return open(name);
}

CString CTQLinetype::getCurrentName() { return currentName("celtype"); }

int CTQLinetype::setCurrent(const char* name) { return setCurrentName("celtype", name ? CString(name) : getName()); }

// --- CTQTextStyle ------------------------------------------------------------------------------------

int CTQTextStyle::open(const char* name) {
  if (!name || !*name) return 0;
  return tqOpenRecord(*this, "STYLE", name);
}

int CTQTextStyle::create(const char* name, double height, double widthFactor, double obliqueAngle, int generation,
                         const char* fontFile, const char* bigFontFile) {
  // The height is written twice, as the fixed height (40) and as the last height used (42). Null
  // strings become empty ones, since the list needs real text.
  resbuf* list = acutBuildList(RTDXF0, "STYLE", 100, "AcDbSymbolTableRecord", 100, "AcDbTextStyleTableRecord", 2,
                               name ? name : "", 70, 0, 40, height, 41, widthFactor, 50, obliqueAngle, 71, generation,
                               42, height, 3, fontFile ? fontFile : "", 4, bigFontFile ? bigFontFile : "", RTNONE);
  const int made = make(list);
  acutRelRb(list);
  return made;
}

CString CTQTextStyle::getCurrentName() { return currentName("textstyle"); }

double CTQTextStyle::getWidthFactor() {
  // A missing group, zero or a negative value all give the normal width of 1.
  const double factor = groupReal(41, 0.0);
  return factor > 0.0 ? factor : 1.0;
}

// --- CTQDimstyle -------------------------------------------------------------------------------------

CString CTQDimstyle::getDimpostPrefix() { return dimpostPart(getDimpost(), true); }

CString CTQDimstyle::getDimpostSuffix() { return dimpostPart(getDimpost(), false); }

// Folds the linear unit (277) and the fraction style (276) into one number. Unit 4 with fraction
// style 0 stays 4; with style 2, or without group 276, it becomes 6, and unit 5 becomes 7
// likewise. Unit 6 becomes 8, and a missing unit counts as 2.
int CTQDimstyle::getUnitFormat() {
  if (!find(277)) return 2;
  // getInt reads the item that find has just reached, so it must come before the lookup of group
  // 276.
  const int format = getInt();
  if (format == 4 || format == 5) {
    const int fraction = groupInt(276, 2);
    return find(276) && fraction != 2 ? format : format + 2;
  }
  return format == 6 ? 8 : format;
}

// Folds two groups into one number: a positive 279 wins and gives 4 for 1 and 5 for 2. Otherwise
// the value of 289 is used, or 3 when it is missing.
int CTQDimstyle::getFitMode() {
  const int fit = groupInt(279, 0);
  if (fit > 0) return fit + 3;
  return find(289) ? getInt() : 3;
}

int CTQDimstyle::openOrCreate(const char* name) {
  // An existing style is opened as it is; the current dimension variables are copied only into a
  // new one.
  if (tqDimstyleExists(name)) return open(name);
  AcDbDatabase* db = workingDb();
  if (!db || !name) return 0;
  AcDbDimStyleTable* table = nullptr;
  if (db->getDimStyleTable(table, AcDb::kForWrite) != Acad::eOk) return 0;
  auto* record = new AcDbDimStyleTableRecord;
  record->setName(name);
  if (table->add(record) != Acad::eOk) {
    delete record;
    table->close();
    return 0;
  }
  // Only the table is closed. The record stays open for writing until all its variables are set.
  table->close();
// Expanded once for each entry of CAD_DIMVARS, copying the drawing's current value into the new
// record.
#define TQ_COPY_DIMVAR(NAME, name, Name, code, type, def) record->set##Name(db->name());
  CAD_DIMVARS(TQ_COPY_DIMVAR)
#undef TQ_COPY_DIMVAR
  if (TQUtilsSrv* utils = tqUtilsSrv()) {
    CString value;
    // A variable that cannot be read leaves the record's value unchanged.
    if (utils->getVarString("dimpost", &value)) record->setDimpost(value);
    if (utils->getVarString("dimapost", &value)) record->setDimapost(value);
    if (utils->getVarString("dimblk", &value)) record->setDimblk(value.GetString());
    if (utils->getVarString("dimblk1", &value)) record->setDimblk1(value.GetString());
    if (utils->getVarString("dimblk2", &value)) record->setDimblk2(value.GetString());
  }
  // These two are fixed values, set after the copying so that the drawing's current settings do
  // not replace them.
  record->setDimscale(0.0);
  record->setDimlfac(-1.0);
  // The id is taken while the record is still open, and the record is closed before the database
  // makes it the current style.
  const AcDbObjectId id = record->objectId();
  record->close();
  db->setDimstyle(id);
  return open(name);
}

CString CTQDimstyle::arrowBlockName(int referenceCode, int nameCode) {
  // The block reference takes precedence over the name. If the group is present but leads to no
  // object, the answer is empty, and nameCode is not tried.
  if (find(referenceCode)) {
    CString name;
    if (CTQObject* block = CTQObject::createFromName(groupEname(referenceCode))) {
      name = block->getName();
      delete block;
    }
    return name;
  }
  return groupString(nameCode);
}
