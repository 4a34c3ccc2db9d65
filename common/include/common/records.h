// Wrappers of symbol-table records: layers, linetypes, text styles, dimension styles and block
// table records, opened by record name; the current layer, linetype and text style (the system
// variables "clayer", "celtype" and "textstyle" through the utility service); layers and
// dimension styles created whole; linetypes loaded from the configured linetype file.
#pragma once

#include "common/wrapper.h"

// 1 when the table holds a record of the name.
int tqLayerExists(const char* name);
int tqLinetypeExists(const char* name);
int tqBlockExists(const char* name);
int tqDimstyleExists(const char* name);
int tqTextStyleExists(const char* name);   // 0 for the empty name without asking the host

// Opens a wrapper on the record of a table by name; 1 when the record exists.
int tqOpenRecord(CTQObject& record, const char* table, const char* name);

class CTQLayer : public CTQObject {
 public:
  // Writes the record, lets the host show the layer table's changes; 1 whatever the write gave.
  int update() override;
  virtual CString getDxfName() { return "LAYER"; }
  virtual int open(const char* name) { return tqOpenRecord(*this, "LAYER", name); }
  using CTQObject::open;
  // A new layer with all its properties (an empty linetype is "CONTINUOUS", loaded when missing;
  // lineweight -3 is the default, other values the nearest valid lineweight); opened on it.
  virtual int create(const char* name, const char* linetype, int color, int off, int frozen, int locked,
                     int frozenInNewViewports, int plottable, int lineweight);
  virtual CString getCurrentName();
  virtual int isCurrent();
  // Makes the named layer current, or this one without a name.
  virtual int setCurrent(const char* name = nullptr);
  virtual CString getLinetype() { return groupString(6); }
  virtual int getColor();
  virtual int getLineweight() { return groupInt(370, -3); }
  virtual int isOff();
  virtual int isFrozen() { return flagBit(1); }
  virtual int isLocked() { return flagBit(4); }
  virtual int isFrozenInNewViewports() { return flagBit(2); }
  virtual int isPlottable() { return groupInt(290, 1) != 0 ? 1 : 0; }
  virtual int setLinetype(const char* name) { return changed(setString(6, name)); }
  virtual int setColor(int color);
  virtual int setLineweight(int value) { return changed(setInt(370, static_cast<short>(value))); }
  virtual int setOff(int off);
  virtual int setFrozen(int on) { return changed(setFlagBit(1, on)); }
  virtual int setLocked(int on) { return changed(setFlagBit(4, on)); }
  virtual int setFrozenInNewViewports(int on) { return changed(setFlagBit(2, on)); }
  // Adds the plot group when the record has none (a plotted layer need not carry it).
  virtual int setPlottable(int on) { return changed(putInt(290, on ? 1 : 0)); }
};

class CTQLinetype : public CTQObject {
 public:
  virtual CString getDxfName() { return "LTYPE"; }
  // Loads the linetype from the configured linetype file; 1 when it exists afterwards.
  virtual int load(const char* name);
  virtual int open(const char* name) { return tqOpenRecord(*this, "LTYPE", name); }
  using CTQObject::open;
  virtual CString getCurrentName();
  virtual int setCurrent(const char* name = nullptr);
  virtual CString getDescription() { return groupString(3); }
  virtual int getAlignment() { return groupInt(72, 0); }
  virtual int getDashCount() { return groupInt(73, 0); }
  virtual double getPatternLength() { return groupReal(40, 0.0); }
  virtual double getFirstDashLength() { return groupReal(49, 0.0); }
  virtual int setDescription(const char* text) { return changed(setString(3, text)); }
  virtual int setAlignment(int value) { return changed(setInt(72, static_cast<short>(value))); }
  virtual int setDashCount(int value) { return changed(setInt(73, static_cast<short>(value))); }
  virtual int setPatternLength(double value) { return changed(setReal(40, value)); }
  virtual int setFirstDashLength(double value) { return changed(setReal(49, value)); }
};

