// A test module (tqoptrec.arx) standing in for the command option toolbar: it registers
// "OptbarSrv" and prints every call of its four slots.
#include "cad/input.h"
#include "common/moduleapp.h"
#include "common/optbarsrv.h"

namespace {

// A null argument prints as "(none)", which keeps it apart from an empty text and keeps a null
// pointer out of the %s formats.
const char* shown(const char* text) { return text ? text : "(none)"; }

class RecordingOptbar : public OptbarSrv {
 public:
  RecordingOptbar() { registerAs("OptbarSrv"); }
  int showForCommand(const char* keywordSpec, const char* text, int flag) override {
    acutPrintf("\n[optbar 1] show for command: %s | %s | %d", shown(keywordSpec), shown(text), flag);
    return 1;
  }
  int showMenuForPrompt(const char* menuFile, const char* section, const char* keywords, const char* text,
                        int flag) override {
    acutPrintf("\n[optbar 2] show menu: %s | %s | %s | %s | %d", shown(menuFile), shown(section), shown(keywords),
               shown(text), flag);
    return 1;
  }
  void hide() override { acutPrintf("\n[optbar 3] hide"); }
  // The value arrives as a CString object, not a pointer, so only the name goes through shown().
  void setValue(const char* name, CString value) override {
    acutPrintf("\n[optbar 4] %s = %s", shown(name), value.GetString());
  }
};

class OptbarApp : public CTQModuleApp {
 public:
  BOOL initServices() override {
    // The pointer is not kept: the constructor registers the object under "OptbarSrv", and that
    // name is how callers reach it.
    new RecordingOptbar;
    return TRUE;
  }
};

OptbarApp theApp;
// Declared after theApp because it takes it as an argument; static objects of one file are built
// in order and destroyed in reverse.
CTQModuleDetach theDetach(theApp);

}  // namespace

TQ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  return tqModuleEntryPoint(theApp, msg, appId);
}
