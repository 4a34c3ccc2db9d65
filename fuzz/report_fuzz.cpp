// Saved-report text of any bytes: the tree it reads, written as a report and read again, is the
// same tree (the written text reads back to itself).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "diagnostics/report_file.h"

namespace {

std::string written(const CTreeCtrl& tree) { return reportLines(tree, tree.GetRootItem()); }

void read(CTreeCtrl& tree, const std::string& text) {
  tree.DeleteAllItems();
  loadReport(tree, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Never destroyed: the window table it is registered in may go first at exit.
  static CTreeCtrl& tree = *[] {
    auto* t = new CTreeCtrl;
    if (!t->Create(0, CRect(0, 0, 10, 10), nullptr, 1)) std::abort();
    return t;
  }();
  read(tree, std::string(reinterpret_cast<const char*>(data), size));
  const std::string once = written(tree);
  read(tree, once);
  if (written(tree) != once) std::abort();
  return 0;
}
