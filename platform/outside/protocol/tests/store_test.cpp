// The protocol store: names, files, new names, processes that change one protocol at once, and a
// run's use of a protocol against changes.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "win/files.h"
#include "win/testing.h"
#include "xavcomm/store.h"
#include "xavcomm/xavcomm.h"

namespace fs = std::filesystem;
using xavcomm::Protocol;
using xavcomm::ProtocolStore;

namespace {

class StoreTest : public win::test::RootTest {
 protected:
  ProtocolStore store = ProtocolStore::atRoot();
};

}  // namespace

TEST(StoreNames, NormalNames) {
  const struct {
    const char* given;
    const char* normal;   // nullptr: refused
  } rows[] = {
      /* 1 */ {"shaft1", "SHAFT1"},
      /* 2 */ {"  Beam 2  ", "BEAM 2"},
      /* 3 */ {"XAVCLIP", "XAVCLIP"},
      /* 4 */ {"", nullptr},
      /* 5 */ {"    ", nullptr},
      /* 6 */ {"a/b", nullptr},
      /* 7 */ {"a\\b", nullptr},
      /* 8 */ {".hidden", nullptr},
      /* 9 */ {"tab\tinside", nullptr},
      // Every letter in the upper case of its lower case; bytes that are no UTF-8 kept.
      /*10 */ {"ä-x", "Ä-X"},
      /*11 */ {"Ä-X", "Ä-X"},
      /*12 */ {"straße", "STRAßE"},
      /*13 */ {"STRAẞE", "STRAßE"},
      /*14 */ {"σίγμα ς", "ΣΊΓΜΑ Σ"},
      /*15 */ {"вал ж", "ВАЛ Ж"},
      /*16 */ {"ǆ ǅ", "Ǆ Ǆ"},
      /*17 */ {"\xE4-x", "\xE4-X"},
      /*18 */ {"-y", "-Y"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.given);
    auto normal = ProtocolStore::normalName(row.given);
    if (row.normal) {
      ASSERT_TRUE(normal);
      EXPECT_EQ(*normal, row.normal);
    } else {
      EXPECT_FALSE(normal);
    }
  }
  EXPECT_FALSE(ProtocolStore::normalName(std::string(xavcomm::kMaxNameLength + 1, 'A')));
}

TEST_F(StoreTest, OneReadableFilePerProtocolFoundWithoutCase) {
  ASSERT_TRUE(store.open("Shaft1"));
  EXPECT_TRUE(store.exists("SHAFT1"));
  EXPECT_TRUE(store.update("shaft1", [](Protocol& p) {
    p.put("Acad", "ReCalc", "1");
    return true;
  }));
  EXPECT_EQ(root.read("protocols/SHAFT1.txt"), "[Acad]\nReCalc=1\n");
  EXPECT_EQ(store.read("sHaFt1")->value("ACAD", "recalc"), "1");
  EXPECT_EQ(store.list(), std::vector<std::string>{"SHAFT1"});
  EXPECT_TRUE(store.open("SHAFT1"));   // opening again keeps the content
  EXPECT_EQ(store.read("SHAFT1")->value("Acad", "ReCalc"), "1");
  EXPECT_TRUE(store.erase("shaft1"));
  EXPECT_FALSE(store.exists("SHAFT1"));
  EXPECT_FALSE(store.erase("SHAFT1"));
  EXPECT_FALSE(store.update("SHAFT1", [](Protocol&) { return true; }));   // changes need a protocol
}

// A store whose root was moved away while a program held it makes its own folder at most, never
// the root above it anew at its old place: a change there fails.
TEST_F(StoreTest, AStoreMakesItsOwnFolderButNeverTheRootAboveIt) {
  const std::string gone = root.native("moved-away");
  ProtocolStore lost(gone + "/protocols");
  EXPECT_FALSE(lost.open("SHAFT1"));
  EXPECT_FALSE(lost.update("SHAFT1", [](Protocol&) { return true; }));
  EXPECT_FALSE(fs::exists(gone));
  ASSERT_TRUE(fs::create_directory(gone));
  EXPECT_TRUE(lost.open("SHAFT1"));   // the store's own folder is made
  EXPECT_TRUE(fs::is_directory(gone + "/protocols"));
}

