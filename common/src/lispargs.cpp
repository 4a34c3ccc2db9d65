// CTQLispArgs: typed getters over the argument chain of an AutoLISP call.
#include "common/lispargs.h"

#include "cad/lisp.h"

// Getters read the argument at the current position and, when its type fits, store the value, call
// next() and return 1. On a missing or unsuitable argument they return 0 before writing the output
// or calling next(), so a caller can try another getter on the same argument.
CTQLispArgs::CTQLispArgs() : CTQResbufList(acedGetArgs()) {}

CTQLispArgs::CTQLispArgs(resbuf* chain) : CTQResbufList(chain) {}

int CTQLispArgs::getPoint2(CTQPoint3d& out) {
  ads_point p;
  if (!getPoint(p)) return 0;
  out = tqPoint3dFromAds(p);
  return 1;
}

int CTQLispArgs::getPoint(ads_point out) {
  if (!current || (current->restype != RT3DPOINT && current->restype != RTPOINT)) return 0;
  out[0] = current->resval.rpoint[0];
  out[1] = current->resval.rpoint[1];
  // A 2D point gets z = 0, so (3 4) yields (3, 4, 0).
  out[2] = current->restype == RTPOINT ? 0.0 : current->resval.rpoint[2];
  next();
  return 1;
}

int CTQLispArgs::getSelectionSet(ads_name out) {
  if (!current || current->restype != RTPICKS) return 0;
  out[0] = current->resval.rlname[0];
  out[1] = current->resval.rlname[1];
  next();
  return 1;
}

int CTQLispArgs::getEntityName(ads_name out) {
  if (!current || current->restype != RTENAME) return 0;
  out[0] = current->resval.rlname[0];
  out[1] = current->resval.rlname[1];
  next();
  return 1;
}

int CTQLispArgs::getReal(double& out) {
  if (!current) return 0;
  // Integers are accepted too: 5 yields 5.0, whereas getInt refuses reals.
  if (current->restype == RTREAL)
    out = current->resval.rreal;
  else if (current->restype == RTSHORT)
    out = current->resval.rint;
  else
    return 0;
  next();
  return 1;
}

int CTQLispArgs::getInt(int& out) {
  if (!current || current->restype != RTSHORT) return 0;
  out = current->resval.rint;
  next();
  return 1;
}

int CTQLispArgs::getString(const char*& out) {
  if (!current || current->restype != RTSTR) return 0;
  // Hands out the item's own pointer, not a copy, so it must not outlive the chain.
  out = current->resval.rstring;
  next();
  return 1;
}

int CTQLispArgs::getCString(CString& out) {
  const char* text = nullptr;
  if (!getString(text)) return 0;
  out = text;
  return 1;
}

int CTQLispArgs::getBool(int& out) {
  if (!current) return 0;
  // Anything but nil counts as true, even the integer 0; the return value only tells whether an
  // argument was there.
  out = current->restype == RTNIL ? 0 : 1;
  next();
  return 1;
}
