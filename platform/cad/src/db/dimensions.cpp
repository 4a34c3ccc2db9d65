// Dimensions of every kind and leaders: groups, measurement, effective dimension variables with
// per-entity overrides ("ACAD" extended data, section "DSTYLE"), extents, transformation, explode.
#include <algorithm>
#include <cmath>
#include <map>

#include "cad/blocks.h"
#include "cad/dimensions.h"
#include "cad/tables.h"
#include "db/core.h"
#include "db/dimbuild.h"
#include "db/fields.h"
#include "db/hostclass.h"
#include "db/xdata.h"

// Implements dimension and leader entities: the fields they store, what the kinds measure, and how
// they find the variables that style them. Lookups go through DimVarSet, which tries the entity's
// own overrides, then its dimension style record, then the default in the variable table; setters
// rebuild the ACAD extended data with the new override in it. AcDbDimension holds what the kinds
// share and calls on them for computeMeasurement, transformKindPoints and dimKind. Some points are
// held in world coordinates and some in the plane of mNormal, so conversions depend on the normal
// in force at that moment. The drawn geometry sits in a block, which getGeomExtents and explode
// read.
CAD_HOST_ABSTRACT(AcDbDimension, AcDbEntity)
CAD_HOST_CLASS(AcDbAlignedDimension, AcDbDimension, "DIMENSION")
CAD_HOST_CLASS(AcDbRotatedDimension, AcDbAlignedDimension, "DIMENSION")
CAD_HOST_CLASS(AcDbRadialDimension, AcDbDimension, "DIMENSION")
CAD_HOST_CLASS(AcDbDiametricDimension, AcDbDimension, "DIMENSION")
CAD_HOST_CLASS(AcDb2LineAngularDimension, AcDbDimension, "DIMENSION")
CAD_HOST_CLASS(AcDb3PointAngularDimension, AcDbDimension, "DIMENSION")
CAD_HOST_CLASS(AcDbOrdinateDimension, AcDbDimension, "DIMENSION")
CAD_HOST_CLASS(AcDbLeader, AcDbCurve, "LEADER")
CAD_DEFINE_DWG_FIELDS(AcDbDimension, AcDbEntity)
CAD_DEFINE_DWG_FIELDS(AcDbAlignedDimension, AcDbDimension)
CAD_DEFINE_DWG_FIELDS(AcDbRotatedDimension, AcDbAlignedDimension)
CAD_DEFINE_DWG_FIELDS(AcDbRadialDimension, AcDbDimension)
CAD_DEFINE_DWG_FIELDS(AcDbDiametricDimension, AcDbDimension)
CAD_DEFINE_DWG_FIELDS(AcDb2LineAngularDimension, AcDbDimension)
CAD_DEFINE_DWG_FIELDS(AcDb3PointAngularDimension, AcDbDimension)
CAD_DEFINE_DWG_FIELDS(AcDbOrdinateDimension, AcDbDimension)
CAD_DEFINE_DWG_FIELDS(AcDbLeader, AcDbCurve)