// A store made when only A-Z were folded keeps "ä-x" in "ä-X.txt": every spelling of the name
// reaches that file, and changes replace it rather than make a second protocol.
TEST_F(StoreTest, AProtocolOfAnEarlierStoreIsFoundInAnyCase) {
  ASSERT_TRUE(root.write("protocols/ä-X.txt", "[Globals]\nUnit=mm\n"));
  for (const char* name : {"ä-x", "Ä-x", "Ä-X"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(store.exists(name));
    ASSERT_TRUE(store.read(name));
    EXPECT_EQ(store.read(name)->value("Globals", "Unit"), "mm");
    EXPECT_EQ(store.filePath(name), root.native("protocols/ä-X.txt"));
  }
  ASSERT_TRUE(store.update("Ä-X", [](Protocol& p) {
    p.put("Globals", "Unit", "in");
    return true;
  }));
  EXPECT_EQ(root.read("protocols/ä-X.txt"), "[Globals]\nUnit=in\n");
  EXPECT_EQ(store.list(), std::vector<std::string>{"ä-X"});
  ASSERT_TRUE(store.erase("Ä-x"));
  EXPECT_EQ(store.list(), std::vector<std::string>{});
  // A new one is stored in upper case.
  ASSERT_TRUE(store.open("ö-y"));
  EXPECT_EQ(store.list(), std::vector<std::string>{"Ö-Y"});
}

// A run holds its protocol alone; changes share it. Two uses in one process exclude each other
// as two processes' do; the holder is named as the system shows it. Nothing is left in the folder.
TEST_F(StoreTest, ARunAndAChangeOfItsProtocolExcludeEachOther) {
  ASSERT_TRUE(store.open("P1"));
  {
    xavcomm::ProtocolUse run = store.useForRun("p1");
    ASSERT_TRUE(run.granted());
    for (int i = 0; i < 2; ++i) {
      xavcomm::ProtocolUse refused = i == 0 ? store.useForChange("P1") : store.useForRun("P1");
      EXPECT_FALSE(refused.granted());
      EXPECT_TRUE(refused.inRun());
      EXPECT_EQ(refused.holderProcess(), getpid());
      EXPECT_EQ(refused.holderUser(), win::userName(geteuid()));
      EXPECT_EQ(refused.refusal(), "");
    }
    EXPECT_TRUE(store.useForChange("P2").granted());   // another protocol is free
  }
  {
    xavcomm::ProtocolUse one = store.useForChange("P1");
    xavcomm::ProtocolUse two = store.useForChange("P1");
    EXPECT_TRUE(one.granted() && two.granted());
    // A run waits for the changes under way.
    std::thread ending([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      xavcomm::ProtocolUse gone = std::move(one), alsoGone = std::move(two);
    });
    xavcomm::ProtocolUse run = store.useForRun("P1");
    ending.join();
    EXPECT_TRUE(run.granted());
  }
  EXPECT_TRUE(store.useForRun("P1").granted());
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(root.native("protocols")))
    if (entry.path().filename().string().front() == '.') left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{".store"});
}

// A run's hold goes with its process: a killed run leaves its protocol free and nothing behind.
// Its hold is named by the system whatever the process says of itself.
TEST_F(StoreTest, AKilledRunLeavesItsProtocolFree) {
  ASSERT_TRUE(store.open("P1"));
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    xavcomm::ProtocolUse run = store.useForRun("P1");
    const char said = run.granted() ? '1' : '0';
    (void)!write(ready[1], &said, 1);
    for (;;) pause();
  }
  char said = 0;
  ASSERT_EQ(read(ready[0], &said, 1), 1);
  EXPECT_EQ(said, '1');
  const xavcomm::ProtocolUse refused = store.useForChange("P1");
  EXPECT_FALSE(refused.granted());
  EXPECT_EQ(refused.holderProcess(), child);
  kill(child, SIGKILL);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  EXPECT_TRUE(store.useForChange("P1").granted());
  close(ready[0]);
  close(ready[1]);
}

TEST_F(StoreTest, NewNamesAreUniqueAndShort) {
  auto a = store.create();
  auto b = store.create();
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  EXPECT_LE(a->size(), 25u);
  // A protocol someone made under the next name is not overwritten.
  Protocol taken;
  taken.put("S", "k", "v");
  ASSERT_TRUE(store.write("XAV00000003", taken));
  auto c = store.create();
  ASSERT_TRUE(c);
  EXPECT_NE(*c, "XAV00000003");
  EXPECT_EQ(store.read("XAV00000003")->value("S", "k"), "v");
}

// Each new protocol is an empty file of its own, made new: a change reaches only its protocol,
// and a file put in the folder under the name that earlier stores shared (".empty") is never
// taken for one.
TEST_F(StoreTest, NewProtocolsStayApartWhenChanged) {
  ASSERT_TRUE(root.write("protocols/.empty", "[Spoilt]\nk=v\n"));
  auto a = store.create();
  auto b = store.create();
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(store.update(*a, [](Protocol& p) {
    p.put("PartData", "rowId", "7");
    return true;
  }));
  EXPECT_EQ(store.read(*a)->value("PartData", "rowId"), "7");
  EXPECT_TRUE(store.read(*b)->empty());
  EXPECT_EQ(root.read("protocols/" + *b + ".txt"), "");
  EXPECT_TRUE(store.erase(*b));
  auto c = store.create();
  ASSERT_TRUE(c);
  EXPECT_TRUE(store.read(*c)->empty());
  struct stat made {};
  ASSERT_EQ(::stat(root.native("protocols/" + *c + ".txt").c_str(), &made), 0);
  EXPECT_EQ(made.st_nlink, 1u);
  EXPECT_EQ(root.read("protocols/.empty"), "[Spoilt]\nk=v\n");
  EXPECT_EQ(store.list(), (std::vector<std::string>{*a, *c}));
}

