// CTQDimOverrides: a dimension's overrides of its dimension style, kept by the host in the
// dimension's "ACAD" extended data as the section 1000 "DSTYLE", "{", pairs (1070 the variable's
// group code, its typed value), "}". Typed getters answer 1 and the value when overridden.
#pragma once

#include "common/xdata.h"

inline constexpr const char* kAcadAppName = "ACAD";

class CTQDimOverrides : public CTQXData {
 public:
  CTQDimOverrides() { m_appName = kAcadAppName; }

  using CTQXData::load;
  virtual int load(const CTQEname& name);
  // The item after the section's "{" (the first override's code or the "}"), the cursor on it;
  // null without a section.
  virtual resbuf* findSection();
  // The value item of the override (the cursor on it); null when there is none.
  virtual resbuf* findOverride(int code);
  virtual int getStringOverride(int code, CString& value);
  virtual int getRealOverride(int code, double& value);
  virtual int getIntOverride(int code, int& value);
  // 1 when the section exists or could be appended.
  virtual int ensureSection();
  virtual int setStringOverride(int code, const char* value);
  virtual int setRealOverride(int code, double value);
  virtual int setIntOverride(int code, short value);
  virtual int setHandleOverride(int code, const char* handle);
  // Removes the override's pair; 1 when there was one.
  virtual int removeOverride(int code);
  // Copies the source's overrides: missing ones are added, present ones replaced when `replace`
  // is 1. 1 when anything changed.
  virtual int merge(CTQDimOverrides& source, int replace);

  int getDimClrt(int& value) { return getIntOverride(178, value); }
  int getDimGap(double& value) { return getRealOverride(147, value); }
  int getDimLfac(double& value) { return getRealOverride(144, value); }
  int getDimPost(CString& value) { return getStringOverride(3, value); }
  int getDimScale(double& value) { return getRealOverride(40, value); }
  int getDimSe1(int& value) { return getIntOverride(75, value); }
  int getDimSe2(int& value) { return getIntOverride(76, value); }
  int getDimTdec(int& value) { return getIntOverride(272, value); }
  int getDimTfac(double& value) { return getRealOverride(146, value); }
  int getDimTm(double& value) { return getRealOverride(48, value); }
  int getDimTol(int& value) { return getIntOverride(71, value); }
  int getDimTolj(int& value) { return getIntOverride(283, value); }
  int getDimTp(double& value) { return getRealOverride(47, value); }
  int getDimTxt(double& value) { return getRealOverride(140, value); }
  int getDimaunit(int& value) { return getIntOverride(275, value); }
  int getDimexe(double& value) { return getRealOverride(44, value); }
  int getDimlim(int& value) { return getIntOverride(72, value); }
  int getDimadec(int& value) { return getIntOverride(179, value); }
  // The combined fit mode: DIMTMOVE + 3 when DIMTMOVE (279) is above 0, else DIMATFIT (289).
  int getDimFit(int& value);
  // The older single unit setting from DIMLUNIT (277) and DIMFRAC (276).
  int getDimUnit(int& value);

 private:
  int setOverride(int code, resbuf* value);
};
