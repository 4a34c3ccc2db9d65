// CTQResbufChain: a host result-buffer chain held with a cursor (the current item, the one
// before it, its position), the last item and the item count; the holder frees the chain.
#pragma once

#include "cad/resbuf.h"

class CTQResbufChain {
 public:
  CTQResbufChain() = default;
  CTQResbufChain(const CTQResbufChain&) = delete;
  CTQResbufChain& operator=(const CTQResbufChain&) = delete;
  // Frees the chain and clears the fields.
  virtual ~CTQResbufChain();

  // Takes the chain (null keeps the chain held now), counts its items, finds the last one and
  // puts the cursor on the head.
  void attach(resbuf* chain);
  // Walks from the item (the head when null, index 0) to the last item, which becomes current.
  void gotoLast(resbuf* start);

  resbuf* head = nullptr;
  resbuf* previous = nullptr;
  resbuf* current = nullptr;
  resbuf* last = nullptr;
  int index = -1;
  int count = 0;
};
