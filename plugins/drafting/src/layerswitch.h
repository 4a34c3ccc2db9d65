// What a drafting command changes for a while and gives back: system variables swapped in from a
// list and out again, and a defined layer made current with the user's layer, linetype and
// colour restored afterwards (the layer service gives the layer back but leaves the current
// linetype and colour BYLAYER).
#pragma once

#include <memory>

#include "cad/resbuf.h"

// A host value list owned by its holder.
struct CTQResbufFree {
  void operator()(resbuf* list) const;
};
using CTQOwnedResbuf = std::unique_ptr<resbuf, CTQResbufFree>;

// Sets each variable named in the list (5005 name, then its value) to the value and answers the
// list of the values they had; a pair whose read or set fails is left out. The walk stops at the
// first item that is not a name. The list handed in stays the caller's.
resbuf* tqSwapVariableList(const resbuf* list);

class CTQDefinedLayerSwitch {
 public:
  // Notes CELTYPE and CECOLOR, then makes the defined layer current through the layer service;
  // 0 when the service is missing or refuses.
  int set(int definedLayer);
  // The layer current before, and the noted linetype and colour; nothing when nothing was set.
  void restore();

 private:
  CTQOwnedResbuf look_;
  bool switched_ = false;
};
