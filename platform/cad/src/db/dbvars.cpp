// The drawing's header variables on AcDbDatabase: the typed table of values (checked, journaled,
// told to reactors), the named accessors, the dimension variables, linetype loading and extents.
#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "cad/blocks.h"
#include "cad/dimensions.h"
#include "cad/dxf.h"
#include "cad/entity.h"
#include "cad/surfaces.h"
#include "cad/tables.h"
#include "db/core.h"

namespace {

using cad::HeaderValue;

// Keeps the drawing's settings as named header values and gives typed access to them. Getters read
// through headerGet, or straight from the map for text, and setters end in setHeaderVar, the one
// place here that converts, checks, journals and announces a change. Layers, styles, linetypes and
// blocks are stored by name and turned back into ids by findRecord when read. updateExt writes its
// results through the same setter, so they can be undone. Linetype files are parsed into
// definitions first and then added as records, and the file functions remember the name of the
// last drawing read or written.
HeaderValue headerGet(const AcDbDatabase* db, const char* name) {
  HeaderValue v;
  db->getHeaderVar(name, v);
  return v;
}

}  // namespace

bool AcDbDatabase::readFromFile() const { return mImpl->readFromFile; }

// Asks headerGiven and not the values themselves: the constructor gives each known variable a
// default, so finding a value would not show that it was given. The name may start with $ and be
// in any case.
bool AcDbDatabase::headerVarGiven(const char* name) const {
  if (!name) return false;
  if (*name == '$') ++name;
  return mImpl->headerGiven.count(cad::upperName(name)) > 0;
}

// Looks a variable up with or without the leading $, in any case. An unknown name gives false and
// leaves value untouched, so headerGet then returns a default-constructed value.
bool AcDbDatabase::getHeaderVar(const char* name, cad::HeaderValue& value) const {
  if (!name) return false;
  if (*name == '$') ++name;
  auto it = mImpl->header.find(cad::upperName(name));
  if (it == mImpl->header.end()) return false;
  value = it->second;
  return true;
}

// Sets a variable after converting the value to the kind the variable table asks for. Unknown
// names give eKeyNotFound, unsuitable values eInvalidInput, and in both cases nothing has changed
// yet.
Acad::ErrorStatus AcDbDatabase::setHeaderVar(const char* name, const cad::HeaderValue& value) {
  if (!name) return Acad::eInvalidInput;
  if (*name == '$') ++name;
  const cad::HeaderVarInfo* info = cad::headerVarByName(name);
  if (!info) return Acad::eKeyNotFound;
  HeaderValue v = value;
  // integers and reals convert; other kinds must match
  if (info->kind == HeaderValue::Real && (v.kind == HeaderValue::Short || v.kind == HeaderValue::Long)) {
    v.r = v.i;
    v.kind = HeaderValue::Real;
  } else if ((info->kind == HeaderValue::Short || info->kind == HeaderValue::Long) && v.kind == HeaderValue::Real) {
    // A real is accepted for an integer variable only if it is whole: 3.0 becomes 3, 2.5 is
    // refused.
    if (v.r != std::floor(v.r)) return Acad::eInvalidInput;
    v.i = static_cast<int32_t>(v.r);
    v.kind = info->kind;
  } else if ((info->kind == HeaderValue::Short || info->kind == HeaderValue::Long) &&
             (v.kind == HeaderValue::Short || v.kind == HeaderValue::Long)) {
    // Short and Long both keep their number in i, so only the kind changes; the range is checked
    // below.
    v.kind = info->kind;
  } else if (info->kind == HeaderValue::Point2 && v.kind == HeaderValue::Point3) {
    v.kind = HeaderValue::Point2;
    // The third coordinate is cleared, so that a 2D variable does not carry a leftover z.
    v.p.z = 0;
  } else if (info->kind == HeaderValue::Point3 && v.kind == HeaderValue::Point2) {
    v.kind = HeaderValue::Point3;
  }
  // Catches what no conversion covered, such as text given for a number.
  if (v.kind != info->kind) return Acad::eInvalidInput;
  // Checked after the conversions, so it also covers reals and longs: 40000 is refused for a Short
  // variable but fits a Long one.
  if (info->kind == HeaderValue::Short && (v.i < -32768 || v.i > 32767)) return Acad::eInvalidInput;
  std::string key = cad::upperName(info->name);
  HeaderValue& slot = mImpl->header[key];
  // Setting the value a variable already has succeeds without a notification or a journal entry.
  if (slot == v) return Acad::eOk;
  // Read once, so the notices before and after the change are either both sent or both left out.
  bool quiet = cad::quiet(this);
  if (!quiet)
    for (auto* r : mImpl->reactors) r->headerSysVarWillChange(this, info->name);
  // Must come before the assignment, because slot still holds the old value that undo needs.
  if (!quiet && mImpl->journal->recording()) mImpl->journal->recordHeader(key, slot);
  slot = v;
  if (!quiet)
    for (auto* r : mImpl->reactors) r->headerSysVarChanged(this, info->name, true);
  return Acad::eOk;
}

