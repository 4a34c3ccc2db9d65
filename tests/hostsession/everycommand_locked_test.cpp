// Every command of data/commands.tsv run to its end on the same drawing with layer 0 locked (the
// layer of nearly every object the answers pick) and an unlocked layer current. The rule held:
// no object on a locked layer changes or goes, no named block's objects on a locked layer change
// (nothing is copied from such a layer into it), and a command that changes or copies nothing
// says why ("... locked layer.") rather than doing nothing in silence. UNDO Mark ... Back around
// each row gives the next one the drawing as it was.
// The harness's helpers of the Escape rounds are not used here.
#pragma GCC diagnostic ignored "-Wunused-function"
#define EVERYCOMMAND_HARNESS_ONLY
#include "everycommand_test.cpp"

namespace {

// An unlocked layer current, layer 0 locked, and the record of what lies on locked layers:
// evkeep keeps it, evsame answers T when it is as kept, else the first handle that differs, or the
// first block that differs with its count of such objects before and after and their types now.
// Anonymous blocks (a dimension's picture, drawn again when its style changes) are left out.
const char kLocked[] =
    "-LAYER\nM\nEVFREE\n\n"
    "-LAYER\nLO\n0\n\n"
    "(defun evlk (e / l) (setq l (tblsearch \"LAYER\" (cdr (assoc 8 (entget e))))) "
    "(and l (= 4 (logand 4 (cdr (assoc 70 l))))))\n"
    "(defun evwalk (e / r) (while e (if (evlk e) (setq r (cons (entget e) r))) (setq e (entnext e))) r)\n"
    "(defun evblocks (/ b r) (setq b (tblnext \"BLOCK\" T)) (while b (if (/= (substr (cdr (assoc 2 b)) 1 1) \"*\") "
    "(setq r (cons (cons (cdr (assoc 2 b)) (evwalk (cdr (assoc -2 b)))) r))) (setq b (tblnext \"BLOCK\"))) r)\n"
    "(defun evkeep () (setq evms (evwalk (entnext)) evbl (evblocks)) (length evms))\n"
    "(defun evsame (/ ok b) (setq ok T) "
    "(foreach l evms (if (and (eq ok T) (not (equal l (entget (cdr (assoc -1 l)))))) (setq ok (cdr (assoc 5 l))))) "
    "(foreach k evbl (setq b (tblsearch \"BLOCK\" (car k))) "
    "(if (and (eq ok T) b (not (equal (cdr k) (evwalk (cdr (assoc -2 b)))))) (setq ok (list (car k) (length (cdr k)) (length (evwalk (cdr (assoc -2 b)))) (mapcar (quote (lambda (x) (cdr (assoc 0 x)))) (evwalk (cdr (assoc -2 b)))))))) ok)\n";

const char kKeep[] = "(evkeep)";
const char kSame[] = "(evsame)";

// Rows not held yet, with the reason; run and printed.
const std::map<std::string, std::string> kKnownFailures = {
};

// What the transcript answered to the expression typed at `at` or after; moves `at` past it.
std::string answerAfter(const std::string& said, const std::string& expression, size_t& at) {
  const std::string asked = "Command: " + expression + "\n";
  const size_t found = said.find(asked, at);
  if (found == std::string::npos) return "";
  const size_t start = found + asked.size(), end = said.find('\n', start);
  at = end == std::string::npos ? said.size() : end;
  return said.substr(start, at - start);
}

}  // namespace

TEST_P(EveryCommandShardTest, ALockedLayerIsLeftAsItWasAndSaidSo) {
  if (!testsupport::CadhostRoot::haveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  std::string error;
  std::vector<Row> rows;
  int index = 0;
  for (const Row& row : readTable(error))
    if (row.kind != "excluded" && index++ % kShards == GetParam()) rows.push_back(row);
  ASSERT_EQ(error, "");

  std::string script = kLocked;
  for (const Row& row : rows)
    script += std::string(kKeep) + "\nUNDO\nM\n%snapshot " + row.name + "\n" + commandLines(row, 0) + "%snapshot = " +
              row.name + "\n" + kSame + "\nUNDO\nB\n";
  std::string said;
  ASSERT_TRUE(session(script, said));
  size_t at = said.find("\n#READY");
  for (const Row& row : rows) {
    std::vector<std::string> faults;
    const std::string kept = answerAfter(said, kKeep, at);
    const size_t start = at;
    const std::string snapshot = nextSaid(said, "%snapshot " + row.name + ": ", at);
    const std::string stretch = said.substr(start, at - start);
    const std::string same = answerAfter(said, kSame, at);
    if (kept.empty() || snapshot.empty() || same.empty()) {
      ADD_FAILURE() << row.name << ": the transcript lost its place\n" << said.substr(start, 3000);
      break;
    }
    if (same != "T") faults.push_back("changed what lies on a locked layer: " + same);
    const bool changed = snapshot.find(": differs") != std::string::npos;
    if (row.kind != "no-change" && !changed && stretch.find("locked layer") == std::string::npos)
      faults.push_back("changed nothing and said nothing of the locked layer");
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    const auto known = kKnownFailures.find(row.name);
    if (known != kKnownFailures.end()) {
      if (all.empty()) std::cout << row.name << " (a known failure) passes now\n";
      else std::cout << row.name << " (known failure: " << known->second << "):" << all << "\n";
      continue;
    }
    if (!all.empty())
      ADD_FAILURE() << row.name << " (data/commands.tsv line " << row.line << "):" << all << "\n" << stretch;
  }
}

INSTANTIATE_TEST_SUITE_P(LockedShards, EveryCommandShardTest, ::testing::Range(0, kShards));
