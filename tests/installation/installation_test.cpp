// The installation root as built, copied to a new place (a blank in its name) and run from a
// folder that holds decoy databases: every program finds its files from its own location,
// offers its databases and writes its reports from their templates, with no set-up and without
// TORQVANE_ROOT. A damaged database setting warns once per start and key.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "testsupport/process.h"
#include "testsupport/reportfiles.h"
#include "testsupport/rootcopy.h"
#include "testsupport/users.h"

namespace fs = std::filesystem;
using testsupport::readText;

namespace {

const char* const kMissingDatabase = "Cannot read database settings";

class InstallationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        base_ = fs::temp_directory_path() / ("torqvane-installation-" + std::to_string(::getpid()));
        fs::remove_all(base_);
        testsupport::copyRoot(testsupport::env("TORQVANE_INSTALL"), base_ / "moved root");
    }
    static void TearDownTestSuite() { fs::remove_all(base_); }

    void SetUp() override {
        // An unrelated current folder with databases that must never be read.
        elsewhere_ = base_ / ("elsewhere-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(elsewhere_ / "Report");
        fs::create_directories(elsewhere_ / "Mat");
        Write(elsewhere_ / "Report" / "REPORTS.INI", "[MARKS]\r\nMARK_START=<<\r\nMARK_END=>>\r\n");
        Write(elsewhere_ / "Report" / "Reports.lng", "[0]\r\nEN=\"decoy\"\r\n");
        Write(elsewhere_ / "RUNDHOLM.INI", "[DataBases]\r\nXavData=\\nowhere\r\n");
        saved_ = fs::current_path();
        fs::current_path(elsewhere_);
        saved_root_ = testsupport::env("TORQVANE_ROOT");
        unsetenv("TORQVANE_ROOT");
        setenv("TORQVANE_TRANSCRIPT", Transcript().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("TORQVANE_UI_SCRIPT");
        unsetenv("TORQVANE_TRANSCRIPT");
        if (!saved_root_.empty()) setenv("TORQVANE_ROOT", saved_root_.c_str(), 1);
        fs::current_path(saved_);
    }

    static fs::path Root() { return base_ / "moved root"; }
    std::string Transcript() const { return (elsewhere_ / "transcript.txt").string(); }
    static void Write(const fs::path& file, const std::string& text) {
        std::ofstream out(file, std::ios::binary);
        out << text;
    }
    // Runs a program of the copied root; its output is answered.
    std::string Run(const std::vector<std::string>& args, int* status = nullptr) const {
        std::vector<std::string> command = args;
        command[0] = (Root() / "bin" / args[0]).string();
        const std::string out = (elsewhere_ / "out.txt").string();
        const int code = testsupport::runProgram(command, "/dev/null", out);
        if (status) *status = code;
        return readText(out);
    }
    void Protocol(const std::string& name, const std::vector<std::vector<std::string>>& settings) const {
        Run({"calchost", "protocol", "erase", name});
        Run({"calchost", "protocol", "new", name});
        for (const auto& s : settings) Run({"calchost", "protocol", "set", name, s[0], s[1], s[2]});
    }
    std::string Get(const std::string& name, const std::string& section, const std::string& key) const {
        std::string value = Run({"calchost", "protocol", "get", name, section, key});
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
        return value;
    }
    // Runs a calculation program under the host with the user's actions of a UI script.
    std::string RunCalculation(const std::string& program, const std::string& name, const std::string& script) {
        Write(elsewhere_ / "user.ui", script);
        setenv("TORQVANE_UI_SCRIPT", (elsewhere_ / "user.ui").string().c_str(), 1);
        return Run({"calchost", "run", program, name, "--create", "--timeout", "300"});
    }
    // The texts of the message boxes the runs showed.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> boxes;
        std::istringstream lines(readText(Transcript()));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("messagebox ", 0) == 0) boxes.push_back(line);
        return boxes;
    }
    static size_t Count(const std::vector<std::string>& lines, const std::string& part) {
        size_t n = 0;
        for (const std::string& line : lines) n += line.find(part) != std::string::npos;
        return n;
    }

    static fs::path base_;
    fs::path elsewhere_, saved_;
    std::string saved_root_;
};

fs::path InstallationTest::base_;

