// The link commands: TQTOPIN links a child part's pin to a parent part's pin, TQELINK edits a
// link in its dialog, TQBLINK breaks a link, TQSETEXP sets the explode offset of many links.
#pragma once

#include "cad/blocks.h"
#include "cad/transactions.h"
#include "pins/cpin.h"
#include "xlinks.h"

namespace linkcommands {

// The Edit link dialog on the link until OK or Cancel, with the drawing asked in between; 1 when
// it ended with OK (the link then holds the new values).
int editLink(AcTransaction* tr, AcDbBlockReference* child, const CPin* childPin, XLink& link);

// Stores a new link in the current space and places the child from the parent; 0 when refused.
int addLink(AcDbObjectId parent, double parentPin, AcDbObjectId child, double childPin, double extrusion,
            int orientation);

void cmdToPin();
void cmdEditLink();
void cmdBreakLink();
void cmdSetExplode();

}  // namespace linkcommands
