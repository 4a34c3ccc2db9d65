// CProgressCtrl: a progress bar of the headless model (range, step and position).
#pragma once

#include "mfc/wnd.h"

class TQMFC CProgressCtrl : public CWnd {
public:
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
  void SetRange(short lower, short upper) { SetRange32(lower, upper); }
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  int SetStep(int step);        // answers the previous step
  int SetPos(int pos);          // answers the previous position; clamped to the range
  int GetPos() const;
  int StepIt();                 // answers the previous position; wraps to the lower end past the top
};
