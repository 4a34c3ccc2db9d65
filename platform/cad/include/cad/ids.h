// Object identity: AcDbObjectId (stable for the life of its database; its number, asOldId(), is
// looked up in the host's table and never dereferenced from text), handles (hexadecimal, unique,
// never reused), the typed pointer ids used by filers, and the growable arrays of the host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cad/status.h"

class AcDbDatabase;
class AcDbObject;
class AcRxClass;

class AcDbHandle {
 public:
  AcDbHandle() = default;
  AcDbHandle(uint64_t v) : mValue(v) {}  // NOLINT: handles convert from numbers
  explicit AcDbHandle(const char* hex);
  bool isNull() const { return mValue == 0; }
  void setNull() { mValue = 0; }
  uint64_t value() const { return mValue; }
  // Upper-case hexadecimal without leading zeros ("0" for null). The buffer needs 17 chars.
  bool getIntoAsciiBuffer(char* buf, size_t size = 17) const;
  std::string ascii() const;
  AcDbHandle& operator++() { ++mValue; return *this; }
  bool operator==(const AcDbHandle& h) const { return mValue == h.mValue; }
  bool operator!=(const AcDbHandle& h) const { return mValue != h.mValue; }
  bool operator<(const AcDbHandle& h) const { return mValue < h.mValue; }
 private:
  uint64_t mValue = 0;
};

class AcDbObjectId {
 public:
  AcDbObjectId() = default;
  bool isNull() const { return mId == 0; }
  void setNull() { mId = 0; }
  // Names a live object (erased ones included) of a database that still exists.
  bool isValid() const;
  bool isErased() const;
  bool isEffectivelyErased() const { return isErased(); }
  AcDbDatabase* database() const;
  AcDbHandle handle() const;
  AcRxClass* objectClass() const;
  // The number printed by code that shows ids ("%i"); valid only while the drawing is open.
  int32_t asOldId() const { return mId; }
  // Resolves a number back to an id; a number the host never gave out gives the null id.
  AcDbObjectId& setFromOldId(int32_t oldId);
  bool operator==(const AcDbObjectId& o) const { return mId == o.mId; }
  bool operator!=(const AcDbObjectId& o) const { return mId != o.mId; }
  bool operator<(const AcDbObjectId& o) const { return mId < o.mId; }
  static const AcDbObjectId kNull;

  // Host internals: ids are made by databases.
  static AcDbObjectId fromRaw(int32_t raw) { AcDbObjectId r; r.mId = raw; return r; }
 protected:
  int32_t mId = 0;
};

// Typed ids for filers: the kind of reference decides how deep clone and saving treat it.
class AcDbSoftPointerId : public AcDbObjectId {
 public:
  AcDbSoftPointerId() = default;
  AcDbSoftPointerId(const AcDbObjectId& id) : AcDbObjectId(id) {}  // NOLINT
};
class AcDbHardPointerId : public AcDbObjectId {
 public:
  AcDbHardPointerId() = default;
  AcDbHardPointerId(const AcDbObjectId& id) : AcDbObjectId(id) {}  // NOLINT
};
class AcDbSoftOwnershipId : public AcDbObjectId {
 public:
  AcDbSoftOwnershipId() = default;
  AcDbSoftOwnershipId(const AcDbObjectId& id) : AcDbObjectId(id) {}  // NOLINT
};
class AcDbHardOwnershipId : public AcDbObjectId {
 public:
  AcDbHardOwnershipId() = default;
  AcDbHardOwnershipId(const AcDbObjectId& id) : AcDbObjectId(id) {}  // NOLINT
};

// The host's growable array (initial capacity 0, growth 8).
template <class T>
class AcArray {
 public:
  AcArray() = default;
  AcArray(int initPhysicalLength, int = 8) { mData.reserve(initPhysicalLength > 0 ? initPhysicalLength : 0); }
  int length() const { return static_cast<int>(mData.size()); }
  int logicalLength() const { return length(); }
  bool isEmpty() const { return mData.empty(); }
  int append(const T& v) { mData.push_back(v); return length() - 1; }
  AcArray& append(const AcArray& other) { mData.insert(mData.end(), other.mData.begin(), other.mData.end()); return *this; }
  T& at(int i) { return mData.at(i); }
  const T& at(int i) const { return mData.at(i); }
  T& operator[](int i) { return mData[i]; }
  const T& operator[](int i) const { return mData[i]; }
  T& first() { return mData.front(); }
  T& last() { return mData.back(); }
  bool contains(const T& v, int start = 0) const { int i = 0; return find(v, i, start); }
  int find(const T& v) const { int i = -1; find(v, i, 0); return i; }
  bool find(const T& v, int& index, int start = 0) const {
    for (int i = start; i < length(); ++i)
      if (mData[i] == v) { index = i; return true; }
    index = -1;
    return false;
  }
  AcArray& removeAt(int i) { mData.erase(mData.begin() + i); return *this; }
  bool remove(const T& v, int start = 0) { int i = -1; if (!find(v, i, start)) return false; removeAt(i); return true; }
  AcArray& removeAll() { mData.clear(); return *this; }
  AcArray& setLogicalLength(int n) { mData.resize(n > 0 ? n : 0); return *this; }
  AcArray& insertAt(int i, const T& v) { mData.insert(mData.begin() + i, v); return *this; }
  AcArray& setAt(int i, const T& v) { mData[i] = v; return *this; }
  T* asArrayPtr() { return mData.data(); }
  typename std::vector<T>::iterator begin() { return mData.begin(); }
  typename std::vector<T>::iterator end() { return mData.end(); }
  typename std::vector<T>::const_iterator begin() const { return mData.begin(); }
  typename std::vector<T>::const_iterator end() const { return mData.end(); }
 private:
  std::vector<T> mData;
};

using AcDbObjectIdArray = AcArray<AcDbObjectId>;
using AcDbVoidPtrArray = AcArray<void*>;
using AcDbIntArray = AcArray<int>;
