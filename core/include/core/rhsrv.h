// TQRhSrv: the service of the Rundholm program's own module, which no module of this product
// registers. A drawing start that finds it registered hands it drawings of an old information
// mark; what it does with them is its own business.
#pragma once

#include "common/moduleapp.h"

class TQRhSrv : public CTQSrv {
 public:
  virtual int reserved1(int) = 0;                                  // 1
  // Converts the information data of the current drawing (mode 0).
  virtual int convertInfo(int mode) = 0;                           // 2
};
