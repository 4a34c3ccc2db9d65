// A test module (fitsprobe.arx) that reaches the limits-and-fits library as the dimensioning
// plug-in does: FITSPROBE takes the shared-tools folder from the plug-in library, loads
// "DuDezUri.Dll" from it by path, looks up its 23 entry points by name, gives it a help callback
// and shows its fit dialog for 25 mm, printing each step.
#include "cad/commands.h"
#include "cad/input.h"
#include "cad/modules.h"
#include "common/rundholm.h"
#include "fits/dudezuri.h"
#include "win/modules.h"

namespace {

void help(int context) { acutPrintf("\n[fitsprobe] help context %d", context); }

template <class F>
F* entry(HMODULE library, const char* name) {
  return reinterpret_cast<F*>(GetProcAddress(library, name));
}

void fitsProbe() {
  const CString path = tqFindRundholmExe() + "\\DuDezUri.Dll";
  acutPrintf("\n[fitsprobe] library %s", path.GetString());
  HMODULE library = LoadLibraryA(path);
  if (!library) {
    acutPrintf("\n[fitsprobe] the library did not load");
    return;
  }
  int found = 0;
  for (const char* name : kDuDezUriNames) found += GetProcAddress(library, name) ? 1 : 0;
  acutPrintf("\n[fitsprobe] %d of 23 entry points found", found);
  if (found == 23) {
    entry<decltype(SetCurrentStandard)>(library, "SetCurrentStandard")("ISO");
    entry<decltype(SetHlpCmdPtr)>(library, "SetHlpCmdPtr")(help);
    double size = 25;
    char symbol[11] = "          ";
    const int result = entry<decltype(ShowFitDialog)>(library, "ShowFitDialog")(&size, symbol, 0);
    acutPrintf("\n[fitsprobe] fit dialog answered %d: \"%s\" at %g", result, symbol, size);
    double upper = 0, lower = 0;
    if (entry<decltype(GetDeviations)>(library, "GetDeviations")(size, "g6", &upper, &lower) == 0)
      acutPrintf("\n[fitsprobe] g6 at %g: %+.3f %+.3f", size, upper, lower);
  }
  FreeLibrary(library);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxUnlockApplication(appId);
      acedRegCmds->addCommand("FITSPROBE", "FITSPROBE", "FITSPROBE", ACRX_CMD_MODAL, fitsProbe);
      break;
    case AcRx::kUnloadAppMsg:
      acedRegCmds->removeGroup("FITSPROBE");
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
