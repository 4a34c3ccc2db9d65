// The lists of the dimension kinds and the leader, the leader's annotation and arrow block.
#include "common/dimkinds.h"

#include "common/blockdef.h"
#include "common/utilssrv.h"
#include "listitems.h"

using namespace tqlist;

namespace {

// 0 "DIMENSION" and the subclass markers every kind starts with, then the kind's items.
resbuf* dimensionList(std::initializer_list<resbuf*> items) {
  // The common part must come first, since the host assigns each group to the subclass marker
  // before it. The kind's items are then linked to the tail, and the returned head carries both
  // chains.
  resbuf* head = chain({stringItem(0, "DIMENSION"), stringItem(100, "AcDbEntity"), stringItem(100, "AcDbDimension")});
  resbuf* tail = head;
  while (tail->rbnext) tail = tail->rbnext;
  tail->rbnext = chain(items);
  return head;
}

// A null text becomes an empty group 1, which makes the dimension show its measurement.
resbuf* textItem(const char* text) { return stringItem(1, text ? text : ""); }

}  // namespace

// make() runs only when the list was accepted; otherwise the result is 0 and nothing is made.
int CTQAlignedDimension::create(const CTQPoint3d& p13, const CTQPoint3d& p14, const CTQPoint3d& line,
                                const char* text) {
  return createList(p13, p14, line, text) ? make() : 0;
}

// Groups 10, 11, 70 and 1 belong to the common dimension part, so they stand before the kind's own
// marker; the measured points 13 and 14 come after it. Type 33 is 1 for aligned plus 32. The text
// starts out at the point that places the dimension line.
int CTQAlignedDimension::createList(const CTQPoint3d& p13, const CTQPoint3d& p14, const CTQPoint3d& line,
                                    const char* text) {
  return setNewList(dimensionList({pointItem(10, line), pointItem(11, line), intItem(70, 33), textItem(text),
                                   stringItem(100, "AcDbAlignedDimension"), pointItem(13, p13),
                                   pointItem(14, p14)}));
}

int CTQRotatedDimension::create(const CTQPoint3d& p13, const CTQPoint3d& p14, const CTQPoint3d& line,
                                double rotation, const char* text) {
  return createList(p13, p14, line, rotation, text) ? make() : 0;
}

// A rotated dimension is an aligned one with an angle, so it carries both markers, the aligned one
// first. The angle in group 50 is in radians and is the one getMeasurement projects onto.
int CTQRotatedDimension::createList(const CTQPoint3d& p13, const CTQPoint3d& p14, const CTQPoint3d& line,
                                    double rotation, const char* text) {
  return setNewList(dimensionList({pointItem(10, line), intItem(70, 0), realItem(51, 0.0), textItem(text),
                                   stringItem(100, "AcDbAlignedDimension"), pointItem(13, p13),
                                   pointItem(14, p14), realItem(50, rotation),
                                   stringItem(100, "AcDbRotatedDimension")}));
}

int CTQDiametricDimension::create(const CTQPoint3d& p10, const CTQPoint3d& p15, const char* text) {
  return createList(p10, p15, text) ? make() : 0;
}

// p10 and p15 are the two ends of the diameter, so their distance is the measurement. No group 11
// is given, which leaves the place of the text to the host.
int CTQDiametricDimension::createList(const CTQPoint3d& p10, const CTQPoint3d& p15, const char* text) {
  return setNewList(dimensionList({pointItem(10, p10), intItem(70, 3), textItem(text),
                                   stringItem(100, "AcDbDiametricDimension"), pointItem(15, p15)}));
}

int CTQRadialDimension::create(const CTQPoint3d& p10, const CTQPoint3d& p15, const char* text) {
  return createList(p10, p15, text) ? make() : 0;
}

// Same layout as the diametric list, but here p10 is the centre and p15 a point on the curve.
int CTQRadialDimension::createList(const CTQPoint3d& p10, const CTQPoint3d& p15, const char* text) {
  return setNewList(dimensionList({pointItem(10, p10), intItem(70, 4), textItem(text),
                                   stringItem(100, "AcDbRadialDimension"), pointItem(15, p15)}));
}

int CTQ3PointAngularDimension::create(const CTQPoint3d& vertex, const CTQPoint3d& first, const CTQPoint3d& second,
                                      const CTQPoint3d& arc, const char* text) {
  return createList(vertex, first, second, arc, text) ? make() : 0;
}

// The point on the dimension arc fills both 10 and 11, so the text starts on the arc. The vertex
// goes to 15, after the two end points in 13 and 14, although it is the first argument.
int CTQ3PointAngularDimension::createList(const CTQPoint3d& vertex, const CTQPoint3d& first,
                                          const CTQPoint3d& second, const CTQPoint3d& arc, const char* text) {
  return setNewList(dimensionList({pointItem(10, arc), pointItem(11, arc), intItem(70, 5), textItem(text),
                                   stringItem(100, "AcDb3PointAngularDimension"), pointItem(13, first),
                                   pointItem(14, second), pointItem(15, vertex)}));
}

