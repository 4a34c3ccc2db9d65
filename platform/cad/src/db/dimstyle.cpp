// Dimension-style records: every dimension variable by its group code (dimvars.h), with the
// named accessors generated from the one table, and the legacy block-name groups 5, 6, 7.
#include <vector>

#include "cad/tables.h"
#include "db/core.h"
#include "db/fields.h"
#include "db/hostclass.h"

CAD_HOST_CLASS(AcDbDimStyleTable, AcDbSymbolTable, nullptr)
CAD_HOST_CLASS(AcDbDimStyleTableRecord, AcDbSymbolTableRecord, "DIMSTYLE")
CAD_DEFINE_DWG_FIELDS(AcDbDimStyleTableRecord, AcDbSymbolTableRecord)

AcRxClass* AcDbDimStyleTable::recordClass() const { return AcDbDimStyleTableRecord::desc(); }

namespace {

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
  for (int i = 1; i < n; ++i) r.push_back(static_cast<int16_t>(vars[i].code));
  r.push_back(5);
  r.push_back(6);
  r.push_back(7);
  return r;
}

}  // namespace

AcDbDimStyleTableRecord::AcDbDimStyleTableRecord() { varsReset(this); }

const cad::FieldTable* AcDbDimStyleTableRecord::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbSymbolTableRecord::fieldTableOf(), {
      sub("AcDbDimStyleTableRecord"),
      [] {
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

void AcDbDimStyleTableRecord::varsReset(AcDbObject* o) {
  auto* r = static_cast<AcDbDimStyleTableRecord*>(o);
  int n = 0;
  const cad::DimVarInfo* vars = cad::dimVars(n);
  r->mValues.assign(static_cast<size_t>(n), Value());
  for (int i = 0; i < n; ++i) {
    r->mValues[i].number = vars[i].defNumber;
    if (vars[i].type == cad::DimType::STR) r->mValues[i].text = vars[i].defText;
  }
}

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
        if (s.mode == cad::Mode::Binary || !v.text.empty()) s.putString(vars[i].code, v.text);
        break;
      case cad::DimType::BLK:
      case cad::DimType::STY:
        if (s.mode == cad::Mode::Binary || !v.id.isNull()) s.putId(vars[i].code, v.id);
        break;
    }
  }
}

void AcDbDimStyleTableRecord::varsIn(AcDbObject* o, cad::DxfStream& s, bool) {
  auto* r = static_cast<AcDbDimStyleTableRecord*>(o);
  const cad::DxfItem& it = s.cur();
  ++s.pos;
  const cad::DimVarInfo* info = cad::dimVarByCode(it.code);
  if (!info) return;
  Value v;
  switch (info->type) {
    case cad::DimType::I16:
    case cad::DimType::DBL: v.number = it.v.asReal(); break;
    case cad::DimType::STR: v.text = it.v.s; break;
    case cad::DimType::BLK:
      if (it.v.type == cad::VT::Id) {
        v.id = it.v.id;
      } else if (!it.v.s.empty() && s.mode == cad::Mode::File) {
        v.text = it.v.s;  // legacy 5/6/7 of a file: resolved once its blocks are read
      } else if (!it.v.s.empty()) {  // legacy 5/6/7: block names
        AcDbDatabase* db = s.db ? s.db : o->database();
        if (db) v.id = cad::ensureArrowBlock(db, it.v.s);
      }
      break;
    case cad::DimType::STY:
      if (it.v.type == cad::VT::Id) v.id = it.v.id;
      else if (AcDbDatabase* db = s.db ? s.db : o->database()) v.id = cad::findRecord(db, cad::kStyleTbl, it.v.s);
      break;
  }
  r->setValueByCode(info->code, v);
}

const AcDbDimStyleTableRecord::Value& AcDbDimStyleTableRecord::valueByCode(int code) const {
  static const Value kNone;
  int i = indexOfCode(code);
  return i < 0 ? kNone : mValues[static_cast<size_t>(i)];
}

void AcDbDimStyleTableRecord::setValueByCode(int code, const Value& v) {
  int i = indexOfCode(code);
  if (i >= 0) mValues[static_cast<size_t>(i)] = v;
}

#define CAD_DIMVAR_REC_DEF(NAME, name, Name, code, type, def) CAD_DIMVAR_REC_DEF_##type(name, Name, code)
#define CAD_DIMVAR_REC_DEF_I16(name, Name, code)                                                     \
  int16_t AcDbDimStyleTableRecord::name() const { return static_cast<int16_t>(valueByCode(code).number); } \
  Acad::ErrorStatus AcDbDimStyleTableRecord::set##Name(int16_t v) { Value x; x.number = v; setValueByCode(code, x); return Acad::eOk; }
#define CAD_DIMVAR_REC_DEF_DBL(name, Name, code)                                                     \
  double AcDbDimStyleTableRecord::name() const { return valueByCode(code).number; }                   \
  Acad::ErrorStatus AcDbDimStyleTableRecord::set##Name(double v) { Value x; x.number = v; setValueByCode(code, x); return Acad::eOk; }
#define CAD_DIMVAR_REC_DEF_STR(name, Name, code)                                                     \
  const char* AcDbDimStyleTableRecord::name() const { return valueByCode(code).text.c_str(); }        \
  Acad::ErrorStatus AcDbDimStyleTableRecord::set##Name(const char* v) { Value x; x.text = v ? v : ""; setValueByCode(code, x); return Acad::eOk; }
#define CAD_DIMVAR_REC_DEF_BLK(name, Name, code)                                                     \
  AcDbObjectId AcDbDimStyleTableRecord::name() const { return valueByCode(code).id; }                 \
  Acad::ErrorStatus AcDbDimStyleTableRecord::set##Name(AcDbObjectId id) { Value x; x.id = id; setValueByCode(code, x); return Acad::eOk; } \
  Acad::ErrorStatus AcDbDimStyleTableRecord::set##Name(const char* blockName) {                       \
    Value x;                                                                                          \
    std::string n = blockName ? blockName : "";                                                       \
    if (n == ".") n.clear();                                                                          \
    if (!n.empty()) {                                                                                 \
      AcDbDatabase* db = database() ? database() : acdbCurDwg();                                      \
      x.id = db ? cad::ensureArrowBlock(db, n) : AcDbObjectId::kNull;                                 \
      if (x.id.isNull()) return Acad::eKeyNotFound;                                                   \
    }                                                                                                 \
    setValueByCode(code, x);                                                                          \
    return Acad::eOk;                                                                                 \
  }
#define CAD_DIMVAR_REC_DEF_STY(name, Name, code)                                                     \
  AcDbObjectId AcDbDimStyleTableRecord::name() const { return valueByCode(code).id; }                 \
  Acad::ErrorStatus AcDbDimStyleTableRecord::set##Name(AcDbObjectId id) { Value x; x.id = id; setValueByCode(code, x); return Acad::eOk; }
CAD_DIMVARS(CAD_DIMVAR_REC_DEF)
