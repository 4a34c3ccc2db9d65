// Transactions of the current document and a holder of one open drawing object.
#pragma once

#include "cad/dbobject.h"
#include "cad/transactions.h"
#include "mfc/collections.h"

// The transaction manager of the host's current document; null without a document.
AcDbTransactionManager* tqCurDocTransactionManager();

// Runs the host command inside the calling command, so that both are one undo step and an Escape
// at its prompts takes back both: each answer in order is the input of its first prompts, the
// rest read the user's input; shown as typed. The host's answer (RTNORM, RTCAN, RTERROR).
int tqRunHostCommand(const char* command, const CStringList& answers);

// Holds one drawing object opened by id and closes it when it goes (or at close()).
class CTQObjectPtr {
 public:
  CTQObjectPtr() = default;
  CTQObjectPtr(AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) { open(id, mode, openErased); }
  ~CTQObjectPtr() { close(); }
  CTQObjectPtr(const CTQObjectPtr&) = delete;
  CTQObjectPtr& operator=(const CTQObjectPtr&) = delete;

  // Closes what is held, then opens the object; the host status of the open.
  Acad::ErrorStatus open(AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false);
  // Closes the held object and forgets it; the host status of the close (eOk when none is held).
  int close();

  Acad::ErrorStatus openStatus() const { return m_status; }
  AcDbObject* object() const { return m_object; }
  AcDbObject* operator->() const { return m_object; }
  explicit operator bool() const { return m_object != nullptr; }
  // The held object as a class of the host; null when it is of another class.
  template <class T>
  T* as() const {
    return T::cast(m_object);
  }

 private:
  AcDbObject* m_object = nullptr;
  Acad::ErrorStatus m_status = Acad::eNullObjectPointer;
};
