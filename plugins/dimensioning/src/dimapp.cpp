// CTQDimApp: the dimensioning module's start-up, its registrations at every drawing load, the
// presence service and the asynchronous host dimension commands.
#include "dimapp.h"

#include "cad/commands.h"
#include "commandtable.h"
#include "companions.h"
#include "common/kernelsrv.h"
#include "common/rundholm.h"
#include "common/transaction.h"
#include "common/utilssrv.h"
#include "dimresources.h"
#include "eventhandler.h"
#include "geomstate.h"

// Start-up hangs the event handler and the dialog resources on the application object, and each
// drawing load registers the commands again. A dimension command then passes through
// runDimCommand, which leaves its variables with the handler before the host command starts,
// because the handler applies them in commandWillStart and gives the old values back in
// commandEnded.
CTQDimApp* tqDimApp() { return static_cast<CTQDimApp*>(tqGetApp()); }

void tqDimHelpCallback(int context) {
  if (TQKernelSrv* kernel = tqKernelSrv()) kernel->showHelp(context, nullptr);
}

// Also after the core came back with an empty registry.
BOOL CTQDimApp::initServices() {
  new MeasuraSrv;   // owned by the registry until ExitInstance
  return TRUE;
}

BOOL CTQDimApp::initApplication() {
  // Static because the handler keeps a bare pointer to it and does not own it.
  static CTQDimCompanions companions;
  auto* handler = new CTQDimEventHandler;
  handler->setAdjuster(&companions);
  m_pEventHandler = handler;
  mfc::registerResources(m_hModule, &tqDimResources());
  fits_.setFileName(tqFindRundholmExe() + "\\DuDezUri.Dll");
  fits_.setHelpCallback(tqDimHelpCallback);
  return TRUE;
}

BOOL CTQDimApp::onLoadDrawing() {
  m_nextLispCode = 2000;
  tqRegisterDimCommands(*this);
  if (TQKernelSrv* kernel = tqKernelSrv()) {
    CString group;
    kernel->loadMenuGroup("DimensionMenu", group);
  }
  return TRUE;
}

int CTQDimApp::ExitInstance() {
  tqDeleteService("MeasuraSrv");
  mfc::registerResources(m_hModule, nullptr);
  return CTQModuleApp::ExitInstance();
}

CTQDimEventHandler* CTQDimApp::eventHandler() { return static_cast<CTQDimEventHandler*>(m_pEventHandler); }

void CTQDimApp::runDimCommand(const CString& command, resbuf* variables, const char* postText) {
  runDimCommandWithInputs(command, CStringList(), variables, postText);
}

void CTQDimApp::runDimCommandWithInputs(const CString& command, const CStringList& answers, resbuf* variables,
                                        const char* postText) {
  CTQDimEventHandler* handler = eventHandler();
  if (!handler || command.IsEmpty()) {
    // The list is already owned here, so it is freed even though no command runs.
    if (variables) acutRelRb(variables);
    return;
  }
  // Mid(1) drops the first character whatever it is: "_DIMLINEAR" is stored as "DIMLINEAR", the
  // form commandWillStart compares. A name without the underscore would lose a letter and never
  // match, leaving the settings unapplied.
  handler->saveCommandVariables(command.Mid(1), variables);
  const int status = tqRunHostCommand(command.GetString(), answers);
  if (status == RTNORM && postText && *postText) acedCommand(RTSTR, postText, RTNONE);
}

CTQGeomDocReactor& tqGeomDocReactor() {
  static CTQGeomDocReactor reactor;
  return reactor;
}
