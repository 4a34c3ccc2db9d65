// Text: TEXT, ATTDEF, ATTRIB and MTEXT, and the one deterministic rule for text extents.
//
// Text extents rule: every character (UTF-8 code point; MTEXT formatting codes and %%x codes
// count as what they show) advances 0.6 x height x width factor; a line is 1.0 x height tall
// above its base line; MTEXT lines are spaced 5/3 x height x line-spacing factor, and words wrap
// at the reference width (group 41) when it is above zero.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "cad/entity.h"

namespace AcDb {
enum TextHorzMode { kTextLeft = 0, kTextCenter = 1, kTextRight = 2, kTextAlign = 3, kTextMid = 4, kTextFit = 5 };
enum TextVertMode { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };
}  // namespace AcDb

namespace cad {
constexpr double kCharAdvance = 0.6;
constexpr double kMTextLineSpacing = 5.0 / 3.0;
// Number of shown characters of a single-line text ("%%c" counts one).
int shownLength(const std::string& text);
// The lines of an MTEXT after its formatting codes are removed and words wrapped.
std::vector<std::string> mtextLines(const std::string& contents, double height, double width, double widthFactor = 1.0);
}  // namespace cad

class AcDbEntity;
namespace cad {
// The box of a TEXT (attributes too) or an MTEXT by the extents rule, in its own plane and
// direction: the corners in WCS from the lower left, counter-clockwise. False for other entities.
bool textBoxCorners(const AcDbEntity* e, AcGePoint3d corners[4]);
}  // namespace cad

class AcDbText : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbText);
  CAD_FIELD_MEMBERS();
  AcDbText();
  AcDbText(const AcGePoint3d& position, const char* text, AcDbObjectId style = AcDbObjectId::kNull,
           double height = 0, double rotation = 0);
  AcGePoint3d position() const;  // WCS
  Acad::ErrorStatus setPosition(const AcGePoint3d& p);
  AcGePoint3d alignmentPoint() const;  // WCS
  Acad::ErrorStatus setAlignmentPoint(const AcGePoint3d& p);
  bool isDefaultAlignment() const { return mHorz == 0 && mVert == 0; }
  const char* textStringConst() const { return mText.c_str(); }
  char* textString() const;  // malloc'ed
  Acad::ErrorStatus setTextString(const char* text);
  AcDbObjectId textStyle() const { return mStyle; }
  Acad::ErrorStatus setTextStyle(AcDbObjectId id);
  double height() const { return mHeight; }
  Acad::ErrorStatus setHeight(double h);
  double widthFactor() const { return mWidth; }
  Acad::ErrorStatus setWidthFactor(double w);
  double rotation() const { return mRotation; }
  Acad::ErrorStatus setRotation(double a);
  double oblique() const { return mOblique; }
  Acad::ErrorStatus setOblique(double a);
  double thickness() const { return mThickness; }
  Acad::ErrorStatus setThickness(double t);
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  AcDb::TextHorzMode horizontalMode() const { return static_cast<AcDb::TextHorzMode>(mHorz); }
  Acad::ErrorStatus setHorizontalMode(AcDb::TextHorzMode m);
  AcDb::TextVertMode verticalMode() const { return static_cast<AcDb::TextVertMode>(mVert); }
  Acad::ErrorStatus setVerticalMode(AcDb::TextVertMode m);
  bool isMirroredInX() const { return (mGen & 2) != 0; }
  bool isMirroredInY() const { return (mGen & 4) != 0; }
  Acad::ErrorStatus mirroredInX(bool v);
  Acad::ErrorStatus mirroredInY(bool v);
  // The text box in the text's own system (origin at the insertion point on the base line).
  void textBox(AcGePoint3d& lowerLeft, AcGePoint3d& upperRight) const;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
  void fieldsChanged() override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
 protected:
  AcGePoint3d mPosition;   // OCS
  AcGePoint3d mAlignment;  // OCS
  bool mHasAlignment = false;
  std::string mText;
  AcDbObjectId mStyle;
  double mHeight = 0.2, mWidth = 1, mRotation = 0, mOblique = 0, mThickness = 0;
  AcGeVector3d mNormal{0, 0, 1};
  int16_t mGen = 0, mHorz = 0, mVert = 0;
 public:
  static void alignOut(const AcDbObject* o, cad::DxfStream& s);
  static void alignIn(AcDbObject* o, cad::DxfStream& s, bool first);
  static void alignReset(AcDbObject* o);
  static const cad::FieldTable* baseTable();  // the first AcDbText part (shared by attributes)
};

