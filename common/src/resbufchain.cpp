// The result-buffer chain holder: attaching, walking to the last item, freeing.
#include "common/resbufchain.h"

CTQResbufChain::~CTQResbufChain() {
  if (head) acutRelRb(head);
  head = previous = current = last = nullptr;
  index = 0;
  count = 0;
}

void CTQResbufChain::attach(resbuf* chain) {
  // A null or already held chain frees nothing: attach then only recounts the held items and
  // rewinds the cursor.
  if (chain && chain != head) {
    if (head) acutRelRb(head);
    head = chain;
  }
  count = 0;
  last = nullptr;
  for (resbuf* item = head; item; item = item->rbnext) {
    last = item;
    ++count;
  }
  previous = nullptr;
  current = head;
  index = head ? 0 : -1;
}

void CTQResbufChain::gotoLast(resbuf* start) {
  previous = nullptr;
  // index counts on from its present value, so it has to be the position of start already; only a
  // null start resets it to 0.
  if (!start) {
    start = head;
    index = 0;
  }
  if (!start) return;
  current = start;
  while (current->rbnext) {
    previous = current;
    current = current->rbnext;
    ++index;
  }
  last = current;
}
