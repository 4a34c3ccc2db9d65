// A test module that writes drawings of the previous product line (tests-bin/oldbills.arx): it
// registers the old list classes under their own names, so it never loads beside itemroll.arx
// (the host aborts on the second "ZelkoBom" class). OLDBILLS fills the current drawing with old
// lists and balloon groups; OLDBILLSBAD does the same with an unreadable row in the model list.
#include "cad/commands.h"
#include "cad/input.h"
#include "cad/rx.h"
#include "common/moduleapp.h"
#include "oldbills.h"

namespace {

constexpr char kGroup[] = "OLDBILLS";

void make(bool unreadableRow) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  oldbills::DrawingOptions options;
  options.unreadableRow = unreadableRow;
  const oldbills::Drawing drawing = oldbills::makeDrawing(db, options);
  acutPrintf("\n[oldbills] %d parts, %d balloon groups, old lists in model and paper space",
             static_cast<int>(drawing.parts.size()), static_cast<int>(drawing.groups.size()));
}

void oldBills() { make(false); }
void oldBillsBad() { make(true); }

AcEdCommandStack* commandStack() { return AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK)); }

}  // namespace

TQ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);
    acrxRegisterAppMDIAware(appId);
    ZelkoBom::rxInit();
    ZelkoBomRow::rxInit();
    acrxBuildClassHierarchy();
    if (AcEdCommandStack* stack = commandStack()) {
      stack->addCommand(kGroup, "OLDBILLS", "OLDBILLS", ACRX_CMD_MODAL, oldBills, nullptr, -1, nullptr, nullptr);
      stack->addCommand(kGroup, "OLDBILLSBAD", "OLDBILLSBAD", ACRX_CMD_MODAL, oldBillsBad, nullptr, -1, nullptr,
                        nullptr);
    }
  } else if (msg == AcRx::kUnloadAppMsg) {
    if (AcEdCommandStack* stack = commandStack()) stack->removeGroup(kGroup);
  }
  return AcRx::kRetOK;
}