int CTQ2LineAngularDimension::create(const CTQPoint3d& firstStart, const CTQPoint3d& firstEnd,
                                     const CTQPoint3d& secondStart, const CTQPoint3d& secondEnd,
                                     const CTQPoint3d& arc, const char* text) {
  return createList(firstStart, firstEnd, secondStart, secondEnd, arc, text) ? make() : 0;
}

// The first line is 13 to 14 and the second 15 to 10. Group 10 thus holds the end of the second
// line and not the arc's position, which is in 16. Swapping them would change the measured angle.
int CTQ2LineAngularDimension::createList(const CTQPoint3d& firstStart, const CTQPoint3d& firstEnd,
                                         const CTQPoint3d& secondStart, const CTQPoint3d& secondEnd,
                                         const CTQPoint3d& arc, const char* text) {
  return setNewList(dimensionList({pointItem(10, secondEnd), pointItem(11, arc), intItem(70, 34), textItem(text),
                                   stringItem(100, "AcDb2LineAngularDimension"), pointItem(13, firstStart),
                                   pointItem(14, firstEnd), pointItem(15, secondStart), pointItem(16, arc)}));
}

int CTQOrdinateDimension::create(const CTQPoint3d& p10, const CTQPoint3d& p13, const CTQPoint3d& p14, int xType,
                                 const char* text) {
  return createList(p10, p13, p14, xType, text) ? make() : 0;
}

// Bit 64 selects the X ordinate, so the type is 70 with xType set and 6 without. With the host's
// 32 added these are the kinds 102 and 38 in getMeasurement. p10 is the origin, p13 the feature
// and p14 the end of the leader, where the text starts.
int CTQOrdinateDimension::createList(const CTQPoint3d& p10, const CTQPoint3d& p13, const CTQPoint3d& p14,
                                     int xType, const char* text) {
  return setNewList(dimensionList({pointItem(10, p10), pointItem(11, p14), intItem(70, xType ? 6 + 64 : 6),
                                   textItem(text), stringItem(100, "AcDbOrdinateDimension"), pointItem(13, p13),
                                   pointItem(14, p14)}));
}

// --- CTQLeader --------------------------------------------------------------------------------------

int CTQLeader::createList(const CTQPointArray& vertices, const CTQEname& annotation) {
  // Used when the host's services are not available or the current style name cannot be read or is
  // empty.
  CString style = "STANDARD";
  if (TQUtilsSrv* utils = tqUtilsSrv()) {
    CString current;
    if (utils->getVarString("DIMSTYLE", &current) && !current.IsEmpty()) style = current;
  }
  setNewList(chain({stringItem(0, "LEADER"), stringItem(100, "AcDbEntity"), stringItem(100, "AcDbLeader"),
                    stringItem(3, style), intItem(71, 1), intItem(72, 0), intItem(73, 3),
                    intItem(76, vertices.GetSize())}));
  // The number of these groups must match the count in group 76. Their order is the leader's
  // course, and the arrowhead sits at the first vertex.
  for (int i = 0; i < vertices.GetSize(); ++i) append(pointItem(10, vertices[i]));
  // Added last and only for a real entity; a null name makes a leader without annotation.
  if (!annotation.isNull()) append(enameItem(340, annotation));
  return 1;
}

int CTQLeader::create(const CTQPointArray& vertices, const CTQEname& annotation) {
  createList(vertices, annotation);
  make();
  return hasItems();
}

namespace {

// The annotation as a new wrapper of the class, or null.
template <class T>
T* annotationAs(const CTQEname& annotation) {
  // The wrapper is created in whatever class fits the entity and tested afterwards. A match passes
  // to the caller, who must delete it; any other wrapper is deleted here. Null therefore means
  // either no annotation or one of another class.
  if (annotation.isNull()) return nullptr;
  CTQObject* wrapper = CTQObject::createFromName(annotation);
  if (T* text = wrapper ? T::cast(wrapper) : nullptr) return text;
  delete wrapper;
  return nullptr;
}

}  // namespace

// Each call builds a new wrapper, so two calls give two objects for the same text.
CTQText* CTQLeader::getTextEntity() { return annotationAs<CTQText>(getAnnotation()); }

CTQMtext* CTQLeader::getMtextEntity() { return annotationAs<CTQMtext>(getAnnotation()); }

int CTQLeader::setArrowBlock(const char* name) {
  m_upToDate = 0;
  m_overrides.setIntOverride(173, 1);
  TQUtilsSrv* utils = tqUtilsSrv();
  CString old;
  const int haveOld = utils && utils->getVarString("dimldrblk", &old);
  // Set before the block is looked up below, because setting the variable makes the host load or
  // build a block that the drawing does not hold yet.
  if (utils) utils->setVarString("dimldrblk", name ? name : "");
  int result = 0;
  CTQBlockDef block(name);
  // Leaders refer to the arrow block by handle, so its record is needed. If the block cannot be
  // found, no handle override is written and the result stays 0.
  if (CTQObject* record = block.hasItems() ? tqCreateBlockRecord(block.getOwnerName()) : nullptr) {
    result = m_overrides.setHandleOverride(341, record->getHandle());
    // The record served only to supply the handle and is released once the override has been set.
    delete record;
  }
  if (haveOld) utils->setVarString("dimldrblk", old);
  return result;
}
