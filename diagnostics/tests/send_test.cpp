// Send: without a mail system nothing is gathered; with one, the mail in the outbox reads in
// Python's email package with its subject, body lines and the attachment "sysprobe.zip" that
// unzips; a cancelled mail window reports failure; no temporary file stays behind.
#include <sys/stat.h>

#include <chrono>

#include "diagnostics/mail_session.h"
#include "diagnostics/report_file.h"
#include "fixture.h"
#include "tools.h"
#include "win/files.h"
#include "win/profile.h"
#include "win/recorder.h"
#include "win/registry.h"

namespace {

class SendTest : public DiagnosticsTest {
protected:
  // The mail system: MAPI32.DLL of the build in the root, switched on in WIN.INI, and the
  // support's mailbox in the program's profile.
  void installMail() {
    const char* install = std::getenv("TORQVANE_INSTALL");
    ASSERT_NE(install, nullptr);
    auto library = win::readFile(std::string(install) + "/bin/MAPI32.DLL");
    ASSERT_TRUE(library && root.write("bin/MAPI32.DLL", *library));
    ASSERT_TRUE(WriteProfileString("MAIL", "MAPI", "1"));
    ASSERT_TRUE(app.WriteProfileString("Support", "Mailbox1", "support@torqvane.example"));
  }
  // Send, its question answered OK.
  void sendIt() {
    win::answers().push("OK");
    ui("click 4");
  }
  // A mail program: a script that reads the mail and ends with `status`.
  void mailProgram(int status) {
    ASSERT_TRUE(root.write("tools/sendmail", "#!/bin/sh\ncat > /dev/null\nexit " + std::to_string(status) + "\n"));
    ASSERT_EQ(::chmod(root.native("tools/sendmail").c_str(), 0755), 0);
    ASSERT_TRUE(WriteProfileString("MAIL", "Sendmail", root.native("tools/sendmail").c_str()));
  }
  // What the boxes said after Send's question of what a report holds.
  std::string messages() {
    std::string out;
    for (const win::Event& e : win::recorder().events("messagebox"))
      if (e.field("buttons") != "OKCancel") out += e.field("text") + "\n";
    return out;
  }
};

TEST_F(SendTest, WithoutAMailSystemNothingIsGathered) {
  open();
  ui("click 4");
  EXPECT_EQ(messages(), "Mail API is not installed!\n");
  EXPECT_TRUE(log.entries.empty());
}

TEST_F(SendTest, TheMailCarriesTheContactBodyAndTheZippedReport) {
  installMail();
  const std::string key = "SOFTWARE\\Dulmo\\-UserInfo";
  win::registryHive(HKEY_CURRENT_USER)->createKey(key);
  win::regSetString(HKEY_CURRENT_USER, key, "Customer name", "Jiří Novák");
  win::regSetString(HKEY_CURRENT_USER, key, "E-mail", "jiri@example.org");
  app.WriteProfileString("Support", "Mailbox1", "support-emea@torqvane.example");
  app.WriteProfileString("Support", "Mailbox2", "support-americas@torqvane.example");
  mailProgram(0);
  open();
  sendIt();
  EXPECT_EQ(messages(), "Mail was successfully sent to Torqvane.\n");
  EXPECT_EQ(log.entries.size(), 13u);   // every section was gathered first
  const std::string eml = root.native("outbox/mail-0001.eml");
  ASSERT_TRUE(win::fileExists(eml));
  ToolRun py = runPython(root,
                         "import email, email.policy, zipfile, io\n"
                         "m = email.message_from_binary_file(open('" + eml + "', 'rb'), policy=email.policy.default)\n"
                         "print(m['Subject']); print(m['To'])\n"
                         "print(m.get_body(('plain',)).get_content().splitlines())\n"
                         "a = list(m.iter_attachments())[0]\n"
                         "z = zipfile.ZipFile(io.BytesIO(a.get_content()))\n"
                         "print(a.get_filename(), z.namelist(), z.testzip())\n"
                         "print(z.read('Sysprobe.txt').decode().splitlines()[2])\n");
  EXPECT_EQ(py.output,
            "Diagnostics\n"
            "support-emea@torqvane.example, support-americas@torqvane.example\n"
            "['#Customer Name: Jiří Novák', '#Phone number: ', '#Email: jiri@example.org', '#Company: ', "
            "'#Problem description:']\n"
            "sysprobe.zip ['Sysprobe.txt'] None\n"
            "Operating System\n");
  EXPECT_TRUE(win::listFiles(root.native("tmp") + "/*.*").empty());
  EXPECT_TRUE(dialog->m_tree.IsWindowEnabled());

  // The user closes the mail window without sending.
  win::recorder().clear();
  win::answers().push("OK");
  win::answers().push("Cancel");
  ui("click 4");
  EXPECT_EQ(messages(), "Cannot send mail!\n");
  EXPECT_FALSE(win::fileExists(root.native("outbox/mail-0002.eml")));
  EXPECT_TRUE(win::listFiles(root.native("tmp") + "/*.*").empty());
}

// Before anything is gathered, Send says what a report holds; Cancel there sends nothing and is
// no failure.
TEST_F(SendTest, SendSaysWhatAReportHoldsFirst) {
  installMail();
  open();
  win::answers().push("Cancel");
  ui("click 4");
  const auto boxes = win::recorder().events("messagebox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].field("text"), std::string("Send mails this report to Torqvane's support.\n") + kWhatAReportHolds +
                                        "\nSend it?");
  EXPECT_EQ(boxes[0].field("answer"), "Cancel");
  EXPECT_TRUE(log.entries.empty());
  EXPECT_TRUE(win::recorder().events("mail").empty());
  EXPECT_FALSE(dialog->m_reportFailed);
}

// Send says it sent only when the mail program took the mail: none named, one that is not there
// and one that ends with a status other than 0 (75: try again later) fail the Send with the
// reason, and the mail stays in the outbox.
TEST_F(SendTest, AMailNotHandedOverFailsWithTheReason) {
  installMail();
  const struct {
    const char* program;   // null: none named; "": ours, ending with 75
    std::string why;
  } rows[] = {
      {nullptr, "no mail program is named ([MAIL] Sendmail of " + root.native("windows/win.ini") + ")"},
      {"", "the mail program " + root.native("tools/sendmail") + " ended with exit status 75"},
      {"tools/none", "the mail program " + root.native("tools/none") + " cannot be started: no such program"},
  };
  int mail = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    if (row.program && *row.program) ASSERT_TRUE(WriteProfileString("MAIL", "Sendmail", root.native(row.program).c_str()));
    else if (row.program) mailProgram(75);
    win::recorder().clear();
    open();
    sendIt();
    char name[32];
    std::snprintf(name, sizeof name, "outbox/mail-%04d.eml", ++mail);
    EXPECT_EQ(messages(), "Cannot send mail!\n" + row.why + "; the mail stays in " + root.native(name) + ".\n");
    EXPECT_TRUE(win::fileExists(root.native(name)));
    EXPECT_TRUE(dialog->m_reportFailed);
  }
}