namespace cad {

namespace {

// The pairs of the "DSTYLE" section of an entity's "ACAD" extended data, in order.
struct Overrides {
  // First the code of the dimension variable, second the item that holds its value, with whatever
  // group code that item had.
  std::vector<std::pair<int, DxfItem>> pairs;
  bool present = false;
};

// Looks for a 1000 "DSTYLE" directly followed by a 1002 "{" and then takes items two at a time.
// For example 1070 140, 1040 2.5, 1070 77, 1070 1 gives two pairs: code 140 with 2.5 and code 77
// with 1.
Overrides readOverrides(const AcDbObject* o) {
  Overrides r;
  const ItemList acad = xdataSections(o->core(), {"ACAD"});
  for (size_t k = 0; k + 1 < acad.size(); ++k) {
    if (acad[k].code == 1000 && namesEqual(acad[k].v.s, "DSTYLE") && acad[k + 1].code == 1002 && acad[k + 1].v.s == "{") {
      r.present = true;
      // The run ends at the first item in code position that is not a 1070, normally the closing
      // brace. The test on j + 1 drops a last code that has no value after it.
      for (size_t j = k + 2; j + 1 < acad.size() && acad[j].code == 1070; j += 2)
        r.pairs.push_back({static_cast<int>(acad[j].v.i), acad[j + 1]});
      // The first DSTYLE block is the one that counts.
      break;
    }
  }
  return r;
}

// The items of an object's "ACAD" section after its name, less the "DSTYLE" block.
ItemList acadWithoutOverrides(const AcDbObject* o, bool& found) {
  const ItemList acad = xdataSections(o->core(), {"ACAD"});
  ItemList rest;
  found = false;
  // Item 0 is the 1001 with the section name, so the copy starts at 1; callers put the name back
  // themselves.
  for (size_t k = 1; k < acad.size(); ++k) {
    if (acad[k].code == 1000 && namesEqual(acad[k].v.s, "DSTYLE") && k + 1 < acad.size() && acad[k + 1].code == 1002) {
      found = true;
      // Braces are counted so that a nested group inside the block does not end it early.
      int depth = 0;
      size_t j = k + 1;
      for (; j < acad.size(); ++j) {
        if (acad[j].code == 1002 && acad[j].v.s == "{") ++depth;
        if (acad[j].code == 1002 && acad[j].v.s == "}" && --depth == 0) break;
      }
      // k is left on the closing brace and the loop's ++k steps past it. If the block is never
      // closed, j reaches the end and the rest of the section counts as part of the block.
      k = j;
      continue;
    }
    rest.push_back(acad[k]);
  }
  return rest;
}

// An entity that is neither a dimension nor a leader gets a null id, so lookups for it have no
// style to consult and end at the table defaults.
AcDbObjectId styleOf(const AcDbEntity* e) {
  if (auto* d = AcDbDimension::cast(e)) return d->dimensionStyle();
  if (auto* l = AcDbLeader::cast(e)) return l->dimensionStyle();
  return AcDbObjectId::kNull;
}

}  // namespace

// Decodes the overrides once, so a run of lookups does not parse the extended data again. An
// override set on the entity afterwards is not seen by this object.
DimVarSet::DimVarSet(const AcDbEntity* e) {
  Overrides ov = readOverrides(e);
  for (const auto& [c, it] : ov.pairs) {
    const DimVarInfo* info = dimVarByCode(c);
    // Codes without a row in the variable table are skipped for lookup, but setDimVarOverride
    // still carries them along when it rewrites the block.
    if (!info) continue;
    DimValue r;
    switch (info->type) {
      case DimType::I16: case DimType::DBL: r.number = it.v.asReal(); break;
      case DimType::STR: r.text = it.v.s; break;
      case DimType::BLK: case DimType::STY:
        // The extended data holds a handle as text, which means something only within a database.
        // Without one, or with an empty handle, the id keeps its initial value; the false asks
        // that no new id be created for an unknown handle.
        if (e->database() && !it.v.s.empty()) e->database()->getAcDbObjectId(r.id, false, AcDbHandle(it.v.s.c_str()));
        r.text = symbolNameOf(r.id);
        break;
    }
    mOverrides.push_back({info->code, r});
  }
  mStyle = AcDbDimStyleTableRecord::cast(objectOf(styleOf(e)));
}

// With duplicate pairs for one code the first wins. The stored codes come from the variable table,
// so callers pass info->code and not the raw code they were given.
bool DimVarSet::overrideOf(int code, DimValue& v) const {
  for (const auto& [c, value] : mOverrides)
    if (c == code) {
      v = value;
      return true;
    }
  return false;
}

// The value below the overrides: the style record's if the entity has one, otherwise the table
// default. Block and text style variables have no default name, so they come back with empty text.
DimValue DimVarSet::styleValue(const DimVarInfo* info) const {
  DimValue r;
  if (mStyle) {
    const auto& v = mStyle->valueByCode(info->code);
    r.number = v.number;
    // For the types that hold an id, the text is the name of the symbol, so callers can compare or
    // show it without another lookup.
    r.text = info->type == DimType::STR ? v.text : symbolNameOf(v.id);
    r.id = v.id;
    return r;
  }
  r.number = info->defNumber;
  r.text = info->type == DimType::STR ? info->defText : "";
  return r;
}

// An override hides the style even when its value is out of range; usable() is the variant that
// checks. An unknown code gives an empty value.
DimValue DimVarSet::effective(int code) const {
  const DimVarInfo* info = dimVarByCode(code);
  if (!info) return {};
  DimValue r;
  if (overrideOf(info->code, r)) return r;
  return styleValue(info);
}

// Like effective(), but a number outside its range falls through to the next source. For example
// DIMTXT (140) may not be 0: with an override of 0 and a style value of 2.5 the result is 2.5, and
// if the style holds 0 as well the table default is used.
DimValue DimVarSet::usable(int code) const {
  const DimVarInfo* info = dimVarByCode(code);
  if (!info) return {};
  DimValue r;
  if (overrideOf(info->code, r) && dimVarValueValid(info, r.number)) return r;
  r = styleValue(info);
  if (dimVarValueValid(info, r.number)) return r;
  // Reached just for numeric types, since dimVarValueValid accepts the others, so replacing the
  // number is enough.
  r.number = info->defNumber;
  return r;
}

// Builds a whole DimVarSet for one value. Code that needs several variables of the same entity
// does less work by keeping one DimVarSet.
DimValue effectiveDimVar(const AcDbEntity* e, int code) { return DimVarSet(e).effective(code); }

// Reads the present overrides, changes or adds one, and writes the whole ACAD section again.
// Setting code 140 to 2.5 on an entity without overrides gives 1001 ACAD, 1000 DSTYLE, 1002 {,
// 1070 140, 1040 2.5, 1002 }. The value is stored without a range check.
Acad::ErrorStatus setDimVarOverride(AcDbEntity* e, int code, const DimValue& v) {
  const DimVarInfo* info = dimVarByCode(code);
  if (!info) return Acad::eInvalidInput;
  // From here on the code of the table row is used, so that the pair is found again by overrideOf,
  // which compares with that code.
  code = info->code;
  Overrides ov = readOverrides(e);
  DxfItem val;
  switch (info->type) {
    // The cast drops any fraction, so 2.7 is stored as 2.
    case DimType::I16: val = DxfItem(1070, DxfValue::ofInt(static_cast<int64_t>(v.number))); break;
    case DimType::DBL: val = DxfItem(1040, DxfValue::ofReal(v.number)); break;
    case DimType::STR: val = DxfItem(1000, DxfValue::ofString(v.text)); break;
    case DimType::BLK: case DimType::STY:
      // A null id becomes handle "0" instead of removing the pair, so the entity goes on
      // overriding its style, here with no block or text style.
      val = DxfItem(1005, DxfValue::ofString(v.id.isNull() ? "0" : v.id.handle().ascii()));
      break;
  }
  bool replaced = false;
  // The loop does not stop at the first match: duplicates of the code all get the new value, so it
  // does not matter which one a reader takes.
  for (auto& [c, it] : ov.pairs)
    if (c == code) {
      it = val;
      replaced = true;
    }
  if (!replaced) ov.pairs.push_back({code, val});
  // Keep the other parts of the ACAD section; put the DSTYLE block first.
  bool found = false;
  // Taken from the entity's data as it still stands, before applyXData replaces the section; what
  // other uses keep under ACAD would be lost without it.
  ItemList rest = acadWithoutOverrides(e, found);
  ItemList section;
  section.emplace_back(1001, DxfValue::ofString("ACAD"));
  section.emplace_back(1000, DxfValue::ofString("DSTYLE"));
  section.emplace_back(1002, DxfValue::ofString("{"));
  for (const auto& [c, it] : ov.pairs) {
    section.emplace_back(1070, DxfValue::ofInt(c));
    section.push_back(it);
  }
  section.emplace_back(1002, DxfValue::ofString("}"));
  section.insert(section.end(), rest.begin(), rest.end());
  // Extended data needs its application name registered in the drawing. An entity outside a
  // database has no table to check and goes on. On this error the entity has not been changed.
  if (e->database() && findRecord(e->database(), kAppIdTbl, "ACAD").isNull()) return Acad::eRegappIdNotFound;
  return applyXData(e, section, false);
}

// Removes the DSTYLE block and keeps the other items under ACAD.
Acad::ErrorStatus clearDimVarOverrides(AcDbEntity* e) {
  if (!e) return Acad::eNullEntityPointer;
  bool found = false;
  ItemList section = acadWithoutOverrides(e, found);
  section.insert(section.begin(), DxfItem(1001, DxfValue::ofString("ACAD")));
  // Without a block there is nothing to remove, and the extended data is left unwritten.
  if (!found) return Acad::eOk;
  return applyXData(e, section, false);  // a section of "ACAD" alone removes it
}

// Compares the drawing's current dimension variables with the entity's style and stores an
// override for those that differ; returns how many were stored. Overrides already on the entity
// are not cleared when the drawing's value equals the style's, so they stay in force.
int recordDimVarOverrides(AcDbEntity* e, AcDbDatabase* db) {
  if (!e || !db) return 0;
  auto* style = AcDbDimStyleTableRecord::cast(objectOf(styleOf(e)));
  int n = 0, recorded = 0;
  const DimVarInfo* vars = dimVars(n);
  for (int i = 0; i < n; ++i) {
    const DimVarInfo& info = vars[i];
    HeaderValue h;
    // For numbers and strings, a variable the header lacks counts as having its table default,
    // which may itself differ from the style.
    bool has = db->getHeaderVar(info.name, h);
    DimValue cur, sty;
    if (style) {
      const auto& sv = style->valueByCode(info.code);
      sty.number = sv.number;
      sty.text = info.type == DimType::STR ? sv.text : symbolNameOf(sv.id);
    } else {
      sty.number = info.defNumber;
      sty.text = info.type == DimType::STR ? info.defText : "";
    }
    bool differs = false;
    switch (info.type) {
      case DimType::I16:
        // The header may hold the number as a real or as an integer, whatever the variable's own
        // type, so its kind decides which member is read.
        cur.number = has ? (h.kind == HeaderValue::Real ? h.r : h.i) : info.defNumber;
        differs = cur.number != sty.number;
        break;
      case DimType::DBL:  // equal within what a file's text of the two values keeps
        cur.number = has ? (h.kind == HeaderValue::Real ? h.r : h.i) : info.defNumber;
        // The tolerance is relative for large values and absolute for small ones: a style value of
        // 2500 allows 2.5e-9, one of 0.18 allows 1e-12.
        differs = std::fabs(cur.number - sty.number) > 1e-12 * std::max(1.0, std::fabs(sty.number));
        break;
      case DimType::STR:
        cur.text = has ? h.s : info.defText;
        differs = cur.text != sty.text;
        break;
      case DimType::BLK:
        cur.text = has ? h.s : "";
        // A header value of "." means no block name, so it is compared as the empty name.
        if (cur.text == ".") cur.text.clear();
        differs = !namesEqual(cur.text, sty.text);
        // arrowBlockFor also fills cur.id, which is what gets stored. A name it cannot resolve is
        // dropped, leaving the style's arrow in force.
        if (differs && !arrowBlockFor(db, cur.text, cur.id)) differs = false;
        break;
      case DimType::STY:
        cur.text = has ? h.s : "";
        // An empty name is no statement about the text style, so it is not recorded; neither is a
        // name without a record in the drawing, as the lookup below then yields a null id.
        differs = !cur.text.empty() && !namesEqual(cur.text, sty.text);
        if (differs) cur.id = findRecord(db, kStyleTbl, cur.text);
        differs = differs && !cur.id.isNull();
        break;
    }
    // One failed write does not stop the loop; it is just left out of the count.
    if (differs && setDimVarOverride(e, info.code, cur) == Acad::eOk) ++recorded;
  }
  return recorded;
}

}  // namespace cad

