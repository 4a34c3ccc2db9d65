// "boundary.dll" as its callers see it: loaded by path from <root>/bin, its records, who owns the
// answers, and the calls it refuses; and the C client that loads it with dlopen.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "boundary/boundary.h"
#include "testsupport/process.h"
#include "testsupport/sanitizer.h"

namespace {

constexpr double kHalfTurn = 3.141592653589793;

std::string libraryPath() {
  const char* root = std::getenv("TORQVANE_INSTALL");
  return std::string(root ? root : ".") + "/bin/boundary.dll";
}

class BoundaryLibrary : public ::testing::Test {
 public:
  void SetUp() override {
    lib_ = dlopen(libraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib_, nullptr) << dlerror();
    init = reinterpret_cast<void (*)(int)>(dlsym(lib_, "InitArray"));
    line = reinterpret_cast<void (*)(double, double, double, double)>(dlsym(lib_, "AddLine"));
    arc = reinterpret_cast<void (*)(double, double, double, double, double)>(dlsym(lib_, "AddArc"));
    find = reinterpret_cast<BoundaryLoop* (*)(double, double, BoundaryProgress)>(dlsym(lib_, "FindBoundary"));
    clear = reinterpret_cast<void (*)()>(dlsym(lib_, "ClearBoundary"));
    ASSERT_TRUE(init && line && arc && find && clear);
  }
  void TearDown() override {
    if (clear) clear();
    if (lib_) dlclose(lib_);
  }
  // A flange: a square plate with four round bolt holes (two arcs each): 13 pieces.
  void feedFlange(int announce = 13) {
    init(announce);
    line(0, 0, 100, 0);
    line(100, 0, 100, 100);
    line(100, 100, 0, 100);
    line(0, 100, 0, 0);
    arc(50, 50, 20, kHalfTurn / 4, 3 * kHalfTurn / 4);  // a loose arc over the centre: no loop
    for (auto [x, y] : {std::pair{20.0, 20.0}, {80.0, 20.0}, {80.0, 80.0}, {20.0, 80.0}}) {
      arc(x, y, 6, 0, kHalfTurn);
      arc(x, y, 6, kHalfTurn, 0);
    }
  }
  static int count(BoundaryLoop* l) {
    int n = 0;
    for (; l; l = l->next) ++n;
    return n;
  }
  void (*init)(int) = nullptr;
  void (*line)(double, double, double, double) = nullptr;
  void (*arc)(double, double, double, double, double) = nullptr;
  BoundaryLoop* (*find)(double, double, BoundaryProgress) = nullptr;
  void (*clear)() = nullptr;