// The layer is stored by name, so this gives a null id if no record of that name exists.
AcDbObjectId AcDbDatabase::clayer() const {
  return cad::findRecord(const_cast<AcDbDatabase*>(this), cad::kLayerTbl, headerGet(this, "CLAYER").s);
}
// Accepts only a live layer of this drawing. Since just the name is stored, a layer of another
// drawing would otherwise select whatever layer has the same name here. The other setters that
// take a record id check in the same way.
Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId id) {
  auto* rec = AcDbLayerTableRecord::cast(cad::objectOf(id));
  if (!rec || rec->isErased() || rec->database() != this) return Acad::eInvalidInput;
  return setHeaderVar("CLAYER", HeaderValue::text(rec->name()));
}
AcDbObjectId AcDbDatabase::celtype() const {
  return cad::findRecord(const_cast<AcDbDatabase*>(this), cad::kLtypeTbl, headerGet(this, "CELTYPE").s);
}
Acad::ErrorStatus AcDbDatabase::setCeltype(AcDbObjectId id) {
  auto* rec = AcDbLinetypeTableRecord::cast(cad::objectOf(id));
  if (!rec || rec->isErased() || rec->database() != this) return Acad::eInvalidInput;
  return setHeaderVar("CELTYPE", HeaderValue::text(rec->name()));
}
AcCmColor AcDbDatabase::cecolor() const {
  AcCmColor c;
  c.setColorIndex(static_cast<short>(headerGet(this, "CECOLOR").i));
  return c;
}
// Only the colour index is stored, and cecolor rebuilds the colour from it.
Acad::ErrorStatus AcDbDatabase::setCecolor(const AcCmColor& c) {
  return setHeaderVar("CECOLOR", HeaderValue::shortValue(c.colorIndex()));
}
double AcDbDatabase::celtscale() const { return headerGet(this, "CELTSCALE").r; }
AcDb::LineWeight AcDbDatabase::celweight() const { return static_cast<AcDb::LineWeight>(headerGet(this, "CELWEIGHT").i); }
AcDbObjectId AcDbDatabase::textstyle() const {
  return cad::findRecord(const_cast<AcDbDatabase*>(this), cad::kStyleTbl, headerGet(this, "TEXTSTYLE").s);
}
Acad::ErrorStatus AcDbDatabase::setTextstyle(AcDbObjectId id) {
  auto* rec = AcDbTextStyleTableRecord::cast(cad::objectOf(id));
  if (!rec || rec->isErased() || rec->database() != this) return Acad::eInvalidInput;
  return setHeaderVar("TEXTSTYLE", HeaderValue::text(rec->name()));
}
AcDbObjectId AcDbDatabase::dimstyle() const {
  return cad::findRecord(const_cast<AcDbDatabase*>(this), cad::kDimStyleTbl, headerGet(this, "DIMSTYLE").s);
}
// Makes a style current and copies its dimension variables into the header, replacing overrides
// set there. This also happens if the style is already current, because setHeaderVar returns eOk
// for an unchanged name. If the name cannot be set, the variables stay as they were.
Acad::ErrorStatus AcDbDatabase::setDimstyle(AcDbObjectId id) {
  auto* rec = AcDbDimStyleTableRecord::cast(cad::objectOf(id));
  if (!rec || rec->isErased() || rec->database() != this) return Acad::eInvalidInput;
  Acad::ErrorStatus es = setHeaderVar("DIMSTYLE", HeaderValue::text(rec->name()));
  if (es != Acad::eOk) return es;
  int n = 0;
  const cad::DimVarInfo* vars = cad::dimVars(n);
  for (int i = 0; i < n; ++i) {
    const auto& v = rec->valueByCode(vars[i].code);
    HeaderValue h;
    switch (vars[i].type) {
      case cad::DimType::I16: h = HeaderValue::shortValue(static_cast<int>(v.number)); break;
      case cad::DimType::DBL: h = HeaderValue::realValue(v.number); break;
      case cad::DimType::STR: h = HeaderValue::text(v.text); break;
      case cad::DimType::BLK:
      // The style holds ids for arrow blocks and text styles, but the header keeps names, so the
      // id is turned into its symbol name.
      case cad::DimType::STY: h = HeaderValue::text(cad::symbolNameOf(v.id)); break;
    }
    setHeaderVar(vars[i].name, h);
  }
  return Acad::eOk;
}
bool AcDbDatabase::tilemode() const { return headerGet(this, "TILEMODE").i != 0; }
Acad::ErrorStatus AcDbDatabase::setTilemode(bool m) { return setHeaderVar("TILEMODE", HeaderValue::shortValue(m ? 1 : 0)); }
double AcDbDatabase::ltscale() const { return headerGet(this, "LTSCALE").r; }
// Zero and negative scales are refused here, because setHeaderVar checks only the kind of a value
// and the range of Shorts.
Acad::ErrorStatus AcDbDatabase::setLtscale(double v) {
  if (v <= 0) return Acad::eInvalidInput;
  return setHeaderVar("LTSCALE", HeaderValue::realValue(v));
}
double AcDbDatabase::textsize() const { return headerGet(this, "TEXTSIZE").r; }
Acad::ErrorStatus AcDbDatabase::setTextsize(double v) {
  if (v <= 0) return Acad::eInvalidInput;
  return setHeaderVar("TEXTSIZE", HeaderValue::realValue(v));
}
AcGePoint3d AcDbDatabase::insbase() const { return headerGet(this, "INSBASE").p; }
Acad::ErrorStatus AcDbDatabase::setInsbase(const AcGePoint3d& p) { return setHeaderVar("INSBASE", HeaderValue::point3(p)); }
AcGePoint2d AcDbDatabase::limmin() const { return headerGet(this, "LIMMIN").p.convert2d(); }
AcGePoint2d AcDbDatabase::limmax() const { return headerGet(this, "LIMMAX").p.convert2d(); }
Acad::ErrorStatus AcDbDatabase::setLimmin(const AcGePoint2d& p) { return setHeaderVar("LIMMIN", HeaderValue::point2(p.x, p.y)); }
Acad::ErrorStatus AcDbDatabase::setLimmax(const AcGePoint2d& p) { return setHeaderVar("LIMMAX", HeaderValue::point2(p.x, p.y)); }
// Gives the stored value without computing anything; updateExt refreshes it. For an empty drawing
// the minimum is 1e20 and the maximum -1e20.
AcGePoint3d AcDbDatabase::extmin() const { return headerGet(this, "EXTMIN").p; }
AcGePoint3d AcDbDatabase::extmax() const { return headerGet(this, "EXTMAX").p; }
AcGePoint3d AcDbDatabase::ucsorg() const { return headerGet(this, "UCSORG").p; }
// Header values have no vector kind, so the UCS axes are stored as points and converted here.
AcGeVector3d AcDbDatabase::ucsxdir() const { return headerGet(this, "UCSXDIR").p.asVector(); }
AcGeVector3d AcDbDatabase::ucsydir() const { return headerGet(this, "UCSYDIR").p.asVector(); }

