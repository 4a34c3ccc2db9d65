// Mails as files: a message in the Internet message format (RFC 5322) with MIME parts (the text
// quoted-printable in UTF-8, attachments in base64), written into <root>/outbox/ by the Simple
// MAPI stand-in, and handed to the system's mail program where WIN.INI [MAIL] Sendmail names a
// sendmail-compatible one (started as: program -t -i, the mail file as its standard input).
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace win {

struct MailFile {
  std::string from;   // "" = the user at this computer
  std::vector<std::string> to, cc, bcc;
  std::string subject;
  std::string text;   // lines end with "\n" or "\r\n"
  struct Attachment {
    std::string path;   // Windows or native path of the file
    std::string name;   // the name shown to the recipient
  };
  std::vector<Attachment> attachments;
};

// The whole message with CR LF line ends; `date` is the time sent (UTC). False when an
// attachment cannot be read.
TQWIN bool mimeMessage(const MailFile& mail, const SYSTEMTIME& date, const std::string& boundary, std::string& out);
// The sender's address of a user at a host as a mail header takes it: the user name as it is
// where it is a dot-atom, quoted where it is other printable ASCII, else "user"; the host where it
// is a host name, else "localhost" ("a b", "h\x1b[31m" give "\"a b\"@localhost").
TQWIN std::string mailAddress(const std::string& user, const std::string& host);
// Writes the message (dated now) as <root>/outbox/mail-NNNN.eml, the first number not taken.
// Answers the native path, "" when it cannot be written.
TQWIN std::string writeOutboxMail(const MailFile& mail);
// Why the last writeOutboxMail of this thread wrote nothing: the file or folder and the system's
// reason ("/srv/root/outbox: Permission denied"); "" after one that wrote its mail.
TQWIN std::string whyOutboxMailFailed();
// The program configured in WIN.INI [MAIL] Sendmail ("" when none).
TQWIN std::string mailProgram();
// Why the configured mail program is not run: WIN.INI, or a folder above it, may be changed by a
// user other than the sender and the root's administrator (see othersMayChange); names the file.
// Empty when none is configured or it may run.
TQWIN std::string whyMailProgramRefused();
// Starts the configured mail program on a mail file and waits for it, [MAIL] SendmailWait seconds
// at most (kMailProgramWaitSeconds unless given), then stops it; answers its exit code, or -1 when
// none is configured, it is refused or it could not start.
inline constexpr int kMailProgramWaitSeconds = 60;
TQWIN int handToMailProgram(const std::string& mailFile);
// Why the last handToMailProgram of this thread did not hand its mail over: none is named, it is
// refused, it could not start, it ended with a status other than 0 or by a signal, or it did not
// end within the wait ("the mail program /usr/sbin/sendmail ended with exit status 75; the mail
// stays in ROOT/outbox/mail-0001.eml", "... was ended by SIGTERM; ..."); "" after one that
// handed it over.
TQWIN std::string whyMailNotHandedOver();

}  // namespace win
