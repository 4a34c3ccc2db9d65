// The current document's transaction manager and the object holder.
#include "common/transaction.h"

#include "cad/documents.h"

AcDbTransactionManager* tqCurDocTransactionManager() {
  AcApDocManager* manager = acDocManagerPtr();
  AcApDocument* doc = manager ? manager->curDocument() : nullptr;
  return doc ? doc->transactionManager() : nullptr;
}

Acad::ErrorStatus CTQObjectPtr::open(AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  close();
  m_status = acdbOpenAcDbObject(m_object, id, mode, openErased);
  if (m_status != Acad::eOk) m_object = nullptr;
  return m_status;
}

int CTQObjectPtr::close() {
  if (!m_object) return Acad::eOk;
  const Acad::ErrorStatus es = m_object->close();
  m_object = nullptr;
  return es;
}