// The counter goes on from an earlier store's counter file (a record of any width) and is kept
// with a fixed width at the start of the store's own file; a spoilt record starts at the first
// free name.
TEST_F(StoreTest, NewNamesGoOnFromTheCounter) {
  ASSERT_TRUE(root.write("protocols/.counter", "41\n"));
  EXPECT_EQ(store.create(), "XAV00000042");
  EXPECT_EQ(root.read("protocols/.store").substr(0, 9), "00000042\n");
  EXPECT_EQ(store.reserveName(), "XAV00000043");
  EXPECT_EQ(store.create(), "XAV00000044");
  const int fd = ::open(root.native("protocols/.store").c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, "spoilt", 6, 0), 6);
  ::close(fd);
  EXPECT_EQ(store.create(), "XAV00000001");   // the first free name
}

TEST_F(StoreTest, ASpoiltFileIsLeftAlone) {
  ASSERT_TRUE(root.write("protocols/BAD.txt", "no section here\n"));
  EXPECT_TRUE(store.exists("BAD"));
  EXPECT_FALSE(store.read("BAD"));
  EXPECT_FALSE(store.update("BAD", [](Protocol& p) {
    p.put("S", "k", "v");
    return true;
  }));
  EXPECT_EQ(root.read("protocols/BAD.txt"), "no section here\n");
}

// A protocol read once is read from its file again whenever the file was replaced: by a change
// of another process, or by hand.
TEST_F(StoreTest, ReadsSeeEveryReplacementOfTheFile) {
  Protocol first;
  first.put("S", "k", "1");
  ASSERT_TRUE(store.write("SEEN", first));
  EXPECT_EQ(store.read("seen")->value("S", "k"), "1");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(Com_PutKeyWord("SEEN", "S", "k", "2") == 1 ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(store.readShared("SEEN")->value("S", "k"), "2");
  ASSERT_TRUE(root.write("protocols/SEEN.txt", "[S]\nk=three\n"));
  EXPECT_EQ(store.read("SEEN")->value("S", "k"), "three");
  ASSERT_TRUE(root.write("protocols/SEEN.txt", "spoilt\n"));
  EXPECT_FALSE(store.read("SEEN"));
  ASSERT_TRUE(store.erase("SEEN"));
  EXPECT_FALSE(store.read("SEEN"));
}

// Two processes put keys into one protocol at the same time; every key arrives.
TEST_F(StoreTest, TwoProcessesWritingOneProtocolLoseNothing) {
  ASSERT_TRUE(store.open("SHARED"));
  constexpr int kKeys = 150;
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      int failures = 0;
      for (int i = 0; i < kKeys; ++i) {
        const std::string key = "P" + std::to_string(c) + "_" + std::to_string(i);
        if (Com_PutKeyWord("SHARED", "Data", key.c_str(), key.c_str()) != 1) ++failures;
      }
      _exit(failures == 0 ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto p = store.read("SHARED");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->keys("Data").size(), 2u * kKeys);
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < kKeys; ++i) {
      const std::string key = "P" + std::to_string(c) + "_" + std::to_string(i);
      EXPECT_EQ(p->value("Data", key), key);
    }
}

TEST_F(StoreTest, AChangeRemovesTheTemporariesOfKilledWriters) {
  ASSERT_TRUE(store.open("S1"));
  // Left by writers killed mid-save: a protocol's partial temporary and the counter's.
  ASSERT_TRUE(root.write("protocols/.S1.txt.Ab3xYz", std::string(4096, 'x')));
  ASSERT_TRUE(root.write("protocols/..counter.q1W2e3", "12"));
  // Not the store's temporaries: kept.
  ASSERT_TRUE(root.write("protocols/.notes", "mine"));
  ASSERT_TRUE(root.write("protocols/.S1.txt.short", "x"));
  ProtocolStore fresh(store.folder() + "/");
  ASSERT_TRUE(fresh.write("S2", Protocol{}));
  EXPECT_FALSE(win::fileExists(root.native("protocols/.S1.txt.Ab3xYz")));
  EXPECT_FALSE(win::fileExists(root.native("protocols/..counter.q1W2e3")));
  EXPECT_TRUE(win::fileExists(root.native("protocols/.notes")));
  EXPECT_TRUE(win::fileExists(root.native("protocols/.S1.txt.short")));
  EXPECT_TRUE(win::fileExists(root.native("protocols/S1.txt")));
  EXPECT_EQ(fresh.list(), (std::vector<std::string>{"S1", "S2"}));
}

