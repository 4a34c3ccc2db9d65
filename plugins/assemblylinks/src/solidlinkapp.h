// The module's application object (its id, message file handle and whether links follow
// clones) and the host services it reaches the core through, looked up by name at each use.
#pragma once

#include <string>

#include "adapter/kernelrxsrv.h"
#include "adapter/otherservices.h"
#include "adapter/utilsrxsrv.h"
#include "cad/transactions.h"

struct SolidlinkApp {
  void* appId = nullptr;
  int messageHandle = -1000;
  int cloneLinksEnabled = 0;
};

SolidlinkApp& solidlinkApp();

TQKernelRxSrv* slKernel();
CTQRxMessageSrv* slMessages();
TQRxUtilsSrv* slUtils();
TQRxUISrv* slUI();
TQRxLayerSrv* slLayers();
TQDrawSrv* slDraw();

// Text n of the module's message file; "" when the service or the text is missing.
const char* slMessage(int number);
// 1 when the current space is paper space (asked of the utilities service; model space when the
// service is missing).
int slIsPaperSpace();

// A command's transaction on the current document, ended when it goes.
class SlTransaction {
 public:
  SlTransaction();
  ~SlTransaction();
  SlTransaction(const SlTransaction&) = delete;
  SlTransaction& operator=(const SlTransaction&) = delete;
  AcTransaction* get() const { return m_tr; }
  explicit operator bool() const { return m_tr != nullptr; }
  // Rolls back every change made through it, as if it had not started.
  void abort();
  // Opens through the transaction; null when refused or of another class.
  template <class T>
  T* open(AcDbObjectId id, AcDb::OpenMode mode) const {
    AcDbObject* object = nullptr;
    if (!m_tr || id.isNull() || m_tr->getObject(object, id, mode) != Acad::eOk) return nullptr;
    return T::cast(object);
  }

 private:
  AcDbTransactionManager* m_manager = nullptr;
  AcTransaction* m_tr = nullptr;
};

// Says why a pick of an object on a locked layer is refused: the core's text that the shared
// picks of common/pickfirst.h say, reached through the host services.
void slSayLockedPick();
// A part pick through the interaction host service (TQRxUISrv::entSelOpen): a pick that finds
// nothing is said as the shared picks say it ("No object found at that point.") and asked
// again; 0 on Enter (lastPickResult RTNONE) or Escape (RTCAN), or when the object cannot be had.
int slPickObject(AcTransaction* tr, const char* prompt, AcDbEntity*& entity, AcGePoint3d& at);
// The name of the locked layer the entity lies on, read through the transaction (an object the
// transaction holds is opened no other way); empty when its layer is not locked.
std::string slLockedLayer(AcTransaction* tr, const AcDbEntity* entity);

// Prints message n of the module's file.
void slPrint(int number);

// Highlights an entity on the screen (or ends its highlight).
void slHighlight(AcDbObjectId id, bool on = true);
