// Mail files: the message text (headers, MIME parts, quoted-printable and base64), the outbox of
// the installation root and the hand-over to a sendmail-compatible program.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "internal.h"
#include "win/clock.h"
#include "win/end_by_signal.h"
#include "win/files.h"
#include "win/mailfile.h"
#include "win/paths.h"
#include "win/profile.h"
#include "win/root.h"
#include "win/shell.h"

namespace {

// Composes a mail as MIME text, stores it as a file in the outbox and hands such a file to a mail
// program. writeOutboxMail has mimeMessage build the text and answers the path, which
// handToMailProgram takes; that step reads the file and does not remove it. Each of the two steps
// clears and fills its own reason text, kept per thread, so a caller must ask for the reason in
// the same thread and before repeating the step.
const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Line breaks count as not ASCII: a header text holding one is then encoded by headerText and
// cannot start a header line of its own.
bool isAscii(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80 || c == '\r' || c == '\n') return false;
  return true;
}

// Three bytes become four characters, with = for missing bytes: "Hi" gives SGk=. A lineLength of 0
// gives one unbroken text without a line end, as an encoded word needs.
std::string base64(const std::string& data, size_t lineLength) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out, line;
  for (size_t i = 0; i < data.size(); i += 3) {
    uint32_t n = static_cast<unsigned char>(data[i]) << 16;
    if (i + 1 < data.size()) n |= static_cast<unsigned char>(data[i + 1]) << 8;
    if (i + 2 < data.size()) n |= static_cast<unsigned char>(data[i + 2]);
    line += kAlphabet[(n >> 18) & 63];
    line += kAlphabet[(n >> 12) & 63];
    line += i + 1 < data.size() ? kAlphabet[(n >> 6) & 63] : '=';
    line += i + 2 < data.size() ? kAlphabet[n & 63] : '=';
    // A line grows by four characters at a time, so a length of 76 is met exactly, after 57 bytes.
    if (lineLength && line.size() >= lineLength) {
      out += line + "\r\n";
      line.clear();
    }
  }
  if (!line.empty()) out += lineLength ? line + "\r\n" : line;
  return out;
}

// A header text: as it is when plain ASCII, else an encoded word.
std::string headerText(const std::string& text) {
  return isAscii(text) ? text : "=?utf-8?B?" + base64(text, 0) + "?=";
}

// Quoted-printable of a text whose lines end with "\n" or "\r\n"; lines of at most 76 characters.
std::string quotedPrintable(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    bool last = end == std::string::npos;
    std::string line = text.substr(start, last ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A text that ends with a line break leaves an empty rest, which must not become a blank line.
    // A last line without a break is still written, with one added.
    if (last && line.empty()) break;
    std::string encoded;
    size_t width = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(line[i]);
      bool lastChar = i + 1 == line.size();
      std::string piece;
      // A blank at the end of a line becomes =20 or =09, since mail transport may strip it; =
      // itself becomes =3D, or it would read as an escape.
      if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !lastChar)) {
        piece = static_cast<char>(c);
      } else {
        char hex[4];
        std::snprintf(hex, sizeof hex, "=%02X", c);
        piece = hex;
      }
      // 75 leaves room for the = of the soft break. The piece is moved whole, so an escape such as
      // =C3 is never split between lines.
      if (width + piece.size() > 75) {
        encoded += "=\r\n";
        width = 0;
      }
      encoded += piece;
      width += piece.size();
    }
    out += encoded + "\r\n";
    if (last) break;
    start = end + 1;
  }
  return out;
}

std::string addressList(const std::vector<std::string>& list) {
  std::string out;
  for (const std::string& a : list) out += (out.empty() ? "" : ", ") + headerText(a);
  return out;
}

// Quotes and backslashes get a backslash and line breaks are dropped, so the name cannot end its
// quoted string or the header line early.
std::string quotedName(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"' || c == '\\') out += '\\';
    if (c != '\r' && c != '\n') out += c;
  }
  return out + "\"";
}