 private:
  void* lib_ = nullptr;
};

int progressCalls = 0;
void progress() { ++progressCalls; }

TEST_F(BoundaryLibrary, FlangeGivesThePlateAndFourHoles) {
  feedFlange();
  progressCalls = 0;
  BoundaryLoop* l = find(50, 10, progress);
  ASSERT_EQ(count(l), 5);
  EXPECT_GT(progressCalls, 0);
  EXPECT_EQ(l->count, 4);
  for (int i = 0; i < l->count; ++i) EXPECT_EQ(l->segments[i].kind, BOUNDARY_LINE);
  for (BoundaryLoop* h = l->next; h; h = h->next) {
    ASSERT_EQ(h->count, 2);
    for (int i = 0; i < 2; ++i) {
      const BoundarySegment& s = h->segments[i];
      EXPECT_EQ(s.kind, BOUNDARY_ARC);
      EXPECT_DOUBLE_EQ(s.radius, 6);
      EXPECT_NEAR(std::fmod(s.endAngle - s.startAngle + 2 * kHalfTurn, 2 * kHalfTurn), kHalfTurn, 1e-12);
      // Ends filled for arcs too, in the loop's order.
      EXPECT_NEAR(s.x2, h->segments[(i + 1) % 2].x1, 1e-12);
      for (unsigned char c : s.reserved1) EXPECT_EQ(c, 0);
    }
  }
}

TEST_F(BoundaryLibrary, AnswersStayUntilTheNextInitArray) {
  feedFlange();
  BoundaryLoop* first = find(50, 10, nullptr);
  BoundaryLoop* hole = find(20, 20, nullptr);
  ASSERT_EQ(count(first), 5);
  ASSERT_EQ(count(hole), 1);
  EXPECT_EQ(first->count, 4);  // still readable (the sanitizer would see a freed record)
  EXPECT_NEAR(first->next->segments[0].radius, 6, 0);
  EXPECT_EQ(hole->count, 2);
  feedFlange();
  EXPECT_EQ(count(find(80, 80, nullptr)), 1);
}

TEST_F(BoundaryLibrary, RefusedCallsAnswerNullAndLeaveNothing) {
  struct Row {
    const char* why;
    void (*feed)(BoundaryLibrary&);
  } rows[] = {
      {"negative count", [](BoundaryLibrary& t) { t.init(-1); t.line(0, 0, 1, 0); }},                  // 1
      {"absurd count", [](BoundaryLibrary& t) { t.init(0x7fffffff); }},                               // 2
      {"more pieces than announced", [](BoundaryLibrary& t) { t.feedFlange(12); }},                    // 3
      {"no InitArray", [](BoundaryLibrary& t) { t.clear(); t.line(0, 0, 1, 0); }},                    // 4
      {"nothing added", [](BoundaryLibrary& t) { t.init(4); }},                                       // 5
      {"point outside", [](BoundaryLibrary& t) { t.feedFlange(); }},                                  // 6
  };
  for (const auto& r : rows) {
    r.feed(*this);
    double x = std::string(r.why) == "point outside" ? 150 : 50;
    EXPECT_EQ(find(x, 10, nullptr), nullptr) << r.why;
  }
  // A refused set stays refused: adds after it are not stored and the next search finds nothing.
  feedFlange(12);
  line(0, 0, 1, 1);
  EXPECT_EQ(find(50, 10, nullptr), nullptr);
  // Fewer pieces than announced is a smaller drawing, not a fault.
  feedFlange(40);
  EXPECT_EQ(count(find(50, 10, nullptr)), 5);
}

// Memory that runs out is said as such: with the address space held to what the process has
// now and 64 MB more, a set of four million pieces cannot be held, and FindBoundary answers null
// with errno ENOMEM (not a mere "no loop"); a set that fits answers its loops again afterwards.
TEST_F(BoundaryLibrary, OutOfMemoryIsToldApartFromNoLoop) {
  if (testsupport::kAddressSanitized) GTEST_SKIP() << "the address sanitizer reserves the address space itself";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    statm >> pages;
    const rlim_t limit = static_cast<rlim_t>(pages) * 4096 + (64u << 20);
    const rlimit held{limit, limit};
    if (setrlimit(RLIMIT_AS, &held) != 0) _exit(2);
    init(1 << 22);
    errno = 0;
    const bool refused = find(50, 10, nullptr) == nullptr && errno == ENOMEM;
    feedFlange();
    errno = 0;
    const bool found = count(find(50, 10, nullptr)) == 5;
    feedFlange();
    errno = 0;
    const bool noLoop = find(150, 10, nullptr) == nullptr && errno != ENOMEM;
    _exit(refused && found && noLoop ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(BoundaryClient, LoadsTheLibraryByPathAndGetsTheLoops) {
  const char* build = std::getenv("TORQVANE_BUILD");
  ASSERT_NE(build, nullptr);
  std::string out = ::testing::TempDir() + "boundary_client.out";
  EXPECT_EQ(testsupport::runProgram({std::string(build) + "/tests-bin/boundary_client", libraryPath()}, "/dev/null", out),
            0);
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("3 loops"), std::string::npos) << text.str();
}

}  // namespace
