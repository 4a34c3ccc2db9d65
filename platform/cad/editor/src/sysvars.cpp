// System variables: the host's own table (session, document and computed variables with their
// defaults), the drawing's header variables (through the database), type and range checks,
// the variables with special rules (CLAYER, CELTYPE, CECOLOR, TEXTSTYLE), and the reactors.
#include "cad/sysvars.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string_view>
#include <unordered_map>

#include "cad/dimensions.h"
#include "cad/documents.h"
#include "cad/editorreactors.h"
#include "cad/tables.h"
#include "internal.h"
#include "win/paths.h"
#include "win/root.h"

namespace cad {

namespace {

using K = HeaderValue::Kind;

// One row of the host's table. The row holds the default, not the live value: scope says where
// that is kept, in sessionValues() for Session and in the document's own vars map for Document,
// while Computed values are worked out on each read by computedValue.
struct HostVar {
  const char* name;
  K kind;
  VarScope scope;
  // Makes setSysVar refuse the value unless its caller passes host as true.
  bool readOnly;
  double number;  // default of numbers; x of points
  double y, z;
  // Null stands for an empty default, which defaultOf turns into "".
  const char* text;
};

//  name               kind      scope               ro     default
const HostVar kHostVars[] = {
    {"ACADVER",         K::Text,   VarScope::Computed, true,  0, 0, 0, "15.0"},
    {"APERTURE",        K::Short,  VarScope::Session,  false, 10, 0, 0, nullptr},
    {"AREA",            K::Real,   VarScope::Session,  true,  0, 0, 0, nullptr},
    {"ATTREQ",          K::Short,  VarScope::Session,  false, 1, 0, 0, nullptr},
    {"BLIPMODE",        K::Short,  VarScope::Document, false, 0, 0, 0, nullptr},
    {"CECOLOR",         K::Text,   VarScope::Computed, false, 0, 0, 0, nullptr},
    {"CELTYPE",         K::Text,   VarScope::Computed, false, 0, 0, 0, nullptr},
    {"CHAMFERA",        K::Real,   VarScope::Document, false, 0, 0, 0, nullptr},
    {"CHAMFERB",        K::Real,   VarScope::Document, false, 0, 0, 0, nullptr},
    {"CIRCLERAD",       K::Real,   VarScope::Session,  false, 0, 0, 0, nullptr},
    {"CLAYER",          K::Text,   VarScope::Computed, false, 0, 0, 0, nullptr},
    {"CMDACTIVE",       K::Short,  VarScope::Computed, true,  0, 0, 0, nullptr},
    {"CMDDIA",          K::Short,  VarScope::Session,  false, 1, 0, 0, nullptr},
    {"CMDECHO",         K::Short,  VarScope::Session,  false, 1, 0, 0, nullptr},
    {"CMDNAMES",        K::Text,   VarScope::Computed, true,  0, 0, 0, nullptr},
    {"CVPORT",          K::Short,  VarScope::Document, false, 2, 0, 0, nullptr},
    {"DBMOD",           K::Short,  VarScope::Computed, true,  0, 0, 0, nullptr},
    {"DIMSTYLE",        K::Text,   VarScope::Computed, true,  0, 0, 0, nullptr},
    {"DISTANCE",        K::Real,   VarScope::Session,  true,  0, 0, 0, nullptr},
    {"DWGNAME",         K::Text,   VarScope::Computed, true,  0, 0, 0, nullptr},
    {"DWGPREFIX",       K::Text,   VarScope::Computed, true,  0, 0, 0, nullptr},
    {"DWGTITLED",       K::Short,  VarScope::Computed, true,  0, 0, 0, nullptr},
    {"ERRNO",           K::Short,  VarScope::Session,  false, 0, 0, 0, nullptr},
    {"EXPERT",          K::Short,  VarScope::Session,  false, 0, 0, 0, nullptr},
    {"FILEDIA",         K::Short,  VarScope::Session,  false, 1, 0, 0, nullptr},
    {"FILLETRAD",       K::Real,   VarScope::Document, false, 0, 0, 0, nullptr},
    {"FILLMODE",        K::Short,  VarScope::Document, false, 1, 0, 0, nullptr},
    {"GRIDMODE",        K::Short,  VarScope::Document, false, 0, 0, 0, nullptr},
    {"GRIDUNIT",        K::Point2, VarScope::Document, false, 10, 10, 0, nullptr},
    {"GRIPCOLOR",       K::Short,  VarScope::Session,  false, 5, 0, 0, nullptr},
    {"GRIPHOT",         K::Short,  VarScope::Session,  false, 1, 0, 0, nullptr},
    {"GRIPS",           K::Short,  VarScope::Session,  false, 1, 0, 0, nullptr},
    {"GRIPSIZE",        K::Short,  VarScope::Session,  false, 3, 0, 0, nullptr},
    {"HIGHLIGHT",       K::Short,  VarScope::Session,  false, 1, 0, 0, nullptr},
    {"HPANG",           K::Real,   VarScope::Session,  false, 0, 0, 0, nullptr},
    {"HPDOUBLE",        K::Short,  VarScope::Session,  false, 0, 0, 0, nullptr},
    {"HPNAME",          K::Text,   VarScope::Session,  false, 0, 0, 0, "ANSI31"},
    {"HPSCALE",         K::Real,   VarScope::Session,  false, 1, 0, 0, nullptr},
    {"HPSPACE",         K::Real,   VarScope::Session,  false, 1, 0, 0, nullptr},
    {"LASTPOINT",       K::Point3, VarScope::Document, false, 0, 0, 0, nullptr},
    {"LOCALROOTPREFIX", K::Text,   VarScope::Computed, true,  0, 0, 0, nullptr},
    {"MENUECHO",        K::Short,  VarScope::Session,  false, 0, 0, 0, nullptr},
    {"MODEMACRO",       K::Text,   VarScope::Session,  false, 0, 0, 0, ""},
    {"ORTHOMODE",       K::Short,  VarScope::Document, false, 0, 0, 0, nullptr},
    {"OSMODE",          K::Short,  VarScope::Session,  false, 0, 0, 0, nullptr},
    {"PELLIPSE",        K::Short,  VarScope::Document, false, 0, 0, 0, nullptr},
    {"PERIMETER",       K::Real,   VarScope::Session,  true,  0, 0, 0, nullptr},
    {"PICKADD",         K::Short,  VarScope::Session,  false, 1, 0, 0, nullptr},
    {"PICKAUTO",        K::Short,  VarScope::Session,  false, 1, 0, 0, nullptr},
    {"PICKBOX",         K::Short,  VarScope::Session,  false, 3, 0, 0, nullptr},
    {"PICKFIRST",       K::Short,  VarScope::Session,  false, 1, 0, 0, nullptr},
    {"PICKSTYLE",       K::Short,  VarScope::Document, false, 1, 0, 0, nullptr},
    {"PLINEWID",        K::Real,   VarScope::Document, false, 0, 0, 0, nullptr},
    {"PLATFORM",        K::Text,   VarScope::Computed, true,  0, 0, 0, "Linux"},
    {"RTCLICKMENU",     K::Short,  VarScope::Session,  false, 1, 0, 0, nullptr},
    {"SCREENSIZE",      K::Point2, VarScope::Computed, true,  0, 0, 0, nullptr},
    {"SHORTCUTMENU",    K::Short,  VarScope::Session,  false, 11, 0, 0, nullptr},
    {"SNAPANG",         K::Real,   VarScope::Document, false, 0, 0, 0, nullptr},
    {"SNAPBASE",        K::Point2, VarScope::Document, false, 0, 0, 0, nullptr},
    {"SNAPMODE",        K::Short,  VarScope::Document, false, 0, 0, 0, nullptr},
    {"SNAPUNIT",        K::Point2, VarScope::Document, false, 10, 10, 0, nullptr},
    {"TARGET",          K::Point3, VarScope::Computed, true,  0, 0, 0, nullptr},
    {"TEXTSTYLE",       K::Text,   VarScope::Computed, false, 0, 0, 0, nullptr},
    {"TILEMODE",        K::Short,  VarScope::Document, false, 1, 0, 0, nullptr},
    {"TRIMMODE",        K::Short,  VarScope::Session,  false, 1, 0, 0, nullptr},
    {"UCSFOLLOW",       K::Short,  VarScope::Document, false, 0, 0, 0, nullptr},
    {"UCSORG",          K::Point3, VarScope::Computed, true,  0, 0, 0, nullptr},
    {"UCSXDIR",         K::Point3, VarScope::Computed, true,  0, 0, 0, nullptr},
    {"UCSYDIR",         K::Point3, VarScope::Computed, true,  0, 0, 0, nullptr},
    {"USERS1",          K::Text,   VarScope::Session,  false, 0, 0, 0, ""},
    {"USERS2",          K::Text,   VarScope::Session,  false, 0, 0, 0, ""},
    {"USERS3",          K::Text,   VarScope::Session,  false, 0, 0, 0, ""},
    {"USERS4",          K::Text,   VarScope::Session,  false, 0, 0, 0, ""},
    {"USERS5",          K::Text,   VarScope::Session,  false, 0, 0, 0, ""},
    {"VIEWCTR",         K::Point3, VarScope::Computed, true,  0, 0, 0, nullptr},
    {"VIEWDIR",         K::Point3, VarScope::Computed, true,  0, 0, 0, nullptr},
    {"VIEWSIZE",        K::Real,   VarScope::Computed, true,  0, 0, 0, nullptr},
    {"VIEWTWIST",       K::Real,   VarScope::Computed, true,  0, 0, 0, nullptr},
    {"_VERNUM",         K::Text,   VarScope::Computed, true,  0, 0, 0, "15.0.0"},
};

// Ranges of numeric variables the host checks.
struct Range {
  // Compared exactly with the upper-case name from findSysVar, so a row must be written in upper
  // case. It may also name a variable without a host row, such as AUNITS.
  const char* name;
  // Both ends are allowed: PICKBOX takes 0 and 50 and refuses 51.
  double lo, hi;
};
//  name          low     high
const Range kRanges[] = {
    {"APERTURE",  1,     50},    {"ATTREQ",   0,  1},     {"AUNITS",   0,  4},     {"AUPREC",   0,  8},
    {"BLIPMODE",  0,     1},     {"CMDECHO",  0,  1},     {"CVPORT",   1,  32767}, {"FILEDIA",  0,  1},
    {"FILLMODE",  0,     1},     {"GRIPSIZE", 1,  255},
    {"HIGHLIGHT", 0,     1},     {"HPDOUBLE", 0,  1},     {"LUNITS",   1,  5},     {"LUPREC",   0,  8},
    {"ORTHOMODE", 0,     1},     {"OSMODE",   0,  16383}, {"PELLIPSE", 0,  1},     {"PICKBOX",  0,  50},
    {"PICKSTYLE", 0,     3},     {"SNAPMODE", 0,  1},     {"TILEMODE", 0,  1},     {"UCSFOLLOW", 0, 1},
    {"TRIMMODE",  0,     1},
};
// Reals that must be above zero.
const char* const kPositive[] = {"TEXTSIZE", "LTSCALE", "CELTSCALE", "HPSCALE"};
// Reals that must not be negative.
const char* const kNotNegative[] = {"FILLETRAD", "CHAMFERA", "CHAMFERB", "HPSPACE"};

// Every read of a variable looks its name up here, some twice: by name, not through the table.
const HostVar* hostVar(const std::string& name) {
  // Built on the first call and kept for the life of the process, so the returned row pointers
  // stay good even while statics are being destroyed.
  static const auto* const byName = [] {
    auto* index = new std::unordered_map<std::string_view, const HostVar*>;
    // The keys are views of the table's string literals, which outlive the index, so no names are
    // copied.
    for (const HostVar& v : kHostVars) index->emplace(v.name, &v);   // the first of a name wins
    return index;
  }();
  // The match is case-sensitive. Callers pass names that findSysVar or sysVars has already put in
  // upper case.
  const auto it = byName->find(name);
  return it != byName->end() ? it->second : nullptr;
}

// Builds the value in the row's own kind, so a read of an unset variable has the same type as a
// read of a set one. GRIDUNIT takes x from number and y from y and gives (10, 10).
HeaderValue defaultOf(const HostVar& v) {
  switch (v.kind) {
    case K::Short: return HeaderValue::shortValue(static_cast<int>(v.number));
    case K::Long: return HeaderValue::longValue(static_cast<int32_t>(v.number));
    case K::Real: return HeaderValue::realValue(v.number);
    case K::Point2: return HeaderValue::point2(v.number, v.y);
    case K::Point3: return HeaderValue::point3(AcGePoint3d(v.number, v.y, v.z));
    default: return HeaderValue::text(v.text ? v.text : "");
  }
}

// Holds just the session variables that have been set. A missing name means "use the default from
// the table", which is why clearing the map is a full reset.
std::map<std::string, HeaderValue>& sessionValues() {
  static auto* m = new std::map<std::string, HeaderValue>;
  return *m;
}

// Finds a record by name in any symbol table. Callers test the returned id for null, which is what
// they get when the table cannot be opened.
AcDbObjectId recordId(AcDbObjectId tableId, const std::string& name) {
  AcDbObjectId id;
  AcDbSymbolTable* table = nullptr;
  if (acdbOpenObject(table, tableId, AcDb::kForRead) != Acad::eOk) return id;
  table->getAt(name.c_str(), id);
  table->close();
  return id;
}

// Gives an empty string for a null id or a record that cannot be opened. The name is copied before
// the record is closed, because the record must not be used after that.
std::string recordName(AcDbObjectId id) {
  AcDbSymbolTableRecord* rec = nullptr;
  if (id.isNull() || acdbOpenObject(rec, id, AcDb::kForRead) != Acad::eOk) return {};
  std::string n = rec->name();
  rec->close();
  return n;
}

// Variables computed from the state of the host and the current document.
bool computedValue(const std::string& name, HeaderValue& out) {
  // The order of the branches matters: those above the !doc test work with no drawing open, those
  // below it read doc and db. A new variable that needs the document belongs below the test.
  AcApDocument* doc = curDoc();
  AcDbDatabase* db = doc ? doc->database() : nullptr;
  if (name == "CMDNAMES") out = HeaderValue::text(cmdNames());
  else if (name == "CMDACTIVE") out = HeaderValue::shortValue(cmdActive());
  else if (name == "SCREENSIZE") out = HeaderValue::point2(kScreenWidth, kScreenHeight);
  else if (name == "LOCALROOTPREFIX") out = HeaderValue::text(win::windowsPath(win::rootPath("local")) + "\\");
  else if (name == "ACADVER") out = HeaderValue::text("15.0");
  else if (name == "_VERNUM") out = HeaderValue::text("15.0.0");
  else if (name == "PLATFORM") out = HeaderValue::text("Linux");
  else if (!doc) return false;
  else if (name == "DWGNAME") out = HeaderValue::text(drawingName(doc));
  else if (name == "DWGPREFIX") {
    // A drawing that has not been named has no folder of its own, so the current directory stands
    // in.
    std::string folder = doc->impl().named ? win::folderOf(doc->fileName()) : win::currentDirectory();
    out = HeaderValue::text(folder.empty() || folder.back() == '\\' ? folder : folder + "\\");
  } else if (name == "DWGTITLED") out = HeaderValue::shortValue(doc->impl().named ? 1 : 0);
  else if (name == "DBMOD") out = HeaderValue::shortValue(doc->impl().dbmod);
  else if (name == "VIEWCTR") out = HeaderValue::point3(doc->impl().view.center);
  else if (name == "VIEWSIZE") out = HeaderValue::realValue(doc->impl().view.height);
  else if (name == "VIEWDIR") {
    // The view keeps its direction in world coordinates, but the variable is reported in the
    // current UCS. It is a direction, so the vector conversion is used here and the point
    // conversion for TARGET.
    AcGeVector3d d = wcsToUcsVector(doc->impl().view.direction);
    out = HeaderValue::point3(AcGePoint3d(d.x, d.y, d.z));
  } else if (name == "TARGET") out = HeaderValue::point3(wcsToUcs(doc->impl().view.target));
  else if (name == "VIEWTWIST") out = HeaderValue::realValue(0);
  else if (name == "UCSORG") out = HeaderValue::point3(db->ucsorg());
  else if (name == "UCSXDIR") {
    // HeaderValue carries the axis as a 3D point, to agree with the Point3 kind in the table.
    AcGeVector3d v = db->ucsxdir();
    out = HeaderValue::point3(AcGePoint3d(v.x, v.y, v.z));
  } else if (name == "UCSYDIR") {
    AcGeVector3d v = db->ucsydir();
    out = HeaderValue::point3(AcGePoint3d(v.x, v.y, v.z));
  } else if (name == "CLAYER") out = HeaderValue::text(recordName(db->clayer()));
  else if (name == "CELTYPE") {
    // The two special linetypes are recognised by id before any name is read, so they come out as
    // the same words that setComputed accepts, and a value read here can be set again.
    AcDbObjectId id = db->celtype();
    out = HeaderValue::text(id == db->byLayerLinetype() ? "BYLAYER" : id == db->byBlockLinetype() ? "BYBLOCK"
                                                                                             : recordName(id));
  } else if (name == "CECOLOR") {
    // Colour index 256 means by layer and 0 by block; other indexes are given as digits, so index
    // 7 reads as "7".
    short c = db->cecolor().colorIndex();
    out = HeaderValue::text(c == 256 ? "BYLAYER" : c == 0 ? "BYBLOCK" : std::to_string(c));
  } else if (name == "TEXTSTYLE") out = HeaderValue::text(recordName(db->textstyle()));
  else if (name == "DIMSTYLE") out = HeaderValue::text(recordName(db->dimstyle()));
  else return false;
  // Reached once a branch has filled out. The false returns leave out untouched, and getSysVar
  // then falls back to the table's default, so VIEWSIZE reads as 0 with no document open.
  return true;
}

// Sets one of the computed variables that can be set. RTNORM, RTREJ.
int setComputed(const std::string& name, const HeaderValue& v) {
  AcApDocument* doc = curDoc();
  AcDbDatabase* db = doc ? doc->database() : nullptr;
  // The variables handled below are all text and all live in the database, so another kind or a
  // missing drawing is refused at once.
  if (!db || v.kind != K::Text) return RTREJ;
  // Blanks around a name are dropped before the lookup, so " 0 " finds layer 0.
  std::string text = trim(v.s);
  if (name == "CLAYER") {
    // The layer must already exist. An unknown name is refused before the database is changed;
    // nothing is created here.
    AcDbObjectId id = recordId(db->layerTableId(), text);
    if (id.isNull()) return RTREJ;
    return db->setClayer(id) == Acad::eOk ? RTNORM : RTREJ;
  }
  if (name == "CELTYPE") {
    // BYLAYER and BYBLOCK are taken in any case and resolved to the database's own ids; other text
    // has to name a loaded linetype.
    AcDbObjectId id = equalsNoCase(text, "BYLAYER") ? db->byLayerLinetype()
                      : equalsNoCase(text, "BYBLOCK") ? db->byBlockLinetype()
                                                      : recordId(db->linetypeTableId(), text);
    if (id.isNull()) return RTREJ;
    return db->setCeltype(id) == Acad::eOk ? RTNORM : RTREJ;
  }
  if (name == "CECOLOR") {
    AcCmColor c;
    if (equalsNoCase(text, "BYLAYER")) c.setByLayer();
    else if (equalsNoCase(text, "BYBLOCK")) c.setByBlock();
    else {
      char* end = nullptr;
      long n = std::strtol(text.c_str(), &end, 10);
      // The whole text must be a number: "7" passes, "7x" leaves end on the x and is refused.
      // Empty text needs its own test because strtol then leaves end on the terminator. 0 and 256
      // are refused as digits; they are set with the words BYBLOCK and BYLAYER.
      if (text.empty() || *end || n < 1 || n > 255) return RTREJ;
      c.setColorIndex(static_cast<short>(n));
    }
    return db->setCecolor(c) == Acad::eOk ? RTNORM : RTREJ;
  }
  if (name == "TEXTSTYLE") {
    AcDbObjectId id = recordId(db->textStyleTableId(), text);
    if (id.isNull()) return RTREJ;
    return db->setTextstyle(id) == Acad::eOk ? RTNORM : RTREJ;
  }
  // Computed text variables with no setter above end here, for example DWGNAME when the host flag
  // has let it past the read-only check.
  return RTREJ;
}

// Expects a value that coerce has already brought to the variable's kind, since the kind decides
// which checks apply. Names that appear in none of the tables are accepted with any finite number.
bool inRange(const std::string& name, const HeaderValue& v) {
  double x = v.kind == K::Real ? v.r : static_cast<double>(v.i);
  // Numeric dimension variables follow their own rules, and the tables below are not consulted for
  // them. Text ones go on and pass here; dimNameValue checks them later.
  if (const DimVarInfo* dim = dimVarByName(name.c_str()); dim && v.kind != K::Text) return dimVarValueValid(dim, x);
  if (v.kind == K::Short || v.kind == K::Long || v.kind == K::Real) {
    for (const Range& r : kRanges)
      if (name == r.name && (x < r.lo || x > r.hi)) return false;
  }
  if (v.kind == K::Real) {
    // Has to come before the sign checks: every ordered comparison with NaN is false, so NaN would
    // slip through both "<= 0" and "< 0".
    if (!std::isfinite(v.r)) return false;
    // Zero is refused here but allowed by the next list: HPSCALE 0 fails, HPSPACE 0 passes.
    for (const char* n : kPositive)
      if (name == n && v.r <= 0) return false;
    for (const char* n : kNotNegative)
      if (name == n && v.r < 0) return false;
  }
  return true;
}

// Converts a value to the variable's kind (numbers that fit, 3D points for 2D ones).
bool coerce(K kind, const HeaderValue& in, HeaderValue& out) {
  // True for a whole number of magnitude below 2^31, which keeps the casts to int below defined.
  // NaN fails the first test because it is not equal to itself; infinity passes that one and fails
  // the second.
  auto integral = [](double d) { return std::floor(d) == d && std::fabs(d) < 2147483648.0; };
  switch (kind) {
    case K::Short: {
      double d = in.kind == K::Real ? in.r : static_cast<double>(in.i);
      if (in.kind == K::Text || in.kind == K::Point2 || in.kind == K::Point3 || in.kind == K::None) return false;
      // 3.0 is taken as 3, while 3.5 and 32768 are refused rather than rounded or wrapped.
      if (!integral(d) || d < -32768 || d > 32767) return false;
      out = HeaderValue::shortValue(static_cast<int>(d));
      return true;
    }
    case K::Long: {
      double d = in.kind == K::Real ? in.r : static_cast<double>(in.i);
      if (in.kind != K::Short && in.kind != K::Long && in.kind != K::Real) return false;
      // A real has to be whole here too: 70000.0 is accepted, 0.5 is not.
      if (!integral(d)) return false;
      out = HeaderValue::longValue(static_cast<int32_t>(d));
      return true;
    }
    case K::Real:
      // Whole numbers widen, so a caller may set a real variable with the integer 2 and have 2.0
      // stored.
      if (in.kind == K::Real) out = in;
      else if (in.kind == K::Short || in.kind == K::Long) out = HeaderValue::realValue(in.i);
      else return false;
      return true;
    case K::Point2:
      if (in.kind != K::Point2 && in.kind != K::Point3) return false;
      // The z of a 3D point is dropped without complaint.
      out = HeaderValue::point2(in.p.x, in.p.y);
      return true;
    case K::Point3:
      if (in.kind != K::Point2 && in.kind != K::Point3) return false;
      // A 2D point is given z = 0, whatever its p.z holds.
      out = HeaderValue::point3(AcGePoint3d(in.p.x, in.p.y, in.kind == K::Point2 ? 0.0 : in.p.z));
      return true;
    case K::Text:
      if (in.kind != K::Text) return false;
      out = in;
      return true;
    default:
      return false;
  }
}

// Leaves kind untouched when the drawing's header has no variable of this name.
bool headerInfo(const std::string& name, K& kind) {
  const HeaderVarInfo* info = headerVarByName(name.c_str());
  if (!info) return false;
  kind = info->kind;
  return true;
}

// The dimension variables that name a record: an arrow block (DIMBLK, DIMBLK1, DIMBLK2,
// DIMLDRBLK: "" or "." the default arrowhead, a block of the drawing or a built-in arrow, kept by
// its block's name) or a text style (DIMTXSTY). False for a name that is neither.
bool dimNameValue(AcDbDatabase* db, const std::string& name, HeaderValue& v) {
  const DimVarInfo* dim = dimVarByName(name.c_str());
  // Variables that name no record pass unchanged, so setSysVar can send every drawing variable
  // through here.
  if (!dim || v.kind != K::Text) return true;
  if (dim->type == DimType::BLK) {
    AcDbObjectId id;
    if (!arrowBlockFor(db, v.s, id)) return false;
    // The text is replaced by the name of the block that was found, so what is stored is the
    // record's own spelling and not what was typed. A null id gives empty text.
    v = HeaderValue::text(recordName(id));
  } else if (dim->type == DimType::STY) {
    // The text style must exist already. As with the arrows, its own name replaces the given text.
    AcDbObjectId id = recordId(db->textStyleTableId(), trim(v.s));
    if (id.isNull()) return false;
    v = HeaderValue::text(recordName(id));
  }
  return true;
}

// Consulted for names without a host row, such as EXTMIN or HANDSEED. For those with one, such as
// UCSORG, the row's readOnly flag answers first.
const char* const kReadOnlyHeader[] = {"UCSORG", "UCSXDIR", "UCSYDIR", "EXTMIN", "EXTMAX", "HANDSEED",
                                       "DIMSTYLE", "ACADVER", "TDCREATE", "TDUPDATE", "DWGCODEPAGE"};

bool readOnly(const std::string& name) {
  if (const HostVar* v = hostVar(name)) return v->readOnly;
  for (const char* n : kReadOnlyHeader)
    if (name == n) return true;
  return false;
}

}  // namespace

// Lists each name once, sorted by the map. It must settle duplicates the way findSysVar does: a
// Computed host row beats a header variable, and a header variable beats a Session or Document
// row.
std::vector<SysVarInfo> sysVars() {
  std::map<std::string, SysVarInfo> all;
  int count = 0;
  const HeaderVarInfo* infos = headerVars(count);
  for (int i = 0; i < count; ++i) {
    // Upper case makes header names and host names meet under the same key.
    std::string n = upper(infos[i].name);
    all[n] = SysVarInfo{n, infos[i].kind, VarScope::Drawing, readOnly(n)};
  }
  for (const HostVar& v : kHostVars) {
    // A Computed row goes on and overwrites the header's entry; any other row gives way to it.
    if (v.scope != VarScope::Computed && all.count(v.name)) continue;
    all[v.name] = SysVarInfo{v.name, v.kind, v.scope, v.readOnly};
  }
  std::vector<SysVarInfo> out;
  for (auto& [k, v] : all) out.push_back(v);
  return out;
}

// Trims and upper-cases the name, so " clayer " finds CLAYER. The name put in info is the key the
// stores use, and callers should go on with it instead of their own spelling. Scope in info
// decides where reads and writes go.
bool findSysVar(const char* name, SysVarInfo& info) {
  if (!name) return false;
  std::string n = upper(trim(name));
  const HostVar* h = hostVar(n);
  // Tested before the header so that a name known to both is served by computedValue and
  // setComputed, not by the raw header value.
  if (h && h->scope == VarScope::Computed) {
    info = SysVarInfo{n, h->kind, h->scope, h->readOnly};
    return true;
  }
  K kind;
  if (headerInfo(n, kind)) {
    info = SysVarInfo{n, kind, VarScope::Drawing, readOnly(n)};
    return true;
  }
  if (h) {
    info = SysVarInfo{n, h->kind, h->scope, h->readOnly};
    return true;
  }
  return false;
}

// Unknown or null names give RTERROR and leave value alone. For known ones a missing document or
// an unset variable is no error: the default is returned with RTNORM.
int getSysVar(const char* name, HeaderValue& value) {
  SysVarInfo info;
  if (!findSysVar(name, info)) return RTERROR;
  const std::string& n = info.name;
  switch (info.scope) {
    case VarScope::Computed:
      if (computedValue(n, value)) return RTNORM;
      if (const HostVar* h = hostVar(n)) {
        value = defaultOf(*h);
        return RTNORM;
      }
      return RTERROR;
    case VarScope::Drawing: {
      AcDbDatabase* db = currentDatabase();
      // Without a current database, or when it does not supply the variable, the header's built-in
      // default is used.
      if (db && db->getHeaderVar(n.c_str(), value)) return RTNORM;
      const HeaderVarInfo* h = headerVarByName(n.c_str());
      if (!h) return RTERROR;
      value = headerDefault(*h);
      return RTNORM;
    }
    case VarScope::Document: {
      AcApDocument* doc = curDoc();
      if (doc) {
        // Each document has its own map with just the values set in it, so switching drawings
        // switches these variables too.
        auto it = doc->impl().vars.find(n);
        if (it != doc->impl().vars.end()) {
          value = it->second;
          return RTNORM;
        }
      }
      // hostVar cannot return null here: findSysVar gives Document and Session scope solely to
      // names found in the host table.
      value = defaultOf(*hostVar(n));
      return RTNORM;
    }
    case VarScope::Session: {
      auto it = sessionValues().find(n);
      value = it != sessionValues().end() ? it->second : defaultOf(*hostVar(n));
      return RTNORM;
    }
  }
  return RTERROR;
}

// Returns RTERROR for an unknown name, with no reactor called, and RTREJ for a known one whose
// value is refused. For a known name both reactor calls are made, also when the set fails, so a
// reactor can pair them.
int setSysVar(const char* name, const HeaderValue& value, bool host) {
  SysVarInfo info;
  if (!findSysVar(name, info)) return RTERROR;
  const std::string& n = info.name;
  forEachEditorReactor([&](AcEditorReactor* r) { r->sysVarWillChange(n.c_str()); });
  // Refusal is the starting point; a branch below has to store the value to change it.
  int rc = RTREJ;
  HeaderValue v;
  // The host flag lifts just the read-only rule; kind and range still apply. coerce must run
  // first, because inRange looks at the converted v.
  if ((!info.readOnly || host) && coerce(info.kind, value, v) && inRange(n, v)) {
    switch (info.scope) {
      case VarScope::Computed:
        rc = setComputed(n, v);
        break;
      case VarScope::Drawing: {
        AcDbDatabase* db = currentDatabase();
        // dimNameValue may rewrite v, so it has to run before setHeaderVar. The chain stops at the
        // first failure and leaves the header unwritten.
        rc = db && dimNameValue(db, n, v) && db->setHeaderVar(n.c_str(), v) == Acad::eOk ? RTNORM : RTREJ;
        break;
      }
      case VarScope::Document: {
        AcApDocument* doc = curDoc();
        // With no document there is nowhere to keep the value, and the call ends as RTREJ.
        if (doc) {
          doc->impl().vars[n] = v;
          rc = RTNORM;
        }
        break;
      }
      case VarScope::Session:
        sessionValues()[n] = v;
        rc = RTNORM;
        break;
    }
  }
  bool ok = rc == RTNORM;
  // Runs after the store, so a reactor that reads the variable now sees the new value, or the old
  // one if ok is false.
  forEachEditorReactor([&](AcEditorReactor* r) { r->sysVarChanged(n.c_str(), ok ? Adesk::kTrue : Adesk::kFalse); });
  return rc;
}

// The fallback is returned for an unknown name and for text or points. Reals are cut toward zero:
// 2.9 gives 2 and -2.9 gives -2.
int getSysVarInt(const char* name, int fallback) {
  HeaderValue v;
  if (getSysVar(name, v) != RTNORM) return fallback;
  if (v.kind == K::Short || v.kind == K::Long) return v.i;
  if (v.kind == K::Real) return static_cast<int>(v.r);
  return fallback;
}

double getSysVarReal(const char* name, double fallback) {
  HeaderValue v;
  if (getSysVar(name, v) != RTNORM) return fallback;
  if (v.kind == K::Real) return v.r;
  if (v.kind == K::Short || v.kind == K::Long) return v.i;
  return fallback;
}

// An empty result can mean an unknown name, a variable that is not text, or text that is really
// empty; use getSysVar where the difference matters.
std::string getSysVarText(const char* name) {
  HeaderValue v;
  if (getSysVar(name, v) != RTNORM || v.kind != K::Text) return {};
  return v.s;
}

// The next reads give the table's defaults. Reactors are not told, and document and drawing
// variables keep their values.
void resetSessionVars() { sessionValues().clear(); }

// Goes through setSysVar, so reactors hear of every new last point. With no document open the
// point is dropped, and the result code is not passed on.
void setLastPoint(const AcGePoint3d& ucsPoint) { setSysVar("LASTPOINT", HeaderValue::point3(ucsPoint), true); }

AcGePoint3d lastPoint() {
  HeaderValue v;
  // LASTPOINT starts at the origin in each document, so the origin is returned both before a first
  // point and when the read fails.
  if (getSysVar("LASTPOINT", v) == RTNORM && (v.kind == K::Point3 || v.kind == K::Point2)) return v.p;
  return AcGePoint3d();
}

}  // namespace cad

