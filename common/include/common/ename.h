// CTQEname: the by-value holder of one host entity name (ads_name) that the library passes
// around, and the reads of an object's DXF list by entity name (tqEntGet, tqEntGetX).
#pragma once

#include "cad/adscodes.h"
#include "cad/resbuf.h"
#include "mfc/collections.h"

class CTQEname {
 public:
  CTQEname() { clear(); }
  explicit CTQEname(const ads_name name) { set(name); }
  CTQEname(const CTQEname& other) = default;
  virtual ~CTQEname() = default;

  virtual int set(const ads_name name);           // clears, then copies both integers; 1
  virtual CTQEname& operator=(CTQEname other);    // set with the other's name
  virtual CTQEname& self() { return *this; }
  virtual void getAdsName(ads_name out) const;
  virtual void clear();                           // the null name: both integers 0
  virtual int isNull() const;
  virtual int operator==(const CTQEname& other) const { return isEqual(other); }
  virtual int operator!=(const CTQEname& other) const { return !isEqual(other); }
  virtual int isEqual(const CTQEname& other) const;

  // The name itself, for host calls.
  const long* adsName() const { return m_name; }

 private:
  ads_name m_name;
};

typedef CArray<CTQEname, const CTQEname&> CTQEnameArray;

// The object's DXF list (acdbEntGet); null when the host cannot read it. A fault raised inside
// the host call is caught and answers null.
resbuf* tqEntGet(const CTQEname& name);
// The same with the extended data of the listed applications (acdbEntGetX).
resbuf* tqEntGetX(const CTQEname& name, const resbuf* apps);