class CTQTextStyle : public CTQObject {
 public:
  virtual CString getDxfName() { return "STYLE"; }
  virtual int open(const char* name);
  using CTQObject::open;
  // Makes a new text style record and opens the wrapper on it.
  virtual int create(const char* name, double height, double widthFactor, double obliqueAngle, int generation,
                     const char* fontFile, const char* bigFontFile);
  virtual CString getCurrentName();
  virtual double getObliqueAngle() { return groupReal(50, 0.0); }
  // 1.0 when the style has none (a width factor of 0 is invalid in a drawing).
  virtual double getWidthFactor();
};

class CTQDimstyle : public CTQObject {
 public:
  CTQDimstyle() = default;
  // Opened on the named style; left empty when there is none.
  explicit CTQDimstyle(const char* name) { open(name); }

  CString getHandle() override { return groupString(105); }
  virtual CString getDxfName() { return "DIMSTYLE"; }
  virtual int open(const char* name) { return tqOpenRecord(*this, "DIMSTYLE", name); }
  using CTQObject::open;
  // Opens the style, or makes it from the drawing's current dimension settings (DIMSCALE 0,
  // DIMLFAC -1) and makes it current.
  virtual int openOrCreate(const char* name);
  virtual double getDimscale() { return groupReal(40, 1.0); }
  virtual double getDimlfac() { return groupReal(144, 1.0); }
  virtual CString getDimpost() { return groupString(3); }
  virtual CString getDimpostPrefix();
  virtual CString getDimpostSuffix();
  virtual int isFirstExtensionLineShown() { return getDimse1() ? 0 : 1; }
  virtual int isSecondExtensionLineShown() { return getDimse2() ? 0 : 1; }
  virtual int getUnitFormat();
  virtual double getDimgap() { return groupReal(147, 0.09); }
  virtual double getDimtxt() { return groupReal(140, 0.18); }
  virtual int getDimclrt() { return groupInt(178, 0); }
  virtual int getFitMode();
  virtual int getDimtol() { return groupInt(71, 0) != 0 ? 1 : 0; }
  virtual int getDimtolj() { return groupInt(283, 1); }
  virtual double getDimtfac() { return groupReal(146, 1.0); }
  virtual double getToleranceTextHeight() { return getDimtxt() * getDimtfac(); }
  virtual int getDimtdec() { return groupInt(272, 4); }
  virtual double getDimtp() { return groupReal(47, 0.0); }
  virtual double getDimtm() { return groupReal(48, 0.0); }
  virtual int getDimaunit() { return groupInt(275, 0); }
  virtual double getDimexe() { return groupReal(44, 0.18); }
  virtual int getDimlim() { return groupInt(72, 0) != 0 ? 1 : 0; }
  virtual int getDimsah() { return groupInt(173, 0) != 0 ? 1 : 0; }
  virtual int getDimtofl() { return groupInt(172, 0) != 0 ? 1 : 0; }
  virtual int getDimadec() { return groupInt(179, 0); }
  virtual int setDimscale(double value) { return changed(putReal(40, value)); }
  virtual int setDimlfac(double value) { return changed(putReal(144, value)); }
  // The arrow blocks: the name of the block record that group 342 (343, 344) refers to, else the
  // text of group 5 (6, 7), else "".
  CString getDimblkName() { return arrowBlockName(342, 5); }
  CString getDimblk1Name() { return arrowBlockName(343, 6); }
  CString getDimblk2Name() { return arrowBlockName(344, 7); }
  int getDimse1() { return groupInt(75, 0) != 0 ? 1 : 0; }
  int getDimse2() { return groupInt(76, 0) != 0 ? 1 : 0; }

 private:
  CString arrowBlockName(int referenceCode, int nameCode);
};

class CTQBlockRecord : public CTQObject {
 public:
  virtual CString getDxfName() { return "BLOCK_RECORD"; }
};
