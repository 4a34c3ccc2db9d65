// Dimension-style records: every dimension variable by its group code (dimvars.h), with the
// named accessors generated from the one table, and the legacy block-name groups 5, 6, 7.
#include <cmath>
#include <vector>

#include "cad/dimensions.h"
#include "cad/tables.h"
#include "db/core.h"
#include "db/fields.h"
#include "db/hostclass.h"

// Keeps a dimension style's variables in one array, mValues, whose slots run parallel to the rows
// of cad::dimVars(). The constructor sizes it through varsReset, which has to happen before
// varsOut or an accessor indexes it. A single custom row of the field table covers the variables'
// group codes: varsOut walks the array in table order, while varsIn takes one group at a time and
// finds its slot by code. The named accessors are generated over valueByCode and setValueByCode.
// Range checking stands apart from storage: dimVarValueValid judges a number for its callers, and
// the setters do not consult it.
CAD_HOST_CLASS(AcDbDimStyleTable, AcDbSymbolTable, nullptr)
CAD_HOST_CLASS(AcDbDimStyleTableRecord, AcDbSymbolTableRecord, "DIMSTYLE")
CAD_DEFINE_DWG_FIELDS(AcDbDimStyleTableRecord, AcDbSymbolTableRecord)

AcRxClass* AcDbDimStyleTable::recordClass() const { return AcDbDimStyleTableRecord::desc(); }

namespace {

// The result serves as an index into mValues as well, since both have the order of the variable
// table; -1 means no such variable.
int indexOfCode(int code) {
  int n = 0;
  const cad::DimVarInfo* vars = cad::dimVars(n);
  for (int i = 0; i < n; ++i)
    if (vars[i].code == code) return i;
  return -1;
}

std::vector<int16_t> allCodes() {
  std::vector<int16_t> r;
  int n = 0;
  const cad::DimVarInfo* vars = cad::dimVars(n);
  // The first variable is left out because the custom() row that uses this list names its own
  // code, 3. The table's first row must therefore be the variable with that code, or it would be
  // in neither place.
  for (int i = 1; i < n; ++i) r.push_back(static_cast<int16_t>(vars[i].code));
  // These are not the codes of slots of their own; they are listed so that the row also receives
  // the old block-name groups, which varsIn handles.
  r.push_back(5);
  r.push_back(6);
  r.push_back(7);
  return r;
}

// Published ranges of the numeric variables; a variable not listed takes any finite number.
struct DimRange {
  int code;
  double lo, hi;
  // Shuts out zero alone where it lies within lo and hi: DIMLFAC may be -2 or 2, but not 0.
  bool zeroAllowed;
};
// Stands for no practical limit while staying finite, so the same comparison serves all rows.
constexpr double kBig = 1e300;
//  code     low     high    zero   variable
const DimRange kDimRanges[] = {
    {40,     0,      kBig,   true},   // DIMSCALE (0: the scale of the viewport)
    {41,     0,      kBig,   true},   // DIMASZ
    {42,     0,      kBig,   true},   // DIMEXO
    {43,     0,      kBig,   true},   // DIMDLI
    {44,     0,      kBig,   true},   // DIMEXE
    {45,     0,      kBig,   true},   // DIMRND
    {46,     0,      kBig,   true},   // DIMDLE
    {71,     0,      1,      true},   // DIMTOL
    {72,     0,      1,      true},   // DIMLIM
    {73,     0,      1,      true},   // DIMTIH
    {74,     0,      1,      true},   // DIMTOH
    {75,     0,      1,      true},   // DIMSE1
    {76,     0,      1,      true},   // DIMSE2
    {77,     0,      4,      true},   // DIMTAD
    {78,     0,      15,     true},   // DIMZIN
    {79,     0,      3,      true},   // DIMAZIN
    {140,    0,      kBig,   false},  // DIMTXT
    {142,    0,      kBig,   true},   // DIMTSZ
    {143,    0,      kBig,   false},  // DIMALTF
    {144,    -kBig,  kBig,   false},  // DIMLFAC
    {146,    0,      kBig,   false},  // DIMTFAC
    {148,    0,      kBig,   true},   // DIMALTRND
    {170,    0,      1,      true},   // DIMALT
    {171,    0,      8,      true},   // DIMALTD
    {172,    0,      1,      true},   // DIMTOFL
    {173,    0,      1,      true},   // DIMSAH
    {174,    0,      1,      true},   // DIMTIX
    {175,    0,      1,      true},   // DIMSOXD
    {176,    0,      256,    true},   // DIMCLRD
    {177,    0,      256,    true},   // DIMCLRE
    {178,    0,      256,    true},   // DIMCLRT
    {179,    -1,     8,      true},   // DIMADEC
    {270,    1,      8,      true},   // DIMUNIT
    {271,    0,      8,      true},   // DIMDEC
    {272,    0,      8,      true},   // DIMTDEC
    {273,    1,      8,      true},   // DIMALTU
    {274,    0,      8,      true},   // DIMALTTD
    {275,    0,      4,      true},   // DIMAUNIT
    {276,    0,      2,      true},   // DIMFRAC
    {277,    1,      6,      true},   // DIMLUNIT
    {278,    1,      255,    true},   // DIMDSEP
    {279,    0,      2,      true},   // DIMTMOVE
    {280,    0,      4,      true},   // DIMJUST
    {281,    0,      1,      true},   // DIMSD1
    {282,    0,      1,      true},   // DIMSD2
    {283,    0,      2,      true},   // DIMTOLJ
    {284,    0,      15,     true},   // DIMTZIN
    {285,    0,      15,     true},   // DIMALTZ
    {286,    0,      15,     true},   // DIMALTTZ
    {287,    0,      5,      true},   // DIMFIT
    {288,    0,      1,      true},   // DIMUPT
    {289,    0,      3,      true},   // DIMATFIT
    {371,    -3,     211,    true},   // DIMLWD
    {372,    -3,     211,    true},   // DIMLWE
};

}  // namespace

