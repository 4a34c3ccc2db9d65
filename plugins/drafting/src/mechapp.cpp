// CTQMechApp: the drafting module's start-up, its registrations at every drawing load, the host
// commands it runs on defined layers, the presence service and the AutoLISP function TQMSG.
#include "mechapp.h"

#include <cstring>

#include "cad/commands.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/lisp.h"
#include "commandtable.h"
#include "draftresources.h"
#include "common/kernelsrv.h"
#include "common/lispargs.h"
#include "common/transaction.h"
#include "common/utilssrv.h"
#include "common/xavstring.h"
#include "eventhandler.h"

namespace {

XavString* messageService() { return static_cast<XavString*>(tqFindService("XavString")); }

// The text every message of a handle answers when its file could not be read.
constexpr char kInvalidFile[] = "MsgFile is not valid ";

}  // namespace

CTQMechApp* tqMechApp() { return static_cast<CTQMechApp*>(tqGetApp()); }

const char* tqDraftMessage(int number) {
  CTQMechApp* app = tqMechApp();
  return app ? app->getMessage(number) : "";
}

void tqDraftUndo(const char* option) { acedCommand(RTSTR, "_undo", RTSTR, option, RTNONE); }

BOOL CTQMechApp::initApplication() {
  m_pEventHandler = new CTQMechEventHandler;
  mfc::registerResources(m_hModule, &tqDraftResources());
  new DraftkitSrv;   // owned by the registry until ExitInstance
  return TRUE;
}

BOOL CTQMechApp::onLoadDrawing() {
  m_nextLispCode = 1000;
  addLispFunction("MSG", tqGetMsgText);
  tqRegisterDraftCommands(*this);
  if (TQKernelSrv* kernel = tqKernelSrv()) {
    CString group;
    kernel->loadMenuGroup("MechMenu", group);
  }
  return TRUE;
}

BOOL CTQMechApp::onUnloadApp() {
  onUnloadDrawing();
  delete m_pEventHandler;
  m_pEventHandler = nullptr;
  return TRUE;
}

BOOL CTQMechApp::loadMessages() {
  if (!CTQModuleApp::loadMessages()) return FALSE;
  XavString* messages = messageService();
  const char* text = nullptr;
  if (messages && messages->getMessage(m_msgHandle, 1, &text) && text && std::strcmp(text, kInvalidFile) != 0)
    return TRUE;
  if (messages) messages->unloadMessageFile(m_msgHandle);
  m_msgHandle = -1;
  return FALSE;
}

int CTQMechApp::ExitInstance() {
  tqDeleteService("DraftkitSrv");
  mfc::registerResources(m_hModule, nullptr);
  return CTQModuleApp::ExitInstance();
}

CTQMechEventHandler* CTQMechApp::eventHandler() { return static_cast<CTQMechEventHandler*>(m_pEventHandler); }

void CTQMechApp::runCommand(const char* command, int definedLayer, resbuf* variables) {
  runCommandList(command, definedLayer, CStringList(), variables);
}

void CTQMechApp::runCommandList(const char* command, int definedLayer, const CStringList& answers,
                                resbuf* variables) {
  CTQMechEventHandler* handler = eventHandler();
  if (!handler || !command || !*command) {
    if (variables) acutRelRb(variables);
    return;
  }
  handler->prepareCommand(command + 1, definedLayer, variables);
  ads_name before = {0, 0}, after = {0, 0};
  acdbEntLast(before);
  const int status = tqRunHostCommand(command, answers);
  acdbEntLast(after);
  // Ended by Escape before it drew anything (LINE keeps what it drew): the layer, linetype or
  // block made for it go back with the calling command.
  if (status == RTCAN && before[0] == after[0] && before[1] == after[1]) acedSetCommandStatus(RSERR);
}

int tqGetMsgText() {
  CTQLispArgs args;
  const char* text = nullptr;
  if (args.getString(text)) {
    acedRetStr(text);
    return RSRSLT;
  }
  int number = 0;
  if (!args.getInt(number)) {
    acedRetNil();
    return RSRSLT;
  }
  int handle = 0;
  if (!args.getInt(handle)) {
    CTQModuleApp* app = tqGetApp();
    acedRetStr(app ? app->getMessage(number) : "");
    return RSRSLT;
  }
  XavString* messages = messageService();
  if (!messages || !messages->getMessage(handle, number, &text)) {
    acutPrintf("\nMSG : Failed to get message %d from handle %d.", number, handle);
    return RSERR;
  }
  acedRetStr(text);
  return RSRSLT;
}
