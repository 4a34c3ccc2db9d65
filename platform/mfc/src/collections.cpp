// CStringList: the node list behind POSITION cursors (the templates live in the header).
#include "mfc/collections.h"

#include <stdexcept>

POSITION CStringList::AddHead(const char* text) {
  Node* n = new Node{CString(text), nullptr, m_head};
  // On an empty list the new node becomes the tail as well; head and tail are either both null or
  // both set.
  if (m_head) m_head->prev = n; else m_tail = n;
  m_head = n;
  ++m_count;
  return toPos(n);
}

POSITION CStringList::AddTail(const char* text) {
  Node* n = new Node{CString(text), m_tail, nullptr};
  if (m_tail) m_tail->next = n; else m_head = n;
  m_tail = n;
  ++m_count;
  return toPos(n);
}

void CStringList::AddTail(const CStringList& other) {
  for (Node* n = other.m_head; n; n = n->next) AddTail(n->value);
}

CString& CStringList::GetHead() {
  if (!m_head) throw std::out_of_range("CStringList::GetHead on an empty list");
  return m_head->value;
}

CString& CStringList::GetTail() {
  if (!m_tail) throw std::out_of_range("CStringList::GetTail on an empty list");
  return m_tail->value;
}

CString CStringList::RemoveHead() {
  // The text is copied out before RemoveAt deletes its node. GetHead throws on an empty list, so
  // RemoveAt isn't reached with a null position.
  CString v = GetHead();
  RemoveAt(toPos(m_head));
  return v;
}

CString CStringList::RemoveTail() {
  CString v = GetTail();
  RemoveAt(toPos(m_tail));
  return v;
}

void CStringList::RemoveAll() {
  while (m_head) {
    // The link has to be read before the node holding it is deleted.
    Node* next = m_head->next;
    delete m_head;
    m_head = next;
  }
  m_tail = nullptr;
  m_count = 0;
}

// Answers the element at pos and moves pos to the one after it, null past the tail. pos must not
// be null on entry, so loops test it before each call.
CString& CStringList::GetNext(POSITION& pos) const {
  Node* n = toNode(pos);
  pos = toPos(n->next);
  return n->value;
}

CString& CStringList::GetPrev(POSITION& pos) const {
  Node* n = toNode(pos);
  pos = toPos(n->prev);
  return n->value;
}

CString& CStringList::GetAt(POSITION pos) const { return toNode(pos)->value; }

void CStringList::SetAt(POSITION pos, const char* text) { toNode(pos)->value = text; }

void CStringList::RemoveAt(POSITION pos) {
  Node* n = toNode(pos);
  // A missing neighbour means the node was an end of the list, so the head or tail moves instead;
  // removing the only node sets both to null. The given position is dead afterwards, while those
  // of other nodes stay valid. A loop that removes must step on with GetNext first.
  if (n->prev) n->prev->next = n->next; else m_head = n->next;
  if (n->next) n->next->prev = n->prev; else m_tail = n->prev;
  delete n;
  --m_count;
}

POSITION CStringList::InsertBefore(POSITION pos, const char* text) {
  Node* at = toNode(pos);
  // A null position inserts at the head. Past this test the node has a predecessor, which the
  // relinking below depends on.
  if (!at || at == m_head) return AddHead(text);
  Node* n = new Node{CString(text), at->prev, at};
  at->prev->next = n;
  at->prev = n;
  ++m_count;
  return toPos(n);
}

POSITION CStringList::InsertAfter(POSITION pos, const char* text) {
  Node* at = toNode(pos);
  // A null position appends; past this test a successor exists.
  if (!at || at == m_tail) return AddTail(text);
  Node* n = new Node{CString(text), at, at->next};
  at->next->prev = n;
  at->next = n;
  ++m_count;
  return toPos(n);
}

POSITION CStringList::Find(const char* text, POSITION after) const {
  // The search begins behind `after`, so passing the last hit finds the next one.
  Node* n = after ? toNode(after)->next : m_head;
  for (; n; n = n->next)
    if (n->value == text) return toPos(n);
  return nullptr;
}

POSITION CStringList::FindIndex(int index) const {
  if (index < 0) return nullptr;
  // Counts from 0; an index at or beyond the count runs off the end and gives null.
  Node* n = m_head;
  while (n && index-- > 0) n = n->next;
  return toPos(n);
}
