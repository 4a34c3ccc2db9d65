// Dictionaries (named entries, iterated in sorted key order; keys "*X" make generated keys
// "*X1", "*X2"... that are unique and increasing), extended records (xrecords), groups, and the
// generic object that keeps an object of a type the host does not know with its groups as read.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "cad/dbobject.h"

class AcDbDictionaryIterator;

class AcDbDictionary : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbDictionary);
  CAD_FIELD_MEMBERS();
  AcDbDictionary();
  ~AcDbDictionary() override;

  Acad::ErrorStatus getAt(const char* key, AcDbObjectId& id) const;
  Acad::ErrorStatus getAt(const char* key, AcDbObject*& obj, AcDb::OpenMode mode) const;
  Acad::ErrorStatus nameAt(AcDbObjectId id, std::string& key) const;
  Acad::ErrorStatus nameAt(AcDbObjectId id, char*& key) const;  // malloc'ed
  bool has(const char* key) const;
  bool has(AcDbObjectId id) const;
  int numEntries() const;
  // Adds (or replaces) an entry; the dictionary must be open for write. An object not yet in the
  // database is added and owned by the dictionary. A key of "*" followed by letters (or "*"
  // alone) makes a new unique key "*<letters><n>" with n above every number used so far.
  Acad::ErrorStatus setAt(const char* key, AcDbObject* obj, AcDbObjectId& id);
  Acad::ErrorStatus remove(const char* key);
  Acad::ErrorStatus remove(const char* key, AcDbObjectId& id);
  Acad::ErrorStatus remove(AcDbObjectId id);
  bool setName(const char* oldKey, const char* newKey);
  AcDbDictionaryIterator* newIterator() const;
  bool isTreatElementsAsHard() const { return mHardOwner; }
  void setTreatElementsAsHard(bool v);
  AcDb::DuplicateRecordCloning mergeStyle() const { return static_cast<AcDb::DuplicateRecordCloning>(mMerge); }
  void setMergeStyle(AcDb::DuplicateRecordCloning style);

  // Host internals.
  void hostStateOut(AcDbDwgFiler* filer) const override;
  void hostStateIn(AcDbDwgFiler* filer) override;
  struct KeyLess {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  using EntryMap = std::map<std::string, AcDbObjectId, KeyLess>;
  const EntryMap& entries() const { return mEntries; }
  // The entries as groups (3 key, 350/360 id) and back.
  static void entriesOut(const AcDbObject* o, cad::DxfStream& s);
  static void entriesIn(AcDbObject* o, cad::DxfStream& s, bool first);
  static void entriesReset(AcDbObject* o);

 protected:
  EntryMap mEntries;
  bool mHardOwner = false;
  int16_t mMerge = 1;
  std::map<std::string, int> mNextAnonymous;  // per upper-cased prefix
};

class AcDbDictionaryIterator {
 public:
  explicit AcDbDictionaryIterator(std::vector<std::pair<std::string, AcDbObjectId>> entries);
  const char* name() const;
  AcDbObjectId objectId() const;
  Acad::ErrorStatus getObject(AcDbObject*& obj, AcDb::OpenMode mode);
  bool done() const;
  bool next();
  bool setPosition(AcDbObjectId id);
 private:
  void skipErased();
  std::vector<std::pair<std::string, AcDbObjectId>> mEntries;
  size_t mPos = 0;
};

// A dictionary with a default entry (ACAD_PLOTSTYLENAME and the like).
class AcDbDictionaryWithDefault : public AcDbDictionary {
 public:
  ACRX_DECLARE_MEMBERS(AcDbDictionaryWithDefault);
  CAD_FIELD_MEMBERS();
  AcDbObjectId defaultId() const { return mDefault; }
  Acad::ErrorStatus setDefaultId(AcDbObjectId id);
 private:
  AcDbObjectId mDefault;
};

class AcDbXrecord : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbXrecord);
  CAD_FIELD_MEMBERS();
  AcDbXrecord();
  ~AcDbXrecord() override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  // A copy of the data; the caller frees it.
  Acad::ErrorStatus rbChain(resbuf** chain, AcDbDatabase* db = nullptr) const;
  Acad::ErrorStatus setFromRbChain(const resbuf* chain, AcDbDatabase* db = nullptr);
  bool isXlateReferences() const { return mXlate; }
  void setXlateReferences(bool v);
  // Host internals.
  static void dataOut(const AcDbObject* o, cad::DxfStream& s);
  static void dataIn(AcDbObject* o, cad::DxfStream& s, bool first);
  static void dataReset(AcDbObject* o);
 private:
  struct Data;
  Data* mData;
  bool mXlate = true;
  int16_t mCloning = 1;
};

class AcDbGroup : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbGroup);
  CAD_FIELD_MEMBERS();
  AcDbGroup();
  explicit AcDbGroup(const char* description, bool selectable = true);
  const char* description() const { return mDescription.c_str(); }
  Acad::ErrorStatus setDescription(const char* text);
  bool isSelectable() const { return mSelectable; }
  Acad::ErrorStatus setSelectable(bool v);
  bool isAnonymous() const { return mUnnamed; }
  Acad::ErrorStatus setAnonymous();
  Acad::ErrorStatus append(AcDbObjectId id);
  Acad::ErrorStatus append(const AcDbObjectIdArray& ids);
  Acad::ErrorStatus remove(AcDbObjectId id);
  Acad::ErrorStatus clear();
  bool has(const AcDbObject* ent) const;
  bool has(AcDbObjectId id) const;
  // The member ids in order, erased members left out.
  int allEntityIds(AcDbObjectIdArray& ids) const;
  int numEntityIds() const;
  Acad::ErrorStatus getName(std::string& name) const;  // its key in the group dictionary
  // Host internals.
  static void idsOut(const AcDbObject* o, cad::DxfStream& s);
  static void idsIn(AcDbObject* o, cad::DxfStream& s, bool first);
  static void idsReset(AcDbObject* o);
 private:
  std::string mDescription;
  bool mUnnamed = false;
  bool mSelectable = true;
  std::vector<AcDbObjectId> mIds;
};

// An object of a type the host does not know: its DXF name, its groups after the common object
// data (subclass markers included) are kept as read and written back unchanged.
class AcDbGenericObject : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbGenericObject);
  CAD_FIELD_MEMBERS();
  AcDbGenericObject();
  ~AcDbGenericObject() override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  const char* dxfName() const;
  void setDxfName(const char* name);
  // Host internals.
  struct Groups;
  Groups& groups() const { return *mGroups; }
  static void groupsOut(const AcDbObject* o, cad::DxfStream& s);
  static void groupsIn(AcDbObject* o, cad::DxfStream& s, bool first);
  static void groupsReset(AcDbObject* o);
 private:
  Groups* mGroups;
};
