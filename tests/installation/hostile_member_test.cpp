// The hostile member after a restore. Before the office's root is backed up and restored (the
// administrator's cp -a, root's tar --no-same-owner), a member puts a link under every fixed name
// a program of the product writes, reads or removes in a folder the group shares, each to a file
// of a colleague's outside the root, so that the restore makes the links the restorer's; after
// the restore and --setup the member puts FIFOs and files of their own under some of the names.
// Then the colleague, the administrator and root work as they do every day: nothing outside the
// root changes, no program waits on what was planted, and the member's planted files stay theirs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "office.h"
#include "testsupport/process.h"
#include "testsupport/users.h"

namespace {

using namespace officetest;

// Every fixed name a program of the product writes, reads or removes in a folder the group shares,
// with what uses it. The administrator's temporary folder is the root's tmp/, which every member
// writes too; a member's own is users/NAME/tmp/, which nobody else writes.
const struct FixedName {
  const char* path;
  char after;   // what the member puts there after the restore: 'L' keeps the link, 'F' a FIFO, 'B' a file
  const char* use;
} kFixedNames[] = {
    {"protocols/.counter", 'L', "the store's counter of nameless protocols (calchost protocol new)"},
    {"protocols/.empty", 'F', "the empty protocol a nameless one starts from"},
    {"protocols/FRESH.txt", 'B', "a protocol a colleague makes (calchost protocol new FRESH)"},
    {"protocols/.ANNA.txt.run", 'L', "the hold of a run on the protocol ANNA"},
    {"protocols/TQBOMREQUESTS.txt", 'F', "the bill module's requests to the parts program"},
    {"tmp/CalcProt.txt", 'F', "a run's text report (the administrator's)"},
    {"tmp/CalcProt.lst", 'L', "a run's list report"},
    {"tmp/CalcProt.htm", 'F', "a run's HTML report"},
    {"tmp/Beam.log", 'B', "beam's message log"},
    {"tmp/BeamStart.log", 'L', "beam's start-up log"},
    {"tmp/BeamRecord.txt", 'F', "beam's record of a session"},
    {"tmp/Rotacalc.log", 'B', "the assistant's log of rotacalc"},
    {"tmp/temp.txt", 'L', "the shaft program's result text"},
    {"tmp/ADM.tmp", 'F', "the shaft program's copy of its protocol"},
    {"tmp/XAVCLIP.tmp", 'B', "the parts program's clipboard file (read by the shaft program)"},
    {"tmp/tmpdwg.ini", 'L', "the CAD core's drawing settings aside"},
    {"tmp/TQBOMPARTS-ANNA.txt", 'F', "the bill module's parts list of a request"},
    {"tmp/calchost.sock", 'B', "the calculation host's socket without TORQVANE_CALCHOST"},
    {"windows/win.ini", 'L', "WIN.INI: the mail system and its program (sysprobe's Send)"},
    {"windows/sysprobe.ini", 'F', "the support's mailboxes"},
    {"windows/optbar.ini", 'B', "the option toolbar's distances"},
    {"bin/Mat/Matdb.ini", 'L', "the material database's settings"},
    {"bin/Mat/Symbols.lng", 'F', "the material symbols' texts"},
    {"bin/Mat/Units.mm.lng", 'B', "the metric units"},
    {"bin/Mat/Units.in.lng", 'L', "the inch units"},
    {"bin/Mat/MatTypes.SI.tb", 'F', "a material table"},
    {"data/rudo.cbf", 'B', "a standard-part table"},
    {"drive_c/Rundholm/Formats/ISO_BOM.dft", 'L', "a list format of the parts program"},
    {"drive_c/out.txt", 'L', "a name a colleague exports to (C:\\out.txt)"},
    {"outbox/mail-0001.eml", 'F', "the next mail sysprobe's Send writes"},
};

std::string flat(std::string path) {
  for (char& c : path)
    if (c == '/') c = '_';
  return path;
}

class HostileMemberTest : public UpgradeLayoutTest {
 protected:
  // A program run as `user` (nullptr: root), ended after two minutes at most: answers whether it
  // ended by itself (a wait on a planted FIFO would not).
  bool ends(const testsupport::TestUser* user, std::vector<std::string> args, const std::string& input = "/dev/null") {
    args.insert(args.begin(), {"/usr/bin/timeout", "-k", "5", "120"});
    if (user) args = testsupport::asUser(*user, args);
    const int status = testsupport::runProgram(args, input, said_);
    return status != 124 && status != 137 && status >= 0;
  }
  // What lies in the colleague's folder outside the root: each file with its inode and text.
  std::map<std::string, std::string> victims() const {
    std::map<std::string, std::string> out;
    for (const fs::directory_entry& e : fs::directory_iterator(base_ / "victims")) {
      struct stat st {};
      ::lstat(e.path().c_str(), &st);
      out[e.path().filename().string()] = std::to_string(st.st_ino) + " " + readText(e.path().string());
    }
    return out;
  }
};

TEST_F(HostileMemberTest, AMemberPlantingEveryFixedNameBeforeARestoreHarmsNobody) {
  if (const std::string why = whyNoAccounts(); !why.empty()) GTEST_SKIP() << why;
  const testsupport::TestUser anna{kAnna.uid, kGid}, bert{kBert.uid, kGid}, admin{kAdmin.uid, kGid};
  testsupport::copyRoot(testsupport::env("TORQVANE_INSTALL"), fresh_);
  // The colleague's files outside the root, in a folder anybody may write: whatever follows a link
  // to them replaces one.
  const fs::path victimFolder = base_ / "victims";
  fs::create_directories(victimFolder);
  ::chmod(victimFolder.c_str(), 0777);
  for (const FixedName& name : kFixedNames) {
    const fs::path victim = victimFolder / flat(name.path);
    write(victim, "anna's\n");
    ASSERT_EQ(::chown(victim.c_str(), kAnna.uid, kGid), 0);
    ::chmod(victim.c_str(), 0666);
  }
  const auto before = victims();

  for (const char* restore : {"the administrator's cp -a", "root's tar --no-same-owner"}) {
    SCOPED_TRACE(restore);
    const bool byAdministrator = std::string(restore).find("cp -a") != std::string::npos;
    fs::remove_all(root_);
    testsupport::copyRoot(testsupport::env("TORQVANE_INSTALL"), root_, testsupport::Programs::copied);
    ASSERT_EQ(std::system(("chown -R " + std::string(kAdmin.name) + " '" + root_.string() + "'").c_str()), 0);
    ASSERT_EQ(tool({"--setup", kGroupName, root_.string()}), 0) << said();
    const std::string calchost = (root_ / "bin" / "calchost").string();
    ASSERT_TRUE(ends(&anna, {calchost, "protocol", "new", "ANNA"}));

    // The member's links, each under a fixed name, each to a file of the colleague's.
    std::string plant = "true";
    for (const FixedName& name : kFixedNames) {
      const fs::path at = root_ / name.path;
      fs::create_directories(at.parent_path());
      plant += " && { rm -f '" + at.string() + "' 2>/dev/null; ln -sfn '" + (victimFolder / flat(name.path)).string() +
               "' '" + at.string() + "' 2>/dev/null || true; }";
    }
    // And one within the root, into the colleague's own folder, at a name she exports to; and a
    // FIFO the member reads at another such name.
    plant += " && ln -s ../users/tqanna/notes.txt '" + (root_ / "drive_c" / "inside.txt").string() + "'";
    plant += " && mkfifo -m 666 '" + (root_ / "drive_c" / "fifo.txt").string() + "'";
    ASSERT_EQ(testsupport::runProgram(testsupport::asUser(bert, {"/bin/sh", "-c", plant})), 0);

    // The backup, the loss and the restore.
    const fs::path backup = base_ / "backup";
    fs::remove_all(backup);
    if (byAdministrator) {
      fs::create_directories(backup);
      ASSERT_EQ(::chown(backup.c_str(), kAdmin.uid, kGid), 0);
      testsupport::runProgram(testsupport::asUser(admin, {"/bin/cp", "-a", root_.string() + "/.", backup.string()}));
      fs::remove_all(root_);
      fs::create_directories(root_);
      ASSERT_EQ(::chown(root_.c_str(), kAdmin.uid, kGid), 0);
      ASSERT_EQ(testsupport::runProgram(testsupport::asUser(admin, {"/bin/cp", "-a", backup.string() + "/.", root_.string()})),
                0);
    } else {
      ASSERT_EQ(std::system(("tar -C '" + root_.string() + "' -cf '" + backup.string() + "' . && rm -rf '" + root_.string() +
                             "' && mkdir '" + root_.string() + "' && tar -C '" + root_.string() + "' --no-same-owner -xf '" +
                             backup.string() + "' && chown " + kAdmin.name + " '" + root_.string() + "'")
                                .c_str()),
                0);
    }
    EXPECT_TRUE(ends(nullptr, {(fresh_ / "bin" / "upgrade-root").string(), "--setup", kGroupName, root_.string()}));
    EXPECT_NE(said().find("not followed: drive_c/out.txt: a link of " + std::string(byAdministrator ? kAdmin.name : "root") +
                          "'s to "),
              std::string::npos)
        << said();
    EXPECT_NE(said().find("not followed: drive_c/inside.txt: a link of " + std::string(byAdministrator ? kAdmin.name : "root") +
                          "'s to ../users/tqanna/notes.txt, into what tqanna keeps to themselves"),
              std::string::npos)
        << said();
    EXPECT_NE(said().find("not followed: drive_c/fifo.txt: a FIFO of " + std::string(byAdministrator ? kAdmin.name : "root") +
                          "'s in a folder the group writes"),
              std::string::npos)
        << said();
    ASSERT_TRUE(ends(&anna, {calchost, "protocol", "new", "ANNA"}));   // the cp -a could not read it
    const fs::path notes = root_ / "users" / "tqanna" / "notes.txt";
    ASSERT_EQ(testsupport::runProgram(testsupport::asUser(anna, {"/bin/sh", "-c", "echo notes > '" + notes.string() +
                                                                                   "' && chmod 600 '" + notes.string() + "'"})),
              0);

    // After the restore, the member's FIFOs and files under some of the names, where the folder
    // lets them.
    std::string replant = "true";
    for (const FixedName& name : kFixedNames) {
      const fs::path at = root_ / name.path;
      if (name.after == 'F') replant += " && { rm -f '" + at.string() + "' 2>/dev/null && mkfifo -m 666 '" + at.string() + "' || true; }";
      if (name.after == 'B')
        replant += " && { rm -f '" + at.string() + "' 2>/dev/null && echo bert > '" + at.string() + "' && chmod 666 '" +
                   at.string() + "' || true; }";
    }
    ASSERT_EQ(testsupport::runProgram(testsupport::asUser(bert, {"/bin/sh", "-c", replant})), 0);

    // A day's work: the colleague's, the administrator's and root's.
    const fs::path send = base_ / "send.ui", bill = base_ / "bill.scr";
    write(send, "answer OK\nclick 4\nexit\n");
    write(bill, "TQCREATEBOM\n");
    struct Road {
      const testsupport::TestUser* user;
      std::vector<std::string> args;
    };
    const std::vector<Road> roads = {
        {&anna, {calchost, "protocol", "new", "FRESH"}},
        {&anna, {calchost, "protocol", "new"}},
        {&anna, {calchost, "protocol", "export", "ANNA", "C:\\out.txt"}},
        {&anna, {calchost, "protocol", "export", "ANNA", "C:\\inside.txt"}},
        {&anna, {calchost, "protocol", "export", "ANNA", "C:\\fifo.txt"}},
        {&anna, {calchost, "run", "rotacalc", "ANNA", "--send", "1010", "--send", "1003"}},
        {&anna, {(root_ / "bin" / "matlist").string()}},
        {&anna, {(root_ / "bin" / "matlist").string(), "MatTypes.SI"}},
        {&anna, {"/usr/bin/env", "TORQVANE_UI_SCRIPT=" + send.string(), (root_ / "bin" / "sysprobe").string()}},
        {&anna, {(root_ / "bin" / "cadhost").string(), "--load", (root_ / "bin" / "torqvane.arx").string(), "--script",
                 bill.string()}},
        {&admin, {calchost, "run", "rotacalc", "ADM", "--create", "--send", "1010", "--send", "1003"}},
        {&admin, {calchost, "run", "beam", "ADMB", "--create", "--send", "1010", "--send", "1003"}},
        {&admin, {calchost, "protocol", "export", "ADM", "C:\\out.txt"}},
        {&admin, {"/usr/bin/env", "TORQVANE_UI_SCRIPT=" + send.string(), (root_ / "bin" / "sysprobe").string()}},
        {&admin, {(root_ / "bin" / "cadhost").string(), "--load", (root_ / "bin" / "torqvane.arx").string(), "--script",
                  bill.string()}},
        {nullptr, {(fresh_ / "bin" / "upgrade-root").string(), "--setup", kGroupName, root_.string()}},
        {nullptr, {(fresh_ / "bin" / "upgrade-root").string(), root_.string()}},
    };
    for (const Road& road : roads) {
      SCOPED_TRACE((road.user ? road.user == &anna ? "anna: " : "the administrator: " : "root: ") + road.args[0] + " " +
                   (road.args.size() > 1 ? road.args[1] : ""));
      EXPECT_TRUE(ends(road.user, road.args)) << said();
      EXPECT_EQ(victims(), before) << said();
      EXPECT_EQ(readText(notes.string()), "notes\n") << said();
    }
    // The member's planted files are as the member left them: nobody wrote into them.
    for (const FixedName& name : kFixedNames) {
      const fs::path at = root_ / name.path;
      struct stat st {};
      if (name.after == 'B' && ::lstat(at.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == kBert.uid)
        EXPECT_EQ(readText(at.string()), "bert\n") << name.path;
    }
  }
}

}  // namespace