// A write-protected protocol is kept whole, empty or not, by every change and by the API a
// calculation program saves through: the change fails with "Permission denied".
TEST_F(StoreTest, AWriteProtectedProtocolIsRefusedEmptyOrNot) {
  const struct {
    const char* name;
    std::function<bool(ProtocolStore&, const char*)> change;
  } changes[] = {
      {"update", [](ProtocolStore& s, const char* n) {
         return s.update(n, [](Protocol& p) { p.put("Globals", "Unit", "mm"); return true; });
       }},
      {"write", [](ProtocolStore& s, const char* n) {
         Protocol p;
         p.put("Globals", "Unit", "mm");
         return s.write(n, p);
       }},
      {"Com_PutKeyWord", [](ProtocolStore&, const char* n) { return Com_PutKeyWord(n, "Globals", "Unit", "mm") == 1; }},
  };
  for (const char* text : {"", "[Globals]\nUnit=in\n"}) {
    for (const auto& change : changes) {
      SCOPED_TRACE(std::string(change.name) + (*text ? ", with content" : ", empty"));
      ASSERT_TRUE(root.write("protocols/WP.txt", text));
      ASSERT_EQ(chmod(root.native("protocols/WP.txt").c_str(), 0444), 0);
      struct stat before {};
      ASSERT_EQ(stat(root.native("protocols/WP.txt").c_str(), &before), 0);
      errno = 0;
      EXPECT_FALSE(change.change(store, "WP"));
      if (std::string(change.name) != "Com_PutKeyWord") EXPECT_EQ(store.lastError(), EACCES);
      struct stat after {};
      ASSERT_EQ(stat(root.native("protocols/WP.txt").c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_mode & 07777, 0444u);
      EXPECT_EQ(root.read("protocols/WP.txt"), text);
      fs::remove(root.native("protocols/WP.txt"));
    }
  }
}

// A FIFO under a protocol's name is no protocol: reading it neither waits nor reads.
TEST_F(StoreTest, AFifoUnderAProtocolsNameIsNotWaitedFor) {
  ASSERT_TRUE(win::makeDirectories(root.native("protocols")));
  ASSERT_EQ(mkfifo(root.native("protocols/PIPE.txt").c_str(), 0644), 0);
  alarm(10);   // a read that waits ends the test by the signal
  EXPECT_FALSE(store.read("PIPE"));
  EXPECT_FALSE(store.update("PIPE", [](Protocol& p) { p.put("S", "k", "v"); return true; }));
  char buffer[256] = {};
  EXPECT_LT(Com_GetKeyWord("PIPE", "S", "k", buffer), 1);
  alarm(0);
}

// A protocol file past the budget of a protocol text (another member's, grown by hand) is refused
// by its size before it is read, naming the size and the budget: no command of a colleague that
// reads it takes its size in memory and time. A text one byte within the budget is read.
TEST_F(StoreTest, AProtocolPastTheBudgetIsRefusedByItsSizeBeforeItIsRead) {
  const std::string text = "[Acad]\nReCalc=1\n";
  const uint64_t budget = uint64_t{16} << 20;
  for (const uint64_t size : {budget, budget + 1}) {
    SCOPED_TRACE(size);
    // A comment line fills the file to the size: a readable text of that many bytes.
    ASSERT_TRUE(root.write("protocols/BIG.txt", text + "#" + std::string(size - text.size() - 2, 'x') + "\n"));
    ASSERT_EQ(fs::file_size(root.native("protocols/BIG.txt")), size);
    EXPECT_TRUE(store.exists("BIG"));
    if (size == budget) {
      ASSERT_TRUE(store.read("BIG"));
      EXPECT_EQ(store.read("BIG")->value("Acad", "ReCalc"), "1");
      continue;
    }
    EXPECT_FALSE(store.read("BIG"));
    EXPECT_EQ(store.readError("BIG").value_or(""),
              "the file holds 16777217 bytes, more than a protocol text may (16777216): it is not read");
  }
  // Nor does a change make a protocol past the budget: it is refused, and the protocol keeps
  // what it held.
  ASSERT_TRUE(store.open("GROW"));
  ASSERT_TRUE(store.update("GROW", [](Protocol& p) { return p.put("Data", "a", "1"), true; }));
  EXPECT_FALSE(store.update("GROW", [&](Protocol& p) { return p.put("Data", "b", std::string(budget, 'x')), true; }));
  EXPECT_EQ(store.lastError(), EFBIG);
  EXPECT_EQ(root.read("protocols/GROW.txt"), "[Data]\na=1\n");
}
