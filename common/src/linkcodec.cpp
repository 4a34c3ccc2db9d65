// The link item codec: link text <-> link items <-> protocol buffer items. Each element becomes
// "+" pieces of 249 characters (250 and longer, or led by "+"), a handle triple (1000 text up to
// "-HND:", 1005 handle, 1000 rest from the "-" after it), or one 1000 item. Every text, turned
// into items and back, gives its elements unchanged.
#include "common/linkcodec.h"

#include <cstring>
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

// Builds a chain of link items element by element. A long element ends with its first piece
// shorter than 250 characters; when one ends with a full piece and the next element is stored
// as "+" items too, a bare "+" piece closes it, so that the two are not read as one.
class ChainBuilder {
 public:
  void add(int code, std::string_view text) {
    resbuf* item = acutNewRb(code);
    acutNewString(std::string(text).c_str(), item->resval.rstring);
    *tail_ = item;
    tail_ = &item->rbnext;
  }
  void addElement(std::string_view element);
  resbuf* take() {
    resbuf* chain = head_;
    head_ = nullptr;
    tail_ = &head_;
    openPiece_ = false;
    return chain;
  }
  ~ChainBuilder() { acutRelRb(head_); }

 private:
  void addPieces(std::string_view element);
  resbuf* head_ = nullptr;
  resbuf** tail_ = &head_;
  bool openPiece_ = false;   // the last item is a full piece
};

// Pieces: elements of 250 characters and longer, and those that start with "+" (which would
// otherwise read as a piece) unless they hold a handle reference.
void ChainBuilder::addPieces(std::string_view element) {
  if (openPiece_) add(1000, "+");
  size_t at = 0;
  do {
    std::string_view part = element.substr(at, kPiece);
    add(1000, std::string("+") + std::string(part));
    openPiece_ = part.size() == kPiece;
    at += kPiece;
  } while (at < element.size());
}

void ChainBuilder::addElement(std::string_view element) {
  size_t mark = element.size() > kPiece ? std::string_view::npos : element.find(kHandleMark);
  if (element.size() > kPiece || (mark == std::string_view::npos && !element.empty() && element[0] == '+')) {
    addPieces(element);
    return;
  }
  openPiece_ = false;
  if (mark == std::string_view::npos) {
    add(1000, element);
    return;
  }
  size_t handleStart = mark + kHandleMark.size();
  // Without a "-" after the handle, the handle runs to the end and the rest is empty, so that
  // the three items still join back into the element.
  size_t handleEnd = element.find('-', handleStart);
  if (handleEnd == std::string_view::npos) handleEnd = element.size();
  add(1000, element.substr(0, handleStart));
  add(1005, element.substr(handleStart, handleEnd - handleStart));
  add(1000, element.substr(handleEnd));
}

bool isText(const resbuf* item) { return item && (item->restype == 1000 || item->restype == 1005); }

const char* textOf(const resbuf* item) { return item->resval.rstring ? item->resval.rstring : ""; }

// The first item of a handle triple: a 1000 text ending with "-HND:" followed by the handle.
bool isTripleHead(const resbuf* item) {
  std::string_view text = textOf(item);
  return item->restype == 1000 && item->rbnext && item->rbnext->restype == 1005 && text.size() >= kHandleMark.size() &&
         text.substr(text.size() - kHandleMark.size()) == kHandleMark;
}

bool isPiece(const resbuf* item) { return item->restype == 1000 && textOf(item)[0] == '+' && !isTripleHead(item); }

// The element that starts at `item`: a handle triple joined, the pieces of a long element
// joined, or the item's text. `item` moves to the last item used.
std::string takeElement(const resbuf*& item) {
  if (isTripleHead(item)) {
    std::string element = textOf(item);
    for (int i = 0; i < 2 && isText(item->rbnext); ++i) {
      item = item->rbnext;
      element += textOf(item);
    }
    return element;
  }
  if (!isPiece(item)) return textOf(item);
  std::string element(std::string_view(textOf(item)).substr(1));
  while (std::strlen(textOf(item)) == kPiece + 1 && item->rbnext && isPiece(item->rbnext)) {
    item = item->rbnext;
    element += std::string_view(textOf(item)).substr(1);
  }
  return element;
}

// Calls `use` with each element of the items from `first` up to a 1002 item or the end.
template <class Use>
void forEachElement(const resbuf* first, Use use) {
  for (const resbuf* item = first; item && item->restype != 1002; item = item->rbnext)
    if (isText(item)) use(takeElement(item));
}

}  // namespace

resbuf* tqLinkStringToList(const char* text) {
  if (!text) return nullptr;
  std::string_view rest(text);
  size_t pid = rest.find(kPid);
  if (pid != std::string_view::npos) rest.remove_prefix(pid + kPid.size());
  ChainBuilder chain;
  for (size_t end = rest.find(kEnd); end != std::string_view::npos; end = rest.find(kEnd)) {
    chain.addElement(rest.substr(0, end));
    rest.remove_prefix(end + kEnd.size());
  }
  return chain.take();
}

int tqLinkListToString(const resbuf* first, CString& text) {
  std::string result;
  bool any = false;
  forEachElement(first, [&](const std::string& element) {
    result += element;
    result += kEnd;
    any = true;
  });
  text = any ? CString(result) : CString("");
  return any ? 1 : 0;
}

int tqPutLinkItems(const CTQProtocolBuffer& buffer, const resbuf* first) {
  auto put = tqXavFunctions().Com_PutBuffItem;
  if (!first || !put) return 0;
  const int32_t handle = buffer.getHandle();
  int last = 1;
  forEachElement(first, [&](const std::string& element) { last = put(handle, element.c_str(), 0); });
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
    chain.addElement(std::string_view(text.data()));
    if (lastItem == 1) break;
  }
  return chain.take();
}
