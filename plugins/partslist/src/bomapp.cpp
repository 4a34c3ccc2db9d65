// CTQBomApp: the bill-of-materials module's start-up, its work at each drawing load (the standards
// map for the parts program, the question about old-format bills) and its shutdown.
#include <algorithm>
#include <string>

#include "cad/blocks.h"
#include "cad/tables.h"
#include "common/kernelsrv.h"
#include "common/xavlink.h"
#include "mfc/app.h"
#include "common/reactors.h"
#include "partslist/bomcommands.h"
#include "partslist/bomdicts.h"
#include "partslist/bomobjects.h"
#include "partslist/dialogs.h"
#include "partslist/drawing.h"
#include "partslist/exchangeprotocol.h"
#include "partslist/module.h"
#include "partslist/oldlists.h"
#include "win/recorder.h"
#include "win/shell.h"

namespace {

constexpr int kMsgConvertOldBoms = 73;

// An insert the command appended into a block definition (a block redefined by the host, whose
// old contents go without a word to the reactors).
bool appendedIntoBlock(AcDbObjectId id) {
  const AcRxClass* cls = id.objectClass();
  if (!cls || !cls->isDerivedFrom(AcDbBlockReference::desc())) return false;
  AcDbEntity* insert = nullptr;
  if (acdbOpenObject(insert, id, AcDb::kForRead) != Acad::eOk) return false;
  const AcDbObjectId ownerId = insert->ownerId();
  insert->close();
  AcDbBlockTableRecord* owner = nullptr;
  if (acdbOpenObject(owner, ownerId, AcDb::kForRead) != Acad::eOk) return false;
  const bool definition = !owner->isLayout();
  owner->close();
  return definition;
}

// At the end of a command that erased something (ERASE, EXPLODE, ...) or redefined a block, the
// balloons of the parts it took away go with them; parts it drew anew (an exploded sub-assembly,
// a redefined block's) keep theirs. An erased balloon takes its leader. Both join the command's
// undo step.
class CTQBomEventHandler : public CTQAppEventHandler {
 public:
  void commandEnded(const char*) override {
    CTQModuleApp* app = tqGetApp();
    CTQEditorReactor* editor = app ? app->m_pEditorReactor : nullptr;
    if (!editor || (editor->list3.GetSize() == 0 && editor->list1.GetSize() == 0)) return;
    AcDbObjectIdArray appended, erased;
    for (int i = 0; i < editor->list1.GetSize(); ++i) appended.append(editor->list1[i]);
    for (int i = 0; i < editor->list3.GetSize(); ++i) erased.append(editor->list3[i]);
    if (erased.isEmpty() && std::none_of(appended.begin(), appended.end(), appendedIntoBlock)) return;
    tqEraseLeadersOfErasedBalloons(erased);
    tqDropErasedOccurrences(appended);
  }
};

}  // namespace

CTQBomApp* tqBomApp() { return dynamic_cast<CTQBomApp*>(tqGetApp()); }

BOOL CTQBomApp::initServices() {
  new CTQPBOMSrv;   // owned by the registry until ExitInstance
  return TRUE;
}

BOOL CTQBomApp::initApplication() {
  if (!CTQXavLink::load()) return FALSE;
  tqBomRegisterClasses();
  m_classesRegistered = true;
  mfc::registerResources(m_hModule, &tqBomResources());
  tqRegisterBomCommands();
  m_pEventHandler = new CTQBomEventHandler;
  CTQExchangeProtocol::eraseRequestsOfEndedSessions();
  tqCheckIniConversion();
  return TRUE;
}

BOOL CTQBomApp::onQuit() {
  tqEraseDocRequests();
  return TRUE;
}

BOOL CTQBomApp::onLoadDrawing() {
  tqNoteBomsKeptAsRead();
  if (!tqLoadStandardsMapping(m_stdMap)) return FALSE;
  return tqCheckBomConversion();
}

BOOL CTQBomApp::onUnloadApp() {
  tqEraseDocRequests();
  return TRUE;
}

int CTQBomApp::ExitInstance() {
  if (m_classesRegistered) tqBomUnregisterClasses();
  m_classesRegistered = false;
  tqDeleteService("TQPBOMSrv");
  tqRemoveBomCommands();
  CTQXavLink::unload();
  mfc::registerResources(m_hModule, nullptr);
  return CTQModuleApp::ExitInstance();
}

int tqLoadStandardsMapping(CMapStringToString& map) {
  TQKernelSrv* kernel = tqKernelSrv();
  CStringList standards;
  if (!kernel || !kernel->getProfileList("General", "Standards", &standards, nullptr)) return 0;
  for (POSITION pos = standards.GetHeadPosition(); pos;) {
    CString standard = standards.GetNext(pos);
    standard.Trim();
    if (standard.IsEmpty()) continue;
    CString mapped;
    if (!kernel->getProfileString("StdRHMapping", standard, mapped, nullptr)) mapped = standard;
    map.SetAt(standard, mapped);
  }
  return 1;
}

CString tqGetRhStandardName() {
  TQKernelSrv* kernel = tqKernelSrv();
  const CString standard = kernel ? kernel->getStandardName() : CString();
  CString mapped;
  CTQBomApp* app = tqBomApp();
  if (app && app->m_stdMap.Lookup(standard, mapped)) return mapped;
  return standard;
}

int tqCheckBomConversion() {
  if (!tqHasOldDrawingLists()) return 1;
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel) return 1;
  CString asked;
  kernel->getProfileString("BomVariables", "CONVBOM", asked, nullptr);
  if (asked == "0") return 1;
  CTQModuleApp* app = tqGetApp();
  const char* question = app ? app->getMessage(kMsgConvertOldBoms) : "";
  if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDNO) {
    kernel->writeProfileString("BomVariables", "CONVBOM", "0", nullptr);
    return 1;
  }
  tqConvertOldDrawingLists();
  return 1;
}
