// Collections of the MFC subset: CArray (with CStringArray, CPtrArray, CDWordArray), CStringList
// and the string maps CMapStringToString and CMapStringToPtr. Keys compare with case, as MFC's
// do. Maps iterate in insertion order (deterministic, unlike a hash table); POSITION is an opaque
// cursor that stays valid while the collection is not changed elsewhere.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "mfc/cstring.h"

struct __POSITION {};
typedef __POSITION* POSITION;

// A growable array. Growth policy does not show in this model; SetSize's grow-by is accepted.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
  int GetSize() const { return static_cast<int>(m_items.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return m_items.empty(); }
  void SetSize(int newSize, int /*growBy*/ = -1) { m_items.resize(newSize > 0 ? static_cast<size_t>(newSize) : 0); }
  void RemoveAll() { m_items.clear(); }
  const TYPE& GetAt(int i) const { return m_items.at(static_cast<size_t>(i)); }
  void SetAt(int i, ARG_TYPE v) { m_items.at(static_cast<size_t>(i)) = v; }
  TYPE& ElementAt(int i) { return m_items.at(static_cast<size_t>(i)); }
  TYPE& operator[](int i) { return ElementAt(i); }
  const TYPE& operator[](int i) const { return GetAt(i); }
  TYPE* GetData() { return m_items.data(); }
  const TYPE* GetData() const { return m_items.data(); }
  // SetAtGrow extends the array with default values up to the index.
  void SetAtGrow(int i, ARG_TYPE v) {
    if (i >= GetSize()) SetSize(i + 1);
    SetAt(i, v);
  }
  int Add(ARG_TYPE v) {
    m_items.push_back(v);
    return GetSize() - 1;
  }
  int Append(const CArray& other) {
    int first = GetSize();
    m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
    return first;
  }
  void Copy(const CArray& other) { m_items = other.m_items; }
  void InsertAt(int i, ARG_TYPE v, int count = 1) {
    if (i > GetSize()) SetSize(i);
    m_items.insert(m_items.begin() + i, static_cast<size_t>(count), v);
  }
  void RemoveAt(int i, int count = 1) { m_items.erase(m_items.begin() + i, m_items.begin() + i + count); }

private:
  std::vector<TYPE> m_items;
};

class CStringArray : public CArray<CString, const char*> {};
class CPtrArray : public CArray<void*, void*> {};
class CDWordArray : public CArray<DWORD, DWORD> {};

// A doubly linked list of strings; POSITION addresses a node.
class TQMFC CStringList {
public:
  CStringList() = default;
  CStringList(const CStringList&) = delete;
  CStringList& operator=(const CStringList&) = delete;
  ~CStringList() { RemoveAll(); }

  int GetCount() const { return m_count; }
  int GetSize() const { return m_count; }
  bool IsEmpty() const { return m_count == 0; }
  POSITION AddHead(const char* text);
  POSITION AddTail(const char* text);
  void AddTail(const CStringList& other);
  CString& GetHead();
  CString& GetTail();
  CString RemoveHead();
  CString RemoveTail();
  void RemoveAll();
  POSITION GetHeadPosition() const { return toPos(m_head); }
  POSITION GetTailPosition() const { return toPos(m_tail); }
  // Answers the element at pos and moves pos to the next (or previous) one, null at the end.
  CString& GetNext(POSITION& pos) const;
  CString& GetPrev(POSITION& pos) const;
  CString& GetAt(POSITION pos) const;
  void SetAt(POSITION pos, const char* text);
  void RemoveAt(POSITION pos);
  POSITION InsertBefore(POSITION pos, const char* text);
  POSITION InsertAfter(POSITION pos, const char* text);
  // Case-sensitive search from the element after `after` (from the head when null).
  POSITION Find(const char* text, POSITION after = nullptr) const;
  POSITION FindIndex(int index) const;

private:
  struct Node {
    CString value;
    Node* prev = nullptr;
    Node* next = nullptr;
  };
  static POSITION toPos(Node* n) { return reinterpret_cast<POSITION>(n); }
  static Node* toNode(POSITION p) { return reinterpret_cast<Node*>(p); }
  Node* m_head = nullptr;
  Node* m_tail = nullptr;
  int m_count = 0;
};

// A map from strings to values, keys compared with case, iterated in insertion order.
template <class VALUE>
class CMapStringTo {
public:
  int GetCount() const { return static_cast<int>(m_index.size()); }
  int GetSize() const { return GetCount(); }
  bool IsEmpty() const { return m_index.empty(); }
  void SetAt(const char* key, const VALUE& value) {
    auto it = m_index.find(key);
    if (it != m_index.end()) {
      m_entries[it->second].second = value;
      return;
    }
    m_index.emplace(key, m_entries.size());
    m_entries.emplace_back(CString(key), value);
    m_live.push_back(true);
  }
  VALUE& operator[](const char* key) {
    auto it = m_index.find(key);
    if (it == m_index.end()) {
      SetAt(key, VALUE());
      it = m_index.find(key);
    }
    return m_entries[it->second].second;
  }
  bool Lookup(const char* key, VALUE& value) const {
    auto it = m_index.find(key);
    if (it == m_index.end()) return false;
    value = m_entries[it->second].second;
    return true;
  }
  bool RemoveKey(const char* key) {
    auto it = m_index.find(key);
    if (it == m_index.end()) return false;
    m_live[it->second] = false;
    m_index.erase(it);
    return true;
  }
  void RemoveAll() {
    m_index.clear();
    m_entries.clear();
    m_live.clear();
  }
  POSITION GetStartPosition() const { return positionFrom(0); }
  void GetNextAssoc(POSITION& pos, CString& key, VALUE& value) const {
    size_t i = reinterpret_cast<size_t>(pos) - 1;
    key = m_entries[i].first;
    value = m_entries[i].second;
    pos = positionFrom(i + 1);
  }

private:
  POSITION positionFrom(size_t i) const {
    while (i < m_entries.size() && !m_live[i]) ++i;
    return i < m_entries.size() ? reinterpret_cast<POSITION>(i + 1) : nullptr;
  }
  std::unordered_map<std::string, size_t> m_index;
  std::vector<std::pair<CString, VALUE>> m_entries;
  std::vector<bool> m_live;
};

class CMapStringToString : public CMapStringTo<CString> {};
class CMapStringToPtr : public CMapStringTo<void*> {};
