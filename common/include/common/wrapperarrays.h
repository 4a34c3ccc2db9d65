// Arrays that connect host selection sets with the wrappers: CTQSelectionSet holds entity names,
// CTQObjectArray and CTQEntityArray hold wrappers (deleted with the array while it owns them) and
// apply one operation to all of them. The per-element setters only change the wrappers' lists;
// nothing is written until updateAll (or the wrappers' own writing when they are deleted).
#pragma once

#include "common/wrapper.h"
#include "mfc/collections.h"

class CTQObjectArray;
class CTQEntityArray;

class CTQSelectionSet : public CArray<CTQEname, const CTQEname&> {
 public:
  virtual ~CTQSelectionSet() = default;
  virtual int setFromObjectArray(CTQObjectArray& objects);
  // The members of a host selection set; 1 when any.
  virtual int setFromSelectionSet(const ads_name ss);
  // The pick-first objects the filter passes when there are some (taken once, see pickfirst.h),
  // else asks the user for a selection (the prompt printed first, the filter applied); 0 and the
  // set unchanged when nothing was selected or the user cancelled.
  virtual int select(const char* prompt = nullptr, const resbuf* filter = nullptr);
  // The objects a command changes: as select, those on locked layers left out and counted
  // (tqLeaveOutLocked); 0 when none is left.
  int selectToChange(const char* prompt = nullptr, const resbuf* filter = nullptr);
  virtual CTQSelectionSet& assign(CTQObjectArray& objects);
  // A new host selection set of the names; 0 (and none allocated) when the set is empty.
  virtual int addToSelectionSet(ads_name ss);
};

// Wrapper pointers; m_owns: delete them with the array.
template <class T>
class CTQWrapperArray : public CArray<T*, T*> {
 public:
  virtual ~CTQWrapperArray() {
    if (m_owns) deleteAll();
  }
  virtual void eraseAll() {
    for (int i = 0; i < this->GetSize(); ++i) this->GetAt(i)->erase();
  }
  virtual void updateAll() {
    for (int i = 0; i < this->GetSize(); ++i) this->GetAt(i)->update();
  }
  virtual void deleteAll() {
    for (int i = 0; i < this->GetSize(); ++i) delete this->GetAt(i);
    this->RemoveAll();
  }
  virtual void setOwns(int owns) { m_owns = owns; }
  int owns() const { return m_owns; }

 protected:
  int m_owns = 1;
};

class CTQObjectArray : public CTQWrapperArray<CTQObject> {
 public:
  // A wrapper of the most specific class for every name (unregistered types left out); the
  // array is emptied first without deleting what it held. 1 when not empty.
  virtual int setFromNameArray(const CTQSelectionSet& names);
  virtual CTQObjectArray& assign(const CTQSelectionSet& names);
};

class CTQEntityArray : public CTQWrapperArray<CTQEntity> {
 public:
  virtual int select(const char* prompt = nullptr, const resbuf* filter = nullptr);
  // As CTQSelectionSet::selectToChange.
  int selectToChange(const char* prompt = nullptr, const resbuf* filter = nullptr);
  // As CTQObjectArray's, but the wrappers held before are deleted.
  virtual int setFromNameArray(const CTQSelectionSet& names);
  virtual int setFromSelectionSet(const ads_name ss);
  virtual CTQEntityArray& assign(const CTQSelectionSet& names);
  // Deletes the wrapper at the index and removes the element.
  virtual void removeAt(int index);
  virtual void duplicateAll();
  virtual void duplicateAllWithXData();
  virtual int addToSelectionSet(ads_name ss);
  // The box around every wrapper's extents; 0 with the points untouched when none has extents.
  virtual int getExtents(CTQPoint3d& min, CTQPoint3d& max);
  virtual void transformAll(const CTQMatrix3d& matrix);
  // One host transformation of all entities at once; the wrappers read their entities again.
  virtual void transformAllAtOnce(const CTQMatrix3d& matrix);
  virtual void setColorAll(int value);
  virtual void setLayerAll(const char* name);
  virtual void setLinetypeAll(const char* name);
  virtual void setLinetypeScaleAll(double value);
  virtual void setNormalAll(const CTQPoint3d& normal);
  virtual void setVisibleAll(int flag);
  virtual void setThicknessAll(double value);
  virtual void setPropertiesFromAll(CTQEntity& source);
  virtual void setPaperSpaceAll(int value);
  virtual void highlightAll();
  virtual void unhighlightAll();

 private:
  template <class F>
  void each(F f) {
    for (int i = 0; i < GetSize(); ++i) f(*GetAt(i));
  }
};
