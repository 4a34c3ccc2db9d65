// The AutoLISP functions of the layer service (TQla, TQsysla, TQlaname, TQlaprop, TQsyslaprop,
// TQsgvar) and the unique names of UniqueName.
#include <cstring>

#include "cad/lisp.h"
#include "cad/sysvars.h"
#include "common/layersrv.h"
#include "common/lispargs.h"
#include "common/records.h"
#include "common/utilssrv.h"
#include "core/corefunctions.h"
#include "common/uniquename.h"
#include "core/layercommands.h"

namespace {

// The text matters only when ok is set. It comes by reference, so a caller may fill it in the same
// call that works out ok.
int retString(int ok, const CString& text) {
  if (ok) acedRetStr(text);
  else acedRetNil();
  return RSRSLT;
}

int retFlags(int ok, int flags) {
  if (ok) acedRetInt(flags);
  else acedRetNil();
  return RSRSLT;
}

// TQla and TQsysla: the layer current before a successful switch.
int switchLayer(int (TQLayerSrv::*switchTo)(int)) {
  // CLAYER is read before the switch, since afterwards the old name would be gone. If "0" is
  // current and the switch succeeds, "0" is returned, ready for switching back. If the reading or
  // the switch fails, the result is nil.
  CTQLispArgs args;
  int n = 0;
  if (!args.getInt(n)) return RSERR;
  TQLayerSrv* layers = tqLayerSrv();
  TQUtilsSrv* utils = tqUtilsSrv();
  CString old;
  if (!layers || !utils || !utils->getVarString("CLAYER", &old)) return retString(0, old);
  return retString((layers->*switchTo)(n), old);
}

// A new list item holding the text.
resbuf* stringItem(const char* text) {
  // The text is allocated with malloc, one byte longer for the terminator, because acutRelRb frees
  // the string along with the item.
  resbuf* item = acutNewRb(RTSTR);
  item->resval.rstring = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  std::strcpy(item->resval.rstring, text);
  return item;
}

// Appends items to a chain kept by its head and tail.
struct Chain {
  // Holds the list without owning it: there is no destructor, so lispSgVar must release head
  // itself.
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  void add(resbuf* item) {
    if (tail) tail->rbnext = item;
    else head = item;
    // An added item may bring followers of its own, so the tail is moved on to the real end;
    // otherwise the next add would cut them off.
    tail = item;
    while (tail->rbnext) tail = tail->rbnext;
  }
};

// The variable's value as a new item; null when it cannot be read.
resbuf* readVar(const char* name) {
  // On success the item belongs to the caller, who must put it in a chain or release it.
  resbuf* value = acutNewRb(RTNONE);
  if (acedGetVar(name, value) != RTNORM) {
    acutRelRb(value);
    return nullptr;
  }
  value->rbnext = nullptr;
  return value;
}

// One pair of TQsgvar: the variable set, its name and previous value appended to the result.
void setVarPair(const CString& givenName, const resbuf* value, Chain& result) {
  // The name "_la" stands for the current layer, and its value is then a layer number instead of a
  // variable's value.
  const bool layerPair = givenName.CompareNoCase("_la") == 0;
  const CString name = layerPair ? CString("clayer") : givenName;
  resbuf* old = readVar(name);
  if (!old) return;
  if (!layerPair) {
    // A copy of the item with its link cut, because the original is still part of the argument
    // list. A string value is shared with that list, so this copy must not be released.
    resbuf single = *value;
    single.rbnext = nullptr;
    if (acedSetVar(name, &single) != RTNORM) {
      acutRelRb(old);
      return;
    }
    result.add(stringItem(name));
    result.add(old);
    return;
  }
  TQLayerSrv* layers = tqLayerSrv();
  const int system = layers && layers->m_layerSystem;
  // Linetype and colour are read before the layer changes, and only when m_layerSystem is off; the
  // result then holds them in place of the layer name.
  resbuf* celtype = system ? nullptr : readVar("CELTYPE");
  resbuf* cecolor = system ? nullptr : readVar("CECOLOR");
  // Only a short integer is accepted as the layer number. On failure the values read so far are
  // released and the pair adds nothing to the result.
  if (!layers || value->restype != RTSHORT || !layers->setCurrentLayer(value->resval.rint)) {
    acutRelRb(old);
    acutRelRb(celtype);
    acutRelRb(cecolor);
    return;
  }
  if (system) {
    result.add(stringItem("clayer"));
    result.add(old);
    return;
  }
  acutRelRb(old);
  if (celtype) {
    result.add(stringItem("celtype"));
    result.add(celtype);
  }
  if (cecolor) {
    result.add(stringItem("cecolor"));
    result.add(cecolor);
  }
}

}  // namespace

