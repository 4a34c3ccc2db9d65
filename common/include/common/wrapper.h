// The drawing-object wrappers: CTQObject holds the DXF list of one drawing object (entity or
// symbol-table record) as a value list, offers typed getters and setters by group code and
// writes the list back (acdbEntMod for an existing object, acdbEntMakeX for a new one);
// CTQEntity adds what every graphical entity has. Getters answer a fixed default when the group
// is absent; every setter first marks the wrapper as changed. A wrapper read from the drawing
// and changed writes its changes when it is destroyed; a new one that was never made leaves
// nothing in the drawing.
#pragma once

#include "common/geometry.h"
#include "common/matrix3d.h"
#include "common/resbuflist.h"
#include "mfc/cstring.h"

class CTQXData;
class CTQEntityArray;

class CTQObject : public CTQResbufList {
 public:
  CTQObject() = default;
  ~CTQObject() override;

  // The wrapper of the most specific registered class, opened on the object: the class of its
  // last subclass marker, else of its type; null for an unregistered type. The caller owns it.
  static CTQObject* createFromName(const CTQEname& name);

  virtual int initialize() { return 1; }
  virtual int reserved(int) { return 0; }
  virtual int reopen(const CTQEname& name) { return open(name); }
  // Reads the object's list (the previous one is freed); 1 when a list was read.
  virtual int open(const CTQEname& name);
  virtual int update();
  // Makes a new object from the list (the wrapper's own when null) and opens the wrapper on it.
  virtual int make(resbuf* list = nullptr);
  // Attaches a list for a new object (null is ignored); the next update makes the object.
  virtual int setNewList(resbuf* list);
  // Copies a named record under another name (with all extended data).
  virtual int duplicateAs(const char* name);
  virtual int duplicateAsWithXData(const char* name);
  // Erases the object, or restores it when it is erased.
  virtual int erase();
  virtual CString getHandle();
  virtual CString getType();
  virtual CString getClassName();   // the last group 100, else the type
  virtual CString getName();
  virtual int getFlags();
  virtual int isUpToDate() { return m_upToDate; }
  virtual CTQEname getEntityName();
  virtual CTQEname getOwnerName();
  virtual int hasSubclass(const char* name);
  virtual void setUpToDate(int flag) { m_upToDate = flag; }
  virtual int setName(const char* name);
  virtual int setFlags(int value);
  // Loads the extended data of the application ("*": all) of this object into `xdata`.
  virtual int getXData(const char* appName, CTQXData& xdata);
  virtual int regen();

  int isNew() const { return m_isNew; }
  // Corner n (0 to 3) of a face: the point of group 10 + n; 0 when the list lacks it. Corner 3
  // repeating corner 2 (a three-cornered SOLID or face) counts as missing.
  int getCornerPoint(int n, CTQPoint3d& out);

 protected:
  // Takes an object's list as read (null: none) as the wrapper's; 1 when there is one.
  int openList(resbuf* list);
  CString groupString(int code);
  int groupInt(int code, int fallback);
  double groupReal(int code, double fallback);
  CTQPoint3d groupPoint(int code, const CTQPoint3d& fallback);
  CTQEname groupEname(int code);
  // A bit of group 70.
  int flagBit(int bit) { return (getFlags() & bit) ? 1 : 0; }
  int setFlagBit(int bit, int on);
  // The list with all extended data of the object appended (for the duplicating operations).
  void appendAllXData();
  // Marks the wrapper changed; answers the result of the change.
  int changed(int result) {
    m_upToDate = 0;
    return result;
  }

  int m_upToDate = 1;
  int m_isNew = 1;
};

class CTQEntity : public CTQObject {
 public:
  int update() override;
  int make(resbuf* list = nullptr) override;
  int setNewList(resbuf* list) override;

  virtual CString getDxfName() { return "ENTITY"; }
  // Makes a copy in the current space; the wrapper then stands for the copy.
  virtual int duplicate();
  virtual int duplicateWithXData();
  virtual int explode(CTQEntityArray& entities);
  virtual CString getLayer() { return groupString(8); }
  virtual CString getLayout() { return groupString(410); }
  virtual int getColor() { return groupInt(62, 256); }
  virtual CString getLinetype() { return groupString(6); }
  virtual double getLinetypeScale() { return groupReal(48, 1.0); }   // 1 when the list leaves it out
  virtual CTQPoint3d getNormal() { return groupPoint(210, tqZAxis); }
  virtual int getSpace() { return groupInt(67, 0); }
  virtual int isVisible() { return groupInt(60, 0) == 0 ? 1 : 0; }
  virtual double getThickness() { return groupReal(39, 0.0); }
  virtual int isPointOn(const CTQPoint3d& point, const CTQTol& tol);
  virtual int intersectWith(CTQEntity* other, CTQPointArray& points);
  virtual int getExtents(CTQPoint3d& min, CTQPoint3d& max);
  // Puts the entity on the layer the layer service defines under the number (made when missing).
  virtual int setLayerByNumber(int number);
  virtual int setLayer(const char* name) { return changed(putString(8, name)); }
  virtual int setColor(int value) { return changed(putInt(62, value)); }
  virtual int setLinetype(const char* name);
  virtual int setLinetypeScale(double value) { return changed(putReal(48, value)); }
  virtual int setNormal(const CTQPoint3d& v) { return changed(putPointXYZ(210, v.x, v.y, v.z)); }
  virtual int setSpace(int value) { return changed(putInt(67, value)); }
  virtual int setVisible(int flag) { return changed(putInt(60, flag ? 0 : 1)); }
  virtual int setThickness(double value) { return changed(putReal(39, value)); }
  // Layer, colour, visibility, linetype and linetype scale of the other wrapper.
  virtual int setPropertiesFrom(CTQEntity& other);
  virtual int highlight();
  virtual int unhighlight();
  virtual int transformBy(const CTQMatrix3d& matrix);

 protected:
  // A new entity without a space of its own goes into the current one.
  void placeInCurrentSpace();
};