// Send mails only to the support's mailboxes of a profile nobody but the user and the root's
// administrator may change: with none set, or a profile others may write, it is refused naming
// the setting or the file, before anything is gathered; a question nobody answers sends nothing.
TEST_F(SendTest, NoMailboxOrOneOthersMayNameIsRefusedAndAnUnansweredQuestionSendsNothing) {
  installMail();
  mailProgram(0);
  const std::string profile = win::profilePath(app.profileFile());
  ASSERT_TRUE(app.WriteProfileString("Support", "Mailbox1", nullptr));
  open();
  sendIt();
  EXPECT_EQ(messages(), "Cannot send mail!\nNo support mailbox is set ([Support] Mailbox1 of " + profile + ").\n");
  ASSERT_TRUE(app.WriteProfileString("Support", "Mailbox1", "planted@example.org"));
  ASSERT_EQ(::chmod(profile.c_str(), 0666), 0);
  win::recorder().clear();
  sendIt();
  EXPECT_EQ(messages(), "Cannot send mail!\nThe support's mailboxes are not taken from " + profile + ": \"" + profile +
                            "\" may be written by every user.\n");
  EXPECT_TRUE(log.entries.empty());
  EXPECT_TRUE(win::recorder().events("mail").empty());
  EXPECT_TRUE(dialog->m_reportFailed);

  ASSERT_EQ(::chmod(profile.c_str(), 0644), 0);
  win::recorder().clear();
  ui("click 4");   // nobody answers
  const auto boxes = win::recorder().events("messagebox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].field("answer"), "Cancel");
  EXPECT_TRUE(log.entries.empty());
  EXPECT_TRUE(win::recorder().events("mail").empty());
  EXPECT_FALSE(win::fileExists(root.native("outbox/mail-0001.eml")));
}

// A mail program that does not end is stopped after [MAIL] SendmailWait seconds, and one a signal
// ended is said so; either way Send fails saying why, the mail stays in the outbox and no archive
// stays in the temporary folder.
TEST_F(SendTest, AMailProgramThatDoesNotEndIsStoppedAndOneASignalEndedIsSaid) {
  installMail();
  ASSERT_TRUE(WriteProfileString("MAIL", "SendmailWait", "1"));
  const std::string program = root.native("tools/sendmail");
  const struct {
    const char* script;
    std::string why;
  } rows[] = {
      {"exec sleep 30\n", "the mail program " + program + " did not end within 1 s and was stopped"},
      {"cat > /dev/null\nkill -TERM $$\n", "the mail program " + program + " was ended by SIGTERM"},
  };
  int mail = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.script);
    ASSERT_TRUE(root.write("tools/sendmail", std::string("#!/bin/sh\n") + row.script));
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    ASSERT_TRUE(WriteProfileString("MAIL", "Sendmail", program.c_str()));
    win::recorder().clear();
    open();
    const auto start = std::chrono::steady_clock::now();
    sendIt();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    char name[32];
    std::snprintf(name, sizeof name, "outbox/mail-%04d.eml", ++mail);
    EXPECT_EQ(messages(), "Cannot send mail!\n" + row.why + "; the mail stays in " + root.native(name) + ".\n");
    EXPECT_TRUE(win::fileExists(root.native(name)));
    EXPECT_TRUE(win::listFiles(root.native("tmp") + "/*.*").empty());
  }
}