// --- AcDbDimension ----------------------------------------------------------------------------------

AcDbDimension::AcDbDimension() = default;
AcDbDimension::~AcDbDimension() = default;

// Group 42 depends on the mode: binary keeps the flag saying whether the file had the group, a
// list gets the computed measurement in any case, and a file gets it if the flag is set. A drawing
// that came without the group is thus written without it.
void AcDbDimension::measurementOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* d = static_cast<const AcDbDimension*>(o);
  if (s.mode == cad::Mode::Binary) s.putInt(42, d->mMeasurementInFile ? 1 : 0);
  else if (s.mode == cad::Mode::List || d->mMeasurementInFile) s.putReal(42, d->computeMeasurement());
}

// Counterpart of measurementOut. The position moves on in each mode, also where the value is
// ignored.
void AcDbDimension::measurementIn(AcDbObject* o, cad::DxfStream& s, bool) {
  auto* d = static_cast<AcDbDimension*>(o);
  if (s.mode == cad::Mode::Binary) d->mMeasurementInFile = s.cur().v.asInt() != 0;
  else if (s.mode == cad::Mode::File) d->mMeasurementInFile = true;  // the value itself is derived
  ++s.pos;
}

Acad::ErrorStatus AcDbDimension::dxfInFields(AcDbDxfFiler* filer) {
  // Must come before the fields are read: measurementIn sets the flag again if the file has group
  // 42, and a flag left from earlier contents would otherwise survive.
  if (filer->stream().mode == cad::Mode::File) mMeasurementInFile = false;
  return AcDbEntity::dxfInFields(filer);
}

