// Any bytes as a DXF file for the pair reader of the drawing library's import: the ENTITIES
// section is looked for and every entity read; entities never keep handles or subclass markers,
// each starts with its code 0 pair, and the reading ends.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dxfreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/dxfpairs_fuzz." + std::to_string(getpid());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
  drawlib::DxfReader reader;
  if (!reader.open(path)) return 0;
  if (reader.findSection(drawlib::DxfReader::kEntities, 0, 0)) {
    size_t entities = 0;
    while (reader.readEntity()) {
      if (++entities > size) std::abort();  // each entity takes at least one pair of the input
      if (reader.pairs().empty() || reader.pairs().front().code != 0) std::abort();
      for (size_t i = 0; i < reader.pairs().size(); ++i) {
        const drawlib::DxfPair& pair = reader.pairs()[i];
        if (pair.code == 5 || pair.code == 100 || (i > 0 && pair.code == 0)) std::abort();
      }
      double real = 0;
      int whole = 0;
      std::string text;
      reader.getReal(10, real);
      reader.getInt(62, whole);
      reader.findValue(8, text);
      (void)reader.isType("LINE");
    }
  }
  reader.close();
  std::remove(path.c_str());
  return 0;
}
