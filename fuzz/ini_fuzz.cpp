// INI text of any bytes: the file reads back byte for byte, and adding a section keeps every
// byte that was there.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "win/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  win::IniFile ini;
  ini.parse(text);
  if (ini.text() != text) std::abort();
  for (const std::string& section : ini.sections()) {
    for (const std::string& key : ini.keys(section)) (void)ini.get(section, key);
    (void)ini.sectionLines(section);
  }
  // A new section goes after everything there was; only an open last line gets its line end.
  const bool fresh = !ini.hasSection("FuzzSection");
  ini.set("FuzzSection", "key", "value");
  std::string kept = text;
  if (!kept.empty() && kept.back() == '\r') kept.pop_back();
  if (fresh && ini.text().compare(0, kept.size(), kept) != 0) std::abort();
  if (ini.get("FuzzSection", "key").value_or("") != "value") std::abort();
  return 0;
}