// The shaft, stored at the Advanced level, past the wizard to the main window's HTML report.
const char* const kShaftReport =
    "click frmWizard.cmdNav(3)\n"
    "click frmMain.mnuToolsHTMLRecord\n"
    "click frmMain.cmdNav(3)\n"
    "click frmWizard.cmdNav(4)\n";

TEST_F(InstallationTest, TheShaftProgramWritesItsReportFromTheTemplatesOfItsOwnRoot) {
    Protocol("SHAFT", {{"Main", "DataFile", "XavData|rotacalc.cbf"}, {"Calc", "WizardMode", "2"}, {"Data", "Ready", "0"}});
    const std::string out = RunCalculation("rotacalc", "SHAFT", kShaftReport);
    EXPECT_NE(out.find("exit code: 2"), std::string::npos) << out;   // handed back
    EXPECT_EQ(Count(Boxes(), kMissingDatabase), 0u) << readText(Transcript());
    const std::string report = readText((Root() / "tmp" / "CalcProt.htm").string());
    ASSERT_FALSE(report.empty());
    // The style sheet of the root's report folder, in the report's folder beside the page; every
    // mark of the template filled.
    const std::string files = testsupport::reportFilesFolder(report);
    ASSERT_FALSE(files.empty()) << report;
    EXPECT_NE(report.find("href=\"" + files + "colors.css\""), std::string::npos) << report;
    EXPECT_EQ(readText((Root() / "tmp" / (files + "colors.css")).string()),
              readText((Root() / "bin" / "Report" / "colors.css").string()));
    EXPECT_EQ(report.find("\xC2\xA7"), std::string::npos);   // "§", the marks' delimiter
    EXPECT_EQ(report.find("decoy"), std::string::npos);
}

// On a root a group shares, the administrator's reports in the root's tmp/ are the
// administrator's alone whatever the umask and whatever a member put under their names there: the
// text report, the record of reports and the HTML page, the folder of the page's files and every
// file in it (the pictures, the style sheet). A member changes none of them.
TEST_F(InstallationTest, TheAdministratorsReportsAreTheirsAloneWhateverAMemberPutThere) {
    if (const std::string why = testsupport::whyNoOtherUsers(); !why.empty()) GTEST_SKIP() << why;
    const fs::path office = base_ / "office root";
    fs::remove_all(office);
    // A copy of its own, programs too: the layout changes their group, which must not reach the
    // build's root through a link.
    testsupport::copyRoot(testsupport::env("TORQVANE_INSTALL"), office, testsupport::Programs::copied);
    fs::remove_all(office / "tmp");   // as a new office's
    ASSERT_EQ(::chmod(base_.c_str(), 0755), 0);
    ASSERT_TRUE(testsupport::shareRoot(office.string(), testsupport::kOfficeGroup));
    if (const std::string why = testsupport::whyUnreachable(testsupport::kMemberB, office.string()); !why.empty())
        GTEST_SKIP() << why;
    const testsupport::TestUser b = testsupport::kMemberB;
    const fs::path tmp = office / "tmp";
    auto member = [&](const std::string& command) {
        return testsupport::runProgram(testsupport::asUser(b, {"/bin/sh", "-c", command}));
    };
    ASSERT_EQ(member("cd '" + tmp.string() + "' && umask 0 && for f in CalcProt.txt CalcProt.lst CalcProt.htm; do "
                     "echo forged >$f; done && mkdir CalcProt_files-plantd && echo kept >CalcProt_files-plantd/kept"), 0);
    // The administrator's runs, under a umask that leaves the group's write bit.
    auto run = [&](const std::vector<std::string>& args) {
        std::vector<std::string> command{"/bin/sh", "-c", "umask 002 && exec \"$@\"", "sh", (office / "bin" / "calchost").string()};
        command.insert(command.end(), args.begin(), args.end());
        const std::string out = (elsewhere_ / "out.txt").string();
        testsupport::runProgram(command, "/dev/null", out);
        return readText(out);
    };
    run({"protocol", "new", "SHAFT"});
    for (const auto& [section, key, value] : std::vector<std::array<std::string, 3>>{
             {"Main", "DataFile", "XavData|rotacalc.cbf"}, {"Calc", "WizardMode", "2"}, {"Data", "Ready", "0"}})
        run({"protocol", "set", "SHAFT", section, key, value});
    Write(elsewhere_ / "user.ui", kShaftReport);
    setenv("TORQVANE_UI_SCRIPT", (elsewhere_ / "user.ui").string().c_str(), 1);
    const std::string html = run({"run", "rotacalc", "SHAFT", "--timeout", "300"});
    unsetenv("TORQVANE_UI_SCRIPT");
    EXPECT_NE(html.find("exit code: 2"), std::string::npos) << html;
    const std::string text = run({"run", "rotacalc", "SHAFT", "--send", "1010", "--send", "1003"});
    EXPECT_NE(text.find("exit code: 0"), std::string::npos) << text;

    const std::string page = readText((tmp / "CalcProt.htm").string());
    const std::string files = testsupport::reportFilesFolder(page);
    ASSERT_FALSE(files.empty()) << page;
    std::vector<fs::path> written{tmp / "CalcProt.txt", tmp / "CalcProt.lst", tmp / "CalcProt.htm", tmp / files};
    for (const auto& entry : fs::recursive_directory_iterator(tmp / files)) written.push_back(entry.path());
    EXPECT_GT(written.size(), 6u);   // the pictures and the style sheet
    for (const fs::path& path : written) {
        SCOPED_TRACE(path.string());
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_EQ(st.st_mode & 022, 0u) << std::oct << st.st_mode;
        EXPECT_NE(readText(path.string()), "forged\n");
        EXPECT_NE(member(fs::is_directory(path) ? "echo x >'" + path.string() + "/planted'" : "echo x >>'" + path.string() + "'"), 0);
    }
    EXPECT_NE(readText((tmp / "CalcProt.txt").string()).find("\r\n"), std::string::npos);
    // The member's folder under the name of a report's is the member's: no report removes it.
    EXPECT_EQ(readText((tmp / "CalcProt_files-plantd" / "kept").string()), "kept\n");
    fs::remove_all(office);
}

