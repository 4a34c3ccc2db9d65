// Result buffers: the host's value chains (DXF lists, extended data, AutoLISP values) and the
// utility functions that build and free them. The value kind of a DXF group code follows the
// published group-code ranges (cad::groupValueKind).
#pragma once

#include "cad/adscodes.h"

struct ads_binary {
  short clen;
  char* buf;
};

union ads_u_val {
  ads_real rreal;
  ads_real rpoint[3];
  short rint;
  char* rstring;
  long rlname[2];
  long rlong;
  ads_binary rbinary;
};

struct resbuf {
  struct resbuf* rbnext;
  short restype;
  union ads_u_val resval;
};

// A new item of the given type with a zero value and no successor.
resbuf* acutNewRb(int type);
// Frees a whole chain, strings and binary chunks included. Answers RTNORM.
int acutRelRb(resbuf* rb);
// Builds a chain from (type, value) pairs ended by 0 or RTNONE. RTDXF0 stands for group 0;
// RTLB, RTLE, RTDOTE, RTNIL, RTT and -3 take no value; points take an ads_point (const double*),
// enames an ads_name, binary groups (310-319, 1004) an ads_binary*.
resbuf* acutBuildList(int type, ...);
// String helpers: a malloc'ed copy; acutDelString frees it and clears the pointer.
int acutNewString(const char* src, char*& dest);
int acutDelString(char*& s);

namespace cad {

// How a group code (or RT code) carries its value in a result buffer.
enum class RbKind { None, String, Point, Real, Short, Long, Name, Binary };
RbKind groupValueKind(int code);
// A deep copy of one item (no successor) and of a whole chain.
resbuf* duplicateRb(const resbuf* rb);
resbuf* duplicateChain(const resbuf* rb);

}  // namespace cad