namespace cad {

// For example 0 fails for DIMTXT (140), and 2.5 fails for DIMTAD (77) although it lies between 0
// and 4, because an integer variable must hold a whole number. A null row is invalid.
bool dimVarValueValid(const DimVarInfo* info, double number) {
  if (!info) return false;
  // Strings, blocks and text styles carry no number to judge, so they pass.
  if (info->type != DimType::I16 && info->type != DimType::DBL) return true;
  // Must precede the range test for the sake of variables without a listed range, which would
  // otherwise accept infinity or NaN.
  if (!std::isfinite(number)) return false;
  if (info->type == DimType::I16 && std::floor(number) != number) return false;
  for (const DimRange& r : kDimRanges)
    if (r.code == info->code) return number >= r.lo && number <= r.hi && (r.zeroAllowed || number != 0);
  return true;
}

}  // namespace cad

AcDbDimStyleTableRecord::AcDbDimStyleTableRecord() { varsReset(this); }

const cad::FieldTable* AcDbDimStyleTableRecord::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbSymbolTableRecord::fieldTableOf(), {
      sub("AcDbDimStyleTableRecord"),
      [] {
        // An ordinary string row except for its setter: the name is stored through the symbol
        // table record's nameSet and not written straight into mName.
        FieldRow r = fld<&AcDbDimStyleTableRecord::mName>(2, FK::String, S(""));
        r.set = &AcDbSymbolTableRecord::nameSet;
        return r;
      }(),
      fld<&AcDbDimStyleTableRecord::mFlags>(70, FK::Int16, I(0)),
      custom(3, &AcDbDimStyleTableRecord::varsOut, &AcDbDimStyleTableRecord::varsIn,
             &AcDbDimStyleTableRecord::varsReset, 0, allCodes()),
  }};
  return &t;
}

// Brings the variables back to the table's defaults and gives mValues one slot per row. It serves
// both the constructor and the field row's reset.
void AcDbDimStyleTableRecord::varsReset(AcDbObject* o) {
  auto* r = static_cast<AcDbDimStyleTableRecord*>(o);
  int n = 0;
  const cad::DimVarInfo* vars = cad::dimVars(n);
  // Starts from fresh values, so text and ids of earlier contents do not survive in slots whose
  // defaults set just the number.
  r->mValues.assign(static_cast<size_t>(n), Value());
  for (int i = 0; i < n; ++i) {
    r->mValues[i].number = vars[i].defNumber;
    if (vars[i].type == cad::DimType::STR) r->mValues[i].text = vars[i].defText;
  }
}

// Writes the variables in table order, each under the row's own code, also those that were read
// from groups 5, 6 or 7. Numbers equal to their default are written too.
void AcDbDimStyleTableRecord::varsOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* r = static_cast<const AcDbDimStyleTableRecord*>(o);
  int n = 0;
  const cad::DimVarInfo* vars = cad::dimVars(n);
  for (int i = 0; i < n; ++i) {
    const Value& v = r->mValues[i];
    switch (vars[i].type) {
      case cad::DimType::I16: s.putInt(vars[i].code, static_cast<int64_t>(v.number)); break;
      case cad::DimType::DBL: s.putReal(vars[i].code, v.number); break;
      case cad::DimType::STR:
        // A list leaves out empty strings. The other modes write them, so that a text cleared on
        // purpose reads back as empty.
        if (s.mode != cad::Mode::List || !v.text.empty()) s.putString(vars[i].code, v.text);
        break;
      case cad::DimType::BLK:
      case cad::DimType::STY:
        // a block or style that is gone (or missing from the file read) would be written as "0"
        if (s.mode == cad::Mode::Binary || (v.id.isValid() && !v.id.isErased())) s.putId(vars[i].code, v.id);
        break;
    }
  }
}

