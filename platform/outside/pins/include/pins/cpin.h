// The pin entity of the outside object enabler zelkpin.dbx: a frame (origin and three axes) with
// a size and a number that stays with the pin when it is filed, inserted or written out. Modules
// do not link the enabler: the class comes from the host's class dictionary once zelkpin.dbx is
// loaded, the fields are read inline, and the static display setting is reached through the
// enabler's exported functions, as an import binding would.
#pragma once

#include "cad/entity.h"
#include "win/modules.h"

class CPin : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(CPin);
  CPin() = default;

  // The display setting of every pin, as the enabler holds it.
  struct Config {
    bool pinDraw = true;
    int pinColor = 6;
    double pinFactor3d = 1.0;
    double pinFactor2d = 1.0;
    double pinArrowSideFactor = 0.25;
  };
  using SetConfigFn = void (*)(bool, int, double, double, double);
  using GetConfigFn = void (*)(Config*);

  // Applies to all pins; nothing happens while the enabler is not loaded.
  static void SetConfig(bool pinDraw, int pinColor, double pinFactor3d, double pinFactor2d,
                        double pinArrowSideFactor) {
    if (auto fn = reinterpret_cast<SetConfigFn>(enablerProc("zelkpinSetConfig")))
      fn(pinDraw, pinColor, pinFactor3d, pinFactor2d, pinArrowSideFactor);
  }
  // False while the enabler is not loaded.
  static bool GetConfig(Config& config) {
    auto fn = reinterpret_cast<GetConfigFn>(enablerProc("zelkpinGetConfig"));
    if (fn) fn(&config);
    return fn != nullptr;
  }

  AcGePoint3d Origin() const { return mOrigin; }
  AcGeVector3d VecX() const { return mX; }
  AcGeVector3d VecY() const { return mY; }
  AcGeVector3d VecZ() const { return mZ; }
  double Size() const { return mSize; }
  // A new pin at the origin. Kind 2 lays it in the XY plane with its X axis at `value` radians;
  // any other kind takes a positive `value` as its size and keeps the drawing's axes. The first
  // and the last number are not used by this enabler.
  void init(const AcGePoint3d& origin, int, int kind, double value, int) {
    assertWriteEnabled();
    mOrigin = origin;
    mX = AcGeVector3d::kXAxis;
    mY = AcGeVector3d::kYAxis;
    mZ = AcGeVector3d::kZAxis;
    if (kind == 2) {
      mX.rotateBy(value, AcGeVector3d::kZAxis);
      mY.rotateBy(value, AcGeVector3d::kZAxis);
    } else if (value > 0) {
      mSize = value;
    }
  }

  // The pin's number; links name pins by it. A pin gets its handle as its number when it is
  // first filed in a drawing. A copy in the same drawing (COPY, MIRROR, an array, EXPLODE ...)
  // takes its own new handle as its number; a copy into another drawing (an inserted or
  // written-out drawing) keeps the number, so that the links that come with it still name it,
  // unless a pin of that drawing already has the number.
  double Pin() const {
    if (mNumber != 0.0 || objectId().isNull()) return mNumber;
    return static_cast<double>(objectId().handle().value());
  }
  void setOrigin(const AcGePoint3d& p) { assertWriteEnabled(); mOrigin = p; }
  void setVecX(const AcGeVector3d& v) { assertWriteEnabled(); mX = v; }
  void setVecY(const AcGeVector3d& v) { assertWriteEnabled(); mY = v; }
  void setVecZ(const AcGeVector3d& v) { assertWriteEnabled(); mZ = v; }
  void setSize(double s) { assertWriteEnabled(); mSize = s; }
  void setPin(double number) { assertWriteEnabled(); mNumber = number; }
  // The pin's frame as a matrix from its own coordinates to the block's.
  AcGeMatrix3d getCoordSystem() const {
    AcGeMatrix3d m;
    m.setCoordSystem(mOrigin, mX, mY, mZ);
    return m;
  }

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus deepClone(AcDbObject* owner, AcDbObject*& clone, AcDbIdMapping& map,
                              bool isPrimary = true) const override;
  Acad::ErrorStatus wblockClone(AcRxObject* owner, AcDbObject*& clone, AcDbIdMapping& map,
                                bool isPrimary = true) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // The pin as it is drawn: its three axes from the origin, each as long as its size.
  bool drawnLines(std::vector<std::vector<AcGePoint3d>>& lines) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;

 private:
  static FARPROC enablerProc(const char* name) {
    HMODULE module = GetModuleHandleA("zelkpin.dbx");
    return module ? GetProcAddress(module, name) : nullptr;
  }

  AcGePoint3d mOrigin;
  AcGeVector3d mX = AcGeVector3d::kXAxis, mY = AcGeVector3d::kYAxis, mZ = AcGeVector3d::kZAxis;
  double mSize = 1.0;
  double mNumber = 0.0;
};