std::string contentType(const std::string& name) {
  std::string lower = win::detail::toLower(name);
  // The length test asks for something before the extension: a file named just .zip is sent as
  // octet-stream.
  if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".zip") == 0) return "application/zip";
  if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".txt") == 0) return "text/plain";
  return "application/octet-stream";
}

std::string defaultSender() {
  char user[256] = {};
  DWORD size = sizeof user;
  if (!GetUserName(user, &size)) std::strcpy(user, "user");
  char host[256] = {};
  // One byte less than the array is offered, so the zeroed last byte ends the name even if
  // gethostname cuts it without a NUL.
  if (gethostname(host, sizeof host - 1) != 0 || !*host) std::strcpy(host, "localhost");
  return win::mailAddress(user, host);
}

std::string& outboxFailure() {
  static thread_local std::string why;
  return why;
}

std::string& handOverFailure() {
  static thread_local std::string why;
  return why;
}

// Why a program did not start, from CreateProcess's error.
std::string startFailure(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "no such program";
    case ERROR_ACCESS_DENIED: return "permission denied";
    case ERROR_BAD_FORMAT: return "not a program";
    default: return "error " + std::to_string(error);
  }
}

}  // namespace

namespace win {

// The date must be in UTC, because the zone is always written as +0000. On false an attachment
// could not be read, and out holds only the part built so far.
bool mimeMessage(const MailFile& mail, const SYSTEMTIME& date, const std::string& boundary, std::string& out) {
  char when[64];
  // The remainders keep both indexes inside their tables: month 1 gives (1 + 11) % 12 = 0, Jan,
  // and a month of 0 gives Dec.
  std::snprintf(when, sizeof when, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[date.wDayOfWeek % 7], date.wDay,
                kMonths[(date.wMonth + 11) % 12], date.wYear, date.wHour, date.wMinute, date.wSecond);
  out = "Date: " + std::string(when) + "\r\n";
  out += "From: " + headerText(mail.from.empty() ? defaultSender() : mail.from) + "\r\n";
  if (!mail.to.empty()) out += "To: " + addressList(mail.to) + "\r\n";
  if (!mail.cc.empty()) out += "Cc: " + addressList(mail.cc) + "\r\n";
  // The hidden recipients stand in the stored text too, since the mail program is started with -t
  // and takes its recipients from the headers.
  if (!mail.bcc.empty()) out += "Bcc: " + addressList(mail.bcc) + "\r\n";
  out += "Subject: " + headerText(mail.subject) + "\r\n";
  out += "MIME-Version: 1.0\r\n";
  const std::string textPart = "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
                               quotedPrintable(mail.text);
  if (mail.attachments.empty()) {
    out += textPart;
    return true;
  }
  out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  // Text before the first boundary is shown only by mail readers that do not know MIME.
  out += "This is a message in MIME format.\r\n";
  out += "--" + boundary + "\r\n" + textPart;
  for (const MailFile::Attachment& a : mail.attachments) {
    std::string data;
    if (!readFile(a.path, data)) return false;
    std::string name = a.name.empty() ? fileNameOf(a.path) : a.name;
    out += "--" + boundary + "\r\n";
    out += "Content-Type: " + contentType(name) + "; name=" + quotedName(headerText(name)) + "\r\n";
    out += "Content-Disposition: attachment; filename=" + quotedName(headerText(name)) + "\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    out += base64(data, 76);
  }
  // The two hyphens after the boundary mark the end of the last part.
  out += "--" + boundary + "--\r\n";
  return true;
}

// Always answers an address that can be written: ann.lee stays as it is, ann lee becomes a quoted
// string, and a name with other characters or none at all becomes user.
std::string mailAddress(const std::string& user, const std::string& host) {
  // The local part: a dot-atom as it is, other printable ASCII quoted, anything else "user".
  static const char kSpecials[] = "!#$%&'*+-/=?^_`{|}~";
  bool atom = !user.empty() && user.front() != '.' && user.back() != '.' && user.find("..") == std::string::npos;
  bool printable = !user.empty();
  for (char c : user) {
    const auto u = static_cast<unsigned char>(c);
    printable = printable && u >= 0x20 && u < 0x7F;
    // strchr also finds the NUL that ends its list, so a NUL in the name has to be excluded first.
    atom = atom && (std::isalnum(u) || c == '.' || (c && std::strchr(kSpecials, c)));
  }
  std::string local = atom ? user : printable ? "\"" : "user";
  if (!atom && printable) {
    for (char c : user) local += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    local += '"';
  }
  // The domain: a host name of letters, digits and hyphens in labels of 1 to 63, else localhost.
  bool name = !host.empty() && host.size() <= 253;
  size_t label = 0;
  // The loop goes one step past the end and sees a dot there, so the last label is checked like
  // the others. A host ending in a dot thus has an empty last label and becomes localhost.
  for (size_t i = 0; name && i <= host.size(); ++i) {
    const char c = i < host.size() ? host[i] : '.';
    if (c == '.') {
      // label > 0 is tested first, which keeps i - 1 and i - label inside the host. For "a-.b" the
      // dot at 2 finds the hyphen at 1 and the name is refused.
      name = label > 0 && label <= 63 && host[i - 1] != '-' && host[i - label] != '-';
      label = 0;
    } else {
      name = std::isalnum(static_cast<unsigned char>(c)) || c == '-';
      ++label;
    }
  }
  return local + "@" + (name ? host : std::string("localhost"));
}

// Answers the path of the new file, or an empty string with the reason left for
// whyOutboxMailFailed.
std::string writeOutboxMail(const MailFile& mail) {
  std::string& why = outboxFailure();
  why.clear();
  auto failed = [&why](const std::string& path, int error) {
    why = path + ": " + std::strerror(error ? error : EIO);
    return std::string();
  };
  const std::string folder = rootPath("outbox");
  // Each sender's mails are their own: nobody else removes them from the sticky folder (which
  // only the root's administrator makes; another user is told the command).
  if (!isDirectory(folder) && detail::makeStickyFolder(folder) != 0 && errno != EEXIST) {
    // Kept before the calls that follow, which may change errno.
    const int error = errno;
    detail::failErrno();
    why = folder + ": " + fileFailure(error);
    return {};
  }
  // EEXIST was let through above: another run may have just made the folder, or something that is
  // no folder has its name. This tells the two apart.
  if (!isDirectory(folder)) return failed(folder, ENOTDIR);
  for (int n = 1; n < 100000; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "mail-%04d.eml", n);
    std::string file = folder + "/" + name;
    // Whatever stands under a name (a mail, a link, a FIFO) is another's: the next name is taken.
    struct stat st {};
    if (lstat(file.c_str(), &st) == 0) continue;
    SYSTEMTIME now;
    GetSystemTime(&now);
    std::string text;
    // Cleared so that an old error is not given as the reason; if reading fails without setting
    // errno, EIO is reported.
    errno = 0;
    // The boundary cannot occur inside a part: in quoted-printable = is followed by hex digits or
    // a line end, never by an underscore, and base64 has no underscore.
    if (!mimeMessage(mail, now, "=_sysmail_" + std::to_string(n), text)) {
      why = "an attachment cannot be read: " + std::string(std::strerror(errno ? errno : EIO));
      return {};
    }
    // Made new, never through what another put there meanwhile; the sender's alone to read and
    // write, whatever the umask and the folder's group.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      // Another sender took the name after the lstat. The text is built again for the next number,
      // because its boundary contains n.
      if (errno == EEXIST) continue;
      const int error = errno;
      detail::failErrno();
      return failed(file, error);
    }
    bool ok = ::fchmod(fd, 0600) == 0;
    // write may take only part of the text, so the loop goes on from done until all is out.
    for (size_t done = 0; ok && done < text.size();) {
      const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
      if (wrote < 0 && errno == EINTR) continue;
      ok = wrote > 0;
      if (ok) done += static_cast<size_t>(wrote);
    }
    int error = ok ? 0 : errno;
    // Some file systems report a failed write only at close, so that counts as well; an earlier
    // error is kept as the reason.
    if (::close(fd) != 0 && ok) ok = false, error = errno;
    if (!ok) {
      ::unlink(file.c_str());
      detail::failErrno();
      return failed(file, error);
    }
    return file;
  }
  // Reached when all the numbers from 1 to 99999 are taken.
  return failed(folder, EEXIST);
}