namespace {
// Binary data refers to the block by id, the other modes by name. A dimension whose block has no
// name writes no group 2 there.
void blockNameOut(const AcDbObject* o, cad::DxfStream& s) {
  AcDbObjectId id = static_cast<const AcDbDimension*>(o)->dimBlockId();
  if (s.mode == cad::Mode::Binary) {
    s.putId(2, id);
    return;
  }
  std::string name = cad::symbolNameOf(id);
  if (!name.empty()) s.putString(2, name);
}
// Takes either form by the type of the value. A name is looked up in the stream's database, or in
// the object's if the stream has none; with neither, the block id stays as it was.
void blockNameIn(AcDbObject* o, cad::DxfStream& s, bool) {
  auto* d = static_cast<AcDbDimension*>(o);
  const auto& it = s.cur();
  if (it.v.type == cad::VT::Id) {
    d->setDimBlockId(it.v.id);
  } else if (AcDbDatabase* db = s.db ? s.db : o->database()) {
    d->setDimBlockId(cad::findRecord(db, cad::kBlockTbl, it.v.s));
  }
  ++s.pos;
}
// The oblique angle of linear dimensions: in the common subclass, as other programs write it;
// read from either subclass (drawings written before held it in AcDbAlignedDimension's).
void obliqueOut(const AcDbObject* o, cad::DxfStream& s) {
  // The row belongs to the table shared by all kinds, so this also runs for radial, angular and
  // ordinate dimensions, which have no oblique angle and write nothing.
  auto* d = AcDbAlignedDimension::cast(o);
  if (!d) return;
  if (s.mode != cad::Mode::File) {
    s.putReal(52, d->oblique());
    return;
  }
  // Looked up on the first write to a file, when the table exists. The table names this function,
  // so a lookup during the table's own initialization would re-enter it.
  static const int kRow = cad::rowIndexOf(AcDbDimension::fieldTableOf(), 52);
  if (d->oblique() != 0 || cad::fileHeld(o, kRow)) s.putReal(52, cad::fileDegreesOf(d->oblique()));
}
// Files hold degrees and the object holds radians, so 90 in a file becomes pi/2; other modes pass
// radians through. For kinds without the angle the item is still stepped over, or the reader would
// not get past it.
void obliqueIn(AcDbObject* o, cad::DxfStream& s, bool) {
  if (auto* d = AcDbAlignedDimension::cast(o)) {
    double a = s.cur().v.asReal();
    d->setOblique(s.mode == cad::Mode::File ? cad::radiansOfFileDegrees(a) : a);
  }
  ++s.pos;
}
void obliqueReset(AcDbObject* o) {
  if (auto* d = AcDbAlignedDimension::cast(o)) d->setOblique(0);
}
}  // namespace

const cad::FieldTable* AcDbDimension::fieldTableOf() {
  using namespace cad;
  using D = AcDbDimension;
  static const FieldTable t{AcDbEntity::fieldTableOf(), {
      sub("AcDbDimension"),
      custom(2, blockNameOut, blockNameIn, nullptr),
      fld<&D::mDefPoint>(10,       FK::Point3,  P(0, 0, 0)),
      fld<&D::mTextPos>(11,        FK::Point3,  P(0, 0, 0)),
      fld<&D::mInsert>(12,         FK::Point3,  P(0, 0, 0), kOptFile),
      fld<&D::mFlags>(70,          FK::Int16,   I(32)),
      fld<&D::mText>(1,            FK::String,  S("")),
      fld<&D::mAttach>(71,         FK::Int16,   I(5)),
      fld<&D::mSpacingStyle>(72,   FK::Int16,   I(1),       kOptFile),
      fld<&D::mSpacing>(41,        FK::Real,    R(1),       kOptFile),
      custom(42, &D::measurementOut, &D::measurementIn, nullptr),
      custom(52, obliqueOut, obliqueIn, obliqueReset),
      fld<&D::mTextRotation>(53,   FK::Angle,   R(0),       kOptFile),
      fld<&D::mHorizRotation>(51,  FK::Angle,   R(0),       kOptFile),
      fld<&D::mNormal>(210,        FK::Vector3, kZ(),       kOptFile),
      fld<&D::mStyle>(3,           FK::SymRef,  S("STANDARD"), kDefault, Tbl::DimStyle),
  }};
  return &t;
}

// Repairs the low three bits of mFlags after fields have been set from outside and keeps the rest.
// For example 161 (128 + 32 + 1) in a class whose dimKind() is 0 becomes 160.
void AcDbDimension::fieldsChanged() {
  // the kind is fixed by the class
  mFlags = static_cast<int16_t>((mFlags & ~7) | (dimKind() & 7));
}

