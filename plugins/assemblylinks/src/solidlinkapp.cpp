// The application object and the module's look-ups of svcadapt's host services.
#include "solidlinkapp.h"

#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/tables.h"
#include "common/transaction.h"

// Gives the module its shared helpers: one application object made at first use, look-ups of host
// services, message texts, scoped transactions, picking and highlighting. Services are looked up
// at every call and not kept, and the helpers test for null and fall back to 0 or an empty text.
// slMessage needs the application object's messageHandle to be set before it can find a text.
SolidlinkApp& solidlinkApp() {
  static SolidlinkApp app;
  return app;
}

TQKernelRxSrv* slKernel() { return tqHostService<TQKernelRxSrv>("TQKernelService"); }
CTQRxMessageSrv* slMessages() { return tqHostService<CTQRxMessageSrv>("TQMessageSrv"); }
TQRxUtilsSrv* slUtils() { return tqHostService<TQRxUtilsSrv>("TQUtilsService"); }
TQRxUISrv* slUI() { return tqHostService<TQRxUISrv>("TQUIService"); }
TQRxLayerSrv* slLayers() { return tqHostService<TQRxLayerSrv>("TQLayersService"); }
TQDrawSrv* slDraw() { return tqHostService<TQDrawSrv>("TQDrawService"); }

// Never returns null, so the result can go straight into a prompt or a format.
const char* slMessage(int number) {
  const char* text = nullptr;
  CTQRxMessageSrv* messages = slMessages();
  if (!messages || !messages->getMessage(solidlinkApp().messageHandle, number, &text) || !text) return "";
  return text;
}

int slIsPaperSpace() {
  TQRxUtilsSrv* utils = slUtils();
  return utils && utils->isPaperSpace() == 1 ? 1 : 0;
}

SlTransaction::SlTransaction() : m_manager(tqCurDocTransactionManager()) {
  if (m_manager) m_tr = m_manager->startTransaction();
}

// Leaving the scope ends the transaction, early returns included; only abort() drops the changes.
// Objects opened through it must not be used afterwards.
SlTransaction::~SlTransaction() {
  if (m_tr) m_manager->endTransaction();
}

void SlTransaction::abort() {
  if (m_tr) m_manager->abortTransaction();
  // Cleared so that the destructor does not end a transaction already aborted.
  m_tr = nullptr;
}

void slSayLockedPick() {
  constexpr int kCoreMsgLockedPick = 150;
  TQKernelRxSrv* kernel = slKernel();
  const char* text = kernel ? kernel->getMessage(kCoreMsgLockedPick) : nullptr;
  acutPrintf("%s", text ? text : "");
}

// A pick that hits nothing gives RTERROR and is asked again after a message. Any other failure
// returns 0, and the caller can read lastPickResult to tell Enter from Escape.
int slPickObject(AcTransaction* tr, const char* prompt, AcDbEntity*& entity, AcGePoint3d& at) {
  constexpr int kCoreMsgNothingPicked = 134;
  TQRxUISrv* ui = slUI();
  if (!ui) return 0;
  for (;;) {
    if (ui->entSelOpen(tr, prompt, AcDb::kForRead, entity, at)) return 1;
    if (ui->lastPickResult() != RTERROR) return 0;
    TQKernelRxSrv* kernel = slKernel();
    const char* text = kernel ? kernel->getMessage(kCoreMsgNothingPicked) : nullptr;
    acutPrintf("%s", text ? text : "");
  }
}

// Empty also when the layer cannot be opened, so callers then treat the entity as not locked.
std::string slLockedLayer(AcTransaction* tr, const AcDbEntity* entity) {
  AcDbObject* object = nullptr;
  if (!tr || !entity || tr->getObject(object, entity->layerId(), AcDb::kForRead) != Acad::eOk) return "";
  auto* layer = AcDbLayerTableRecord::cast(object);
  std::string name;
  if (layer && layer->isLocked()) layer->getName(name);
  return name;
}

// The text goes through "%s", so a percent sign in it is printed as it stands.
void slPrint(int number) { acutPrintf("%s", slMessage(number)); }

void slHighlight(AcDbObjectId id, bool on) {
  ads_name name;
  // Mode 3 of acedRedraw highlights the entity and mode 4 takes the highlight away.
  if (acdbGetAdsName(name, id) == Acad::eOk) acedRedraw(name, on ? 3 : 4);
}