std::string whyOutboxMailFailed() { return outboxFailure(); }

// An empty answer means that no mail program is set up.
std::string mailProgram() {
  char program[1024] = {};
  GetProfileString("MAIL", "Sendmail", "", program, sizeof program);
  return detail::trim(program);
}

std::string whyMailProgramRefused() {
  if (mailProgram().empty()) return {};
  // What WIN.INI names runs as the user who sends: only a file nobody else may change names it.
  const std::string file = profilePath("win.ini");
  const std::string why = othersMayChange(file);
  if (why.empty()) return {};
  return "the mail program that " + file + " names ([MAIL] Sendmail) is not run: " + why;
}

// Answers -1 with a reason when the program was not started. Otherwise it blocks until the program
// ends or its time is up, and answers the exit code.
int handToMailProgram(const std::string& mailFile) {
  std::string& why = handOverFailure();
  why.clear();
  std::string program = mailProgram();
  // This case comes first because whyMailProgramRefused answers an empty text, as for no
  // objection, when no program is named.
  if (program.empty()) {
    why = "no mail program is named ([MAIL] Sendmail of " + profilePath("win.ini") + "); the mail stays in " + mailFile;
    return -1;
  }
  if (std::string refused = whyMailProgramRefused(); !refused.empty()) {
    why = std::move(refused);
    return -1;
  }
  HANDLE input = CreateFile(mailFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE) {
    why = mailFile + ": " + std::strerror(errno ? errno : EIO);
    return -1;
  }
  // With -t the recipients come from the mail's headers; with -i a line holding a single dot does
  // not end the message.
  std::string commandLine = joinCommandLine({program, "-t", "-i"});
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  PROCESS_INFORMATION process{};
  BOOL started = CreateProcess(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
  // Read before CloseHandle, which may set another error.
  const DWORD error = GetLastError();
  CloseHandle(input);
  if (!started) {
    why = "the mail program " + program + " cannot be started: " + startFailure(error) + "; the mail stays in " + mailFile;
    return -1;
  }
  // A mail program that does not end (one waiting for a terminal, a server that does not answer)
  // is stopped after [MAIL] SendmailWait seconds (60 unless given), and that is said.
  DWORD code = static_cast<DWORD>(-1);
  const int seconds = static_cast<int>(GetProfileInt("MAIL", "SendmailWait", kMailProgramWaitSeconds));
  // The wait is in milliseconds, so 60 becomes 60000; a negative setting counts as 0 and does not
  // wait.
  const DWORD waited = WaitForSingleObject(process.hProcess, static_cast<DWORD>(std::max(seconds, 0)) * 1000);
  if (waited == WAIT_TIMEOUT) TerminateProcess(process.hProcess, 1);
  GetExitCodeProcess(process.hProcess, &code);
  // Both the exit code and the signal are asked through the process handle, so it is closed only
  // after them.
  const int signal = endSignalOf(process.hProcess);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  // The time limit is tested first, since a program stopped for it may also show a signal or a
  // status other than 0.
  if (waited == WAIT_TIMEOUT)
    why = "the mail program " + program + " did not end within " + std::to_string(seconds) + " s and was stopped";
  else if (signal != 0)
    why = "the mail program " + program + " was ended by " + signalName(signal);
  else if (code != 0)
    why = "the mail program " + program + " ended with exit status " + std::to_string(static_cast<int>(code));
  if (!why.empty()) why += "; the mail stays in " + mailFile;
  return static_cast<int>(code);
}

std::string whyMailNotHandedOver() { return handOverFailure(); }

}  // namespace win
