// The declaration pattern of the wrapper classes: each answers its DXF name and has a static cast
// that accepts an object whose type (or one of its subclass markers) is that name and that is a
// wrapper of the class.
#pragma once

#include "common/wrapper.h"

// Whether the object's type or one of its subclass markers is the DXF name; 0 for no object (an
// entity of a kind no wrapper class stands for has none).
int tqIsOfDxfType(CTQObject* object, const char* dxfName);

#define TQ_WRAPPER_CLASS(Class, Base, Dxf)                        \
  class Class : public Base {                                     \
   public:                                                        \
    CString getDxfName() override { return Dxf; }                 \
    static Class* cast(CTQObject* object) {                       \
      return tqIsOfDxfType(object, Dxf) ? dynamic_cast<Class*>(object) : nullptr; \
    }                                                             \
  }

#define TQ_WRAPPER_CLASS_BODY(Class, Base, Dxf)                   \
  class Class : public Base {                                     \
   public:                                                        \
    CString getDxfName() override { return Dxf; }                 \
    static Class* cast(CTQObject* object) {                       \
      return tqIsOfDxfType(object, Dxf) ? dynamic_cast<Class*>(object) : nullptr; \
    }