int acedGetVar(const char* sym, struct resbuf* result) {
  if (!sym || !result) return RTERROR;
  cad::HeaderValue v;
  int rc = cad::getSysVar(sym, v);
  if (rc != RTNORM) return rc;
  // The result is a single buffer; a chain that hung on it is cut off here, not released.
  result->rbnext = nullptr;
  switch (v.kind) {
    case cad::K::Short:
      result->restype = RTSHORT;
      result->resval.rint = static_cast<short>(v.i);
      break;
    case cad::K::Long:
      result->restype = RTLONG;
      result->resval.rlong = v.i;
      break;
    case cad::K::Real:
      result->restype = RTREAL;
      result->resval.rreal = v.r;
      break;
    case cad::K::Point2:
    case cad::K::Point3:
      result->restype = v.kind == cad::K::Point2 ? RTPOINT : RT3DPOINT;
      result->resval.rpoint[0] = v.p.x;
      result->resval.rpoint[1] = v.p.y;
      // The third coordinate is written for 2D points too, so the caller does not read a leftover
      // number there.
      result->resval.rpoint[2] = v.kind == cad::K::Point2 ? 0.0 : v.p.z;
      break;
    case cad::K::Text:
      result->restype = RTSTR;
      result->resval.rstring = nullptr;
      // The caller receives its own copy of the text and has to free it. A string that result held
      // before the call is not released here.
      acutNewString(v.s.c_str(), result->resval.rstring);
      break;
    default:
      return RTERROR;
  }
  return RTNORM;
}

int acedSetVar(const char* sym, const struct resbuf* val) {
  if (!sym || !val) return RTERROR;
  cad::HeaderValue v;
  // restype need not match the variable's kind, as coerce converts later: an RTSHORT of 2 sets
  // HPSCALE to 2.0.
  switch (val->restype) {
    case RTSHORT: v = cad::HeaderValue::shortValue(val->resval.rint); break;
    case RTLONG: v = cad::HeaderValue::longValue(static_cast<int32_t>(val->resval.rlong)); break;
    case RTREAL:
    case RTANG: v = cad::HeaderValue::realValue(val->resval.rreal); break;
    case RTPOINT: v = cad::HeaderValue::point2(val->resval.rpoint[0], val->resval.rpoint[1]); break;
    case RT3DPOINT: v = cad::HeaderValue::point3(AcGePoint3d(val->resval.rpoint)); break;
    // A null string pointer counts as empty text.
    case RTSTR: v = cad::HeaderValue::text(val->resval.rstring ? val->resval.rstring : ""); break;
    // Other buffer types are refused before setSysVar is reached, so no reactor is called for
    // them.
    default: return RTREJ;
  }
  // The host flag is false, so callers of this function cannot set read-only variables.
  return cad::setSysVar(sym, v, false);
}
