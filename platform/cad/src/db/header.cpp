// The header-variable table (drawing-stored variables with their group codes, types and defaults)
// and the dimension-variable table shared by styles, the header and per-dimension overrides.
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "cad/dimvars.h"
#include "cad/header.h"
#include "db/values.h"

namespace cad {

// Builds and searches two tables of drawing variables: the dimension variables, generated from the
// CAD_DIMVARS list, and the header variables, which are the base rows followed by one row derived
// from each dimension variable. The joined header table is made on first use and then left
// unchanged, so the row pointers that the lookups hand out stay valid. Lookups go by group code or
// name for dimension variables and by name for header variables, and give null when nothing
// matches. headerDefault turns a header row into a typed value, and the equality below compares
// such values exactly, with no tolerance for reals or points.
bool HeaderValue::operator==(const HeaderValue& o) const {
  return kind == o.kind && i == o.i && r == o.r && p == o.p && s == o.s;
}

namespace {

// Turns one row of CAD_DIMVARS into an initializer. Pasting the type onto CAD_DIMDEF_ picks the
// macro that fills the last two fields, defNumber and defText, so a new type needs a CAD_DIMDEF_
// macro of its own and a case in Table's switch.
#define CAD_DIMVAR_INFO(NAME, name, Name, code, type, def) {#NAME, code, DimType::type, CAD_DIMDEF_##type(def)},
// Expands to two initializers, number then text: a default of 3 becomes 3.0 and "".
#define CAD_DIMDEF_I16(v) static_cast<double>(v), ""
#define CAD_DIMDEF_DBL(v) static_cast<double>(v), ""
// Text-like types fill the same two fields the other way round: 0.0 as the number and the default
// as the text.
#define CAD_DIMDEF_STR(v) 0.0, v
#define CAD_DIMDEF_BLK(v) 0.0, v
#define CAD_DIMDEF_STY(v) 0.0, v
// The CAD_DIMDEF_ macros are expanded here and not where CAD_DIMVAR_INFO is defined, so they may
// follow that definition but must come before this line.
const DimVarInfo kDimVars[] = {CAD_DIMVARS(CAD_DIMVAR_INFO)};
#undef CAD_DIMVAR_INFO

using K = HeaderValue::Kind;
//   name            code  kind       angle  default number, y, z   default text
const HeaderVarInfo kBaseVars[] = {
    {"ACADVER",        1, K::Text,   false, 0, 0, 0, "AC1015"},
    {"ACADMAINTVER",  70, K::Short,  false, 6, 0, 0, ""},
    {"DWGCODEPAGE",    3, K::Text,   false, 0, 0, 0, "ANSI_1252"},
    {"INSBASE",       10, K::Point3, false, 0, 0, 0, ""},
    {"EXTMIN",        10, K::Point3, false, 1e20, 1e20, 1e20, ""},
    {"EXTMAX",        10, K::Point3, false, -1e20, -1e20, -1e20, ""},
    {"LIMMIN",        10, K::Point2, false, 0, 0, 0, ""},
    {"LIMMAX",        10, K::Point2, false, 12, 9, 0, ""},
    {"ORTHOMODE",     70, K::Short,  false, 0, 0, 0, ""},
    {"REGENMODE",     70, K::Short,  false, 1, 0, 0, ""},
    {"FILLMODE",      70, K::Short,  false, 1, 0, 0, ""},
    {"QTEXTMODE",     70, K::Short,  false, 0, 0, 0, ""},
    {"MIRRTEXT",      70, K::Short,  false, 0, 0, 0, ""},
    {"LTSCALE",       40, K::Real,   false, 1, 0, 0, ""},
    {"ATTMODE",       70, K::Short,  false, 1, 0, 0, ""},
    {"TEXTSIZE",      40, K::Real,   false, 0.2, 0, 0, ""},
    {"TRACEWID",      40, K::Real,   false, 0.05, 0, 0, ""},
    {"TEXTSTYLE",      7, K::Text,   false, 0, 0, 0, "STANDARD"},
    {"CLAYER",         8, K::Text,   false, 0, 0, 0, "0"},
    {"CELTYPE",        6, K::Text,   false, 0, 0, 0, "BYLAYER"},
    {"CECOLOR",       62, K::Short,  false, 256, 0, 0, ""},
    {"CELTSCALE",     40, K::Real,   false, 1, 0, 0, ""},
    {"DISPSILH",      70, K::Short,  false, 0, 0, 0, ""},
    {"LUNITS",        70, K::Short,  false, 2, 0, 0, ""},
    {"LUPREC",        70, K::Short,  false, 4, 0, 0, ""},
    {"SKETCHINC",     40, K::Real,   false, 0.1, 0, 0, ""},
    {"FILLETRAD",     40, K::Real,   false, 0, 0, 0, ""},
    {"AUNITS",        70, K::Short,  false, 0, 0, 0, ""},
    {"AUPREC",        70, K::Short,  false, 0, 0, 0, ""},
    {"MENU",           1, K::Text,   false, 0, 0, 0, "."},
    {"ELEVATION",     40, K::Real,   false, 0, 0, 0, ""},
    {"PELEVATION",    40, K::Real,   false, 0, 0, 0, ""},
    {"THICKNESS",     40, K::Real,   false, 0, 0, 0, ""},
    {"LIMCHECK",      70, K::Short,  false, 0, 0, 0, ""},
    {"CHAMFERA",      40, K::Real,   false, 0, 0, 0, ""},
    {"CHAMFERB",      40, K::Real,   false, 0, 0, 0, ""},
    {"CHAMFERC",      40, K::Real,   false, 0, 0, 0, ""},
    {"CHAMFERD",      40, K::Real,   false, 0, 0, 0, ""},
    {"SKPOLY",        70, K::Short,  false, 0, 0, 0, ""},
    {"USRTIMER",      70, K::Short,  false, 1, 0, 0, ""},
    {"ANGBASE",       50, K::Real,   true,  0, 0, 0, ""},
    {"ANGDIR",        70, K::Short,  false, 0, 0, 0, ""},
    {"PDMODE",        70, K::Short,  false, 0, 0, 0, ""},
    {"PDSIZE",        40, K::Real,   false, 0, 0, 0, ""},
    {"PLINEWID",      40, K::Real,   false, 0, 0, 0, ""},
    {"SPLFRAME",      70, K::Short,  false, 0, 0, 0, ""},
    {"SPLINETYPE",    70, K::Short,  false, 6, 0, 0, ""},
    {"SPLINESEGS",    70, K::Short,  false, 8, 0, 0, ""},
    {"HANDSEED",       5, K::Text,   false, 0, 0, 0, "1"},
    {"SURFTAB1",      70, K::Short,  false, 6, 0, 0, ""},
    {"SURFTAB2",      70, K::Short,  false, 6, 0, 0, ""},
    {"SURFTYPE",      70, K::Short,  false, 6, 0, 0, ""},
    {"SURFU",         70, K::Short,  false, 6, 0, 0, ""},
    {"SURFV",         70, K::Short,  false, 6, 0, 0, ""},
    {"UCSNAME",        2, K::Text,   false, 0, 0, 0, ""},
    {"UCSORG",        10, K::Point3, false, 0, 0, 0, ""},
    {"UCSXDIR",       10, K::Point3, false, 1, 0, 0, ""},
    {"UCSYDIR",       10, K::Point3, false, 0, 1, 0, ""},
    {"PUCSNAME",       2, K::Text,   false, 0, 0, 0, ""},
    {"PUCSORG",       10, K::Point3, false, 0, 0, 0, ""},
    {"PUCSXDIR",      10, K::Point3, false, 1, 0, 0, ""},
    {"PUCSYDIR",      10, K::Point3, false, 0, 1, 0, ""},
    {"USERI1",        70, K::Short,  false, 0, 0, 0, ""},
    {"USERI2",        70, K::Short,  false, 0, 0, 0, ""},
    {"USERI3",        70, K::Short,  false, 0, 0, 0, ""},
    {"USERI4",        70, K::Short,  false, 0, 0, 0, ""},
    {"USERI5",        70, K::Short,  false, 0, 0, 0, ""},
    {"USERR1",        40, K::Real,   false, 0, 0, 0, ""},
    {"USERR2",        40, K::Real,   false, 0, 0, 0, ""},
    {"USERR3",        40, K::Real,   false, 0, 0, 0, ""},
    {"USERR4",        40, K::Real,   false, 0, 0, 0, ""},
    {"USERR5",        40, K::Real,   false, 0, 0, 0, ""},
    {"WORLDVIEW",     70, K::Short,  false, 1, 0, 0, ""},
    {"SHADEDGE",      70, K::Short,  false, 3, 0, 0, ""},
    {"SHADEDIF",      70, K::Short,  false, 70, 0, 0, ""},
    {"TILEMODE",      70, K::Short,  false, 1, 0, 0, ""},
    {"MAXACTVP",      70, K::Short,  false, 64, 0, 0, ""},
    {"PINSBASE",      10, K::Point3, false, 0, 0, 0, ""},
    {"PLIMCHECK",     70, K::Short,  false, 0, 0, 0, ""},
    {"PEXTMIN",       10, K::Point3, false, 1e20, 1e20, 1e20, ""},
    {"PEXTMAX",       10, K::Point3, false, -1e20, -1e20, -1e20, ""},
    {"PLIMMIN",       10, K::Point2, false, 0, 0, 0, ""},
    {"PLIMMAX",       10, K::Point2, false, 12, 9, 0, ""},
    {"UNITMODE",      70, K::Short,  false, 0, 0, 0, ""},
    {"VISRETAIN",     70, K::Short,  false, 1, 0, 0, ""},
    {"PLINEGEN",      70, K::Short,  false, 0, 0, 0, ""},
    {"PSLTSCALE",     70, K::Short,  false, 1, 0, 0, ""},
    {"TREEDEPTH",     70, K::Short,  false, 3020, 0, 0, ""},
    {"CMLSTYLE",       2, K::Text,   false, 0, 0, 0, "Standard"},
    {"CMLJUST",       70, K::Short,  false, 0, 0, 0, ""},
    {"CMLSCALE",      40, K::Real,   false, 1, 0, 0, ""},
    {"PROXYGRAPHICS", 70, K::Short,  false, 1, 0, 0, ""},
    {"MEASUREMENT",   70, K::Short,  false, 0, 0, 0, ""},
    {"CELWEIGHT",    370, K::Short,  false, -1, 0, 0, ""},
    {"ENDCAPS",      280, K::Short,  false, 0, 0, 0, ""},
    {"JOINSTYLE",    280, K::Short,  false, 0, 0, 0, ""},
    {"LWDISPLAY",    290, K::Short,  false, 0, 0, 0, ""},
    {"INSUNITS",      70, K::Short,  false, 0, 0, 0, ""},
    {"EXTNAMES",     290, K::Short,  false, 1, 0, 0, ""},
    {"PSVPSCALE",     40, K::Real,   false, 0, 0, 0, ""},
    {"OLESTARTUP",   290, K::Short,  false, 0, 0, 0, ""},
    {"DIMSTYLE",       2, K::Text,   false, 0, 0, 0, "STANDARD"},
    {"DIMASO",        70, K::Short,  false, 1, 0, 0, ""},
    {"DIMSHO",        70, K::Short,  false, 1, 0, 0, ""},
};

// Joins both tables into one vector. The constructor is the only place that adds rows; adding some
// later could move the storage and leave the pointers held by headerVarByName and its callers
// dangling.
struct Table {
  std::vector<HeaderVarInfo> vars;
  Table() {
    // Base rows go in first, which gives them precedence in headerVarByName if a dimension
    // variable has the same name.
    for (const auto& v : kBaseVars) vars.push_back(v);
    for (const auto& d : kDimVars) {
      // Starts with code 0 because the dimension variable's own group code is not the one used in
      // the header; the switch sets code and kind from the type.
      HeaderVarInfo h{d.name, 0, K::Short, false, d.defNumber, 0, 0, d.defText};
      switch (d.type) {
        case DimType::I16: h.code = 70; h.kind = K::Short; break;
        // The header code follows from the type alone: a DBL variable whose own code is 140 is
        // listed here under 40.
        case DimType::DBL: h.code = 40; h.kind = K::Real; break;
        case DimType::STR: h.code = 1; h.kind = K::Text; break;
        // Block names are listed like plain strings, under code 1, whereas text style names below
        // take code 7, as TEXTSTYLE does in the base rows.
        case DimType::BLK: h.code = 1; h.kind = K::Text; break;
        case DimType::STY: h.code = 7; h.kind = K::Text; break;
      }
      // Matches on the dimension variable's own code, d.code, and changes only the header code;
      // the kind stays as the switch set it.
      if (d.code == 278) h.code = 70;  // DIMDSEP
      vars.push_back(h);
    }
  }
};

// The table is built on the first call and never deleted, so rows remain usable even while other
// static objects are being destroyed. Initialization of the local static is thread-safe.
const Table& table() {
  static const Table* t = new Table;
  return *t;
}

}  // namespace

// Gives the rows in CAD_DIMVARS order. The array is static and the caller must not free it.
const DimVarInfo* dimVars(int& count) {
  count = static_cast<int>(sizeof kDimVars / sizeof kDimVars[0]);
  return kDimVars;
}

// Finds the first row with this group code by a linear search.
const DimVarInfo* dimVarByCode(int code) {
  // Codes 5, 6 and 7 are read as aliases of 342, 343 and 344 before the search, so a call with 6
  // returns the row of 343. A row stored under 5, 6 or 7 itself could not be found this way.
  if (code == 5) code = 342;
  if (code == 6) code = 343;
  if (code == 7) code = 344;
  for (const auto& d : kDimVars)
    if (d.code == code) return &d;
  return nullptr;
}

// Linear search with namesEqual. Unlike headerVarByName it does not strip a leading '$', so pass
// the bare name.
const DimVarInfo* dimVarByName(const char* name) {
  if (!name) return nullptr;
  for (const auto& d : kDimVars)
    if (namesEqual(d.name, name)) return &d;
  return nullptr;
}

// Gives base rows first, then those of the dimension variables. The pointer refers to the shared
// table and is not the caller's to free.
const HeaderVarInfo* headerVars(int& count) {
  count = static_cast<int>(table().vars.size());
  return table().vars.data();
}

// Accepts the name with or without one leading '$', so "$LTSCALE" and "LTSCALE" give the same row.
// Returns null for a null or unknown name.
const HeaderVarInfo* headerVarByName(const char* name) {
  if (!name) return nullptr;
  if (*name == '$') ++name;
  // a drawing file names each of some three hundred variables: looked up, not searched
  static const auto byName = [] {
    std::unordered_map<std::string, const HeaderVarInfo*> m;
    // emplace leaves an existing key alone, so a later row of the same name is ignored. Keys pass
    // through upperName just as the query below does, and the two must stay in step.
    for (const auto& v : table().vars) m.emplace(upperName(v.name), &v);  // the first of a name
    return m;
  }();
  auto it = byName.find(upperName(name));
  return it == byName.end() ? nullptr : it->second;
}

// Numeric defaults are all kept as doubles in the row and converted here by kind.
HeaderValue headerDefault(const HeaderVarInfo& info) {
  switch (info.kind) {
    // The cast drops any fraction; CELWEIGHT's -1 and TREEDEPTH's 3020 come through exactly.
    case K::Short: return HeaderValue::shortValue(static_cast<int>(info.defNumber));
    case K::Long: return HeaderValue::longValue(static_cast<int32_t>(info.defNumber));
    case K::Real: return HeaderValue::realValue(info.defNumber);
    // defZ is ignored for plane points: LIMMAX gives (12, 9).
    case K::Point2: return HeaderValue::point2(info.defNumber, info.defY);
    case K::Point3: return HeaderValue::point3(AcGePoint3d(info.defNumber, info.defY, info.defZ));
    // A null default text is replaced by an empty string, so text() is never given null.
    case K::Text: return HeaderValue::text(info.defText ? info.defText : "");
    case K::None: break;
  }
  // Reached for kind None, which has no default and yields a default-constructed value.
  return HeaderValue();
}

}  // namespace cad
