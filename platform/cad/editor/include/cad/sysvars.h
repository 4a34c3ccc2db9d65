// System variables: one typed table with the host's defaults. Variables stored in the drawing
// (DIMxxx, USERIx, LIMMIN, CLAYER ...) live in the database header and are saved with it; the
// others belong to the session or to the document (its view, its command state). acedGetVar and
// acedSetVar check names, types and ranges; a change is told to the editor reactors
// (sysVarWillChange, then sysVarChanged with the success flag).
//
// Value types: RTSHORT, RTLONG, RTREAL, RTPOINT (2D), RT3DPOINT and RTSTR. acedSetVar takes a
// value of the variable's type, or a number of another numeric type that fits, or a 3D point
// for a 2D one. Read-only variables and values out of range answer RTREJ; unknown names RTERROR.
#pragma once

#include <string>
#include <vector>

#include "cad/header.h"
#include "cad/resbuf.h"

int acedGetVar(const char* sym, struct resbuf* result);
int acedSetVar(const char* sym, const struct resbuf* val);

namespace cad {

enum class VarScope { Session, Document, Drawing, Computed };

struct SysVarInfo {
  std::string name;         // upper case
  HeaderValue::Kind kind;   // Short, Long, Real, Point2, Point3 or Text
  VarScope scope;
  bool readOnly;
};

// Everything known, sorted by name (the host's own table and the drawing's header variables).
std::vector<SysVarInfo> sysVars();
bool findSysVar(const char* name, SysVarInfo& info);

// Typed access for host code. setSysVar checks like acedSetVar but may set read-only variables
// when `host` is true (the host keeps CMDNAMES, VIEWCTR ... up to date itself). Answers RTNORM,
// RTERROR (unknown) or RTREJ (refused).
int getSysVar(const char* name, HeaderValue& value);
int setSysVar(const char* name, const HeaderValue& value, bool host = false);
int getSysVarInt(const char* name, int fallback = 0);
double getSysVarReal(const char* name, double fallback = 0.0);
std::string getSysVarText(const char* name);

// Resets the session variables to the host's defaults (tests, a new session).
void resetSessionVars();

}  // namespace cad
