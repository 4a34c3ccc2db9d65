// MailSession: Simple MAPI loaded at run time (MAPI32.DLL, when the user's profile says a mail
// system is installed), with logon, logoff and sending a message with attachments; and the
// message that Send writes to the maker's support.
#pragma once

#include <utility>
#include <vector>

#include "mfc/cstring.h"
#include "win/mapi.h"
#include "win/modules.h"

struct MailMessage {
  std::vector<CString> to, cc, bcc;
  CString subject;
  CString noteText;
  std::vector<std::pair<CString, CString>> attachments;   // path, the name shown ("" = the path)
};

class MailSession {
public:
  // Loads the library when WIN.INI [MAIL] MAPI is non-zero and MAPI32.DLL is found, and binds
  // its five functions; a library missing one of them is unloaded again.
  MailSession();
  ~MailSession();
  MailSession(const MailSession&) = delete;
  MailSession& operator=(const MailSession&) = delete;

  bool isLoaded() const { return m_library != nullptr; }
  bool logon(const char* profileName, const char* password);
  void logoff();
  bool send(const MailMessage& message, FLAGS flags);
  ULONG lastError() const { return m_lastError; }

private:
  HMODULE m_library = nullptr;
  LPMAPILOGON m_logon = nullptr;
  LPMAPILOGOFF m_logoff = nullptr;
  LPMAPISENDMAIL m_sendMail = nullptr;
  LPMAPIRESOLVENAME m_resolveName = nullptr;
  LPMAPIFREEBUFFER m_freeBuffer = nullptr;
  LHANDLE m_session = 0;
  ULONG m_lastError = SUCCESS_SUCCESS;
};

// The two support mailboxes of the deployment: [Support] Mailbox1 and Mailbox2 of the program's
// profile; empty entries are left out. Taken only from a profile nobody but the user and the root's
// administrator may change (othersMayChange): else none, and `refusal` names the file and why; with
// no entry set, it names the setting.
std::vector<CString> supportMailboxes(CString& refusal);
// "#Customer Name: ...\n#Phone number: ...\n#Email: ...\n#Company: ...\n#Problem description:\n"
CString mailBody(const CString& customer, const CString& phone, const CString& email, const CString& company);
