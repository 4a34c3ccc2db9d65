// How a host application finds the host services of svcadapt: by name in the host's service
// dictionary, at every use, never cached. An object is accepted when its class is null (the
// service classes are not in the class dictionary) or derives from the class that the caller's
// own descriptor accessor finds there. Operations are then called by their slot.
#pragma once

#include "cad/services.h"

// The class of a host service (isA) and its descriptor accessor: the class of that name in the
// host's class dictionary, kept once found; a null answer is not kept, so the next call looks
// again. Each module that includes it has its own copy.
#define TQ_HOST_SERVICE_DESC(CLASS_NAME)                                                \
  AcRxClass* isA() const override { return desc(); }                                    \
  static AcRxClass* desc() {                                                            \
    static AcRxClass* found = nullptr;                                                  \
    if (!found)                                                                         \
      if (AcRxDictionary* classes = acrxClassDictionary)                                \
        found = AcRxClass::cast(classes->at(#CLASS_NAME));                              \
    return found;                                                                       \
  }

// The service registered under the name, accepted by the type test; null when absent or of
// another class.
template <class Service>
Service* tqHostService(const char* name) {
  AcRxObject* entry = acrxSysRegistry()->at(ACRX_SERVICE_DICTIONARY);
  if (!entry) return nullptr;
  if (AcRxClass* kind = entry->isA(); kind && !kind->isDerivedFrom(AcRxDictionary::desc())) return nullptr;
  AcRxObject* object = static_cast<AcRxDictionary*>(entry)->at(name);
  if (!object) return nullptr;
  if (AcRxClass* kind = object->isA()) {
    AcRxClass* wanted = Service::desc();
    if (!wanted || !kind->isDerivedFrom(wanted)) return nullptr;
  }
  return static_cast<Service*>(object);
}
