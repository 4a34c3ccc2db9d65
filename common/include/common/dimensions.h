// The dimension wrapper CTQDimension ("DIMENSION") with its style overrides (the "ACAD" "DSTYLE"
// extended data, held in a CTQDimOverrides member), the effective style values (override, else
// the dimension style record, else the record's default), the text pattern in which "<>" stands
// for the measurement, and the measurement computed from the definition points. The kinds and
// the leader are in dimkinds.h.
#pragma once

#include <memory>

#include "common/dimoverrides.h"
#include "common/records.h"
#include "common/texts.h"
#include "common/wrapperclass.h"

class CTQEntityArray;

// Finds "<>", the first "(" and the last ")" of the text (byte positions, -1 when absent); 1 when
// all three exist and "(" <= "<>" <= ")".
int tqFindParenthesizedMeasurement(const char* text, int& open, int& close);

TQ_WRAPPER_CLASS_BODY(CTQDimension, CTQEntity, "DIMENSION")
  ~CTQDimension() override;

  // Reads the list and the dimension's overrides.
  int open(const CTQEname& name) override;
  // Writes the overrides and the list; a new dimension is made first and then given the
  // overrides set before it existed.
  int update() override;
  // Copies of the entities of the dimension's block; the dimension stays.
  int explode(CTQEntityArray& entities) override;

  virtual CString getDimstyleName() { return groupString(3); }
  // Group 70 with bit 128 cleared and bit 32 set: 32 rotated, 33 aligned, 34 angular, 35
  // diameter, 36 radius, 37 angular (3 points), 38 ordinate (102 of the X type).
  virtual int getTypeFlags() { return (groupInt(70, 0) & ~128) | 32; }
  virtual CString getTextPattern();
  virtual CTQPoint3d getTextPosition() { return groupPoint(11, tqOrigin); }
  virtual double getTextRotation() { return groupReal(53, 0.0); }
  virtual CString getBlockName() { return groupString(2); }
  // The first text (multiline text) of the dimension's block as a new wrapper, or null.
  virtual CTQText* getTextEntity();
  virtual CTQMtext* getMtextEntity();
  // Group 42 when it is not negative, else computed from the points by the kind, times the
  // effective DIMLFAC (its magnitude in paper space; 1 in model space when not positive).
  virtual int getMeasurement(double& value);
  virtual int isMeasurementParenthesized();
  // Removes the parentheses around the measurement (answers 0) or puts them around the whole
  // pattern (answers 1); written with setText.
  virtual int toggleParentheses();
  // The DIMPOST override becomes "<>", group 1 the text, and the host's dimension text is set.
  virtual int setText(const char* text);
  virtual int setDimstyleName(const char* name) { return changed(setString(3, name)); }
  virtual int setTypeFlags(int value) { return setFlags(value); }
  virtual int setTextPosition(const CTQPoint3d& p) { return changed(setPoint(11, p)); }
  virtual int setTextRotation(double value) { return changed(putReal(53, value)); }
  virtual double getHorizontalRotation() { return groupReal(51, 0.0); }
  virtual int setHorizontalRotation(double value) { return changed(putReal(51, value)); }
  virtual CString getDimpost();
  virtual CString getPrefix();
  // The text after "<>" without the stacked part in braces and the closing parenthesis; the
  // whole pattern without "<>".
  virtual CString getSuffix();
  // The symbol part of the text (a fit symbol, a chamfer angle): the suffix.
  virtual CString getSymbolPart() { return getSuffix(); }

  // Effective values.
  virtual double getDimscale();
  virtual double getDimlfac();
  virtual int isFirstExtensionLineShown();
  virtual int isSecondExtensionLineShown();
  virtual int getUnitFormat();
  virtual double getDimgap();
  virtual double getDimtxt();
  virtual int getDimclrt();
  // DIMTMOVE + 3 when DIMTMOVE is above 0, else DIMATFIT; overrides first, then the style.
  virtual int getFitMode();
  virtual int getDimtol();
  virtual int getDimtolj();
  virtual double getToleranceTextHeight();
  virtual int getDimtdec();
  virtual double getDimtp();
  virtual double getDimtm();
  virtual double getDimexe();
  virtual int getDimlim();
  virtual int getDimadec();
  virtual int getDimaunit();
  virtual double getObliqueAngle() { return groupReal(52, 0.0); }

  // Overrides.
  virtual int setDimadec(int value) { return intOverride(179, value); }
  virtual int setDimtix(int value) { return intOverride(174, value); }
  virtual int setDimsoxd(int value) { return intOverride(175, value); }
  // Also sets or clears bit 128 (text at a user position) of group 70.
  virtual int setDimupt(int value);
  virtual int setDimtofl(int value) { return intOverride(172, value); }
  virtual int setDimtih(int value) { return intOverride(73, value); }
  virtual int setDimtoh(int value) { return intOverride(74, value); }
  virtual int setDimcen(double value) { return realOverride(141, value); }
  // The pattern with "<>" put at its start when it has none.
  virtual int setDimpost(const char* pattern);
  virtual int setPrefix(const char* prefix);
  // The text after "<>" becomes the suffix; a stacked part in braces and the closing
  // parenthesis stay. "<>" at the start counts as found. A pattern without "<>" becomes "<>"
  // and the suffix.
  virtual int setSuffix(const char* suffix);
  virtual int setSymbolPart(const char* symbol) { return setSuffix(symbol); }
  virtual int setDimscale(double value) { return realOverride(40, value); }
  virtual int setDimlfac(double value) { return realOverride(144, value); }
  virtual int setObliqueAngle(double value) { return changed(putReal(52, value)); }
  virtual int setDimdec(int value) { return intOverride(271, value); }
  virtual int setDimtdec(int value) { return intOverride(272, value); }
  virtual int setDimjust(int value) { return intOverride(280, value); }
  // Above 3: DIMTMOVE = value - 3; else DIMATFIT = value and DIMTMOVE = 0.
  virtual int setFitMode(int value);
  // The arrow block by name (DIMBLK1 / DIMBLK2) with DIMSAH on; the host loads the block.
  virtual int setFirstArrowBlock(const char* name) { return arrowBlock(name, "dimblk1", 6, 343); }
  virtual int setSecondArrowBlock(const char* name) { return arrowBlock(name, "dimblk2", 7, 344); }
  virtual int setDimasz(double value) { return realOverride(41, value); }
  virtual int setDimclrt(int value) { return intOverride(178, value); }
  virtual int setDimgap(double value) { return realOverride(147, value); }
  virtual int setDimtol(int value) { return intOverride(71, value); }
  virtual int setDimlim(int value) { return intOverride(72, value); }
  virtual int setDimtp(double value) { return realOverride(47, value); }
  virtual int setDimtm(double value) { return realOverride(48, value); }
  virtual int setDimtolj(int value) { return intOverride(283, value); }
  // Shown (1) is stored as suppressed 0, anything else as 1.
  virtual int setDimse1(int shown) { return intOverride(75, shown == 1 ? 0 : 1); }
  virtual int setDimse2(int shown) { return intOverride(76, shown == 1 ? 0 : 1); }
  virtual int setDimtfac(double value) { return realOverride(146, value); }
  virtual int setDimsd1(int shown) { return intOverride(281, shown == 1 ? 0 : 1); }
  virtual int setDimsd2(int shown) { return intOverride(282, shown == 1 ? 0 : 1); }
  virtual int setDimtad(int value) { return intOverride(77, value); }
  virtual int setDimaunit(int value) { return intOverride(275, value); }
  virtual int setDimzin(int value) { return intOverride(78, value); }
  virtual int setDimtzin(int value) { return intOverride(284, value); }

  CTQDimOverrides& overrides() { return m_overrides; }

 protected:
  int intOverride(int code, int value) { return changed(m_overrides.setIntOverride(code, static_cast<short>(value))); }
  int realOverride(int code, double value) { return changed(m_overrides.setRealOverride(code, value)); }
  // A new wrapper of the first entity of the dimension's block that `accept` takes, or null.
  CTQEntity* firstBlockEntity(CTQEntity* (*accept)(CTQObject*));

  CTQDimOverrides m_overrides;
  std::unique_ptr<CTQDimstyle> m_style;
  CString m_styleName;

 private:
  // The dimension's style record, read once per wrapper (again when the style name changes).
  CTQDimstyle& style();
  void saveOverrides();
  int arrowBlock(const char* name, const char* variable, int code, int handleCode);
};
