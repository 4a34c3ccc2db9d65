// The text, multiline-text and attribute wrappers: lists built in an existing text style with
// the style's oblique angle and width factor, the text box measured by the host, and the
// multiline text's answers from its own groups.
#include "common/texts.h"

#include <cmath>

#include "cad/entlist.h"
#include "common/records.h"
#include "listitems.h"

using namespace tqlist;

// --- CTQText ----------------------------------------------------------------------------------------

CString CTQText::existingStyle(const char* style) {
  // Tries the given style, then the current one, then STANDARD: a given style the drawing lacks
  // never reaches group 7.
  if (tqTextStyleExists(style)) return style;
  CString current = CTQTextStyle().getCurrentName();
  return current.IsEmpty() ? CString("STANDARD") : current;
}

void CTQText::appendStyleValues(const char* style) {
  CTQTextStyle record;
  record.open(style);
  // The new list must be set before this: append() puts groups 51 and 41 behind the text's own
  // groups, and a later setNewList() would free them.
  append(chain({realItem(51, record.getObliqueAngle()), realItem(41, record.getWidthFactor())}));
}

int CTQText::createList(const CTQPoint3d& position, const char* text, const char* style, double height,
                        double rotation) {
  const CString name = existingStyle(style);
  // A height or rotation of 0.0 passes null in place of its group, so group 40 or 50 is not
  // written with a zero.
  setNewList(chain({stringItem(0, "TEXT"), pointItem(10, position), stringItem(1, text ? text : ""),
                    stringItem(7, name), height != 0.0 ? realItem(40, height) : nullptr,
                    rotation != 0.0 ? realItem(50, rotation) : nullptr}));
  appendStyleValues(name);
  return 1;
}

int CTQText::createText(const CTQPoint3d& position, const char* text, const char* style, double height,
                        double rotation) {
  createList(position, text, style, height, rotation);
  return make();
}

CString CTQText::getStyle() { return find(7) ? groupString(7) : CString("STANDARD"); }

CTQPoint3d CTQText::getDirection() {
  const CTQPoint3d normal = getNormal();
  // The rotation is measured in the text's own plane, from the X axis that the arbitrary axis
  // algorithm derives from the normal, so the axis is turned about the normal and not about world
  // Z.
  CTQPoint3d direction = normal.arbitraryAxis();
  return direction.rotateBy(getRotation(), normal);
}

double CTQText::getWidth() {
  ads_point lower, upper;
  if (!head || acedTextBox(head, lower, upper) != RTNORM) return 0.0;
  // The host measures the box as if the text started at the origin, so the upper corner's x is the
  // width from the insertion point; lower is not used.
  return upper[0];
}

// --- CTQMtext ---------------------------------------------------------------------------------------

double CTQMtext::getRotation() {
  if (!find(11)) return 0.0;
  CTQPoint3d direction = getDirection();
  // The angle is taken in the XY plane: (0, 2, 5) becomes (0, 2, 0), a quarter turn from X. A
  // direction along Z is left with no length and gives 0.0, since it has no angle there.
  direction.z = 0.0;
  if (direction.length() == 0.0) return 0.0;
  return tqXAxis.angleTo(direction, tqZAxis);
}

// --- CTQAttribute and CTQAttributeDef ---------------------------------------------------------------

int CTQAttribute::create(const CTQPoint3d& position, double height, const char* value, const char* tag, int flags,
                         const char* style) {
  createList(position, height, value, tag, flags, style);
  return make();
}

int CTQAttribute::createList(const CTQPoint3d& position, double height, const char* value, const char* tag,
                             int flags, const char* style) {
  // The style is resolved once, so group 7 and the values from appendStyleValues() belong to the
  // same style.
  const CString name = existingStyle(style);
  setNewList(chain({stringItem(0, "ATTRIB"), pointItem(10, position), realItem(40, height),
                    stringItem(1, value ? value : ""), stringItem(2, tag ? tag : ""), intItem(70, flags),
                    stringItem(7, name)}));
  appendStyleValues(name);
  return 1;
}

CTQAttribute* CTQAttribute::openAttribute(const CTQEname& name) {
  // The wrapper is owned here until the cast succeeds; then it passes to the caller. An object of
  // another kind is deleted and null returned.
  CTQObject* wrapper = CTQObject::createFromName(name);
  if (CTQAttribute* attribute = wrapper ? CTQAttribute::cast(wrapper) : nullptr) return attribute;
  delete wrapper;
  return nullptr;
}

int CTQAttributeDef::create(const CTQPoint3d& position, double height, const char* defaultValue, const char* tag,
                            const char* prompt, int flags, const char* style) {
  createList(position, height, defaultValue, tag, prompt, flags, style);
  return make();
}

int CTQAttributeDef::createList(const CTQPoint3d& position, double height, const char* defaultValue, const char* tag,
                                const char* prompt, int flags, const char* style) {
  const CString name = existingStyle(style);
  setNewList(chain({stringItem(0, "ATTDEF"), pointItem(10, position), realItem(40, height),
                    stringItem(1, defaultValue ? defaultValue : ""), stringItem(2, tag ? tag : ""),
                    stringItem(3, prompt ? prompt : ""), intItem(70, flags), stringItem(7, name)}));
  appendStyleValues(name);
  return 1;
}

int CTQAttributeDef::setFlagBitOrPut(int bit) {
  if (!find(70)) return putInt(70, bit);
  // find(70) has left the cursor on the group, so getInt() reads its flags: 2 with bit 8 added
  // becomes 10.
  return setInt(70, static_cast<short>(getInt() | bit));
}
