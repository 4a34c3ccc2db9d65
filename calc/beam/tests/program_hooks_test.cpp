// The beam program's start-up log, its view filter and the measured cross-section.

#include <gtest/gtest.h>

#include <pwd.h>

#include <csignal>
#include <filesystem>

#include "beam/program_hooks.h"
#include "beam_fixture.h"
#include "beam_shell_fixture.h"
#include "testsupport/locks.h"
#include "win/clock.h"

namespace beamtest {
namespace {

TEST_F(BeamShellTest, StartupLogIsAppendedInTheTemporaryFolder) {
    root.write("tmp/BeamStart.log", "2026-01-01 08:00:00: Main\r\n");
    SYSTEMTIME t{};
    t.wYear = 2026, t.wMonth = 12, t.wDay = 12, t.wHour = 9, t.wMinute = 5, t.wSecond = 7;
    win::setLocalTime(t);
    Loader::WriteLog("Main");
    Loader::WriteLog("Main.2");
    win::resetClock();
    EXPECT_EQ(root.read("tmp/BeamStart.log"),
              "2026-01-01 08:00:00: Main\r\n2026-12-12 09:05:07: Main\r\n2026-12-12 09:05:07: Main.2\r\n");
    EXPECT_TRUE(win::recorder().events("messagebox").empty());
    // The message log of the calculation assistant is the program's name with ".log": another file.
    EXPECT_FALSE(std::filesystem::exists(root.native("tmp/Beam.log")));
    EXPECT_EQ(Loader::LogPath().substr(Loader::LogPath().size() - 14), "\\BeamStart.log");
}

// The log keeps its last whole lines within its limit however many starts it has seen, and the
// name in the shared tmp/ is replaced, never written through a link someone planted there.
TEST_F(BeamShellTest, StartupLogStaysBoundedAndIsNeverWrittenThroughALink) {
    std::string old;
    for (int i = 0; old.size() < Loader::kLogLimit + 500; ++i) old += "2026-01-01 08:00:00: Main " + std::to_string(i) + "\r\n";
    root.write("tmp/BeamStart.log", old);
    Loader::WriteLog("Main");
    const std::string log = root.read("tmp/BeamStart.log");
    EXPECT_LE(log.size(), Loader::kLogLimit);
    EXPECT_GT(log.size(), Loader::kLogLimit - 100);
    EXPECT_EQ(log.rfind(": Main\r\n"), log.size() - 8);
    // The old lines kept are the last whole ones.
    const std::string kept = log.substr(0, log.rfind("\r\n", log.size() - 3) + 2);
    EXPECT_EQ(kept.rfind("2026-01-01 08:00:00: Main ", 0), 0u);
    EXPECT_EQ(old.substr(old.size() - kept.size()), kept);

    root.write("mine.txt", "mine");
    std::filesystem::remove(root.native("tmp/BeamStart.log"));
    std::filesystem::create_symlink(root.native("mine.txt"), root.native("tmp/BeamStart.log"));
    Loader::WriteLog("Main");
    EXPECT_EQ(root.read("mine.txt"), "mine");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(root.native("tmp/BeamStart.log"))));
    EXPECT_EQ(root.read("tmp/BeamStart.log").find("mine"), std::string::npos);
    EXPECT_TRUE(win::recorder().events("messagebox").empty());
}

TEST_F(BeamShellTest, UnwritableStartupLogNeverStopsAQuietRun) {
    std::filesystem::create_directories(root.path() + "/tmp/BeamStart.log");  // a folder: cannot be opened
    Common::GlobalQuiet = true;
    Loader::WriteLog("Main");
    EXPECT_TRUE(win::recorder().events("messagebox").empty());
    Common::GlobalQuiet = false;
    win::answers().push("OK");
    Loader::WriteLog("Main");
    EXPECT_EQ(win::recorder().events("messagebox").size(), 1u);
}

// A lock another process holds on tmp/ keeps the start-up log waiting no longer than the bound:
// the log is not written, and that is said naming the folder and the holder.
TEST_F(BeamShellTest, AStartupLogWhoseFolderIsHeldLockedIsSaidNotWritten) {
    root.write("tmp/BeamStart.log", "2026-01-01 08:00:00: Main\r\n");
    const std::string folder = root.native("tmp");
    const pid_t holder = testsupport::holdLock(folder);
    ASSERT_GT(holder, 0);
    ::setenv("TORQVANE_LOCK_WAIT", "0.3", 1);
    win::answers().push("OK");
    Loader::WriteLog("Main");
    ::unsetenv("TORQVANE_LOCK_WAIT");
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    const auto boxes = win::recorder().events("messagebox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].field("text").find("BeamStart.log cannot be written: the folder " + folder + " is locked by " +
                                          ::getpwuid(::geteuid())->pw_name + " (process " + std::to_string(holder) +
                                          "), who did not release it within 0.3 s"),
              std::string::npos)
        << boxes[0].field("text");
    EXPECT_EQ(root.read("tmp/BeamStart.log"), "2026-01-01 08:00:00: Main\r\n");
}

TEST(ProgramHooks, OtherModelViewsAreLeftOut) {
    struct Case {
        const char* key;
        int shape;
        bool other;
    };
    for (const Case& c : std::vector<Case>{{"MODEL_3", 3, false},
                                           {"MODEL_1", 3, true},
                                           {"MODEL_", 3, true},
                                           {"model_1", 3, false},
                                           {"CALC", 3, false},
                                           {"TOP_FM", 1, false}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PFunctions::IsOtherModelView(c.key, c.shape), c.other);
    }
}

TEST_F(BeamShellTest, MeasuredSectionBecomesTheCurrentElementsSection) {
    BeamModel m = MakeBeam(2);
    m.CurrentElement = 2;
    std::string p = "MEASURED";
    Protocol::OpenProtocol(p);
    for (auto [key, value] : std::vector<std::pair<const char*, const char*>>{
             {"S", "10"}, {"WoX", "3"}, {"WoY", "2"}, {"Jx", "8"}, {"Jy", "2"}})
        Protocol::PutKeyWord(p, "PylarnCallParam", key, value);
    RecordingMessages messages;
    ASSERT_TRUE(PFunctions::ApplyMeasuredSection(p, m, messages));
    const BeamElement& e = m.Element(2);
    EXPECT_EQ(e.S, 10);
    EXPECT_EQ(e.W[0], 3);
    EXPECT_EQ(e.W[1], 2);
    EXPECT_DOUBLE_EQ(e.Jk, 6.4);  // min(10^4/40/10, 4*8*2/10)
    EXPECT_EQ(e.Wk, 0);
    EXPECT_EQ(e.Beta, 1.2);
    EXPECT_EQ(m.CurrentElement, 1);
    EXPECT_TRUE(messages.warnings.empty());

    // A zero value leaves the model as it was, with message 113.
    Protocol::PutKeyWord(p, "PylarnCallParam", "WoY", "0");
    BeamModel before = MakeBeam(2);
    BeamModel after = before;
    EXPECT_FALSE(PFunctions::ApplyMeasuredSection(p, after, messages));
    EXPECT_EQ(messages.WarningNumbers(), std::vector<int>{113});
    EXPECT_EQ(after.Element(1).S, before.Element(1).S);
    EXPECT_EQ(after.Element(1).Jk, before.Element(1).Jk);
    Protocol::CloseProtocol(p);
}

}  // namespace
}  // namespace beamtest
