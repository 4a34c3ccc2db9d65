// Pins in parts: finding a part's pin by its number, picking a part near one of its pins (and
// cycling through its pins), making a pin on the pins' layer, a pin's frame in the drawing, and
// the pin commands TQPIN2D, TQEPIN and TQPINLIST.
#pragma once

#include <string>
#include <vector>

#include "cad/blocks.h"
#include "cad/transactions.h"
#include "linkgeometry.h"
#include "pins/cpin.h"

namespace pins {

// Results of selectPartPin; 100-102 print messages 25-27. 103: the part or the pin lies on a
// locked layer (said at the pick).
enum SelectStatus { kSelected = 1, kNothingPicked = 100, kNotInOnePart = 101, kNotOpened = 102, kLocked = 103 };

// The pin class as the enabler registered it (null while it is not loaded).
AcRxClass* pinClass();
CPin* asPin(AcRxObject* object);

// The pins of the part's block definition, opened through the transaction.
std::vector<CPin*> pinsOf(AcTransaction* tr, const AcDbBlockReference* part);
// The first pin of the part whose number equals `number`.
CPin* findPinByNumber(AcTransaction* tr, const AcDbBlockReference* part, double number);
// The pin whose origin (carried by the block transform) is nearest to the point; the first of
// equal distances.
int nearestPinIndex(const std::vector<CPin*>& pins, const AcGeMatrix3d& blockTransform, const AcGePoint3d& point);
// One pin of the part: the only one, or the one the user settles on (each pick the next).
CPin* choosePinOfPart(AcTransaction* tr, AcDbBlockReference* part, const AcGePoint3d& pick);
// A pick of a part near a pin; the status says what went wrong. With `toChange`, a part on a
// locked layer is refused with the reason before its pins are offered, and so is a pin on one.
int selectPartPin(const char* prompt, AcTransaction* tr, CPin*& pin, AcDbBlockReference*& part,
                  bool toChange = false);
void printSelectStatus(int status);

// "NAME (handle 4A)" of a part, for messages.
std::string partName(AcTransaction* tr, AcDbObjectId id);

// The part's full block transform (base point included); false when it cannot be had.
bool blockTransform(AcDbBlockReference* part, AcGeMatrix3d& m);
// The pin's frame in the drawing: its own frame carried by the part.
bool frameInDrawing(AcDbBlockReference* part, const CPin* pin, linkgeom::Frame& frame);

// A new pin (not in a drawing) made by init on the pins' layer; null without the enabler.
CPin* makePin(const AcGePoint3d& origin, int a, int b, double c, int e);

void cmdPin2d();
void cmdEditPin();
void cmdPinList();

}  // namespace pins
