// A test module for a session with several drawings (docprobe.arx): it keeps one record per
// drawing in a CTQDocStateMap and prints what the host tells it about drawings, offers an object
// context menu, has a command that polls the Escape key, one that types "LINE" into the host's
// main window (WM_COPYDATA) and one that prints the bytes the process holds on its heap.
#include <malloc.h>

#include <string>

#include "cad/commands.h"
#include "cad/documents.h"
#include "cad/entity.h"
#include "cad/hostwindows.h"
#include "cad/input.h"
#include "cad/modules.h"
#include "common/docstatemap.h"
#include "mfc/window.h"
#include "win/keyboard.h"
#include "win/menus.h"
#include "win/windows.h"

#define DOCPROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct DrawingRecord {
  std::string title;
  int loads = 0;
};

CTQDocStateMap<DrawingRecord>* gRecords = nullptr;

class DocReactor : public AcApDocManagerReactor {
 public:
  void documentBecameCurrent(AcApDocument* doc) override { acutPrintf("\n[docprobe] current %s", doc->docTitle()); }
  void documentToBeDestroyed(AcApDocument* doc) override { acutPrintf("\n[docprobe] closing %s", doc->docTitle()); }
};
DocReactor* gDocReactor = nullptr;

std::string handleOf(AcDbObjectId id) { return id.handle().ascii(); }

class ProbeMenu : public AcEdUIContext {
 public:
  void* getMenuContext(const AcRxClass* cls, const AcDbObjectIdArray& ids) override {
    std::string list;
    for (AcDbObjectId id : ids) list += " " + handleOf(id);
    acutPrintf("\n[docprobe] menu for %s:%s", cls ? cls->name() : "?", list.c_str());
    return &menu_;
  }
  void onCommand(Adesk::UInt32 id) override { acutPrintf("\n[docprobe] chosen %u", static_cast<unsigned>(id)); }
  ProbeMenu() { AppendMenu(menu_, MF_STRING, 5001, "Probe"); }
  ~ProbeMenu() override { DestroyMenu(menu_); }

 private:
  HMENU menu_ = CreatePopupMenu();
};
ProbeMenu* gMenu = nullptr;

// DPRECORDS: the records kept and the current drawing's.
void dpRecords() {
  DrawingRecord& r = gRecords->current();
  acutPrintf("\n[docprobe] %d record(s); this one: %s, loaded %d time(s)", gRecords->count(), r.title.c_str(), r.loads);
}

// DPPOLL: ten steps of work, each after a look at the Escape key.
void dpPoll() {
  for (int step = 1; step <= 10; ++step) {
    if (GetAsyncKeyState(VK_ESCAPE) & 0x8000) {
      acutPrintf("\n[docprobe] stopped by Escape at step %d", step);
      return;
    }
  }
  acutPrintf("\n[docprobe] all 10 steps done");
}

// DPTYPE: "LINE" typed into the host as another program would.
void dpType() {
  static char text[] = "LINE";
  COPYDATASTRUCT data{1, sizeof text, text};
  HWND main = adsw_acadMainWnd();
  LRESULT taken = SendMessage(main, WM_COPYDATA, reinterpret_cast<WPARAM>(main), reinterpret_cast<LPARAM>(&data));
  acutPrintf("\n[docprobe] typed LINE: %s", taken ? "taken" : "refused");
}

// DPHEAP: the bytes in use on the heap now.
void dpHeap() { acutPrintf("\n[docprobe] heap %zu", static_cast<size_t>(mallinfo2().uordblks)); }

}  // namespace

DOCPROBE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(appId);
      acrxRegisterAppMDIAware(appId);
      gRecords = new CTQDocStateMap<DrawingRecord>;
      gDocReactor = new DocReactor;
      acDocManagerPtr()->addReactor(gDocReactor);
      gMenu = new ProbeMenu;
      acedAddObjectContextMenu(AcDbEntity::desc(), gMenu, appId);
      acedRegCmds->addCommand("DOCPROBE", "DPRECORDS", "DPRECORDS", ACRX_CMD_MODAL, dpRecords);
      acedRegCmds->addCommand("DOCPROBE", "DPPOLL", "DPPOLL", ACRX_CMD_MODAL, dpPoll);
      acedRegCmds->addCommand("DOCPROBE", "DPTYPE", "DPTYPE", ACRX_CMD_MODAL, dpType);
      acedRegCmds->addCommand("DOCPROBE", "DPHEAP", "DPHEAP", ACRX_CMD_MODAL, dpHeap);
      break;
    case AcRx::kLoadDwgMsg: {
      DrawingRecord& r = gRecords->current();
      r.title = curDoc()->docTitle();
      ++r.loads;
      acutPrintf("\n[docprobe] load %s", r.title.c_str());
      break;
    }
    case AcRx::kUnloadDwgMsg:
      acutPrintf("\n[docprobe] unload %s", curDoc() ? curDoc()->docTitle() : "(none)");
      break;
    case AcRx::kUnloadAppMsg:
      acedRegCmds->removeGroup("DOCPROBE");
      acedRemoveObjectContextMenu(AcDbEntity::desc(), gMenu);
      acDocManagerPtr()->removeReactor(gDocReactor);
      delete gMenu;
      delete gDocReactor;
      delete gRecords;
      gMenu = nullptr;
      gDocReactor = nullptr;
      gRecords = nullptr;
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
