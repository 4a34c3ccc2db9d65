// Send: the report packed into a ZIP archive and mailed to the maker's support through Simple
// MAPI (MailSession), the user finishing the message in the mail program's window.
#include "diagnostics/mail_session.h"

#include <cerrno>
#include <cstring>

#include "diagnostics/app.h"
#include "diagnostics/dialog.h"
#include "diagnostics/report_file.h"
#include "win/files.h"
#include "win/mailfile.h"
#include "win/paths.h"
#include "win/profile.h"
#include "win/root.h"

MailSession::MailSession() {
  if (GetProfileInt("MAIL", "MAPI", 0) == 0) return;
  m_library = LoadLibrary("MAPI32.DLL");
  if (!m_library) return;
  m_logon = reinterpret_cast<LPMAPILOGON>(GetProcAddress(m_library, "MAPILogon"));
  m_logoff = reinterpret_cast<LPMAPILOGOFF>(GetProcAddress(m_library, "MAPILogoff"));
  m_sendMail = reinterpret_cast<LPMAPISENDMAIL>(GetProcAddress(m_library, "MAPISendMail"));
  m_resolveName = reinterpret_cast<LPMAPIRESOLVENAME>(GetProcAddress(m_library, "MAPIResolveName"));
  m_freeBuffer = reinterpret_cast<LPMAPIFREEBUFFER>(GetProcAddress(m_library, "MAPIFreeBuffer"));
  if (!m_logon || !m_logoff || !m_sendMail || !m_resolveName || !m_freeBuffer) {
    FreeLibrary(m_library);
    m_library = nullptr;
  }
}

MailSession::~MailSession() {
  logoff();
  if (m_library) FreeLibrary(m_library);
}

bool MailSession::logon(const char* profileName, const char* password) {
  logoff();
  if (!m_library) return false;
  bool named = profileName && *profileName;
  LHANDLE session = 0;
  ULONG result = m_logon(0, named ? const_cast<LPSTR>(profileName) : nullptr,
                        named ? const_cast<LPSTR>(password) : nullptr, MAPI_NEW_SESSION, 0, &session);
  if (result == SUCCESS_SUCCESS) {
    m_session = session;
    return true;
  }
  m_lastError = result;
  if (result == MAPI_USER_ABORT) return false;
  // Joins a shared session.
  result = m_logon(0, nullptr, nullptr, 0, 0, &session);
  if (result == SUCCESS_SUCCESS) {
    m_session = session;
    return true;
  }
  m_lastError = result;
  return false;
}

void MailSession::logoff() {
  if (!m_session) return;
  m_logoff(m_session, 0, 0, 0);
  m_session = 0;
}

bool MailSession::send(const MailMessage& message, FLAGS flags) {
  if (!m_library) return false;
  // Texts the entries point to live here until the call returns.
  std::vector<CString> names;
  std::vector<std::pair<ULONG, size_t>> classes;
  const std::pair<ULONG, const std::vector<CString>*> lists[] = {
      {MAPI_TO, &message.to}, {MAPI_CC, &message.cc}, {MAPI_BCC, &message.bcc}};
  for (const auto& [recipientClass, list] : lists)
    for (const CString& address : *list) {
      CString name = address;
      lpMapiRecipDesc resolved = nullptr;
      if (m_resolveName(m_session, 0, const_cast<LPSTR>(address.GetString()), 0, 0, &resolved) == SUCCESS_SUCCESS &&
          resolved) {
        if (resolved->lpszName) name = resolved->lpszName;
        m_freeBuffer(resolved);
      }
      names.push_back(name);
      classes.emplace_back(recipientClass, names.size() - 1);
    }
  std::vector<CString> addresses;
  for (const auto* list : {&message.to, &message.cc, &message.bcc}) addresses.insert(addresses.end(), list->begin(), list->end());
  std::vector<MapiRecipDesc> recipients(classes.size());
  for (size_t i = 0; i < classes.size(); ++i) {
    recipients[i] = MapiRecipDesc{};
    recipients[i].ulRecipClass = classes[i].first;
    recipients[i].lpszName = const_cast<LPSTR>(names[classes[i].second].GetString());
    recipients[i].lpszAddress = const_cast<LPSTR>(addresses[i].GetString());
  }
  std::vector<MapiFileDesc> files(message.attachments.size());
  for (size_t i = 0; i < files.size(); ++i) {
    files[i] = MapiFileDesc{};
    files[i].nPosition = static_cast<ULONG>(-1);
    files[i].lpszPathName = const_cast<LPSTR>(message.attachments[i].first.GetString());
    const CString& shown = message.attachments[i].second;
    files[i].lpszFileName = const_cast<LPSTR>(shown.IsEmpty() ? message.attachments[i].first.GetString() : shown.GetString());
  }
  MapiMessage m{};
  m.lpszSubject = const_cast<LPSTR>(message.subject.GetString());
  m.lpszNoteText = const_cast<LPSTR>(message.noteText.GetString());
  m.nRecipCount = static_cast<ULONG>(recipients.size());
  m.lpRecips = recipients.empty() ? nullptr : recipients.data();
  m.nFileCount = static_cast<ULONG>(files.size());
  m.lpFiles = files.empty() ? nullptr : files.data();
  ULONG result = m_sendMail(m_session, 0, &m, flags, 0);
  if (result == SUCCESS_SUCCESS) return true;
  m_lastError = result;
  return false;
}