class AcDbAttributeDefinition : public AcDbText {
 public:
  ACRX_DECLARE_MEMBERS(AcDbAttributeDefinition);
  CAD_FIELD_MEMBERS();
  AcDbAttributeDefinition();
  AcDbAttributeDefinition(const AcGePoint3d& position, const char* text, const char* tag, const char* prompt,
                          AcDbObjectId style = AcDbObjectId::kNull);
  const char* tagConst() const { return mTag.c_str(); }
  char* tag() const;
  Acad::ErrorStatus setTag(const char* tag);
  const char* promptConst() const { return mPrompt.c_str(); }
  char* prompt() const;
  Acad::ErrorStatus setPrompt(const char* prompt);
  bool isInvisible() const { return (mAttFlags & 1) != 0; }
  bool isConstant() const { return (mAttFlags & 2) != 0; }
  bool isVerifiable() const { return (mAttFlags & 4) != 0; }
  bool isPreset() const { return (mAttFlags & 8) != 0; }
  Acad::ErrorStatus setInvisible(bool v);
  Acad::ErrorStatus setConstant(bool v);
  Acad::ErrorStatus setVerifiable(bool v);
  Acad::ErrorStatus setPreset(bool v);
  int16_t fieldLength() const { return mFieldLength; }
  Acad::ErrorStatus setFieldLength(int16_t n);
 private:
  std::string mTag, mPrompt;
  int16_t mAttFlags = 0, mFieldLength = 0;
};

class AcDbAttribute : public AcDbText {
 public:
  ACRX_DECLARE_MEMBERS(AcDbAttribute);
  CAD_FIELD_MEMBERS();
  AcDbAttribute();
  AcDbAttribute(const AcGePoint3d& position, const char* text, const char* tag,
                AcDbObjectId style = AcDbObjectId::kNull);
  const char* tagConst() const { return mTag.c_str(); }
  char* tag() const;
  Acad::ErrorStatus setTag(const char* tag);
  bool isInvisible() const { return (mAttFlags & 1) != 0; }
  bool isConstant() const { return (mAttFlags & 2) != 0; }
  bool isVerifiable() const { return (mAttFlags & 4) != 0; }
  bool isPreset() const { return (mAttFlags & 8) != 0; }
  Acad::ErrorStatus setInvisible(bool v);
  int16_t fieldLength() const { return mFieldLength; }
  Acad::ErrorStatus setFieldLength(int16_t n);
  // Takes text properties, tag, flags and field length from a definition, placed by a block
  // transform (definition coordinates to world).
  Acad::ErrorStatus setAttributeFromBlock(const AcDbAttributeDefinition* def, const AcGeMatrix3d& blockTransform);
 private:
  std::string mTag;
  int16_t mAttFlags = 0, mFieldLength = 0;
};

class AcDbMText : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbMText);
  CAD_FIELD_MEMBERS();
  enum AttachmentPoint {
    kTopLeft = 1, kTopCenter = 2, kTopRight = 3,
    kMiddleLeft = 4, kMiddleCenter = 5, kMiddleRight = 6,
    kBottomLeft = 7, kBottomCenter = 8, kBottomRight = 9,
  };
  enum FlowDirection { kLtoR = 1, kRtoL = 2, kTtoB = 3, kBtoT = 4, kByStyle = 5 };
  AcDbMText();
  AcGePoint3d location() const { return mLocation; }
  Acad::ErrorStatus setLocation(const AcGePoint3d& p);
  const char* contentsConst() const { return mContents.c_str(); }
  char* contents() const;
  int setContents(const char* text);
  double textHeight() const { return mHeight; }
  Acad::ErrorStatus setTextHeight(double h);
  double width() const { return mWidth; }
  Acad::ErrorStatus setWidth(double w);
  AttachmentPoint attachment() const { return static_cast<AttachmentPoint>(mAttach); }
  Acad::ErrorStatus setAttachment(AttachmentPoint a);
  FlowDirection flowDirection() const { return static_cast<FlowDirection>(mFlow); }
  Acad::ErrorStatus setFlowDirection(FlowDirection d);
  AcGeVector3d direction() const { return mDirection; }
  Acad::ErrorStatus setDirection(const AcGeVector3d& v);
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& n);
  AcDbObjectId textStyle() const { return mStyle; }
  Acad::ErrorStatus setTextStyle(AcDbObjectId id);
  double rotation() const;  // of the direction in the plane of the normal
  Acad::ErrorStatus setRotation(double a);
  double lineSpacingFactor() const { return mSpacing; }
  Acad::ErrorStatus setLineSpacingFactor(double f);
  // Extents of the wrapped text by the text extents rule.
  double actualHeight() const;
  double actualWidth() const;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& e) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
  static void textOut(const AcDbObject* o, cad::DxfStream& s);
  static void textIn(AcDbObject* o, cad::DxfStream& s, bool first);
  static void textReset(AcDbObject* o);
  static void rotationOut(const AcDbObject* o, cad::DxfStream& s);
  static void rotationIn(AcDbObject* o, cad::DxfStream& s, bool first);
  static void directionOut(const AcDbObject* o, cad::DxfStream& s);
  static void directionIn(AcDbObject* o, cad::DxfStream& s, bool first);
  static void directionReset(AcDbObject* o);
  static void extentsOut(const AcDbObject* o, cad::DxfStream& s);
 private:
  AcGePoint3d mLocation;
  double mHeight = 0.2, mWidth = 0, mSpacing = 1;
  int16_t mAttach = 1, mFlow = 1, mSpacingStyle = 1;
  std::string mContents;
  AcDbObjectId mStyle;
  AcGeVector3d mDirection{1, 0, 0}, mNormal{0, 0, 1};
  double mFileRotation = std::nan("");  // degrees, as a drawing file gave the direction (group 50)
};
