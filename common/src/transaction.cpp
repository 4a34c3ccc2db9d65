// The current document's transaction manager, the object holder and host commands run nested.
#include "common/transaction.h"

#include "cad/adscodes.h"
#include "cad/commands.h"
#include "cad/documents.h"
#include "cad/resbuf.h"
#include "cad/sysvars.h"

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

int tqRunHostCommand(const char* command, const CStringList& answers) {
  resbuf* list = acutBuildList(RTSTR, command, RTNONE);
  resbuf* tail = list;
  for (POSITION pos = answers.GetHeadPosition(); pos;) {
    const CString& answer = answers.GetNext(pos);
    tail = tail->rbnext = acutBuildList(RTSTR, answer.GetString(), RTNONE);
  }
  // The user answers its prompts: they and the answers given are shown whatever CMDECHO says.
  resbuf echo{};
  const bool read = acedGetVar("cmdecho", &echo) == RTNORM;
  resbuf on{};
  on.restype = RTSHORT;
  on.resval.rint = 1;
  acedSetVar("cmdecho", &on);
  const int status = acedCmd(list);
  if (read) acedSetVar("cmdecho", &echo);
  acutRelRb(list);
  return status;
}
