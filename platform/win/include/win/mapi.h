// Simple MAPI, as programs bind it at run time: LoadLibrary("MAPI32.DLL") and GetProcAddress of
// "MAPILogon", "MAPILogoff", "MAPISendMail", "MAPIResolveName", "MAPIFreeBuffer". The stand-in
// library MAPI32.DLL (in <root>/bin) writes each mail sent as a mail file into <root>/outbox/,
// hands it to the system's mail program where one is configured (mailfile.h), and records it as
// kind "mail" (subject, text, to, cc, bcc, attachments, file, program, exit, result); with
// MAPI_DIALOG the mail window takes its answer from the answer queue ("Cancel" aborts; anything
// else, or nothing, sends).
#pragma once

#include "win/types.h"

typedef ULONG FLAGS;
typedef ULONG_PTR LHANDLE;
typedef ULONG_PTR* LPLHANDLE;

#define SUCCESS_SUCCESS 0
#define MAPI_USER_ABORT 1
#define MAPI_E_USER_ABORT 1
#define MAPI_E_FAILURE 2
#define MAPI_E_LOGON_FAILURE 3
#define MAPI_E_LOGIN_FAILURE 3
#define MAPI_E_INSUFFICIENT_MEMORY 5
#define MAPI_E_ATTACHMENT_NOT_FOUND 11
#define MAPI_E_UNKNOWN_RECIPIENT 14
#define MAPI_E_INVALID_SESSION 19
#define MAPI_E_INVALID_RECIPS 25

#define MAPI_LOGON_UI 0x00000001
#define MAPI_NEW_SESSION 0x00000002
#define MAPI_DIALOG 0x00000008
#define MAPI_FORCE_DOWNLOAD 0x00001000

#define MAPI_ORIG 0
#define MAPI_TO 1
#define MAPI_CC 2
#define MAPI_BCC 3

struct MapiRecipDesc {
  ULONG ulReserved;
  ULONG ulRecipClass;
  LPSTR lpszName;
  LPSTR lpszAddress;
  ULONG ulEIDSize;
  LPVOID lpEntryID;
};
typedef MapiRecipDesc* lpMapiRecipDesc;

struct MapiFileDesc {
  ULONG ulReserved;
  ULONG flFlags;
  ULONG nPosition;      // (ULONG)-1: anywhere
  LPSTR lpszPathName;   // the file to attach (Windows path)
  LPSTR lpszFileName;   // the name shown, or null
  LPVOID lpFileType;
};
typedef MapiFileDesc* lpMapiFileDesc;

struct MapiMessage {
  ULONG ulReserved;
  LPSTR lpszSubject;
  LPSTR lpszNoteText;
  LPSTR lpszMessageType;
  LPSTR lpszDateReceived;
  LPSTR lpszConversationID;
  FLAGS flFlags;
  lpMapiRecipDesc lpOriginator;
  ULONG nRecipCount;
  lpMapiRecipDesc lpRecips;
  ULONG nFileCount;
  lpMapiFileDesc lpFiles;
};
typedef MapiMessage* lpMapiMessage;

typedef ULONG (*LPMAPILOGON)(ULONG_PTR ulUIParam, LPSTR lpszProfileName, LPSTR lpszPassword, FLAGS flFlags,
                             ULONG ulReserved, LPLHANDLE lplhSession);
typedef ULONG (*LPMAPILOGOFF)(LHANDLE lhSession, ULONG_PTR ulUIParam, FLAGS flFlags, ULONG ulReserved);
typedef ULONG (*LPMAPISENDMAIL)(LHANDLE lhSession, ULONG_PTR ulUIParam, lpMapiMessage lpMessage, FLAGS flFlags,
                                ULONG ulReserved);
typedef ULONG (*LPMAPIRESOLVENAME)(LHANDLE lhSession, ULONG_PTR ulUIParam, LPSTR lpszName, FLAGS flFlags,
                                   ULONG ulReserved, lpMapiRecipDesc* lppRecip);
typedef ULONG (*LPMAPIFREEBUFFER)(LPVOID pv);
