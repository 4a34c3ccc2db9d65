// The text wrappers: CTQText (single-line "TEXT"), CTQMtext ("MTEXT", the same operations
// answered from the multiline text's own groups, so that callers treat both alike) and the
// attribute classes CTQAttribute ("ATTRIB") and CTQAttributeDef ("ATTDEF"), which are texts with
// a tag and keep their vertical alignment in group 74.
#pragma once

#include "common/wrapperclass.h"

TQ_WRAPPER_CLASS_BODY(CTQText, CTQEntity, "TEXT")
  CTQText() = default;
  // A new text's list as createList builds it, not made yet.
  CTQText(const CTQPoint3d& position, const char* text, const char* style, double height, double rotation) {
    createList(position, text, style, height, rotation);
  }
  // A "TEXT" list in the named style (the current style when the name names none), with the
  // style's oblique angle and width factor; no group 40 for height 0 (the host's default
  // height), no group 50 for rotation 0. Attached as a new list.
  virtual int createList(const CTQPoint3d& position, const char* text, const char* style, double height,
                         double rotation);
  // createList, then made.
  virtual int createText(const CTQPoint3d& position, const char* text, const char* style, double height,
                         double rotation);
  virtual CTQPoint3d getPosition() { return groupPoint(10, tqOrigin); }
  virtual CTQPoint3d getAlignmentPoint() { return find(11) ? groupPoint(11, tqOrigin) : getPosition(); }
  virtual CString getText() { return groupString(1); }
  virtual CString getStyle();
  virtual double getRotation() { return groupReal(50, 0.0); }
  // The X direction of the normal's object coordinate system turned by the rotation.
  virtual CTQPoint3d getDirection();
  virtual double getHeight() { return groupReal(40, 0.0); }
  // The width of the text box the host measures; 0.0 when it cannot.
  virtual double getWidth();
  virtual double getWidthFactor() { return groupReal(41, 1.0); }
  virtual double getObliqueAngle() { return groupReal(51, 0.0); }
  virtual int getHorizontalAlignment() { return groupInt(72, 0); }
  virtual int getVerticalAlignment() { return groupInt(verticalAlignmentGroup(), 0); }
  virtual int getGenerationFlags() { return groupInt(71, 0); }
  virtual int setPosition(const CTQPoint3d& p) { return changed(setPoint(10, p)); }
  virtual int setAlignmentPoint(const CTQPoint3d& p) { return changed(putPoint(11, p)); }
  virtual int setText(const char* text) { return changed(setString(1, text)); }
  virtual int setStyle(const char* style) { return changed(putString(7, style)); }
  virtual int setRotation(double value) { return changed(putReal(50, value)); }
  virtual int setHeight(double value) { return changed(putReal(40, value)); }
  virtual int setWidthFactor(double value) { return changed(putReal(41, value)); }
  virtual int setObliqueAngle(double value) { return changed(putReal(51, value)); }
  virtual int setHorizontalAlignment(int value) { return changed(putInt(72, value)); }
  virtual int setVerticalAlignment(int value) { return changed(putInt(verticalAlignmentGroup(), value)); }
  virtual int setGenerationFlags(int value) { return changed(putInt(71, value)); }

 protected:
  virtual int verticalAlignmentGroup() { return 73; }
  // The style when the drawing has it, else the current text style ("STANDARD" when none is known).
  static CString existingStyle(const char* style);
  // Appends the style's oblique angle (51) and width factor (41) to the list.
  void appendStyleValues(const char* style);
};

// Group 11 of a multiline text is its direction; 42 and 43 its extents.
TQ_WRAPPER_CLASS_BODY(CTQMtext, CTQText, "MTEXT")
  CTQPoint3d getAlignmentPoint() override { return getPosition(); }
  // The angle of the direction vector about +Z, 0 to 2 pi; 0.0 without one.
  double getRotation() override;
  CTQPoint3d getDirection() override { return groupPoint(11, tqXAxis); }
  double getHeight() override { return groupReal(43, 0.0); }
  double getWidth() override { return groupReal(42, 0.0); }
  double getWidthFactor() override { return 1.0; }
  int getVerticalAlignment() override { return 1; }
  int setAlignmentPoint(const CTQPoint3d& p) override { return setPosition(p); }
  int setHeight(double value) override { return changed(putReal(43, value)); }
  int setWidthFactor(double) override { return 1; }
  int setVerticalAlignment(int) override { return 1; }
};

TQ_WRAPPER_CLASS_BODY(CTQAttribute, CTQText, "ATTRIB")
  using CTQText::createList;
  virtual int create(const CTQPoint3d& position, double height, const char* value, const char* tag, int flags,
                     const char* style);
  // 0 "ATTRIB", 10, 40, 1 value, 2 tag, 70 flags, 7 style, then the style's 51 and 41.
  virtual int createList(const CTQPoint3d& position, double height, const char* value, const char* tag, int flags,
                         const char* style);
  virtual CString getTag() { return groupString(2); }
  virtual int setTag(const char* tag) { return changed(setString(2, tag)); }
  // A wrapper of the entity when it is an attribute, else null (the caller owns it). Named apart
  // from the member open, which has the same argument.
  static CTQAttribute* openAttribute(const CTQEname& name);

 protected:
  int verticalAlignmentGroup() override { return 74; }
};

TQ_WRAPPER_CLASS_BODY(CTQAttributeDef, CTQText, "ATTDEF")
  using CTQText::createList;
  virtual int create(const CTQPoint3d& position, double height, const char* defaultValue, const char* tag,
                     const char* prompt, int flags, const char* style);
  // As the attribute's, with 3 prompt after the tag.
  virtual int createList(const CTQPoint3d& position, double height, const char* defaultValue, const char* tag,
                         const char* prompt, int flags, const char* style);
  virtual CString getTag() { return groupString(2); }
  virtual CString getPrompt() { return groupString(3); }
  virtual int setTag(const char* tag) { return changed(setString(2, tag)); }
  // Flag bits 8 (preset) and 1 (invisible); these leave the wrapper's written state alone.
  virtual int setPreset() { return setFlagBitOrPut(8); }
  virtual int setInvisible() { return setFlagBitOrPut(1); }
  virtual int setPrompt(const char* prompt) { return changed(setString(3, prompt)); }

 protected:
  int verticalAlignmentGroup() override { return 74; }

 private:
  int setFlagBitOrPut(int bit);
};
