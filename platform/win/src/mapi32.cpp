// MAPI32.DLL: the Simple MAPI library of the stand-in, loaded by name at run time. Sessions are
// numbers; a resolved name is its own display name; a mail sent is written as a mail file into
// the outbox of the root, handed to the system's mail program when one is configured, and
// recorded as kind "mail"; its window's answer (with MAPI_DIALOG) comes from the answer queue.
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "win/files.h"
#include "win/mailfile.h"
#include "win/mapi.h"
#include "win/paths.h"
#include "win/recorder.h"

#define MAPI_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::mutex mapiMutex;
std::set<LHANDLE> sessions;
LHANDLE nextSession = 1;

std::string text(LPCSTR s) { return s ? std::string(s) : std::string(); }

bool validSession(LHANDLE session) {
  std::lock_guard lock(mapiMutex);
  return session == 0 || sessions.count(session) != 0;   // 0: a session made for the call
}

}  // namespace

MAPI_EXPORT ULONG MAPILogon(ULONG_PTR, LPSTR, LPSTR, FLAGS, ULONG, LPLHANDLE lplhSession) {
  if (!lplhSession) return MAPI_E_FAILURE;
  std::lock_guard lock(mapiMutex);
  *lplhSession = nextSession++;
  sessions.insert(*lplhSession);
  return SUCCESS_SUCCESS;
}

MAPI_EXPORT ULONG MAPILogoff(LHANDLE lhSession, ULONG_PTR, FLAGS, ULONG) {
  std::lock_guard lock(mapiMutex);
  return sessions.erase(lhSession) ? SUCCESS_SUCCESS : MAPI_E_INVALID_SESSION;
}

MAPI_EXPORT ULONG MAPIResolveName(LHANDLE lhSession, ULONG_PTR, LPSTR lpszName, FLAGS, ULONG,
                                  lpMapiRecipDesc* lppRecip) {
  if (!validSession(lhSession)) return MAPI_E_INVALID_SESSION;
  if (!lpszName || !*lpszName || !lppRecip) return MAPI_E_UNKNOWN_RECIPIENT;
  // One block holds the entry and its two texts, so that MAPIFreeBuffer releases everything.
  size_t length = std::strlen(lpszName) + 1;
  char* block = new char[sizeof(MapiRecipDesc) + 2 * length];
  auto* recip = reinterpret_cast<MapiRecipDesc*>(block);
  std::memset(recip, 0, sizeof *recip);
  recip->ulRecipClass = MAPI_TO;
  recip->lpszName = block + sizeof(MapiRecipDesc);
  recip->lpszAddress = recip->lpszName + length;
  std::memcpy(recip->lpszName, lpszName, length);
  std::memcpy(recip->lpszAddress, lpszName, length);
  *lppRecip = recip;
  return SUCCESS_SUCCESS;
}

MAPI_EXPORT ULONG MAPIFreeBuffer(LPVOID pv) {
  delete[] static_cast<char*>(pv);
  return SUCCESS_SUCCESS;
}

MAPI_EXPORT ULONG MAPISendMail(LHANDLE lhSession, ULONG_PTR, lpMapiMessage lpMessage, FLAGS flFlags, ULONG) {
  if (!validSession(lhSession)) return MAPI_E_INVALID_SESSION;
  if (!lpMessage) return MAPI_E_FAILURE;
  std::string to, cc, bcc, attachments;
  win::MailFile file;
  auto add = [](std::string& list, const std::string& item) { list += (list.empty() ? "" : "; ") + item; };
  for (ULONG i = 0; i < lpMessage->nRecipCount; ++i) {
    const MapiRecipDesc& r = lpMessage->lpRecips[i];
    std::string who = text(r.lpszName).empty() ? text(r.lpszAddress) : text(r.lpszName);
    if (r.ulRecipClass == MAPI_CC) {
      add(cc, who);
      file.cc.push_back(who);
    } else if (r.ulRecipClass == MAPI_BCC) {
      add(bcc, who);
      file.bcc.push_back(who);
    } else {
      add(to, who);
      file.to.push_back(who);
    }
  }
  for (ULONG i = 0; i < lpMessage->nFileCount; ++i) {
    const MapiFileDesc& f = lpMessage->lpFiles[i];
    std::string path = text(f.lpszPathName);
    if (!win::fileExists(path)) return MAPI_E_ATTACHMENT_NOT_FOUND;
    std::string shown = text(f.lpszFileName).empty() ? win::fileNameOf(path) : text(f.lpszFileName);
    add(attachments, shown + " (" + path + ")");
    file.attachments.push_back({path, shown});
  }
  if (lpMessage->lpOriginator) {
    const MapiRecipDesc& o = *lpMessage->lpOriginator;
    file.from = text(o.lpszAddress).empty() ? text(o.lpszName) : text(o.lpszAddress);
  }
  file.subject = text(lpMessage->lpszSubject);
  file.text = text(lpMessage->lpszNoteText);
  win::Event mail{"mail",
                  {{"subject", file.subject},
                   {"text", file.text},
                   {"to", to},
                   {"cc", cc},
                   {"bcc", bcc},
                   {"attachments", attachments}}};
  ULONG result = SUCCESS_SUCCESS;
  if (flFlags & MAPI_DIALOG) {
    std::optional<std::string> answer = win::answers().pop(mail);
    if (answer && win::equalsNoCase(*answer, "Cancel")) result = MAPI_USER_ABORT;
  }
  if (result == SUCCESS_SUCCESS) {
    std::string written = win::writeOutboxMail(file);
    if (written.empty()) {
      result = MAPI_E_FAILURE;
    } else {
      mail.fields.emplace_back("file", written);
      // A mail not handed over (no program named, refused, not started, or ended with a status
      // other than 0) fails the send; the mail stays in the outbox.
      if (const std::string why = win::whyMailProgramRefused(); !why.empty()) {
        mail.fields.emplace_back("refused", why);
        result = MAPI_E_FAILURE;
      } else {
        if (!win::mailProgram().empty()) mail.fields.emplace_back("program", win::mailProgram());
        const int code = win::handToMailProgram(written);
        if (!win::mailProgram().empty()) mail.fields.emplace_back("exit", std::to_string(code));
        if (const std::string unsent = win::whyMailNotHandedOver(); !unsent.empty()) {
          mail.fields.emplace_back("unsent", unsent);
          result = MAPI_E_FAILURE;
        }
      }
    }
  }
  mail.fields.emplace_back("result", result == SUCCESS_SUCCESS ? "sent" : result == MAPI_USER_ABORT ? "cancelled" : "failed");
  win::recorder().record(mail);
  return result;
}