TEST_F(InstallationTest, TheBeamProgramOffersTheStandardSectionsAndTheirTables) {
    Protocol("BEAM", {{"Main", "DataFile", "RUDO"}, {"Globals", "Unit", "mm"}, {"Globals", "Standard", "ISO"},
                      {"Globals", "Language", "EN"}});
    const std::string out = RunCalculation("beam", "BEAM",
                                           "click frmWizard.OptionWiz(2)\n"
                                           "click frmWizard.cmdNav(3)\n"
                                           "select frmMain.cboSections IPE\n"
                                           "cell frmMain.grd 5 0\n"
                                           "click frmMain.cmdDatabase\n");
    EXPECT_NE(out.find("exit code: 0"), std::string::npos) << out;
    EXPECT_EQ(Count(Boxes(), kMissingDatabase), 0u) << readText(Transcript());
    // IPE 160 (row 5 of the IPE table): A = 20.09 cm^2, Wy = 108.7 cm^3 (EN 10365).
    EXPECT_EQ(Get("BEAM", "Data", "PartIdx_1"), "5");
    EXPECT_EQ(Get("BEAM", "Data", "S_1"), "2009");
    EXPECT_EQ(Get("BEAM", "Data", "Wx_1"), "108700");
}

TEST_F(InstallationTest, TheMaterialToolListsTheDatabaseOfItsOwnRoot) {
    int status = -1;
    const std::string out = Run({"matlist"}, &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find((Root() / "bin" / "Mat").string()), std::string::npos) << out;
    EXPECT_NE(out.find("MatTypes.SI"), std::string::npos) << out;
}

TEST_F(InstallationTest, ADamagedDatabaseSettingWarnsOncePerStartAndKey) {
    const fs::path ini = Root() / "bin" / "RUNDHOLM.INI";
    const std::string shipped = readText(ini.string());
    Write(ini, std::string("[DataBases]\r\nXavData=R:\r\n\x01\xfe garbage\r\n"));
    Protocol("DAMAGED", {{"Calc", "WizardMode", "2"}, {"Data", "Ready", "0"}});
    RunCalculation("rotacalc", "DAMAGED", kShaftReport);
    Write(ini, shipped);
    const std::vector<std::string> boxes = Boxes();
    EXPECT_EQ(Count(boxes, "Cannot read database settings for 'XavData'! "), 1u) << readText(Transcript());
    EXPECT_EQ(Count(boxes, kMissingDatabase), 1u);
    // Nothing of the current folder stood in for the missing database.
    EXPECT_EQ(Count(boxes, "decoy"), 0u);
    EXPECT_EQ(Count(boxes, elsewhere_.string()), 0u) << readText(Transcript());
}