std::vector<CString> supportMailboxes(CString& refusal) {
  std::vector<CString> boxes;
  CWinApp* app = AfxGetApp();
  if (!app) return boxes;
  const std::string file = win::profilePath(app->profileFile());
  // Whoever may change the file would choose where the report goes.
  if (const std::string why = win::fileExists(file) ? win::othersMayChange(file) : ""; !why.empty()) {
    refusal = CString("The support's mailboxes are not taken from ") + file.c_str() + ": " + why.c_str() + ".";
    return boxes;
  }
  for (const char* key : {"Mailbox1", "Mailbox2"}) {
    CString box = app->GetProfileString("Support", key, "");
    box.Trim();
    if (!box.IsEmpty()) boxes.push_back(box);
  }
  if (boxes.empty()) refusal = CString("No support mailbox is set ([Support] Mailbox1 of ") + file.c_str() + ").";
  return boxes;
}

CString mailBody(const CString& customer, const CString& phone, const CString& email, const CString& company) {
  return "#Customer Name: " + customer + "\n#Phone number: " + phone + "\n#Email: " + email + "\n#Company: " + company +
         "\n#Problem description:\n";
}

void sendReport(DiagnosticsDialog& dialog) {
  MailSession session;
  if (!session.isLoaded()) {
    reportFailed(dialog, "Mail API is not installed!");
    return;
  }
  // A mail to nobody, or to whoever another user named, is no mail to the support.
  CString refusal;
  const std::vector<CString> boxes = supportMailboxes(refusal);
  if (boxes.empty()) {
    reportFailed(dialog, "Cannot send mail!\n" + refusal);
    return;
  }
  // The user learns what is sent before anything is gathered; Cancel sends nothing, and so does
  // nobody answering (Cancel is the default button).
  if (dialog.MessageBox(CString("Send mails this report to Torqvane's support.\n") + kWhatAReportHolds + "\nSend it?",
                        nullptr, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK)
    return;
  dialog.refreshAll();
  // The archive gets a name of its own in the shared temporary folder: runs at once never meet,
  // and nothing planted there is written through.
  const CString folder = temporaryFolder();
  const CString archivePath = win::makeUniqueFile(folder.str(), "Sysprobe", "zip").c_str();
  if (archivePath.IsEmpty()) {
    reportFailed(dialog, "Cannot create ZIP file!\n" + CString(win::nativePath(folder.str())) + "\n" +
                             std::strerror(errno) + ".");
    return;
  }
  // Removed whatever way Send ends, a terminating signal included.
  win::noteTemporaryFile(archivePath.str());
  struct Removal {
    CString path;
    ~Removal() {
      removeReportFile(path);
      win::forgetTemporaryFile(path.str());
    }
  } removal{archivePath};
  const std::string text = reportText(dialog);
  if (const CString why = whyReportUnreadable(text); !why.IsEmpty()) {
    reportFailed(dialog, "Cannot send the report!\nThe report has " + why);
    return;
  }
  // A failed step removes what it made: no archive stays behind.
  if (const int failed = writeReportArchive(archivePath, text)) {
    reportFailed(dialog, "Cannot create ZIP file!\n" + archivePath + "\n" + std::strerror(failed) + ".");
    return;
  }
  MailMessage message;
  message.to = boxes;
  message.subject = "Diagnostics";
  message.noteText = mailBody(dialog.m_customerName, dialog.m_phoneFax, dialog.m_email, dialog.m_companyName);
  message.attachments.emplace_back(archivePath, "sysprobe.zip");
  if (!session.logon("", nullptr)) {
    reportFailed(dialog, "Cannot logon to MAIL profile!");
    return;
  }
  dialog.setBusy(false);
  if (session.send(message, MAPI_DIALOG))
    dialog.MessageBox("Mail was successfully sent to Torqvane.", nullptr, MB_ICONINFORMATION);
  else if (const std::string unwritten = win::whyOutboxMailFailed();
           session.lastError() != MAPI_USER_ABORT && !unwritten.empty())
    reportFailed(dialog, "Cannot send mail!\n" + CString(unwritten.c_str()) + ".");
  else if (const std::string why = win::whyMailProgramRefused(); !why.empty())
    reportFailed(dialog, "Cannot send mail!\n" + CString(why.c_str()) + ".");
  else if (const std::string unsent = win::whyMailNotHandedOver();
           session.lastError() != MAPI_USER_ABORT && !unsent.empty())
    reportFailed(dialog, "Cannot send mail!\n" + CString(unsent.c_str()) + ".");
  else
    reportFailed(dialog, "Cannot send mail!", MB_OK);
  dialog.setBusy(true);
}