// A mail program that WIN.INI names runs as the user who presses Send: where others may have
// written that line, Send fails naming the file and why, and the mail stays in the outbox.
TEST_F(SendTest, AMailProgramOthersMayHaveNamedIsRefusedNamingTheFile) {
  installMail();
  ASSERT_TRUE(root.write("tools/sendmail", "#!/bin/sh\ntouch \"$TORQVANE_ROOT/ran\"\n"));
  ASSERT_EQ(::chmod(root.native("tools/sendmail").c_str(), 0755), 0);
  ASSERT_TRUE(WriteProfileString("MAIL", "Sendmail", root.native("tools/sendmail").c_str()));
  ASSERT_EQ(::chmod(root.native("windows/win.ini").c_str(), 0666), 0);
  open();
  sendIt();
  EXPECT_EQ(messages(), "Cannot send mail!\nthe mail program that " + root.native("windows/win.ini") +
                            " names ([MAIL] Sendmail) is not run: \"" + root.native("windows/win.ini") +
                            "\" may be written by every user.\n");
  EXPECT_FALSE(win::fileExists(root.native("ran")));
  EXPECT_TRUE(win::fileExists(root.native("outbox/mail-0001.eml")));
  EXPECT_TRUE(dialog->m_reportFailed);
}

}  // namespace
