// Definitions of the runtime-class members of the host's own classes (registered once, lazily,
// and in a fixed order by cad::registerHostClasses).
#pragma once

#include "cad/rx.h"

// These macros define the runtime-class members of a host class, one for classes that can be
// instantiated and one for abstract ones. desc() creates the descriptor on first call and caches
// it in gpDesc; because PARENT::desc() is evaluated as an argument, the whole chain of ancestors
// is registered before the class itself. rxInit() just forces that step, and later calls to it do
// nothing more.
#define CAD_HOST_CLASS(CLASS, PARENT, DXF)                                                   \
  AcRxClass* CLASS::gpDesc = nullptr;                                                        \
  AcRxClass* CLASS::desc() {                                                                 \
    if (!gpDesc) gpDesc = cad::hostClass(#CLASS, PARENT::desc(), &CLASS::pseudoConstructor, DXF); \
    return gpDesc;                                                                           \
  }                                                                                          \
  AcRxClass* CLASS::isA() const { return CLASS::desc(); }                                    \
  AcRxObject* CLASS::pseudoConstructor() { return new CLASS(); }                             \
  void CLASS::rxInit() { desc(); }

// Passes null for both the constructor and the DXF name, and pseudoConstructor() returns null, so
// callers creating objects through it must check the result.
#define CAD_HOST_ABSTRACT(CLASS, PARENT)                                                     \
  AcRxClass* CLASS::gpDesc = nullptr;                                                        \
  AcRxClass* CLASS::desc() {                                                                 \
    if (!gpDesc) gpDesc = cad::hostClass(#CLASS, PARENT::desc(), nullptr, nullptr);          \
    return gpDesc;                                                                           \
  }                                                                                          \
  AcRxClass* CLASS::isA() const { return CLASS::desc(); }                                    \
  AcRxObject* CLASS::pseudoConstructor() { return nullptr; }                                 \
  void CLASS::rxInit() { desc(); }
