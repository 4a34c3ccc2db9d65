// The dimensioning module's application object CTQDimApp (start-up, the registrations made at
// every drawing, the host dimension commands it runs with its own settings) and its presence
// service MeasuraSrv.
#pragma once

#include "cad/resbuf.h"
#include "common/moduleapp.h"
#include "dudezurilib.h"
#include "mfc/collections.h"

class CTQDimEventHandler;

class CTQDimApp : public CTQModuleApp {
 public:
  // The event handler, the presence service, the fits library's file name and help; 1.
  BOOL initApplication() override;
  // The command table and the menu group "DimensionMenu"; 1.
  BOOL onLoadDrawing() override;
  // Frees the presence service while the core still holds the registry.
  int ExitInstance() override;

  // Hands the host command (less its leading "_"), the variable list (owned from now on; null:
  // none) and the text to send after it (null: none) to the event handler, then sends the command
  // to the current drawing's command line. The host command runs after the calling one ended.
  void runDimCommand(const CString& command, resbuf* variables, const char* postText = nullptr);
  // runDimCommand, then each answer in order as the next input of the command's prompts.
  void runDimCommandWithInputs(const CString& command, const CStringList& answers, resbuf* variables,
                               const char* postText = nullptr);

  CTQDimEventHandler* eventHandler();
  CDUDezUriLib& fitsLibrary() { return fits_; }

 private:
  CDUDezUriLib fits_;
};

// The module's application object once it has started (tqGetApp); null before.
CTQDimApp* tqDimApp();

// The presence service "MeasuraSrv": nothing looks it up; it marks that the module runs.
class MeasuraSrv : public CTQSrv {
 public:
  MeasuraSrv() { registerAs("MeasuraSrv"); }
};

// The fits library's help: the core's help at the context, when the core is there.
void tqDimHelpCallback(int context);
