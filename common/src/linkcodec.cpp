// The link item codec: link text <-> link items <-> protocol buffer items. Each element becomes
// "+" pieces of 249 characters (250 and longer), a handle triple (1000 text up to "-HND:", 1005
// handle, 1000 rest from the "-" after it), or one 1000 item.
#include "common/linkcodec.h"

#include <string>
#include <string_view>
#include <vector>

#include "common/xavlink.h"

namespace {

constexpr std::string_view kPid = "<@PID>";
constexpr std::string_view kEnd = "<@EL>";
constexpr std::string_view kHandleMark = "-HND:";
constexpr size_t kPiece = 249;
constexpr int kBufferRoom = 16384;

class ChainBuilder {
 public:
  void add(int code, std::string_view text) {
    resbuf* item = acutNewRb(code);
    acutNewString(std::string(text).c_str(), item->resval.rstring);
    *tail_ = item;
    tail_ = &item->rbnext;
  }
  resbuf* take() {
    resbuf* chain = head_;
    head_ = nullptr;
    tail_ = &head_;
    return chain;
  }
  ~ChainBuilder() { acutRelRb(head_); }

 private:
  resbuf* head_ = nullptr;
  resbuf** tail_ = &head_;
};

void addElement(ChainBuilder& chain, std::string_view element) {
  if (element.size() >= kPiece + 1) {
    for (size_t at = 0; at < element.size(); at += kPiece)
      chain.add(1000, std::string("+") + std::string(element.substr(at, kPiece)));
    return;
  }
  size_t mark = element.find(kHandleMark);
  if (mark == std::string_view::npos) {
    chain.add(1000, element);
    return;
  }
  size_t handleStart = mark + kHandleMark.size();
  // Without a "-" after the handle, the handle runs to the end and the rest is empty, so that
  // the three items still join back into the element.
  size_t handleEnd = element.find('-', handleStart);
  if (handleEnd == std::string_view::npos) handleEnd = element.size();
  chain.add(1000, element.substr(0, handleStart));
  chain.add(1005, element.substr(handleStart, handleEnd - handleStart));
  chain.add(1000, element.substr(handleEnd));
}

bool isText(const resbuf* item) { return item && (item->restype == 1000 || item->restype == 1005); }

const char* textOf(const resbuf* item) { return item->resval.rstring ? item->resval.rstring : ""; }

// The element that starts at `item`: its text, joined with the next two text items when it holds
// a handle reference. `item` moves to the last item used. A "+" piece of a long element is never
// a handle triple (only short elements are split at a handle), so it is not joined with the
// items after it, which belong to the next piece or element.
std::string takeElement(const resbuf*& item) {
  std::string element = textOf(item);
  if (element[0] != '+' && element.find(kHandleMark) != std::string::npos) {
    for (int i = 0; i < 2 && isText(item->rbnext); ++i) {
      item = item->rbnext;
      element += textOf(item);
    }
  }
  return element;
}

}  // namespace

resbuf* tqLinkStringToList(const char* text) {
  if (!text) return nullptr;
  std::string_view rest(text);
  size_t pid = rest.find(kPid);
  if (pid != std::string_view::npos) rest.remove_prefix(pid + kPid.size());
  ChainBuilder chain;
  for (size_t end = rest.find(kEnd); end != std::string_view::npos; end = rest.find(kEnd)) {
    addElement(chain, rest.substr(0, end));
    rest.remove_prefix(end + kEnd.size());
  }
  return chain.take();
}

int tqLinkListToString(const resbuf* first, CString& text) {
  std::string result;
  for (const resbuf* item = first; item && item->restype != 1002; item = item->rbnext) {
    if (!isText(item)) continue;
    std::string element = takeElement(item);
    if (result.empty())
      result = element;
    else
      result += std::string(kEnd) + element;
  }
  if (result.empty()) {
    text = "";
    return 0;
  }
  text = CString(result + std::string(kEnd));
  return 1;
}

int tqPutLinkItems(const CTQProtocolBuffer& buffer, const resbuf* first) {
  auto put = tqXavFunctions().Com_PutBuffItem;
  if (!first || !put) return 0;
  const int32_t handle = buffer.getHandle();
  int last = 1;
  std::string pending;
  auto flushPending = [&]() {
    if (pending.empty()) return;
    last = put(handle, pending.c_str(), 0);
    pending.clear();
  };
  for (const resbuf* item = first; item && item->restype != 1002; item = item->rbnext) {
    if (!isText(item)) continue;
    const char* piece = textOf(item);
    if (piece[0] == '+') {
      pending += piece + 1;
      continue;
    }
    flushPending();
    std::string element = takeElement(item);
    last = put(handle, element.c_str(), 0);
  }
  flushPending();
  if (last == 1) put(handle, "", 1);
  return last;
}

resbuf* tqGetLinkItems(const CTQProtocolBuffer& buffer) {
  auto get = tqXavFunctions().Com_GetBuffItem;
  if (!get) return nullptr;
  const int32_t handle = buffer.getHandle();
  std::vector<char> text(kBufferRoom + 1);
  ChainBuilder chain;
  for (int n = 0; n < kMaxLinkBufferItems; ++n) {
    std::fill(text.begin(), text.end() - 1, ' ');
    text.back() = '\0';
    int16_t lastItem = 0;
    if (get(handle, text.data(), &lastItem) != 1) break;
    addElement(chain, std::string_view(text.data()));
    if (lastItem == 1) break;
  }
  return chain.take();
}