// A root in use by a group, upgraded as docs/root.md says (NEW/bin/upgrade-root ROOT): programs
// and shipped files become the new ones, each renamed into place, so what a running program has
// open stays; the settings, profiles, tables and protocols and every folder's owner and modes
// stay as they were, and the root works on.
TEST_F(InstallationTest, AnUpgradeKeepsTheStateAndTheModesOfARootInUse) {
    const fs::path root = base_ / "in use", fresh = base_ / "new";
    testsupport::copyRoot(testsupport::env("TORQVANE_INSTALL"), root);
    testsupport::copyRoot(testsupport::env("TORQVANE_INSTALL"), fresh);
    ASSERT_TRUE(testsupport::shareRoot(root.string(), ::getegid()));
    const std::string calchost = (root / "bin" / "calchost").string();
    ASSERT_EQ(testsupport::runProgram({calchost, "--root", root.string(), "protocol", "new", "KEPT"}), 0);
    const char* const state[] = {"registry/HKCU.reg", "registry/HKLM.reg", "windows/win.ini", "bin/torqvane.cfg",
                                 "bin/Mat/Matdb.ini", "bin/Mat/Symbols.lng", "bin/Mat/Units.mm.lng",
                                 "bin/Mat/MatTypes.tb", "protocols/KEPT.txt"};
    std::map<std::string, std::string> before;
    for (const char* file : state) {
        Write(root / file, readText((root / file).string()) + "; the office's own\r\n");
        before[file] = readText((root / file).string());
    }
    // The folders' and the shipped files' owners and modes as the office left them.
    auto modes = [&] {
        std::map<std::string, std::string> out;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            struct stat st {};
            if (::lstat(entry.path().c_str(), &st) != 0 || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode))) continue;
            out[fs::relative(entry.path(), root).string()] =
                std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid);
        }
        return out;
    };
    ASSERT_EQ(::chmod((root / "bin" / "RUNDHOLM.INI").c_str(), 0640), 0);
    const auto modesBefore = modes();
    // The new installation: a shipped file changed, one added, its own state files as shipped.
    const std::string shipped = readText((root / "bin" / "RUNDHOLM.INI").string());
    Write(fresh / "bin" / "RUNDHOLM.INI", shipped + "; new\r\n");
    Write(fresh / "bin" / "NEWS.txt", "new\n");
    // What a running program has open: the old file and the old program.
    const int held = ::open((root / "bin" / "RUNDHOLM.INI").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    struct stat program {};
    ASSERT_EQ(::stat(calchost.c_str(), &program), 0);

    const std::string said = (base_ / "upgrade.txt").string();
    EXPECT_EQ(testsupport::runProgram({(fresh / "bin" / "upgrade-root").string(), root.string()}, "/dev/null", said), 0)
        << readText(said);
    EXPECT_NE(readText(said).find("kept: registry/HKCU.reg"), std::string::npos) << readText(said);
    for (const char* file : state) EXPECT_EQ(readText((root / file).string()), before[file]) << file;
    EXPECT_EQ(readText((root / "bin" / "RUNDHOLM.INI").string()), shipped + "; new\r\n");
    EXPECT_EQ(readText((root / "bin" / "NEWS.txt").string()), "new\n");
    const auto modesAfter = modes();
    for (const auto& [path, mode] : modesBefore) EXPECT_EQ(modesAfter.count(path) ? modesAfter.at(path) : "", mode) << path;
    // The old file and program are untouched (the build's program too: the copy linked it).
    char first[16] = {};
    EXPECT_EQ(::pread(held, first, sizeof first - 1, 0), static_cast<ssize_t>(sizeof first - 1));
    EXPECT_EQ(std::string(first), shipped.substr(0, sizeof first - 1));
    ::close(held);
    struct stat now {};
    ASSERT_EQ(::stat(calchost.c_str(), &now), 0);
    EXPECT_NE(now.st_ino, program.st_ino);
    ASSERT_EQ(::stat((testsupport::env("TORQVANE_INSTALL") + "/bin/calchost").c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, program.st_ino);
    EXPECT_EQ(testsupport::runProgram({calchost, "--root", root.string(), "protocol", "dump", "KEPT"}), 0);
    fs::remove_all(root);
    fs::remove_all(fresh);
}

// The shared root and the new installation of an upgrade test: NEW's data/keys.cbf and
// bin/RUNDHOLM.INI differ from the root's, as a newer installation's would.
struct UpgradePair {
  fs::path root, fresh;
  std::string said;
  UpgradePair(const fs::path& base, const std::string& name)
      : root(base / (name + " root")), fresh(base / (name + " new")), said((base / (name + ".txt")).string()) {
    testsupport::copyRoot(testsupport::env("TORQVANE_INSTALL"), root);
    testsupport::copyRoot(testsupport::env("TORQVANE_INSTALL"), fresh);
    EXPECT_TRUE(testsupport::shareRoot(root.string(), ::getegid()));
    Append(fresh / "data" / "keys.cbf", "; new\r\n");
    Append(fresh / "bin" / "RUNDHOLM.INI", "; new\r\n");
  }
  ~UpgradePair() {
    fs::remove_all(root);
    fs::remove_all(fresh);
  }
  static void Append(const fs::path& file, const std::string& text) {
    const std::string old = readText(file.string());
    fs::remove(file);   // a copy of its own, whatever the copy linked
    std::ofstream(file, std::ios::binary) << old << text;
  }
  int Upgrade(const std::vector<std::string>& options = {}) const {
    std::vector<std::string> line{(fresh / "bin" / "upgrade-root").string()};
    line.insert(line.end(), options.begin(), options.end());
    if (options.empty()) line.push_back(root.string());
    return testsupport::runProgram(line, "/dev/null", said);
  }
  std::string Said() const { return readText(said); }
};

// A link another member put in a folder the group writes (registry/default, drive_c/Rundholm) in
// place of the root's folder is not followed: what it names is left alone, and the upgrade says so.
TEST_F(InstallationTest, AnUpgradeFollowsNoLinkAnotherMemberPlantedInASharedFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "a link of another user needs root to give it away";
  UpgradePair pair(base_, "links");
  const fs::path mine = base_ / "administrator's";
  fs::create_directories(mine);
  Write(mine / "HKCU.reg", "the administrator's own\r\n");
  // registry/ as roots shared by the earlier recipe have it: the group's to write.
  fs::permissions(pair.root / "registry", fs::perms::group_write, fs::perm_options::add);
  for (const char* folder : {"registry/default", "drive_c/Rundholm"}) {
    fs::rename(pair.root / folder, pair.root / (std::string(folder) + ".moved"));
    fs::create_directory_symlink(mine, pair.root / folder);
    ASSERT_EQ(::lchown((pair.root / folder).c_str(), testsupport::kMemberA.uid, ::getegid()), 0);
  }
  EXPECT_EQ(pair.Upgrade(), 1) << pair.Said();
  EXPECT_EQ(readText((mine / "HKCU.reg").string()), "the administrator's own\r\n");
  EXPECT_FALSE(fs::exists(mine / "Formats"));
  EXPECT_EQ(std::distance(fs::directory_iterator(mine), fs::directory_iterator()), 1);
  for (const char* folder : {"registry/default: the link is", "drive_c/Rundholm: the link is"})
    EXPECT_NE(pair.Said().find(std::string("not done: ") + folder), std::string::npos) << pair.Said();
  // Everything else was upgraded.
  EXPECT_EQ(readText((pair.root / "bin" / "RUNDHOLM.INI").string()), readText((pair.fresh / "bin" / "RUNDHOLM.INI").string()));
  fs::remove_all(mine);
}

// What the office changed in the folders its users write is kept, the new file put beside it; a
// shipped file nobody changed is replaced. A replaced file keeps its group and modes, so a root
// closed to other users (o-rwx) still runs for every member.
TEST_F(InstallationTest, AnUpgradeKeepsTheOfficesFilesAndTheGroupOfWhatItReplaces) {
  UpgradePair pair(base_, "office");
  const char* const changed[] = {"data/rudo.cbf", "drive_c/Rundholm/Formats/ISO_BOM.dft", "registry/default/HKCU.reg"};
  for (const char* file : changed) UpgradePair::Append(pair.root / file, "; the office's own\r\n");
  // A group of the administrator's other than their own, where there is one.
  gid_t other = 0;
  if (::geteuid() == 0) {
    other = testsupport::kOfficeGroup;
  } else {
    std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(static_cast<size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    for (gid_t g : groups)
      if (g != ::getegid()) other = g;
  }
  const char* const regrouped[] = {"bin/RUNDHOLM.INI", "bin/matlist", "data/keys.cbf"};
  std::map<std::string, std::pair<mode_t, gid_t>> before;
  for (const char* file : regrouped) {
    const fs::path path = pair.root / file;
    UpgradePair::Append(path, "");   // the root's own copy
    if (other) ASSERT_EQ(::chown(path.c_str(), static_cast<uid_t>(-1), other), 0);
    ASSERT_EQ(::chmod(path.c_str(), std::string(file) == "bin/matlist" ? 0750 : 0640), 0);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    before[file] = {st.st_mode, st.st_gid};
  }
  EXPECT_EQ(pair.Upgrade(), 0) << pair.Said();
  for (const char* file : changed) {
    const std::string kept = readText((pair.root / file).string());
    EXPECT_NE(kept.find("; the office's own"), std::string::npos) << file;
    EXPECT_EQ(readText((pair.root / (std::string(file) + ".new")).string()), readText((pair.fresh / file).string())) << file;
    EXPECT_NE(pair.Said().find(std::string("kept: ") + file + " (changed here"), std::string::npos) << pair.Said();
  }
  // Shipped as the root has it and changed in the new installation: replaced.
  EXPECT_EQ(readText((pair.root / "data" / "keys.cbf").string()), readText((pair.fresh / "data" / "keys.cbf").string()));
  for (const char* file : regrouped) {
    struct stat st {};
    ASSERT_EQ(::stat((pair.root / file).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode, before[file].first) << file;
    EXPECT_EQ(st.st_gid, before[file].second) << file;
  }
  if (!other) GTEST_SKIP() << "the administrator belongs to no second group: a group kept is not shown";
}

// A damaged root is named and left as it was; what a killed upgrade staged goes with the next run.
TEST_F(InstallationTest, AnUpgradeChecksTheRootFirstAndRemovesWhatKilledRunsLeft) {
  UpgradePair pair(base_, "damaged");
  EXPECT_EQ(pair.Upgrade({"--help"}), 0);
  EXPECT_EQ(pair.Said().rfind("Usage: upgrade-root ROOT", 0), 0u) << pair.Said();
  const std::string shipped = readText((pair.root / "bin" / "RUNDHOLM.INI").string());
  fs::rename(pair.root / "bin" / "Mat", pair.root / "bin" / "Mat.aside");
  Write(pair.root / "bin" / "Mat", "a file\n");
  EXPECT_EQ(pair.Upgrade(), 1);
  EXPECT_NE(pair.Said().find("nothing was changed"), std::string::npos) << pair.Said();
  EXPECT_NE(pair.Said().find("bin/Mat is a file where the new installation has a folder"), std::string::npos) << pair.Said();
  EXPECT_EQ(readText((pair.root / "bin" / "RUNDHOLM.INI").string()), shipped);
  EXPECT_NE(readText((pair.root / "data" / "keys.cbf").string()), readText((pair.fresh / "data" / "keys.cbf").string()));
  // Mended, with what a killed run left: staged files beside their old ones, a staging folder.
  fs::remove(pair.root / "bin" / "Mat");
  fs::rename(pair.root / "bin" / "Mat.aside", pair.root / "bin" / "Mat");
  const fs::path left[] = {pair.root / "bin" / ".calchost.upgrade-Ab3xYz", pair.root / "data" / ".rudo.cbf.upgrade-Q1w2E3",
                           pair.root / ".upgrade-Zz9Yy8" / "17"};
  for (const fs::path& file : left) {
    fs::create_directories(file.parent_path());
    Write(file, "staged\n");
  }
  EXPECT_EQ(pair.Upgrade(), 0) << pair.Said();
  for (const fs::path& file : left) EXPECT_FALSE(fs::exists(file)) << file;
  EXPECT_FALSE(fs::exists(pair.root / ".upgrade-Zz9Yy8"));
  EXPECT_EQ(readText((pair.root / "bin" / "RUNDHOLM.INI").string()), readText((pair.fresh / "bin" / "RUNDHOLM.INI").string()));
  std::vector<std::string> staged;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(pair.root))
    if (const std::string name = entry.path().filename().string(); name[0] == '.' && name.find("upgrade-") != std::string::npos)
      staged.push_back(entry.path().string());
  EXPECT_EQ(staged, std::vector<std::string>{}) << pair.Said();
}

}  // namespace
