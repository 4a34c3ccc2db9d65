// In-place block editing: BLKEDIT hides one block reference, explodes its block into the
// drawing and greys every other entity, keeping each one's colour in its extended data; the
// open edit is recorded in the drawing's own copy of the configuration until BLKCOMP closes it.
#pragma once

#include "common/ename.h"
#include "common/resbuflist.h"
#include "mfc/cstring.h"

class CTQBlock;

// The block-edit settings of [Drawing], read by every command that needs them.
struct CTQBlockEditSettings {
  int color = 250;        // BlockEditColor: the colour of the other entities
  int changeColor = 1;    // BlockEditChangeColor: recolour them at all
  int hideLayerOn = 1;    // BlockEditHideLayerOn: the mask layer on while editing
};

// The settings as the configuration holds them now (defaults for missing keys); they become
// the module-wide values that markOtherEntities uses.
const CTQBlockEditSettings& loadBlockEditSettings();

// Mode 1 marks every entity of the drawing but `except` and the part references (their colour
// kept in id block 250, recoloured when the settings say so); mode 0 takes the marks off again
// and gives the stored colours back. 0 when the drawing's entities cannot be selected.
int markOtherEntities(int mode, const CTQEname& except);

// An entity's groups in `groups` (without extended data) and its edit mark, in one read: 1 when
// the entity carries the mark, its saved colour then in `color`.
int tqReadEditMark(const CTQEname& name, CTQResbufList& groups, int& color);

// The open edit of the current drawing ("DrawingData" BlockEditName / BlockEditId); the name is
// empty when no edit is open.
void tqGetBlockEditRecord(CString& blockName, CString& handle);
void tqSetBlockEditRecord(const char* blockName, const char* handle);

// Turns the mask layer (defined layer 15) on or off when the drawing has it; its other states
// (locked, frozen, plotted) stay as they are, and a drawing without it gets none.
void tqShowMaskLayer(int on);

// Opens the edit on the reference. Refused (0) while another edit is open, for an external
// reference (message 76) or a reference whose block is missing.
int tqOpenBlockEdit(CTQBlock& reference);

void cmdBlockEdit();
