// The drafting module's application object CTQMechApp (start-up, the registrations made at every
// drawing, the host commands it runs on defined layers) and its presence service DraftkitSrv.
#pragma once

#include "cad/resbuf.h"
#include "common/moduleapp.h"
#include "mfc/collections.h"

class CTQMechEventHandler;

class CTQMechApp : public CTQModuleApp {
 public:
  // The event handler and the presence service; 1.
  BOOL initApplication() override;
  // AutoLISP TQMSG, the command table and the menu group "MechMenu"; 1.
  BOOL onLoadDrawing() override;
  // The drawing-unloaded operation; the per-drawing records go with the event handler.
  BOOL onUnloadApp() override;
  // The message file must be there: a missing or unreadable file gives a handle whose every
  // text says so, and the module does not start on such texts.
  BOOL loadMessages() override;
  // Frees the presence service while the core still holds the registry.
  int ExitInstance() override;

  // Hands the host command (its text without the leading "_"), the defined layer (-1: none) and
  // the variable list (owned from now on; null: none) to the event handler, then runs it inside
  // the calling command, one undo step with it: its prompts read the user's input. An Escape
  // before it drew anything ends the calling command with nothing kept.
  void runCommand(const char* command, int definedLayer, resbuf* variables);
  // runCommand with each answer in order as the next input of the command's prompts.
  void runCommandList(const char* command, int definedLayer, const CStringList& answers, resbuf* variables);

  CTQMechEventHandler* eventHandler();
};

// The module's application object once it has started (tqGetApp); null before.
CTQMechApp* tqMechApp();

// The presence service "DraftkitSrv": nothing looks it up; it marks that the module runs.
class DraftkitSrv : public CTQSrv {
 public:
  DraftkitSrv() { registerAs("DraftkitSrv"); }
  // The source callout of a detail alone: a circle dragged to size about a centre the user
  // gives, the name text (leader mode 0, 1 or 2) of height drawing scale x heightFactor, the
  // marker block for the circle, in one group. 1 when placed.
  virtual int makeDetailView(int leaderMode, const char* name, double heightFactor);   // slot 1
};

// AutoLISP (TQMSG x [handle]): a string comes back unchanged; a number n gives message n of the
// module's message file, with a handle h message n of that file (a failure prints a line and
// answers the AutoLISP error); anything else answers nil.
int tqGetMsgText();

// Message n of the module's message file; "" before the module has started.
const char* tqDraftMessage(int number);
// Sends the host command "_undo" with the option ("_m", "_b", "_g", "_e") at once: marks and
// groups inside a command only (the command itself is one undo step).
void tqDraftUndo(const char* option);
