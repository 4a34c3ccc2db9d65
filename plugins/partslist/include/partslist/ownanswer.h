// Without a parts program no list editor answers a request: the module answers it itself, each
// row's cells made from its parts' values by the list format's column sources, and applies that
// answer as it would the editor's: the bill's parts lists rebuilt, or a first one placed.
#pragma once

#include "cad/ids.h"
#include "mfc/cstring.h"

// The cells of the bill's rows written into the closed request `protocolName` with the answer's
// header; 0 when the bill, its format or the protocol cannot be read. `tables` tells whether the
// bill has parts lists (rebuilt then; else one is asked for).
int tqWriteOwnAnswer(const CString& protocolName, AcDbObjectId bomId, bool& tables);
// The answer written and applied; message 135 tells the user where the list comes from.
int tqAnswerOwnRequest(const CString& protocolName, AcDbObjectId bomId);
