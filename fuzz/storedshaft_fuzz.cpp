// The stored-shaft browser on any bytes: as the folder's list of file names (the stored shafts,
// their part numbers and picture names), as a shaft's picture (a thumbnail of any size) and as
// a stored calculation file whose figures are shown, or its damage named.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "forms/runtime.h"
#include "shaft/frm_ext_db.h"
#include "shell/protocol.h"
#include "win/testing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static forms::Runtime runtime;
  static win::test::TempRoot root;
  static const bool tools = root.copyFromInstall("tools");
  (void)tools;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // The folder's file names, one a line.
  std::vector<std::string> files;
  for (size_t at = 0; at <= bytes.size();) {
    const size_t end = std::min(bytes.find('\n', at), bytes.size());
    files.push_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  for (const char* filter : {"", "1", "SHAFT"})
    for (const ExtDB::StoredShaft& shaft : ExtDB::ListStoredShafts(files, filter)) (void)ExtDB::PictureFileOf(shaft.file);

  root.write("bin/SHAFT1.bmp", bytes);
  for (int side : {1, 7, 48}) (void)ExtDB::LoadThumbnail(root.native("bin/SHAFT1.bmp"), side, side + 1);

  std::string protocol;
  Protocol::OpenProtocol(protocol);
  if (Protocol::SetWholeProtocol(protocol, bytes + std::string(1, '\0')) == 1) {
    const ExtDB::StoredShaftData shaft = ExtDB::ReadStoredShaft(protocol);
    if (shaft.damage.empty() && (shaft.count < 1 || shaft.count > 25 || !(shaft.length > 0))) __builtin_trap();
  }
  Protocol::CloseProtocol(protocol);
  Protocol::EraseProtocol(protocol);
  return 0;
}
