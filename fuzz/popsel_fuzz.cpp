// Context menus on any bytes: the same bytes as a command text (evaluated, the limits hold, a
// failed text comes back unchanged) and as a popup menu file (read, every id's text answered).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "contextmenus/commandtext.h"
#include "contextmenus/popuptable.h"

namespace {

class Host : public CTQCommandTextHost {
 public:
  std::string sysVarText(const std::string& name) override { return name; }
  std::string propertyText(const std::string&) override { return "P"; }
  void gripsOff() override {}
  void print(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Host host;
  CTQCommandExpression expression(host);
  std::string result;
  if (!expression.evaluate(text, result) && expression.evaluateOrKeep(text) != text) std::abort();

  char path[] = "/tmp/popsel_fuzz_XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return 0;
  if (write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    unlink(path);
    return 0;
  }
  close(fd);
  CTQPopupMenuTable table;
  if (table.load(path) != 1) std::abort();
  for (long id = 4999; id < 5000 + static_cast<long>(size) + 2; ++id) (void)table.getCommandText(id).GetLength();
  unlink(path);
  return 0;
}