namespace {

// Whether one of the blocks, or a block their references show, holds an entity of a class this
// session lacks (kept as read): its extents are unknown here. Each block once, without recursion;
// `skip` (the space the blocks were found in) is not walked.
bool holdsEntityKeptAsRead(std::vector<AcDbObjectId> todo, AcDbObjectId skip) {
  // Starting with skip in the set makes its insert fail below, so that block is passed over. The
  // set also ends cycles: if A shows B and B shows A, the second A is popped and dropped.
  std::set<AcDbObjectId> seen{skip};
  while (!todo.empty()) {
    const AcDbObjectId block = todo.back();
    todo.pop_back();
    const AcDbBlockTableRecord* btr = cad::blockRecordOf(block);
    if (!btr || !seen.insert(block).second) continue;
    for (auto id : btr->entityIds()) {
      auto* ent = AcDbEntity::cast(cad::objectOf(id));
      if (!ent || ent->isErased()) continue;
      if (AcDbGenericEntity::cast(ent) || ent->core().proxy) return true;
      // Nested blocks join the list instead of being walked by a recursive call, so deep nesting
      // does not use up the stack.
      if (auto* ref = AcDbBlockReference::cast(ent)) todo.push_back(ref->blockTableRecord());
    }
  }
  return false;
}

}  // namespace

