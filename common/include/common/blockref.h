// The block reference wrapper CTQBlock ("INSERT"): references created with the attributes of
// their definition, attributes read and placed again, the reference's transformation, explode
// into copies of the definition's entities (names of an external reference's layers and
// linetypes shortened), and copies with their attributes.
#pragma once

#include "cad/blockwalk.h"
#include "common/texts.h"
#include "common/wrapperclass.h"

class CTQBlockDef;
class CTQEntityArray;

TQ_WRAPPER_CLASS_BODY(CTQBlock, CTQEntity, "INSERT")
  // A reference of the named block at the world point. With `withAttributes` and a definition
  // that has attribute definitions, its attributes are made too (answers appendAttributes);
  // otherwise 1 (also when the host refused: the wrapper then keeps the built list).
  virtual int createInsert(const char* name, const CTQPoint3d& point, double rotation, double sx, double sy,
                           double sz, int withAttributes);
  virtual int createInsertFrom(CTQBlockDef& definition, const CTQPoint3d& point, double rotation, double sx,
                               double sy, double sz, int withAttributes);
  // After a header made with group 66 = 1: one attribute per attribute definition, placed by the
  // reference's transformation, and the SEQEND; the wrapper is opened on the reference again.
  virtual int appendAttributes();
  // Gives each definition's first attribute of its tag (any case) the definition's height and
  // rotation as placed by the reference, and with `placeToo` 1 its position as well.
  virtual int syncAttributes(int placeToo);
  virtual CTQPoint3d getPosition();
  virtual double getRotation() { return groupReal(50, 0.0); }
  virtual CTQScale3d getScale();
  // Definition coordinates to world: T(position) x [X sx, Y sy, N sz] x T(-base point), with X
  // the OCS X axis of the normal turned by the rotation and Y = N x X.
  virtual CTQMatrix3d getTransform();
  virtual int hasAttributesFollowing() { return groupInt(66, 0); }
  // The attribute wrappers; 0 (and the array emptied) when there is none.
  virtual int getAttributes(CTQEntityArray& attributes);
  // A new wrapper of the definition (the caller owns it), or null.
  virtual CTQBlockDef* getBlockDef();
  virtual CTQEname getBlockDefEname();
  virtual int setPosition(const CTQPoint3d& p);
  virtual int setRotation(double value) { return changed(putReal(50, value)); }
  virtual int setScale(const CTQScale3d& scale);
  // Position origin, rotation 0 and unit scale, then transformed by the matrix.
  virtual int setTransform(const CTQMatrix3d& matrix);
  virtual int setAttributesFollowing(int value) { return changed(putInt(66, value)); }
  // As explode, with the copies transformed together by one host transformation.
  virtual int explodeByHostTransform(CTQEntityArray& entities);
  // Copies of the definition's entities placed by the reference, once per row and column of a
  // multiple insert; the reference stays. 0, and nothing made, for a multiple insert of more
  // than cad::kMostExploded pieces, nor for a piece the host cannot place (a circle or arc under
  // unequal scaling): the copies already made are erased. Nor, with nothing made, when a piece
  // would go to a locked layer (lockedLayerOfPieces).
  int explode(CTQEntityArray& entities) override;
  // The locked layer a piece of the reference would go to (a piece keeps the layer it has in the
  // definition); empty when none.
  CString lockedLayerOfPieces();
  // The copies the reference places: rows by columns of a multiple insert, else 1.
  long copyCount();
  // X and Y scaled by different sizes (mirroring aside): circles and arcs show as ellipses.
  bool isScaledUnequally();
  int duplicate() override;
  int duplicateWithXData() override;

 private:
  void getDefinitionEntities(CTQEntityArray& entities);
  // The definition's height and rotation as placed by the reference, and its position too.
  void placeAttribute(CTQAttribute& attribute, CTQAttributeDef& definition, int position);
  int explodeWith(CTQEntityArray& entities, int atOnce);
  int duplicateWith(int withXData);
};

// The blocks that a walk of nested references (exploding pieces again) is inside. A reference to
// one of them closes a cycle (a block holding itself, directly or through others): enter answers
// 0 for it and the walk does not go into it.
class CTQBlockWalk {
 public:
  // 1 and the reference's block entered (leave() after its pieces), or 0.
  int enter(CTQBlock& reference);
  void leave() { m_walk.leave(); }

 private:
  cad::BlockWalk m_walk;
};
