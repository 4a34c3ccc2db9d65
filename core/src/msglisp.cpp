// The message service's AutoLISP functions: TQmsgload, TQmsgunload and TQmsg.
#include "cad/input.h"
#include "cad/lisp.h"
#include "common/lispargs.h"
#include "common/xavstring.h"
#include "core/corefunctions.h"

namespace {

// Gives AutoLISP access to message files through the message service, which is looked up by name
// on each call. Loading and unloading answer RSERR when an argument or the service is missing,
// while a message call without usable arguments returns nil.
XavString* messageService() { return static_cast<XavString*>(tqFindService("XavString")); }

}  // namespace

int lispMsgLoad() {
  CTQLispArgs args;
  const char* path = nullptr;
  XavString* messages = messageService();
  if (!args.getString(path) || !messages) return RSERR;
  acedRetInt(messages->loadMessageFile(path));
  return RSRSLT;
}

int lispMsgUnload() {
  CTQLispArgs args;
  int handle = 0;
  XavString* messages = messageService();
  if (!args.getInt(handle) || !messages) return RSERR;
  if (messages->unloadMessageFile(handle))
    acedRetT();
  else
    acedRetNil();
  return RSRSLT;
}

int lispMsg() {
  CTQLispArgs args;
  const char* text = nullptr;
  // A text as the first argument comes back unchanged, so callers can pass either a text or a
  // message number.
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
    // Without a handle the application's own is used, or -1 when there is no application.
    CTQModuleApp* core = tqGetApp();
    handle = core ? core->m_msgHandle : -1;
  }
  XavString* messages = messageService();
  if (!messages || !messages->getMessage(handle, number, &text)) {
    acutPrintf("\nMSG : Failed to get message %d from handle %d.", number, handle);
    return RSERR;
  }
  acedRetStr(text);
  return RSRSLT;
}
