// The dimension text model beyond the application's own members: joining a split fit with its
// partner's symbol and the default text of each dimension kind.
#pragma once

#include "mfc/cstring.h"

class CTQDimension;

// The fit of two symbols, the hole (not starting with a lower-case letter) first.
CString tqJoinedFit(const CString& own, const CString& partner);
// The symbol cut at its first "{", then joined with the symbol of the partner dimension of key
// 505; 1 when a partner symbol was joined.
int tqJoinFitSymbol(CTQDimension& dimension, CString& symbol);
// "%%c<>" for a diameter, "R<>" for a radius, "" otherwise; tolerances and limits off; key 497's
// second integer 0; the value underline removed.
void tqResetDimensionText(CTQDimension& dimension);