// Recomputes EXTMIN and EXTMAX from the model space entities that are not erased. The argument is
// ignored and the result is eOk even for an empty drawing.
Acad::ErrorStatus AcDbDatabase::updateExt(bool) {
  AcDbExtents ext;
  cad::BlockExtentsScope blocks;
  auto* ms = cad::blockRecordOf(mImpl->modelSpace);
  // Entities kept as read (classes this session lacks) lie inside the extents the drawing held (as
  // read, or as a session that knew them computed them): those stay, so that a save here keeps
  // what a save there wrote. Where some are held, the same pass notes entities kept as read and
  // the blocks the references show, which may hold such entities.
  const AcGePoint3d heldMin = extmin(), heldMax = extmax();
  // False for the empty marker, where the minimum 1e20 lies above the maximum -1e20. Then there is
  // nothing to preserve, and the search for entities kept as read is skipped.
  const bool held = heldMin.x <= heldMax.x && heldMin.y <= heldMax.y && heldMin.z <= heldMax.z;
  bool keptAsRead = false;
  std::vector<AcDbObjectId> shown;
  if (ms)
    for (auto id : ms->entityIds()) {
      auto* ent = AcDbEntity::cast(cad::objectOf(id));
      if (!ent || ent->isErased()) continue;
      // One such entity is enough to keep the held extents, so after the first the pass only adds
      // up extents.
      if (held && !keptAsRead) {
        if (AcDbGenericEntity::cast(ent) || ent->core().proxy) {
          keptAsRead = true;
        } else if (auto* ref = AcDbBlockReference::cast(ent)) {
          const AcDbObjectId block = ref->blockTableRecord();
          // Skips runs of references to the same block cheaply; repeats further apart are removed
          // by the sort below.
          if (shown.empty() || shown.back() != block) shown.push_back(block);
        }
      }
      AcDbExtents e;
      // An entity that cannot give its extents is left out and does not stop the update.
      if (ent->getGeomExtents(e) == Acad::eOk) ext.addExt(e);
    }
  if (held) {
    // The blocks are walked only if model space itself held no such entity, since looking inside
    // them is the costlier search.
    if (!keptAsRead) {
      std::sort(shown.begin(), shown.end());
      shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
      keptAsRead = holdsEntityKeptAsRead(std::move(shown), mImpl->modelSpace);
    }
    // The result is the union of both boxes. If (0,0) to (10,10) was held and the known entities
    // now span (2,2) to (5,5), it stays (0,0) to (10,10), so in this case the extents can grow but
    // not shrink.
    if (keptAsRead) ext.addExt(AcDbExtents(heldMin, heldMax));
  }
  // journaled as any header change: undoing the command that asked takes them back
  if (ext.isEmpty()) {
    // Writes the inverted box that the held test above recognises as empty at the next update.
    setHeaderVar("EXTMIN", HeaderValue::point3(AcGePoint3d(1e20, 1e20, 1e20)));
    setHeaderVar("EXTMAX", HeaderValue::point3(AcGePoint3d(-1e20, -1e20, -1e20)));
  } else {
    setHeaderVar("EXTMIN", HeaderValue::point3(ext.minPoint()));
    setHeaderVar("EXTMAX", HeaderValue::point3(ext.maxPoint()));
  }
  return Acad::eOk;
}

