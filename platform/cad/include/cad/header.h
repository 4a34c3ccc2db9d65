// Header variables: the drawing-stored variables in one typed table (name without "$", DXF group
// code, type, default). The database keeps a value per variable and writes them into the HEADER
// section; variables of a drawing file that the table does not know are kept and written back.
// The dimension variables of dimvars.h are part of the table (blocks and styles by name).
#pragma once

#include <string>

#include "cad/geometry.h"

namespace cad {

struct HeaderValue {
  enum Kind { None, Short, Long, Real, Point2, Point3, Text };
  Kind kind = None;
  int32_t i = 0;  // Short and Long
  double r = 0;
  AcGePoint3d p;
  std::string s;

  static HeaderValue shortValue(int v) { HeaderValue h; h.kind = Short; h.i = v; return h; }
  static HeaderValue longValue(int32_t v) { HeaderValue h; h.kind = Long; h.i = v; return h; }
  static HeaderValue realValue(double v) { HeaderValue h; h.kind = Real; h.r = v; return h; }
  static HeaderValue point2(double x, double y) { HeaderValue h; h.kind = Point2; h.p = AcGePoint3d(x, y, 0); return h; }
  static HeaderValue point3(const AcGePoint3d& p) { HeaderValue h; h.kind = Point3; h.p = p; return h; }
  static HeaderValue text(std::string v) { HeaderValue h; h.kind = Text; h.s = std::move(v); return h; }
  bool operator==(const HeaderValue& o) const;
};

struct HeaderVarInfo {
  const char* name;  // "LTSCALE"
  int code;          // group code of the value in the HEADER section (10 for points)
  HeaderValue::Kind kind;
  bool angle;        // real kept in radians, written in degrees
  double defNumber;
  double defY, defZ;
  const char* defText;
};

const HeaderVarInfo* headerVars(int& count);
const HeaderVarInfo* headerVarByName(const char* name);  // without "$", any case
HeaderValue headerDefault(const HeaderVarInfo& info);

}  // namespace cad
