// CTQLispArgs: the reader of an AutoLISP function's arguments. Each getter reads the current
// argument when its type code fits and only then moves on to the next one; an answer of 0 means
// the argument is missing or of another type (the cursor then stays).
#pragma once

#include "common/resbuflist.h"
#include "mfc/cstring.h"

class CTQLispArgs : public CTQResbufList {
 public:
  // The arguments of the AutoLISP call that runs now (acedGetArgs); owned and freed by the reader.
  CTQLispArgs();
  // A given argument chain, owned from now on.
  explicit CTQLispArgs(resbuf* chain);

  // The value list's readers of the current item stay reachable beside the getters below.
  using CTQResbufList::getInt;
  using CTQResbufList::getPoint;
  using CTQResbufList::getReal;
  using CTQResbufList::getString;

  virtual int getPoint2(CTQPoint3d& out);         // as getPoint
  virtual int getPoint(ads_point out);            // RT3DPOINT, RTPOINT (z = 0)
  virtual int getSelectionSet(ads_name out);      // RTPICKS
  virtual int getEntityName(ads_name out);        // RTENAME
  virtual int getReal(double& out);               // RTREAL, RTSHORT (converted)
  virtual int getInt(int& out);                   // RTSHORT, sign-extended
  virtual int getString(const char*& out);        // RTSTR, borrowed from the list
  virtual int getCString(CString& out);           // RTSTR, copied
  virtual int getBool(int& out);                  // any argument: 0 for nil, 1 otherwise
};
