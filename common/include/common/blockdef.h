// Symbol tables and block definitions: CTQSymbolTable walks a table's records, CTQBlockDef builds
// a block the way the host's list interface does (a "BLOCK" list, the entities, an "ENDBLK"
// list), fills it with existing entities, loads it from a block file, renames it and lists its
// entities and references.
#pragma once

#include "common/wrapper.h"

class CTQSelectionSet;
class CTQObjectArray;
class CTQEntityArray;

class CTQSymbolTable {
 public:
  virtual ~CTQSymbolTable() = default;
  // The entity names of the table's records ("LAYER", "LTYPE", "BLOCK", ...); 1 when any.
  virtual int getRecordNames(const char* table, CTQSelectionSet& names);
  // One wrapper of the most specific class per record; the array is emptied without deleting.
  virtual int getRecords(const char* table, CTQObjectArray& records);
};

// The object when it is a block table record, else null.
CTQObject* tqCastBlockRecord(CTQObject* object);
// A wrapper of the block table record of the name, or null (the caller owns it).
CTQObject* tqCreateBlockRecord(const CTQEname& name);
// A block name based on `base` that the drawing does not hold: the base itself, else the base
// with "_2", "_3", ... appended.
CString tqUniqueBlockName(const char* base);

class CTQBlockDef : public CTQObject {
 public:
  CTQBlockDef() = default;
  explicit CTQBlockDef(const char* name) { open(name); }
  // Closes a definition that was begun and not ended.
  ~CTQBlockDef() override;

  int setName(const char* name) override;
  virtual CString getDxfName() { return "BLOCK"; }
  virtual int open(const char* name);
  using CTQObject::open;
  // Starts a new definition (0 "BLOCK", 2 name, 70 flags, 10 base point); the entities made until
  // `end` go into it. The name must not be in use (a block of that name would be redefined
  // under its references): 0 then.
  virtual int begin(const char* name, int flags, const CTQPoint3d& basePoint);
  // As begin for a block that exists: `end` replaces its entities under all its references.
  // 0 when the drawing holds no block of that name.
  virtual int beginRedefinition(const char* name, int flags, const CTQPoint3d& basePoint);
  // Opens the block, reading it from the block file "BLK\<fileBase>.dwg" when it is missing.
  virtual int openOrLoad(const char* name, const char* fileBase);
  // Whether openOrLoad could open the block: it exists, or its file BLK\<fileBase>.dwg is found.
  // Nothing is loaded.
  static int canOpenOrLoad(const char* name, const char* fileBase);
  // Moves the array's entities into this block (copies made, sources erased).
  virtual int appendEntities(CTQEntityArray& entities);
  // Closes the definition begun with `begin` and opens the wrapper on the block made.
  virtual int end();
  virtual CTQPoint3d getBasePoint() { return groupPoint(10, tqOrigin); }
  virtual int isAnonymous() { return flagBit(1); }
  virtual int hasAttributes() { return flagBit(2); }
  virtual int isXref() { return flagBit(4); }
  virtual int isReferencedXref() { return flagBit(64); }
  // Widens min/max (x and y) by the extents of the block's entities.
  virtual int getExtents(CTQPoint3d& min, CTQPoint3d& max);
  virtual int getEntities(CTQEntityArray& entities);
  virtual int getReferences(CTQSelectionSet& references);
  virtual int setBasePoint(const CTQPoint3d& p) { return changed(setPointXYZ(10, p.x, p.y, p.z)); }

  static CTQBlockDef* cast(CTQObject* object);

 private:
  int beginList(const char* name, int flags, const CTQPoint3d& basePoint);

  int m_ended = 1;
};
