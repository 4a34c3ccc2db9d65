// The kinds of dimension, registered under the host's class names, and the leader. Each kind
// builds its list from its definition points (passed without any coordinate conversion) and
// reads and sets them; the rest is CTQDimension. `create` builds the list and makes it.
#pragma once

#include "common/dimensions.h"

// The class names of the kinds that runs of dimensions make.
inline const char* tqRotatedDimensionClass() { return "AcDbRotatedDimension"; }
inline const char* tq3PointAngularDimensionClass() { return "AcDb3PointAngularDimension"; }
inline const char* tq2LineAngularDimensionClass() { return "AcDb2LineAngularDimension"; }
inline const char* tqAlignedDimensionClass() { return "AcDbAlignedDimension"; }

// A definition point's getter (the origin when the group is absent) and setter.
#define TQ_DIMENSION_POINT(Get, Set, code)                                      \
  virtual CTQPoint3d Get() { return groupPoint(code, tqOrigin); }              \
  virtual int Set(const CTQPoint3d& p) { return changed(setPoint(code, p)); }

TQ_WRAPPER_CLASS_BODY(CTQAlignedDimension, CTQDimension, "AcDbAlignedDimension")
  virtual int create(const CTQPoint3d& p13, const CTQPoint3d& p14, const CTQPoint3d& line, const char* text);
  virtual int createList(const CTQPoint3d& p13, const CTQPoint3d& p14, const CTQPoint3d& line, const char* text);
  TQ_DIMENSION_POINT(getExtensionPoint1, setExtensionPoint1, 13)
  TQ_DIMENSION_POINT(getExtensionPoint2, setExtensionPoint2, 14)
  TQ_DIMENSION_POINT(getDefinitionPoint, setDefinitionPoint, 10)
};

TQ_WRAPPER_CLASS_BODY(CTQRotatedDimension, CTQAlignedDimension, "AcDbRotatedDimension")
  using CTQAlignedDimension::create;
  using CTQAlignedDimension::createList;
  virtual int create(const CTQPoint3d& p13, const CTQPoint3d& p14, const CTQPoint3d& line, double rotation,
                     const char* text);
  virtual int createList(const CTQPoint3d& p13, const CTQPoint3d& p14, const CTQPoint3d& line, double rotation,
                         const char* text);
  virtual double getRotation() { return groupReal(50, 0.0); }
  virtual int setRotation(double value) { return changed(setReal(50, value)); }
};

TQ_WRAPPER_CLASS_BODY(CTQDiametricDimension, CTQDimension, "AcDbDiametricDimension")
  virtual int create(const CTQPoint3d& p10, const CTQPoint3d& p15, const char* text);
  virtual int createList(const CTQPoint3d& p10, const CTQPoint3d& p15, const char* text);
  TQ_DIMENSION_POINT(getDefinitionPoint2, setDefinitionPoint2, 15)
  TQ_DIMENSION_POINT(getDefinitionPoint, setDefinitionPoint, 10)
};

TQ_WRAPPER_CLASS_BODY(CTQRadialDimension, CTQDimension, "AcDbRadialDimension")
  virtual int create(const CTQPoint3d& p10, const CTQPoint3d& p15, const char* text);
  virtual int createList(const CTQPoint3d& p10, const CTQPoint3d& p15, const char* text);
  TQ_DIMENSION_POINT(getDefinitionPoint, setDefinitionPoint, 10)
  TQ_DIMENSION_POINT(getDefinitionPoint2, setDefinitionPoint2, 15)
};

// Angular kinds keep their decimal places in DIMADEC.
TQ_WRAPPER_CLASS_BODY(CTQ3PointAngularDimension, CTQDimension, "AcDb3PointAngularDimension")
  virtual int create(const CTQPoint3d& vertex, const CTQPoint3d& first, const CTQPoint3d& second,
                     const CTQPoint3d& arc, const char* text);
  virtual int createList(const CTQPoint3d& vertex, const CTQPoint3d& first, const CTQPoint3d& second,
                         const CTQPoint3d& arc, const char* text);
  TQ_DIMENSION_POINT(getDefinitionPoint, setDefinitionPoint, 10)
  TQ_DIMENSION_POINT(getExtensionPoint1, setExtensionPoint1, 13)
  TQ_DIMENSION_POINT(getExtensionPoint2, setExtensionPoint2, 14)
  TQ_DIMENSION_POINT(getDefinitionPoint2, setDefinitionPoint2, 15)
  int setDimdec(int value) override { return setDimadec(value); }
};

TQ_WRAPPER_CLASS_BODY(CTQ2LineAngularDimension, CTQDimension, "AcDb2LineAngularDimension")
  virtual int create(const CTQPoint3d& firstStart, const CTQPoint3d& firstEnd, const CTQPoint3d& secondStart,
                     const CTQPoint3d& secondEnd, const CTQPoint3d& arc, const char* text);
  virtual int createList(const CTQPoint3d& firstStart, const CTQPoint3d& firstEnd, const CTQPoint3d& secondStart,
                         const CTQPoint3d& secondEnd, const CTQPoint3d& arc, const char* text);
  TQ_DIMENSION_POINT(getArcPoint, setArcPoint, 16)
  TQ_DIMENSION_POINT(getExtensionPoint1, setExtensionPoint1, 13)
  TQ_DIMENSION_POINT(getExtensionPoint2, setExtensionPoint2, 14)
  TQ_DIMENSION_POINT(getDefinitionPoint2, setDefinitionPoint2, 15)
  TQ_DIMENSION_POINT(getDefinitionPoint, setDefinitionPoint, 10)
  int setDimdec(int value) override { return setDimadec(value); }
};

TQ_WRAPPER_CLASS_BODY(CTQOrdinateDimension, CTQDimension, "AcDbOrdinateDimension")
  // Type 6, plus 64 for the X type.
  virtual int create(const CTQPoint3d& p10, const CTQPoint3d& p13, const CTQPoint3d& p14, int xType,
                     const char* text);
  virtual int createList(const CTQPoint3d& p10, const CTQPoint3d& p13, const CTQPoint3d& p14, int xType,
                         const char* text);
  TQ_DIMENSION_POINT(getDefinitionPoint, setDefinitionPoint, 10)
  TQ_DIMENSION_POINT(getExtensionPoint1, setExtensionPoint1, 13)
  TQ_DIMENSION_POINT(getExtensionPoint2, setExtensionPoint2, 14)
  virtual int isXType() { return flagBit(64); }
  virtual int isYType() { return isXType() ? 0 : 1; }
  virtual int setXType() { return setFlags(getFlags() | 64); }
  virtual int setYType() { return setFlags(getFlags() & ~64); }
};

// A leader carries the same style overrides as a dimension; its annotation is a text or
// multiline text entity.
TQ_WRAPPER_CLASS_BODY(CTQLeader, CTQDimension, "LEADER")
  // In the current dimension style, one group 10 per vertex, 340 the annotation when not null.
  virtual int createList(const CTQPointArray& vertices, const CTQEname& annotation);
  virtual int create(const CTQPointArray& vertices, const CTQEname& annotation);
  virtual CTQEname getAnnotation() { return groupEname(340); }
  virtual int setAnnotation(const CTQEname& name) { return changed(setEname(340, name)); }
  // The annotation as a new wrapper when it is a text (multiline text), else null.
  CTQText* getTextEntity() override;
  CTQMtext* getMtextEntity() override;
  // The leader's arrow block (DIMLDRBLK, by the handle of the block's record) with DIMSAH on.
  virtual int setArrowBlock(const char* name);
  int setFirstArrowBlock(const char* name) override { return setArrowBlock(name); }
};
