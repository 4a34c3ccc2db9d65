// Link texts of any bytes: the items hold strings of at most 250 characters and give the same
// elements back. The same bytes read as a chain of items (one per line, the first byte choosing
// the group) are turned into text without fault.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/linkcodec.h"

namespace {

// The elements of a link text as the grammar gives them, each followed by "<@EL>".
std::string expectedText(std::string_view text) {
  size_t pid = text.find("<@PID>");
  if (pid != std::string_view::npos) text.remove_prefix(pid + 6);
  std::string result;
  for (size_t end = text.find("<@EL>"); end != std::string_view::npos; end = text.find("<@EL>")) {
    result += std::string(text.substr(0, end)) + "<@EL>";
    text.remove_prefix(end + 5);
  }
  return result;
}

resbuf* chainOf(std::string_view bytes) {
  static const int kCodes[] = {1000, 1005, 1002, 1070, 1000, 1000, 1005, 1040};
  resbuf* head = nullptr;
  resbuf** tail = &head;
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    const int code = line.empty() ? 1000 : kCodes[static_cast<unsigned char>(line[0]) % 8];
    resbuf* item = acutNewRb(code);
    if (code == 1070) item->resval.rint = 1;
    else if (code == 1040) item->resval.rreal = 1.0;
    else acutNewString(std::string(line.empty() ? line : line.substr(1)).c_str(), item->resval.rstring);
    *tail = item;
    tail = &item->rbnext;
  }
  return head;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Texts are C strings: they end at the first zero byte.
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.c_str();
  resbuf* items = tqLinkStringToList(text.c_str());
  for (const resbuf* item = items; item; item = item->rbnext)
    if (std::strlen(item->resval.rstring) > 250) std::abort();
  CString back;
  tqLinkListToString(items, back);
  if (std::string(back.GetString()) != expectedText(text)) std::abort();
  acutRelRb(items);

  resbuf* chain = chainOf(text);
  tqLinkListToString(chain, back);
  acutRelRb(chain);
  return 0;
}
