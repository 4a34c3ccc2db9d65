// Level extended data of any content: the bytes become the "ZELKO" groups of a line (strings,
// braces, reals, integers), whose level is read and stepped; a hidden view lifts the drawing and
// restores it, and the line must end exactly where it was.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cad/entlist.h"
#include "cad/resbuf.h"
#include "common/ename.h"
#include "core/visibility.h"
#include "core_session.h"

namespace {

// Appends the next group decoded from the bytes; false when they are used up.
bool nextGroup(const uint8_t*& p, const uint8_t* end, resbuf**& tail) {
  if (p >= end) return false;
  const int kind = *p++ % 6;
  auto take = [&](void* into, size_t n) {
    std::memset(into, 0, n);
    const size_t have = std::min(n, static_cast<size_t>(end - p));
    std::memcpy(into, p, have);
    p += have;
  };
  resbuf* rb = nullptr;
  switch (kind) {
    case 0: {
      const size_t length = p < end ? *p++ % 24 : 0;
      std::string text(reinterpret_cast<const char*>(p), std::min(length, static_cast<size_t>(end - p)));
      p += text.size();
      rb = acutNewRb(1000);
      acutNewString(text.c_str(), rb->resval.rstring);
      break;
    }
    case 1:
    case 2:
      rb = acutNewRb(1002);
      acutNewString(kind == 1 ? "{" : "}", rb->resval.rstring);
      break;
    case 3:
      rb = acutNewRb(1040);
      take(&rb->resval.rreal, sizeof(double));
      break;
    case 4:
      rb = acutNewRb(1070);
      take(&rb->resval.rint, sizeof(short));
      break;
    default:
      rb = acutNewRb(1071);
      take(&rb->resval.rlong, sizeof(int32_t));
      break;
  }
  *tail = rb;
  tail = &rb->rbnext;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzcore::Session session;
  static const int registered = acdbRegApp("ZELKO");
  (void)registered;

  const ads_point start = {0, 0, 0}, end = {10, 0, 0};
  resbuf* list = acutBuildList(RTDXF0, "LINE", 8, "CONTOUR", 10, start, 11, end, -3, 1001, "ZELKO", RTNONE);
  resbuf** tail = &list;
  while (*tail) tail = &(*tail)->rbnext;
  const uint8_t* p = data;
  for (int groups = 0; groups < 64 && nextGroup(p, data + size, tail); ++groups) {
  }
  const int made = acdbEntMake(list);
  acutRelRb(list);
  if (made != RTNORM) return 0;
  ads_name last = {0, 0};
  acdbEntLast(last);
  const CTQEname line(last);

  double level = 0;
  if (CTQVisibility::getObjectLevel(line, level)) CTQVisibility::setObjectLevel(line, level + 1);
  CTQVisibility& engine = tqVisibility();
  engine.readSettings();
  CTQSolveRecord record;
  engine.solveForView(record);
  engine.restoreAfterSolve(record);
  resbuf* after = acdbEntGet(last);
  for (resbuf* rb = after; rb; rb = rb->rbnext)
    if ((rb->restype == 10 || rb->restype == 11) && rb->resval.rpoint[2] != 0.0) std::abort();   // moved for good
  acutRelRb(after);
  acdbEntDel(last);
  return 0;
}