void AcDbDimStyleTableRecord::varsIn(AcDbObject* o, cad::DxfStream& s, bool) {
  auto* r = static_cast<AcDbDimStyleTableRecord*>(o);
  const cad::DxfItem& it = s.cur();
  // Moves on before the code is looked up, so an unknown group is stepped over too and the reader
  // does not stay on it.
  ++s.pos;
  const cad::DimVarInfo* info = cad::dimVarByCode(it.code);
  if (!info) return;
  Value v;
  switch (info->type) {
    case cad::DimType::I16:
    // Kept as read, without a range check; DimVarSet::usable passes over an unsuitable number when
    // the value is needed.
    case cad::DimType::DBL: v.number = it.v.asReal(); break;
    case cad::DimType::STR: v.text = it.v.s; break;
    case cad::DimType::BLK:
      if (it.v.type == cad::VT::Id) {
        v.id = it.v.id;
      } else if (!it.v.s.empty() && s.mode == cad::Mode::File) {
        v.text = it.v.s;  // legacy 5/6/7 of a file: resolved once its blocks are read
      } else if (!it.v.s.empty()) {  // legacy 5/6/7: block names
        AcDbDatabase* db = s.db ? s.db : o->database();
        // Without a database the name cannot be resolved and the id stays at its initial value.
        if (db) v.id = cad::ensureArrowBlock(db, it.v.s);
      }
      break;
    case cad::DimType::STY:
      if (it.v.type == cad::VT::Id) v.id = it.v.id;
      else if (AcDbDatabase* db = s.db ? s.db : o->database()) v.id = cad::findRecord(db, cad::kStyleTbl, it.v.s);
      break;
  }
  // Stored under the code of the row found, not the code read, so an old group ends up in the slot
  // that valueByCode uses.
  r->setValueByCode(info->code, v);
}

// Returns a reference into mValues, which varsReset invalidates when it fills the array anew. An
// unknown code gives a shared empty value, so callers need no check of their own.
const AcDbDimStyleTableRecord::Value& AcDbDimStyleTableRecord::valueByCode(int code) const {
  static const Value kNone;
  int i = indexOfCode(code);
  return i < 0 ? kNone : mValues[static_cast<size_t>(i)];
}

// Replaces number, text and id together, so v must be complete for its type. An unknown code is
// ignored without a report.
void AcDbDimStyleTableRecord::setValueByCode(int code, const Value& v) {
  int i = indexOfCode(code);
  if (i >= 0) mValues[static_cast<size_t>(i)] = v;
}

// The same table and pasting scheme as for the dimension entities, but these setters change the
// style record itself, and with it each dimension of that style that has no override for the
// variable.
#define CAD_DIMVAR_REC_DEF(NAME, name, Name, code, type, def) CAD_DIMVAR_REC_DEF_##type(name, Name, code)
#define CAD_DIMVAR_REC_DEF_I16(name, Name, code)                                                     \
  int16_t AcDbDimStyleTableRecord::name() const { return static_cast<int16_t>(valueByCode(code).number); } \
  Acad::ErrorStatus AcDbDimStyleTableRecord::set##Name(int16_t v) { Value x; x.number = v; setValueByCode(code, x); return Acad::eOk; }
#define CAD_DIMVAR_REC_DEF_DBL(name, Name, code)                                                     \
  double AcDbDimStyleTableRecord::name() const { return valueByCode(code).number; }                   \
  Acad::ErrorStatus AcDbDimStyleTableRecord::set##Name(double v) { Value x; x.number = v; setValueByCode(code, x); return Acad::eOk; }
// The getter's pointer belongs to the record's own string and holds until that value is changed or
// reset; callers must not free it.
#define CAD_DIMVAR_REC_DEF_STR(name, Name, code)                                                     \
  const char* AcDbDimStyleTableRecord::name() const { return valueByCode(code).text.c_str(); }        \
  Acad::ErrorStatus AcDbDimStyleTableRecord::set##Name(const char* v) { Value x; x.text = v ? v : ""; setValueByCode(code, x); return Acad::eOk; }
// The setter by name resolves the block in the record's database, or in the current drawing while
// the record is in none. On eKeyNotFound the old value stays.
#define CAD_DIMVAR_REC_DEF_BLK(name, Name, code)                                                     \
  AcDbObjectId AcDbDimStyleTableRecord::name() const { return valueByCode(code).id; }                 \
  Acad::ErrorStatus AcDbDimStyleTableRecord::set##Name(AcDbObjectId id) { Value x; x.id = id; setValueByCode(code, x); return Acad::eOk; } \
  Acad::ErrorStatus AcDbDimStyleTableRecord::set##Name(const char* blockName) {                       \
    Value x;                                                                                          \
    AcDbDatabase* db = database() ? database() : acdbCurDwg();                                        \
    if (!cad::arrowBlockFor(db, blockName ? blockName : "", x.id)) return Acad::eKeyNotFound;         \
    setValueByCode(code, x);                                                                          \
    return Acad::eOk;                                                                                 \
  }
#define CAD_DIMVAR_REC_DEF_STY(name, Name, code)                                                     \
  AcDbObjectId AcDbDimStyleTableRecord::name() const { return valueByCode(code).id; }                 \
  Acad::ErrorStatus AcDbDimStyleTableRecord::set##Name(AcDbObjectId id) { Value x; x.id = id; setValueByCode(code, x); return Acad::eOk; }
CAD_DIMVARS(CAD_DIMVAR_REC_DEF)
