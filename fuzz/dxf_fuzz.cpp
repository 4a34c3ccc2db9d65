// Drawing files of any bytes through the DXF reader: it refuses or opens without a fault, and
// what it opened is written, read back and written again, to the same text byte for byte (a
// drawing saved twice does not drift). With DXF_FUZZ_DUMP=PREFIX a drift leaves both saves in
// PREFIX.first and PREFIX.second.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cad/dxf.h"

namespace {

// The line where two written texts part, both versions, on standard error.
void tellDrift(const std::string& first, const std::string& second) {
  size_t at = 0, line = 1;
  while (at < first.size() && at < second.size() && first[at] == second[at]) {
    if (first[at] == '\n') ++line;
    ++at;
  }
  const size_t start = first.rfind('\n', at == 0 ? 0 : at - 1);
  const size_t from = start == std::string::npos ? 0 : start + 1;
  auto lineAt = [from](const std::string& text) { return text.substr(from, text.find('\n', from) - from); };
  std::fprintf(stderr, "the second save differs from the first at line %zu:\n  first:  \"%s\"\n  second: \"%s\"\n",
               line, lineAt(first).c_str(), lineAt(second).c_str());
}

void writeFile(const std::string& path, const std::string& text) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  AcDbDatabase db(false, true);
  std::vector<cad::AuditEntry> audit;
  if (cad::readDxfText(&db, text, &audit) != Acad::eOk) return 0;
  std::string saved;
  if (cad::writeDxfText(&db, saved) != Acad::eOk) std::abort();
  AcDbDatabase back(false, true);
  if (cad::readDxfText(&back, saved) != Acad::eOk) std::abort();
  std::string again;
  if (cad::writeDxfText(&back, again) != Acad::eOk) std::abort();
  if (again != saved) {
    if (const char* prefix = std::getenv("DXF_FUZZ_DUMP")) {  // both saves, for a diff
      writeFile(std::string(prefix) + ".first", saved);
      writeFile(std::string(prefix) + ".second", again);
    }
    tellDrift(saved, again);
    std::abort();
  }
  return 0;
}
