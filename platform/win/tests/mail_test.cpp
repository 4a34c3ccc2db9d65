// Mail files: the message read by Python's email package (headers, text lines, a binary
// attachment in base64), the outbox numbering through MAPI32.DLL, and the hand-over to a
// configured sendmail-compatible program.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "testsupport/users.h"
#include "win/files.h"
#include "win/mailfile.h"
#include "win/mapi.h"
#include "win/modules.h"
#include "win/profile.h"
#include "win/recorder.h"
#include "win/testing.h"

namespace {

std::string runPython(const win::test::TempRoot& root, const std::string& program) {
  root.write("check.py", program);
  std::string command = "/usr/bin/python3 " + root.native("check.py") + " 2>&1";
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

class MailTest : public win::test::RootTest {
 protected:
  // MAPI32.DLL as a program finds it in bin/, and its MAPISendMail.
  void loadMapi() {
    auto bytes = win::readFile(WIN_TEST_MAPI);
    ASSERT_TRUE(bytes && root.write("bin/MAPI32.DLL", *bytes));
    mapi = LoadLibrary("MAPI32.DLL");
    ASSERT_NE(mapi, nullptr);
    send = reinterpret_cast<LPMAPISENDMAIL>(GetProcAddress(mapi, "MAPISendMail"));
    ASSERT_NE(send, nullptr);
  }
  HMODULE mapi = nullptr;
  LPMAPISENDMAIL send = nullptr;
};

TEST_F(MailTest, TheMessageParsesWithPythonsEmailPackage) {
  std::string binary;
  for (int i = 0; i < 5000; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
  ASSERT_TRUE(root.write("tmp/Sysprobe.zip", binary));
  win::MailFile mail;
  mail.from = "user@example.org";
  mail.to = {"support-emea@torqvane.example", "support-americas@torqvane.example"};
  mail.subject = "Diagnostics";
  const std::string longLine(100, 'x');
  mail.text = "#Customer Name: Jiří Novák\n#Phone number: \n#Email: a=b@c\n#Company: " + longLine +
              "\n#Problem description:\ntrailing blank \n";
  mail.attachments = {{root.native("tmp/Sysprobe.zip"), "sysprobe.zip"}};
  std::string text;
  ASSERT_TRUE(win::mimeMessage(mail, SYSTEMTIME{2026, 1, 1, 5, 9, 30, 15, 0}, "=_b1", text));
  for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; ++at) ASSERT_EQ(text[at - 1], '\r');
  ASSERT_TRUE(root.write("mail.eml", text));
  std::string out = runPython(root,
                              "import email, email.policy, email.utils\n"
                              "m = email.message_from_binary_file(open('" + root.native("mail.eml") +
                                  "', 'rb'), policy=email.policy.default)\n"
                              "print(m['Subject']); print(m['To']); print(m['From'])\n"
                              "print(email.utils.parsedate_to_datetime(m['Date']).isoformat())\n"
                              "body = m.get_body(('plain',)).get_content()\n"
                              "print(repr(body.splitlines()))\n"
                              "att = list(m.iter_attachments())\n"
                              "print(len(att), att[0].get_filename(), att[0].get_content_type())\n"
                              "data = att[0].get_content()\n"
                              "print(data == open('" + root.native("tmp/Sysprobe.zip") + "', 'rb').read())\n");
  EXPECT_EQ(out,
            "Diagnostics\n"
            "support-emea@torqvane.example, support-americas@torqvane.example\n"
            "user@example.org\n"
            "2026-01-05T09:30:15+00:00\n"
            "['#Customer Name: Jiří Novák', '#Phone number: ', '#Email: a=b@c', '#Company: " + longLine +
                "', '#Problem description:', 'trailing blank ']\n"
            "1 sysprobe.zip application/zip\n"
            "True\n");
}

// The sender's address is one a mail program takes, whatever the user and host names hold; the
// default sender goes through it (the user's name from USER).
TEST_F(MailTest, TheSendersAddressIsValidWhateverTheNamesHold) {
  const struct {
    std::string user, host, address;
  } rows[] = {
      {"jiri", "ws-01.office.example", "jiri@ws-01.office.example"},   // 0
      {"j.o'neil+x", "h", "j.o'neil+x@h"},                             // 1: a dot-atom as it is
      {"a b", "h", "\"a b\"@h"},                                       // 2: quoted
      {"a\"q\\", "h", "\"a\\\"q\\\\\"@h"},                             // 3
      {".a", "h", "\".a\"@h"},                                         // 4
      {"j\xc3\xbcrgen", "h", "user@h"},                                // 5: beyond ASCII
      {"a\x1b[31mRED\x07\r", "h", "user@h"},                           // 6: control characters
      {"a", "h\x1b[31mRED\x07\r", "a@localhost"},                      // 7
      {"a", "-h", "a@localhost"},                                      // 8
      {"a", "h_1", "a@localhost"},                                     // 9
      {"a", "h..x", "a@localhost"},                                    // 10
      {"a", std::string(64, 'h'), "a@localhost"},                      // 11: a label too long
      {"", "h", "user@h"},                                             // 12
  };
  for (const auto& row : rows) EXPECT_EQ(win::mailAddress(row.user, row.host), row.address) << row.user << " " << row.host;
  // The sender is the user the program runs as, whatever $USER says.
  const char* saved = std::getenv("USER");
  const std::string user = saved ? saved : "";
  setenv("USER", "a\x1b[31mRED", 1);
  win::MailFile mail;
  std::string text;
  ASSERT_TRUE(win::mimeMessage(mail, SYSTEMTIME{2026, 1, 1, 5, 9, 30, 15, 0}, "=_b1", text));
  if (saved) setenv("USER", user.c_str(), 1);
  else unsetenv("USER");
  char host[256] = {};
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  const passwd* me = getpwuid(getuid());
  ASSERT_NE(me, nullptr);
  EXPECT_NE(text.find("From: " + win::mailAddress(me->pw_name, host) + "\r\n"), std::string::npos) << text;
}

TEST_F(MailTest, MapiWritesEachMailIntoTheOutboxAndHandsItToTheConfiguredProgram) {
  ASSERT_NO_FATAL_FAILURE(loadMapi());
  ASSERT_TRUE(root.write("tmp/a.txt", "attached\n"));
  std::string attachment = root.native("tmp/a.txt");
  char to[] = "support@torqvane.example", subject[] = "Diagnostics", body[] = "Hello\n";
  MapiRecipDesc recipient{0, MAPI_TO, to, nullptr, 0, nullptr};
  MapiFileDesc file{0, 0, static_cast<ULONG>(-1), attachment.data(), nullptr, nullptr};
  MapiMessage message{};
  message.lpszSubject = subject;
  message.lpszNoteText = body;
  message.nRecipCount = 1;
  message.lpRecips = &recipient;
  message.nFileCount = 1;
  message.lpFiles = &file;

  // 1: no mail program: the file stays in the outbox, and the send fails saying so.
  EXPECT_EQ(send(0, 0, &message, 0, 0), static_cast<ULONG>(MAPI_E_FAILURE));
  // 2: cancelled in the mail window: nothing written.
  win::answers().push("Cancel");
  EXPECT_EQ(send(0, 0, &message, MAPI_DIALOG, 0), static_cast<ULONG>(MAPI_USER_ABORT));
  // 3: a sendmail-compatible program reads the mail from its standard input.
  ASSERT_TRUE(root.write("tools/fakesendmail", "#!/bin/sh\necho \"$@\" > \"$TORQVANE_ROOT/args.txt\"\n"
                                              "cat > \"$TORQVANE_ROOT/received.eml\"\nexit 3\n"));
  ASSERT_EQ(std::system(("chmod +x " + root.native("tools/fakesendmail")).c_str()), 0);
  ASSERT_TRUE(WriteProfileString("MAIL", "Sendmail", root.native("tools/fakesendmail").c_str()));
  // It ends with status 3: the mail was not taken, the send fails.
  EXPECT_EQ(send(0, 0, &message, 0, 0), static_cast<ULONG>(MAPI_E_FAILURE));
  // 4: a program that is not there.
  ASSERT_TRUE(WriteProfileString("MAIL", "Sendmail", root.native("tools/none").c_str()));
  EXPECT_EQ(send(0, 0, &message, 0, 0), static_cast<ULONG>(MAPI_E_FAILURE));
  // 5: one that takes the mail.
  ASSERT_TRUE(root.write("tools/takes", "#!/bin/sh\ncat > /dev/null\n"));
  ASSERT_EQ(std::system(("chmod +x " + root.native("tools/takes")).c_str()), 0);
  ASSERT_TRUE(WriteProfileString("MAIL", "Sendmail", root.native("tools/takes").c_str()));
  EXPECT_EQ(send(0, 0, &message, 0, 0), static_cast<ULONG>(SUCCESS_SUCCESS));
  EXPECT_EQ(win::whyMailNotHandedOver(), "");

  auto mails = win::recorder().events("mail");
  ASSERT_EQ(mails.size(), 5u);
  EXPECT_EQ(mails[0].field("file"), root.native("outbox/mail-0001.eml"));
  EXPECT_FALSE(mails[0].has("program"));
  EXPECT_EQ(mails[0].field("unsent"), "no mail program is named ([MAIL] Sendmail of " + root.native("windows/win.ini") +
                                          "); the mail stays in " + root.native("outbox/mail-0001.eml"));
  EXPECT_EQ(mails[0].field("result"), "failed");
  EXPECT_EQ(mails[2].field("unsent"), "the mail program " + root.native("tools/fakesendmail") +
                                          " ended with exit status 3; the mail stays in " +
                                          root.native("outbox/mail-0002.eml"));
  EXPECT_EQ(mails[3].field("unsent"), "the mail program " + root.native("tools/none") +
                                          " cannot be started: no such program; the mail stays in " +
                                          root.native("outbox/mail-0003.eml"));
  EXPECT_FALSE(mails[4].has("unsent"));
  EXPECT_EQ(mails[4].field("result"), "sent");
  EXPECT_FALSE(mails[1].has("file"));
  EXPECT_EQ(mails[2].field("file"), root.native("outbox/mail-0002.eml"));
  EXPECT_EQ(mails[2].field("program"), root.native("tools/fakesendmail"));
  EXPECT_EQ(mails[2].field("exit"), "3");
  EXPECT_EQ(root.read("args.txt"), "-t -i\n");
  EXPECT_EQ(root.read("received.eml"), root.read("outbox/mail-0002.eml"));
  EXPECT_NE(root.read("outbox/mail-0001.eml").find("Content-Disposition: attachment; filename=\"a.txt\""),
            std::string::npos);
  EXPECT_EQ(win::recorder().events("process").size(), 3u);
  EXPECT_TRUE(FreeLibrary(mapi));
}

// The mail program WIN.INI names runs as the user who sends: only when nobody but that user and
// the root's administrator may change WIN.INI (and the folders above it). Otherwise the send fails
// naming the file, and the mail stays in the outbox.
TEST_F(MailTest, TheMailProgramRunsOnlyFromAWinIniNobodyElseMayChange) {
  ASSERT_NO_FATAL_FAILURE(loadMapi());
  ASSERT_TRUE(root.write("tools/fakesendmail", "#!/bin/sh\ncat > /dev/null\necho ran >> \"$TORQVANE_ROOT/ran.txt\"\n"));
  ASSERT_EQ(chmod(root.native("tools/fakesendmail").c_str(), 0755), 0);
  ASSERT_TRUE(WriteProfileString("MAIL", "Sendmail", root.native("tools/fakesendmail").c_str()));
  const std::string winIni = root.native("windows/win.ini");
  char subject[] = "Diagnostics";
  MapiMessage message{};
  message.lpszSubject = subject;
  struct Row {
    int row;
    mode_t folderMode, fileMode;
    unsigned owner;      // of win.ini; 0: this user's
    bool folderNamed;    // the refusal names windows/, else win.ini
    const char* why;     // "" when the program runs
  } rows[] = {
      {1, 0755, 0644, 0, false, ""},
      {2, 0755, 0664, 0, false, "may be written by its group"},
      {3, 0775, 0644, 0, true, "may be written by its group"},
      {4, 02775, 0644, 0, true, "may be written by its group"},   // a group's shared folder
      {5, 0757, 0644, 0, true, "may be written by every user"},
      {6, 0755, 0644, 47109, false, "belongs to another user (uid 47109)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("row " + std::to_string(r.row));
    if (r.owner && geteuid() != 0) continue;   // only root gives a file away
    ASSERT_EQ(chmod(root.native("windows").c_str(), r.folderMode), 0);
    ASSERT_EQ(chmod(winIni.c_str(), r.fileMode), 0);
    // A group write bit counts where the group holds other users: the office's group.
    const gid_t group = geteuid() == 0 ? testsupport::kOfficeGroup : static_cast<gid_t>(-1);
    if (group == static_cast<gid_t>(-1) && std::string(r.why) == "may be written by its group") continue;
    ASSERT_EQ(chown(root.native("windows").c_str(), static_cast<uid_t>(-1), group), 0);
    ASSERT_EQ(chown(winIni.c_str(), r.owner ? r.owner : geteuid(), group), 0);
    win::recorder().clear();
    ::unlink(root.native("ran.txt").c_str());
    const ULONG result = send(0, 0, &message, 0, 0);
    const auto mails = win::recorder().events("mail");
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(win::fileExists(mails[0].field("file")));   // the outbox keeps the mail
    if (!*r.why) {
      EXPECT_EQ(result, static_cast<ULONG>(SUCCESS_SUCCESS));
      EXPECT_EQ(root.read("ran.txt"), "ran\n");
      EXPECT_EQ(win::whyMailProgramRefused(), "");
      continue;
    }
    EXPECT_EQ(result, static_cast<ULONG>(MAPI_E_FAILURE));
    EXPECT_EQ(root.read("ran.txt"), "");
    const std::string named = r.folderNamed ? root.native("windows") : winIni;
    EXPECT_EQ(mails[0].field("refused"), "the mail program that " + winIni + " names ([MAIL] Sendmail) is not run: \"" +
                                             named + "\" " + r.why);
  }
  EXPECT_TRUE(FreeLibrary(mapi));
}

}  // namespace

namespace {

// A mail is its sender's alone to read and write, whatever the umask and the outbox's group bits;
// a name where something stands already (a link another user planted, dangling or not, a FIFO)
// is passed over for the next, and nothing is written where the link points.
TEST_F(MailTest, AMailIsItsSendersAloneUnderANameOfItsOwn) {
  const struct {
    mode_t folder;
    mode_t mask;
  } rows[] = {{02775, 077}, {02775, 002}, {03770, 022}, {0755, 000}};
  int row = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE("row " + std::to_string(++row));
    std::filesystem::remove_all(root.native("outbox"));
    ASSERT_TRUE(win::makeDirectories(root.native("outbox")));
    ASSERT_EQ(chmod(root.native("outbox").c_str(), r.folder), 0);
    std::filesystem::create_symlink(root.native("victim.txt"), root.native("outbox/mail-0001.eml"));
    std::filesystem::create_symlink(root.native("kept.txt"), root.native("outbox/mail-0002.eml"));
    ASSERT_TRUE(root.write("kept.txt", "kept"));
    ASSERT_EQ(mkfifo(root.native("outbox/mail-0003.eml").c_str(), 0666), 0);
    const mode_t before = umask(r.mask);
    win::MailFile mail;
    mail.to = {"office@example.com"};
    mail.subject = "report";
    mail.text = "text\n";
    const std::string file = win::writeOutboxMail(mail);
    umask(before);
    EXPECT_EQ(file, root.native("outbox/mail-0004.eml")) << win::whyOutboxMailFailed();
    struct stat st {};
    ASSERT_EQ(lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(root.native("victim.txt")));
    EXPECT_EQ(root.read("kept.txt"), "kept");
  }
}

// The outbox a program makes is sticky: a member of the group it takes after may add mails but
// removes or renames no other sender's.
TEST_F(MailTest, AnOutboxTheProgramsMakeIsSticky) {
  ASSERT_EQ(chmod(root.path().c_str(), 02775), 0);
  win::MailFile mail;
  mail.to = {"office@example.com"};
  mail.subject = "report";
  mail.text = "text\n";
  ASSERT_FALSE(win::writeOutboxMail(mail).empty());
  struct stat st {};
  ASSERT_EQ(stat(root.native("outbox").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 03775u);
}

}  // namespace