int lispLa() { return switchLayer(&TQLayerSrv::setCurrentLayer); }

int lispSysLa() { return switchLayer(&TQLayerSrv::setCurrentSysLayer); }

int lispLaName() {
  CTQLispArgs args;
  int n = 0;
  if (!args.getInt(n)) return RSERR;
  int withGroup = 0;
  // Optional: when it is missing, withGroup stays 0.
  args.getBool(withGroup);
  TQLayerSrv* layers = tqLayerSrv();
  CString name;
  return retString(layers && layers->getLayerName(n, &name, withGroup), name);
}

int lispLaProp() {
  CTQLispArgs args;
  TQLayerSrv* layers = tqLayerSrv();
  if (!layers) return retFlags(0, 0);
  int n = 0, old = 0, flags = 0, ok = 0;
  bool done = false;
  // The first argument is tried as a number, then as a name. Without flags this is a plain query
  // and counts as successful; with flags the state is set, and the state from before is returned.
  if (args.getInt(n) && layers->getLayerStateByIndex(n, &old)) {
    ok = args.getInt(flags) ? layers->setLayerStateByIndex(n, flags) : 1;
    done = true;
  }
  CString name;
  if (!done && args.getCString(name) && layers->getLayerState(name, &old))
    ok = args.getInt(flags) ? layers->setLayerState(name, flags) : 1;
  return retFlags(ok == 1, old);
}

int lispSysLaProp() {
  CTQLispArgs args;
  int n = 0;
  if (!args.getInt(n)) return RSERR;
  TQLayerSrv* layers = tqLayerSrv();
  int old = 0, flags = 0, ok = 0;
  if (layers && layers->getSysLayerState(n, &old)) ok = args.getInt(flags) ? layers->setSysLayerState(n, flags) : 1;
  return retFlags(ok == 1, old);
}

// Takes name and value pairs, either loose or in a list, and returns the names with their previous
// values in the same form, so passing the result back restores them. A pair that could not be set
// is left out.
int lispSgVar() {
  resbuf* args = acedGetArgs();
  Chain result;
  for (const resbuf* item = args; item;) {
    if (item->restype == RTLB) {
      item = item->rbnext;
      continue;
    }
    // Anything but a string where a name is due, such as the closing item of a list, ends the
    // loop. Pairs handled before that stay set and are reported.
    if (item->restype != RTSTR) break;
    const CString name = item->resval.rstring ? item->resval.rstring : "";
    item = item->rbnext;
    if (!item) break;
    setVarPair(name, item, result);
    item = item->rbnext;
  }
  // The arguments can go now, because the result holds only its own strings and values.
  acutRelRb(args);
  if (result.head) acedRetList(result.head);
  else acedRetNil();
  acutRelRb(result.head);
  return RSRSLT;
}

int lispUniqueName() {
  CTQLispArgs args;
  CString prefix;
  // The prefix must be exactly two characters long; "AB" passes, while "A" and "ABC" are argument
  // errors.
  if (!args.getCString(prefix) || prefix.GetLength() != 2) return RSERR;
  acedRetStr(tqMakeUniqueName(prefix));
  return RSRSLT;
}