Acad::ErrorStatus AcDbDimension::setDimensionStyle(AcDbObjectId id) { mStyle = id; return Acad::eOk; }
// The caller gets a fresh copy and must release it with acutDelString.
char* AcDbDimension::dimensionText() const { char* r = nullptr; acutNewString(mText.c_str(), r); return r; }
Acad::ErrorStatus AcDbDimension::setDimensionText(const char* t) { mText = t ? t : ""; return Acad::eOk; }
// mTextPos is held in the coordinate system of mNormal, unlike mDefPoint, which is in world
// coordinates.
AcGePoint3d AcDbDimension::textPosition() const { return cad::ocsToWcs(mTextPos, mNormal); }
// Besides storing the point, sets bit 128, which marks the text as placed by hand.
// useDefaultTextPosition clears the bit but leaves the stored point.
Acad::ErrorStatus AcDbDimension::setTextPosition(const AcGePoint3d& p) {
  mTextPos = cad::wcsToOcs(p, mNormal);
  mFlags = static_cast<int16_t>(mFlags | 128);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimension::useSetTextPosition() { mFlags = static_cast<int16_t>(mFlags | 128); return Acad::eOk; }
Acad::ErrorStatus AcDbDimension::useDefaultTextPosition() { mFlags = static_cast<int16_t>(mFlags & ~128); return Acad::eOk; }
Acad::ErrorStatus AcDbDimension::setTextRotation(double a) { mTextRotation = a; return Acad::eOk; }
Acad::ErrorStatus AcDbDimension::setHorizontalRotation(double a) { mHorizRotation = a; return Acad::eOk; }
// mTextPos is not converted, so the same stored numbers then mean another world position. Set the
// normal first and the text position after it.
Acad::ErrorStatus AcDbDimension::setNormal(const AcGeVector3d& n) { mNormal = n.normal(); return Acad::eOk; }
Acad::ErrorStatus AcDbDimension::setDimBlockId(AcDbObjectId id) { mBlock = id; return Acad::eOk; }
Acad::ErrorStatus AcDbDimension::measurement(double& v) const { v = computeMeasurement(); return Acad::eOk; }

// The argument is ignored: the block is regenerated on each call. The dimension must be in a
// database, where the block lives.
Acad::ErrorStatus AcDbDimension::recomputeDimBlock(bool) {
  if (!database()) return Acad::eNotInDatabase;
  cad::regenerateDimension(this);
  return Acad::eOk;
}

// Uses the box of the drawn block. When that is empty, for instance because no block has been made
// yet, the definition point and the text position stand in, so the result is not empty.
Acad::ErrorStatus AcDbDimension::getGeomExtents(AcDbExtents& e) const {
  e = cad::blockContentsBox(mBlock);
  if (e.isEmpty()) {
    e.addPoint(mDefPoint);
    e.addPoint(textPosition());
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDimension::transformBy(const AcGeMatrix3d& m) {
  // The text position has to be turned into world coordinates with the old normal. It goes back
  // into the plane further down, after mNormal has changed; any other order would mix the two
  // systems.
  AcGePoint3d tp = m * textPosition();
  mDefPoint = m * mDefPoint;
  transformKindPoints(m);
  AcGeVector3d n = (m * mNormal).normal();
  // A matrix that flattens the normal to nothing leaves the old one, as wcsToOcs needs a
  // direction.
  if (!n.isZeroLength()) mNormal = n;
  mTextPos = cad::wcsToOcs(tp, mNormal);
  return cad::xdataFollows(this, m);
}

// Gives copies of the block's live entities to the caller, who takes them over; the dimension and
// its block stay as they are. Entities that yield no copy are left out without an error, while a
// missing block is one.
Acad::ErrorStatus AcDbDimension::explode(AcDbVoidPtrArray& set) const {
  auto* btr = cad::blockRecordOf(mBlock);
  if (!btr) return Acad::eInvalidInput;
  for (auto id : btr->entityIds()) {
    auto* ent = AcDbEntity::cast(cad::objectOf(id));
    if (!ent || ent->isErased()) continue;
    if (AcDbEntity* copy = ent->copyEntity()) set.append(copy);
  }
  return Acad::eOk;
}

// The type column of a CAD_DIMVARS row is pasted onto the macro name and so picks the accessor
// shape. A DBL row named dimscale with code 40 would give dimscale() and setDimscale(double).
// Getters return the effective value, and setters write an override on this entity, leaving the
// style alone.
#define CAD_DIMVAR_DIM_DEF(NAME, name, Name, code, type, def) CAD_DIMVAR_DIM_DEF_##type(name, Name, code)
#define CAD_DIMVAR_DIM_DEF_I16(name, Name, code)                                                                 \
  int16_t AcDbDimension::name() const { return static_cast<int16_t>(cad::effectiveDimVar(this, code).number); }    \
  Acad::ErrorStatus AcDbDimension::set##Name(int16_t v) { cad::DimValue x; x.number = v; return cad::setDimVarOverride(this, code, x); }
#define CAD_DIMVAR_DIM_DEF_DBL(name, Name, code)                                                                 \
  double AcDbDimension::name() const { return cad::effectiveDimVar(this, code).number; }                          \
  Acad::ErrorStatus AcDbDimension::set##Name(double v) { cad::DimValue x; x.number = v; return cad::setDimVarOverride(this, code, x); }
#define CAD_DIMVAR_DIM_DEF_STR(name, Name, code)                                                                 \
  std::string AcDbDimension::name() const { return cad::effectiveDimVar(this, code).text; }                       \
  Acad::ErrorStatus AcDbDimension::set##Name(const char* v) { cad::DimValue x; x.text = v ? v : ""; return cad::setDimVarOverride(this, code, x); }
// Arrow blocks have a second setter that takes a name, resolved in the dimension's database or,
// before it is in one, in the current drawing. A null name counts as empty. If the name is not
// resolved, the override stays as it was.
#define CAD_DIMVAR_DIM_DEF_BLK(name, Name, code)                                                                 \
  AcDbObjectId AcDbDimension::name() const { return cad::effectiveDimVar(this, code).id; }                        \
  Acad::ErrorStatus AcDbDimension::set##Name(AcDbObjectId id) { cad::DimValue x; x.id = id; return cad::setDimVarOverride(this, code, x); } \
  Acad::ErrorStatus AcDbDimension::set##Name(const char* n) {                                                     \
    cad::DimValue x;                                                                                              \
    if (!cad::arrowBlockFor(database() ? database() : acdbCurDwg(), n ? n : "", x.id)) return Acad::eKeyNotFound; \
    return cad::setDimVarOverride(this, code, x);                                                                 \
  }
#define CAD_DIMVAR_DIM_DEF_STY(name, Name, code)                                                                 \
  AcDbObjectId AcDbDimension::name() const { return cad::effectiveDimVar(this, code).id; }                        \
  Acad::ErrorStatus AcDbDimension::set##Name(AcDbObjectId id) { cad::DimValue x; x.id = id; return cad::setDimVarOverride(this, code, x); }
CAD_DIMVARS(CAD_DIMVAR_DIM_DEF)

// --- kinds -------------------------------------------------------------------------------------------

AcDbAlignedDimension::AcDbAlignedDimension() { mFlags = 33; }
AcDbAlignedDimension::AcDbAlignedDimension(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& d,
                                           const char* text, AcDbObjectId style)
    : mX1(a), mX2(b) {
  // 32 plus the kind in the low three bits, here 1. The other constructors follow the same
  // pattern: 32 has kind 0, 34 kind 2, 37 kind 5 and 38 kind 6.
  mFlags = 33;
  mDefPoint = d;
  mText = text ? text : "";
  mStyle = style;
}
const cad::FieldTable* AcDbAlignedDimension::fieldTableOf() {
  using namespace cad;
  using A = AcDbAlignedDimension;
  static const FieldTable t{AcDbDimension::fieldTableOf(), {
      sub("AcDbAlignedDimension"),
      fld<&A::mX1>(13,       FK::Point3, P(0, 0, 0)),
      fld<&A::mX2>(14,       FK::Point3, P(0, 0, 0)),
      fld<&A::mRotation>(50, FK::Angle,  R(0)),
  }};
  return &t;
}
Acad::ErrorStatus AcDbAlignedDimension::setXLine1Point(const AcGePoint3d& p) { mX1 = p; return Acad::eOk; }
Acad::ErrorStatus AcDbAlignedDimension::setXLine2Point(const AcGePoint3d& p) { mX2 = p; return Acad::eOk; }
Acad::ErrorStatus AcDbAlignedDimension::setDimLinePoint(const AcGePoint3d& p) { mDefPoint = p; return Acad::eOk; }
Acad::ErrorStatus AcDbAlignedDimension::setOblique(double a) { mOblique = a; return Acad::eOk; }
// The straight distance in space, so a difference in height counts too.
double AcDbAlignedDimension::computeMeasurement() const { return mX1.distanceTo(mX2); }
void AcDbAlignedDimension::transformKindPoints(const AcGeMatrix3d& m) {
  mX1 = m * mX1;
  mX2 = m * mX2;
}

AcDbRotatedDimension::AcDbRotatedDimension() { mFlags = 32; }
AcDbRotatedDimension::AcDbRotatedDimension(double rot, const AcGePoint3d& a, const AcGePoint3d& b,
                                           const AcGePoint3d& d, const char* text, AcDbObjectId style)
    : AcDbAlignedDimension(a, b, d, text, style) {
  // Replaces the 33 that the base constructor has just set.
  mFlags = 32;
  mRotation = rot;
}
const cad::FieldTable* AcDbRotatedDimension::fieldTableOf() {
  using namespace cad;
  // Adds just the subclass marker: the rotation, group 50, is already a row of the aligned
  // dimension's table.
  static const FieldTable t{AcDbAlignedDimension::fieldTableOf(), {sub("AcDbRotatedDimension")}};
  return &t;
}
Acad::ErrorStatus AcDbRotatedDimension::setRotation(double a) { mRotation = a; return Acad::eOk; }
// Projects the line between the two points onto the direction mRotation in the dimension's plane.
// From (0,0) to (3,4) this gives 3 at rotation 0 and 4 at pi/2, where an aligned dimension gives
// 5.
double AcDbRotatedDimension::computeMeasurement() const {
  AcGePoint3d p = cad::wcsToOcs(mX1, mNormal), q = cad::wcsToOcs(mX2, mNormal);
  return std::fabs((q.x - p.x) * std::cos(mRotation) + (q.y - p.y) * std::sin(mRotation));
}

template <int16_t kTypeFlags>
const cad::FieldTable* cad::ChordDimension<kTypeFlags>::chordFieldTable(const char* marker) {
  // There is one such table per template argument, and the marker is used just on the first call.
  // Each instantiation must therefore be called with a single marker, or the second class would
  // get the marker of the first.
  static const FieldTable t{AcDbDimension::fieldTableOf(), {
      sub(marker),
      fld<&ChordDimension::mChord>(15,  FK::Point3, P(0, 0, 0)),
      fld<&ChordDimension::mLeader>(40, FK::Real,   R(0)),
  }};
  return &t;
}
const cad::FieldTable* AcDbRadialDimension::fieldTableOf() { return chordFieldTable("AcDbRadialDimension"); }
const cad::FieldTable* AcDbDiametricDimension::fieldTableOf() { return chordFieldTable("AcDbDiametricDimension"); }

AcDb2LineAngularDimension::AcDb2LineAngularDimension() { mFlags = 34; }
AcDb2LineAngularDimension::AcDb2LineAngularDimension(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c,
                                                     const AcGePoint3d& d, const AcGePoint3d& arc, const char* text,
                                                     AcDbObjectId style)
    : mL1s(a), mL1e(b), mL2s(c), mArc(arc) {
  mFlags = 34;
  // The second line runs from mL2s to mDefPoint, so the fourth point has no member of its own.
  mDefPoint = d;
  mText = text ? text : "";
  mStyle = style;
}
const cad::FieldTable* AcDb2LineAngularDimension::fieldTableOf() {
  using namespace cad;
  using A = AcDb2LineAngularDimension;
  static const FieldTable t{AcDbDimension::fieldTableOf(), {
      sub("AcDb2LineAngularDimension"),
      fld<&A::mL1s>(13, FK::Point3, P(0, 0, 0)),
      fld<&A::mL1e>(14, FK::Point3, P(0, 0, 0)),
      fld<&A::mL2s>(15, FK::Point3, P(0, 0, 0)),
      fld<&A::mArc>(16, FK::Point3, P(0, 0, 0)),
  }};
  return &t;
}
// Intersects the two lines, extended as needed, in the dimension's plane. With a (0,0), b (1,0), c
// (2,1), d (2,3), den is 2 and t is 2, which gives the vertex (2,0). The height is taken from the
// first line's start.
bool AcDb2LineAngularDimension::vertex(AcGePoint3d& v) const {
  AcGePoint3d a = cad::wcsToOcs(mL1s, mNormal), b = cad::wcsToOcs(mL1e, mNormal);
  AcGePoint3d c = cad::wcsToOcs(mL2s, mNormal), d = cad::wcsToOcs(mDefPoint, mNormal);
  double d1x = b.x - a.x, d1y = b.y - a.y, d2x = d.x - c.x, d2y = d.y - c.y;
  double den = d1x * d2y - d1y * d2x;
  // den is the product of both lengths and the sine of the angle between them, so it vanishes for
  // parallel lines, which have no vertex; v is then left unset.
  if (std::fabs(den) < 1e-12) return false;
  double t = ((c.x - a.x) * d2y - (c.y - a.y) * d2x) / den;
  v = cad::ocsToWcs(AcGePoint3d(a.x + d1x * t, a.y + d1y * t, a.z), mNormal);
  return true;
}
double AcDb2LineAngularDimension::computeMeasurement() const {
  AcGeVector3d d1 = mL1e - mL1s, d2 = mDefPoint - mL2s;
  if (d1.isZeroLength() || d2.isZeroLength()) return 0;
  AcGePoint3d v;
  if (!vertex(v)) return 0;
  // the sides of the angle are the halves whose sector (under half a turn) holds the arc point
  AcGeVector3d r = mArc - v;
  AcGeVector3d n = mNormal.normal();
  for (int k = 0; k < 4; ++k) {
    // The two low bits of k reverse the first and the second line, which gives the four sectors
    // around the vertex.
    AcGeVector3d u = (k & 1) ? -d1 : d1, w = (k & 2) ? -d2 : d2;
    double total = u.angleTo(w, n);
    // Measured from u to w around the normal, the sector may be the large side; swapping makes it
    // the one under half a turn. With lines at 0 and 60 degrees and the arc point at 120, k = 0
    // fails. For k = 1 the sides are 180 and 60, which is 240 degrees, so they swap to run from 60
    // to 180, and the result is 120 degrees.
    if (total > cad::kPi) {
      std::swap(u, w);
      total = cad::kTwoPi - total;
    }
    if (u.angleTo(r, n) <= total) return total;
  }
  // Reached if none of the sectors accepted the arc point, as rounding on a border might cause.
  return d1.angleTo(d2);
}
void AcDb2LineAngularDimension::transformKindPoints(const AcGeMatrix3d& m) {
  mL1s = m * mL1s;
  mL1e = m * mL1e;
  mL2s = m * mL2s;
  mArc = m * mArc;
}

AcDb3PointAngularDimension::AcDb3PointAngularDimension() { mFlags = 37; }
AcDb3PointAngularDimension::AcDb3PointAngularDimension(const AcGePoint3d& c, const AcGePoint3d& a, const AcGePoint3d& b,
                                                       const AcGePoint3d& arc, const char* text, AcDbObjectId style)
    : mX1(a), mX2(b), mCenter(c) {
  mFlags = 37;
  mDefPoint = arc;
  mText = text ? text : "";
  mStyle = style;
}
const cad::FieldTable* AcDb3PointAngularDimension::fieldTableOf() {
  using namespace cad;
  using A = AcDb3PointAngularDimension;
  static const FieldTable t{AcDbDimension::fieldTableOf(), {
      sub("AcDb3PointAngularDimension"),
      fld<&A::mX1>(13,     FK::Point3, P(0, 0, 0)),
      fld<&A::mX2>(14,     FK::Point3, P(0, 0, 0)),
      fld<&A::mCenter>(15, FK::Point3, P(0, 0, 0)),
      fld<&A::mFifth>(16,  FK::Point3, P(0, 0, 0), kOptFile),
  }};
  return &t;
}
// The arc point decides which way round the angle goes, so the result may exceed half a turn. With
// sides at 0 and 90 degrees, an arc point at 45 gives 90 degrees and one at 200 gives 270. A side
// of no length gives 0.
double AcDb3PointAngularDimension::computeMeasurement() const {
  AcGeVector3d u = mX1 - mCenter, w = mX2 - mCenter, r = mDefPoint - mCenter;
  if (u.isZeroLength() || w.isZeroLength()) return 0;
  AcGeVector3d n = mNormal.normal();
  double total = u.angleTo(w, n);
  double part = u.angleTo(r, n);
  return part <= total ? total : cad::kTwoPi - total;
}
void AcDb3PointAngularDimension::transformKindPoints(const AcGeMatrix3d& m) {
  mX1 = m * mX1;
  mX2 = m * mX2;
  mCenter = m * mCenter;
  mFifth = m * mFifth;
}

AcDbOrdinateDimension::AcDbOrdinateDimension() { mFlags = 38; }
AcDbOrdinateDimension::AcDbOrdinateDimension(bool useX, const AcGePoint3d& def, const AcGePoint3d& leader,
                                             const char* text, AcDbObjectId style)
    : mP13(def), mP14(leader) {
  // Bit 64 selects the X ordinate, so the flags are 102 with useX and 38 without it.
  mFlags = static_cast<int16_t>(38 | (useX ? 64 : 0));
  mText = text ? text : "";
  mStyle = style;
}
const cad::FieldTable* AcDbOrdinateDimension::fieldTableOf() {
  using namespace cad;
  static const FieldTable t{AcDbDimension::fieldTableOf(), {
      sub("AcDbOrdinateDimension"),
      fld<&AcDbOrdinateDimension::mP13>(13, FK::Point3, P(0, 0, 0)),
      fld<&AcDbOrdinateDimension::mP14>(14, FK::Point3, P(0, 0, 0)),
  }};
  return &t;
}
Acad::ErrorStatus AcDbOrdinateDimension::useXAxis() { mFlags = static_cast<int16_t>(mFlags | 64); return Acad::eOk; }
Acad::ErrorStatus AcDbOrdinateDimension::useYAxis() { mFlags = static_cast<int16_t>(mFlags & ~64); return Acad::eOk; }
// Distance from mDefPoint to mP13 along one axis of a system turned by mHorizRotation. From (1,1)
// to (4,3) without rotation this is 3 for X and 2 for Y; at a quarter turn the two change places.
// The sign is dropped.
double AcDbOrdinateDimension::computeMeasurement() const {
  AcGePoint3d o = cad::wcsToOcs(mDefPoint, mNormal), p = cad::wcsToOcs(mP13, mNormal);
  double h = mHorizRotation;
  double dx = p.x - o.x, dy = p.y - o.y;
  double along = isUsingXAxis() ? dx * std::cos(h) + dy * std::sin(h) : -dx * std::sin(h) + dy * std::cos(h);
  return std::fabs(along);
}
void AcDbOrdinateDimension::transformKindPoints(const AcGeMatrix3d& m) {
  mP13 = m * mP13;
  mP14 = m * mP14;
}

// --- LEADER ------------------------------------------------------------------------------------------

AcDbLeader::AcDbLeader() = default;

// The count is derived from mVerts and has no reader in the field table; on input the vector grows
// by the vertices themselves.
void AcDbLeader::countOut(const AcDbObject* o, cad::DxfStream& s) {
  if (s.mode != cad::Mode::Binary) s.putInt(76, static_cast<int64_t>(static_cast<const AcDbLeader*>(o)->mVerts.size()));
}
void AcDbLeader::vertsOut(const AcDbObject* o, cad::DxfStream& s) {
  for (const auto& p : static_cast<const AcDbLeader*>(o)->mVerts) s.putPoint(10, p);
}
// Called once per vertex. The first call drops the old vertices, so that reading into a used
// leader replaces its path instead of extending it.
void AcDbLeader::vertsIn(AcDbObject* o, cad::DxfStream& s, bool first) {
  auto* l = static_cast<AcDbLeader*>(o);
  if (first) l->mVerts.clear();
  l->mVerts.push_back(s.cur().v.p);
  ++s.pos;
}
void AcDbLeader::vertsReset(AcDbObject* o) { static_cast<AcDbLeader*>(o)->mVerts.clear(); }

const cad::FieldTable* AcDbLeader::fieldTableOf() {
  using namespace cad;
  using L = AcDbLeader;
  static const FieldTable t{AcDbEntity::fieldTableOf(), {
      sub("AcDbLeader"),
      fld<&L::mStyle>(3,             FK::SymRef,  S("STANDARD"), kDefault, Tbl::DimStyle),
      fld<&L::mArrow>(71,            FK::Int16,   I(1)),
      fld<&L::mPathType>(72,         FK::Int16,   I(0)),
      fld<&L::mAnnotationType>(73,   FK::Int16,   I(3)),
      fld<&L::mHookDir>(74,          FK::Int16,   I(0)),
      fld<&L::mHook>(75,             FK::Int16,   I(0)),
      fld<&L::mTextHeight>(40,       FK::Real,    R(0),   kOpt),
      fld<&L::mTextWidth>(41,        FK::Real,    R(0),   kOpt),
      custom(76, &L::countOut, nullptr, nullptr),
      custom(10, &L::vertsOut, &L::vertsIn, &L::vertsReset),
      fld<&L::mColorByLayer>(77,     FK::Int16,   I(256), kOpt),
      fld<&L::mAnnotation>(340,      FK::Ref,     {},     kOpt),
      fld<&L::mNormal>(210,          FK::Vector3, kZ()),
      fld<&L::mHorizontal>(211,      FK::Vector3, P(1, 0, 0)),
      fld<&L::mBlockOffset>(212,     FK::Vector3, P(0, 0, 0), kOpt),
      fld<&L::mAnnotationOffset>(213, FK::Vector3, P(0, 0, 0), kOpt),
  }};
  return &t;
}

Acad::ErrorStatus AcDbLeader::appendVertex(const AcGePoint3d& p) { mVerts.push_back(p); return Acad::eOk; }
void AcDbLeader::removeLastVertex() { if (!mVerts.empty()) mVerts.pop_back(); }
// An index out of range gives the origin, not an error; setVertexAt reports eInvalidIndex for the
// same index.
AcGePoint3d AcDbLeader::vertexAt(int i) const {
  return i >= 0 && i < numVertices() ? mVerts[static_cast<size_t>(i)] : AcGePoint3d::kOrigin;
}
Acad::ErrorStatus AcDbLeader::setVertexAt(int i, const AcGePoint3d& p) {
  if (i < 0 || i >= numVertices()) return Acad::eInvalidIndex;
  mVerts[static_cast<size_t>(i)] = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLeader::setDimensionStyle(AcDbObjectId id) { mStyle = id; return Acad::eOk; }
// Just records the link. The last vertex moves to the annotation when evaluateLeader is called.
Acad::ErrorStatus AcDbLeader::attachAnnotation(AcDbObjectId id) {
  mAnnotation = id;
  mAnnotationType = 0;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLeader::detachAnnotation() {
  mAnnotation = AcDbObjectId::kNull;
  // 3 is also the field's default, the state of a leader without annotation.
  mAnnotationType = 3;
  return Acad::eOk;
}
void AcDbLeader::enableArrowHead() { mArrow = 1; }
void AcDbLeader::disableArrowHead() { mArrow = 0; }
// The numbers passed here and below are the variables' group codes: 40, 41 and 341. The lookup
// takes the leader's own style by way of styleOf.
double AcDbLeader::dimscale() const { return cad::effectiveDimVar(this, 40).number; }
Acad::ErrorStatus AcDbLeader::setDimscale(double v) { cad::DimValue x; x.number = v; return cad::setDimVarOverride(this, 40, x); }
double AcDbLeader::dimasz() const { return cad::effectiveDimVar(this, 41).number; }
AcDbObjectId AcDbLeader::dimldrblk() const { return cad::effectiveDimVar(this, 341).id; }
Acad::ErrorStatus AcDbLeader::setDimldrblk(AcDbObjectId id) { cad::DimValue x; x.id = id; return cad::setDimVarOverride(this, 341, x); }
Acad::ErrorStatus AcDbLeader::setDimldrblk(const char* name) {
  cad::DimValue x;
  if (!cad::arrowBlockFor(database() ? database() : acdbCurDwg(), name ? name : "", x.id)) return Acad::eKeyNotFound;
  return cad::setDimVarOverride(this, 341, x);
}
// Moves the last vertex to the annotation: to the middle of the nearer vertical side of its box.
// With a box from (10,0) to (20,4) and a last vertex at (8,7) the vertex becomes (10,2). Its
// height is kept.
Acad::ErrorStatus AcDbLeader::evaluateLeader() {
  if (mAnnotation.isNull() || mVerts.empty()) return Acad::eOk;
  auto* ann = AcDbEntity::cast(cad::objectOf(mAnnotation));
  // A block annotation is attached at its insertion point.
  if (auto* ref = AcDbBlockReference::cast(ann)) {
    mVerts.back() = ref->position();
    return Acad::eOk;
  }
  AcDbExtents e;
  // An annotation that is gone or has no extents leaves the path as it is, which does not count as
  // an error.
  if (!ann || ann->getGeomExtents(e) != Acad::eOk) return Acad::eOk;
  AcGePoint3d last = mVerts.back();
  AcGePoint3d mn = e.minPoint(), mx = e.maxPoint();
  // The comparison is strict, so a vertex exactly halfway goes to the right side.
  double x = std::fabs(last.x - mn.x) < std::fabs(last.x - mx.x) ? mn.x : mx.x;
  mVerts.back() = AcGePoint3d(x, (mn.y + mx.y) / 2, last.z);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLeader::getStartPoint(AcGePoint3d& p) const {
  if (mVerts.empty()) return Acad::eInvalidIndex;
  p = mVerts.front();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLeader::getEndPoint(AcGePoint3d& p) const {
  if (mVerts.empty()) return Acad::eInvalidIndex;
  p = mVerts.back();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLeader::getGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  for (const auto& p : mVerts) e.addPoint(p);
  // A leader without vertices has no extents to report, and the error tells callers not to use the
  // empty box.
  return e.isEmpty() ? Acad::eNullExtents : Acad::eOk;
}
Acad::ErrorStatus AcDbLeader::transformBy(const AcGeMatrix3d& m) {
  for (auto& p : mVerts) p = m * p;
  // Normalized again because a scaling matrix changes the length of direction vectors.
  mNormal = (m * mNormal).normal();
  mHorizontal = (m * mHorizontal).normal();
  return cad::xdataFollows(this, m);
}