// --- dimension variables ---
#define CAD_DIMVAR_DB_DEF(NAME, name, Name, code, type, def) CAD_DIMVAR_DB_DEF_##type(NAME, name, Name)
// The type column of the variable table picks one of these macros by token pasting, so a new type
// needs a macro whose name ends in that type. #NAME is the header key.
#define CAD_DIMVAR_DB_DEF_I16(NAME, name, Name)                                                          \
  int16_t AcDbDatabase::name() const { return static_cast<int16_t>(headerGet(this, #NAME).i); }           \
  Acad::ErrorStatus AcDbDatabase::set##Name(int16_t v) { return setHeaderVar(#NAME, HeaderValue::shortValue(v)); }
#define CAD_DIMVAR_DB_DEF_DBL(NAME, name, Name)                                                          \
  double AcDbDatabase::name() const { return headerGet(this, #NAME).r; }                                  \
  Acad::ErrorStatus AcDbDatabase::set##Name(double v) { return setHeaderVar(#NAME, HeaderValue::realValue(v)); }
// Returns a pointer into the stored string, because the copy made by headerGet would be gone on
// return. The pointer must not be kept past a change of the variable. A null argument sets empty
// text.
#define CAD_DIMVAR_DB_DEF_STR(NAME, name, Name)                                                          \
  const char* AcDbDatabase::name() const {                                                               \
    auto it = mImpl->header.find(#NAME);                                                                 \
    return it == mImpl->header.end() ? "" : it->second.s.c_str();                                        \
  }                                                                                                      \
  Acad::ErrorStatus AcDbDatabase::set##Name(const char* v) { return setHeaderVar(#NAME, HeaderValue::text(v ? v : "")); }
// The setter takes a block name but stores the name of the block that arrowBlockFor settles on, so
// the stored name can differ from the one passed in.
#define CAD_DIMVAR_DB_DEF_BLK(NAME, name, Name)                                                          \
  AcDbObjectId AcDbDatabase::name() const {                                                              \
    return cad::findRecord(const_cast<AcDbDatabase*>(this), cad::kBlockTbl, headerGet(this, #NAME).s);    \
  }                                                                                                      \
  Acad::ErrorStatus AcDbDatabase::set##Name(const char* v) {                                             \
    AcDbObjectId id;                                                                                     \
    if (!cad::arrowBlockFor(this, v ? v : "", id)) return Acad::eInvalidInput;                          \
    return setHeaderVar(#NAME, HeaderValue::text(cad::symbolNameOf(id)));                                \
  }
// An id without a symbol name is refused, since the name is the only thing stored.
#define CAD_DIMVAR_DB_DEF_STY(NAME, name, Name)                                                          \
  AcDbObjectId AcDbDatabase::name() const {                                                              \
    return cad::findRecord(const_cast<AcDbDatabase*>(this), cad::kStyleTbl, headerGet(this, #NAME).s);    \
  }                                                                                                      \
  Acad::ErrorStatus AcDbDatabase::set##Name(AcDbObjectId id) {                                           \
    std::string s = cad::symbolNameOf(id);                                                               \
    if (s.empty()) return Acad::eInvalidInput;                                                           \
    return setHeaderVar(#NAME, HeaderValue::text(s));                                                    \
  }
// Defines a getter and a setter for each row of the dimension variable table.
CAD_DIMVARS(CAD_DIMVAR_DB_DEF)

// --- linetype files ---
namespace cad {

// Reads linetype definitions in pairs of lines: a header with name and description, then a pattern
// line. "*DASHED,Dash space" followed by "A,.5,-.25" gives DASHED with the dashes 0.5 and -0.25.
// Empty lines and lines starting with a semicolon are skipped.
std::vector<LinetypeDefinition> linetypesOfFile(const std::string& text) {
  std::vector<LinetypeDefinition> out;
  std::istringstream in(text);
  std::string line, name, desc;
  while (std::getline(in, line)) {
    // getline leaves the carriage return of a Windows line ending, which would otherwise end up in
    // the description.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '*') {
      size_t comma = line.find(',');
      // The name starts after the star, so its length is comma - 1: in "*DASHED,..." the comma is
      // at 7 and the name has 6 characters. Without a comma the whole rest is the name.
      name = line.substr(1, comma == std::string::npos ? std::string::npos : comma - 1);
      desc = comma == std::string::npos ? "" : line.substr(comma + 1);
      continue;
    }
    // A pattern line counts only after a header; one without a name before it is ignored.
    if ((line[0] == 'A' || line[0] == 'a') && !name.empty()) {
      LinetypeDefinition def{name, desc, {}};
      // Starts after the first comma, which drops the alignment letter. A line without a comma
      // gives an empty list of dashes.
      std::stringstream ss(line.substr(line.find(',') == std::string::npos ? line.size() : line.find(',') + 1));
      std::string tok;
      while (std::getline(ss, tok, ',')) {
        if (tok.find('[') != std::string::npos) break;  // complex elements are not loaded
        try {
          // stod throws on text that is not a number; such a piece is skipped and the rest of the
          // line is still read.
          def.dashes.push_back(std::stod(tok));
        } catch (...) {
        }
      }
      out.push_back(std::move(def));
      // Clearing the name keeps a second pattern line under the same header from making another
      // definition.
      name.clear();
    }
  }
  return out;
}

// Fills a record from a definition. The number of dashes is set first, so that each index exists
// when its length is stored.
void defineLinetype(AcDbLinetypeTableRecord* rec, const LinetypeDefinition& def) {
  rec->setComments(def.comments.c_str());
  rec->setNumDashes(static_cast<int>(def.dashes.size()));
  double total = 0;
  for (size_t k = 0; k < def.dashes.size(); ++k) {
    rec->setDashLengthAt(static_cast<int>(k), def.dashes[k]);
    // Gaps are negative but take up length too, so the sizes are added: 0.5 and -0.25 make a
    // pattern of 0.75.
    total += std::fabs(def.dashes[k]);
  }
  rec->setPatternLength(total);
}

}  // namespace cad

// Loads one linetype by name, or all of the file's linetypes for "*". Names the drawing already
// has are left as they are. A single name that is already loaded counts as success, while "*"
// gives eKeyNotFound when it adds nothing.
Acad::ErrorStatus AcDbDatabase::loadLineTypeFile(const char* ltname, const char* filename) {
  if (!ltname || !filename) return Acad::eInvalidInput;
  std::string text;
  if (!cad::readDrawingFile(filename, text)) return Acad::eFileAccessErr;
  bool any = false;
  bool all = std::string(ltname) == "*";
  for (const cad::LinetypeDefinition& def : cad::linetypesOfFile(text)) {
    // Looked up afresh for each definition, so a name that occurs twice in the file is added only
    // once.
    if ((all || cad::namesEqual(def.name, ltname)) && cad::findRecord(this, cad::kLtypeTbl, def.name).isNull()) {
      auto* rec = new AcDbLinetypeTableRecord;
      rec->setName(def.name.c_str());
      cad::defineLinetype(rec, def);
      AcDbLinetypeTable* table = nullptr;
      if (getLinetypeTable(table, AcDb::kForWrite) == Acad::eOk) {
        // Once added, the record belongs to the table and is only closed here. If adding it or
        // opening the table fails, it is still ours and has to be deleted.
        if (table->add(rec) == Acad::eOk) {
          rec->close();
          any = true;
        } else {
          delete rec;
        }
        table->close();
      } else {
        delete rec;
      }
    } else if (!all && cad::namesEqual(def.name, ltname)) {
      any = true;  // already loaded
    }
  }
  return any ? Acad::eOk : Acad::eKeyNotFound;
}

// --- drawing files ---
Acad::ErrorStatus AcDbDatabase::readDwgFile(const char* fileName, int, bool, const char*) {
  if (!fileName) return Acad::eInvalidInput;
  Acad::ErrorStatus es = cad::readDxfFile(this, fileName, &mImpl->audit);
  // Remembered only after a successful read, so a failed one leaves originalFileName as it was.
  // What the reader reports goes into the list that auditLog returns.
  if (es == Acad::eOk) mImpl->fileName = fileName;
  return es;
}

Acad::ErrorStatus AcDbDatabase::readDwgFileOrStream(const char* fileName) {
  if (!fileName) return Acad::eInvalidInput;
  Acad::ErrorStatus es = cad::readDxfFile(this, fileName, &mImpl->audit, true);
  if (es == Acad::eOk) mImpl->fileName = fileName;
  return es;
}

Acad::ErrorStatus AcDbDatabase::dxfIn(const char* fileName) { return readDwgFile(fileName); }

// Saves as DXF with 16 digits of precision, enough to keep doubles close to their exact value.
Acad::ErrorStatus AcDbDatabase::saveAs(const char* fileName) { return dxfOut(fileName, 16); }

// Writes the drawing as DXF and, if that succeeds, makes the file the drawing's name, so
// originalFileName follows the latest successful save.
Acad::ErrorStatus AcDbDatabase::dxfOut(const char* fileName, int precision) {
  if (!fileName) return Acad::eInvalidInput;
  Acad::ErrorStatus es = cad::writeDxfFile(this, fileName, precision);
  if (es != Acad::eOk) return es;
  mImpl->fileName = fileName;
  return Acad::eOk;
}
